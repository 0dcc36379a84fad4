// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Archives made the way any tool could make them, good or hostile, for the tests and the bench.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

struct VoceZip
{
    // Only the name is needed; the defaults make an empty regular file.
    VoceZip(QByteArray n, QByteArray d = {}, unsigned t = AE_IFREG, QByteArray c = {}, qint64 z = 0)
        : nome(std::move(n)), dati(std::move(d)), tipo(t), collegamento(std::move(c)), zeri(z)
    {
    }

    QByteArray nome;
    QByteArray dati;
    unsigned tipo = AE_IFREG;
    QByteArray collegamento; // a symbolic link's target
    qint64 zeri = 0;         // written as that many zero bytes instead of dati
};

enum class FormatoZip { Zip, TarGz };

inline QByteArray Zip(const QList<VoceZip> &voci, FormatoZip formato = FormatoZip::Zip)
{
    // The writer is freed by its deleter on every path out of the function.
    std::unique_ptr<archive, int (*)(archive *)> a(archive_write_new(), archive_write_free);
    if (formato == FormatoZip::Zip) {
        archive_write_set_format_zip(a.get());
        archive_write_set_options(a.get(), "zip:hdrcharset=UTF-8");
    } else {
        archive_write_set_format_pax_restricted(a.get());
        archive_write_add_filter_gzip(a.get());
    }
    // Without this the last block is padded to full size; 1 leaves the output as long as its data.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    QByteArray uscita;
    // Each chunk is appended to uscita, and all n bytes are reported as taken.
    const auto scrivi = [](archive *, void *u, const void *dati, size_t n) -> la_ssize_t {
        static_cast<QByteArray *>(u)->append(static_cast<const char *>(dati), qsizetype(n));
        return la_ssize_t(n);
    };
    archive_write_open(a.get(), &uscita, nullptr, scrivi, nullptr);
    // One megabyte of zeros, reused for every zeri entry, so a large file needs no large buffer.
    const QByteArray zeri(1024 * 1024, '\0');
    for (const VoceZip &v : voci) {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(e.get(), v.nome.constData());
        archive_entry_set_filetype(e.get(), v.tipo);
        archive_entry_set_perm(e.get(), 0644);
        if (!v.collegamento.isEmpty())
            archive_entry_set_symlink(e.get(), v.collegamento.constData());
        // Only regular files declare a size; directories and links declare 0 and get no data
        // written.
        const qint64 dimensione = v.tipo == AE_IFREG ? (v.zeri ? v.zeri : v.dati.size()) : 0;
        archive_entry_set_size(e.get(), dimensione);
        archive_write_header(a.get(), e.get());
        if (v.zeri) {
            // The loop hands over whole megabytes: for zeri = 1500000 it passes two chunks, and
            // the size declared in the header bounds what the entry keeps.
            for (qint64 fatti = 0; fatti < v.zeri; fatti += zeri.size())
                archive_write_data(a.get(), zeri.constData(), std::size_t(zeri.size()));
        } else if (dimensione) {
            archive_write_data(a.get(), v.dati.constData(), std::size_t(v.dati.size()));
        }
    }
    archive_write_close(a.get());
    return uscita;
}

// A 16-bit PCM WAV of silence, with its header as the format has it.
inline QByteArray Wav(int frequenza, int canali, qint64 fotogrammi)
{
    // Data bytes are frames times channels times 2 bytes a sample: 1000 stereo frames give 4000.
    const quint32 dati = quint32(fotogrammi * canali * 2);
    QByteArray w;
    const auto u32 = [&w](quint32 v) { v = qToLittleEndian(v); w.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&w](quint16 v) { v = qToLittleEndian(v); w.append(reinterpret_cast<const char *>(&v), 2); };
    w += "RIFF";
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // data.
    u32(36 + dati);
    w += "WAVEfmt ";
    // A 16-byte fmt chunk, format 1 for PCM.
    u32(16);
    u16(1);
    u16(quint16(canali));
    u32(quint32(frequenza));
    // Byte rate, then block align: 44100 Hz stereo gives 176400 and 4.
    u32(quint32(frequenza * canali * 2));
    u16(quint16(canali * 2));
    u16(16);
    w += "data";
    u32(dati);
    w.append(QByteArray(qsizetype(dati), '\0'));
    return w;
}
