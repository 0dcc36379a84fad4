// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatiPrecedenti.h"

#include "Integer.h"
#include "Servizi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <charconv>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A progress line is a few bytes; a longer first line is not one.
constexpr qint64 LunghezzaMassima = 64;

// The longest line a save writes: "-32768" and CR LF.
constexpr qint64 RigaPiuLunga = 8;

// A FIFO or a device must not hold the window: the open never waits, and
// anything but a regular file is refused.
bool ApriFileRegolare(QFile &file, const QString &percorso)
{
#ifdef _WIN32
    // No FIFOs among Windows files; a folder is refused here, and Qt's wide-character open
    // reaches a user folder whose name the ANSI code page lacks.
    if (!QFileInfo(percorso).isFile())
        return false;
    file.setFileName(percorso);
    return file.open(QIODevice::ReadOnly);
#else
    const int descrittore = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descrittore < 0)
        return false;
    struct stat stato {};
    if (::fstat(descrittore, &stato) == 0 && S_ISREG(stato.st_mode)
        && file.open(descrittore, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descrittore);
    return false;
#endif
}

// A save cut short before its rename leaves its temporary behind, named as
// QSaveFile names it: the file's name, a point and six letters. Only such a
// regular file that holds a progress line, or the start of one, is ours.
void RimuoviTemporanei(const QString &percorso)
{
    const QFileInfo info(percorso);
    const QDir cartella = info.dir();
    const QRegularExpression nome(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    static const QRegularExpression riga(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]*(\r\n?)?")));
    const QStringList candidati =
        cartella.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::NoSymLinks | QDir::CaseSensitive);
    for (const QString &candidato : candidati) {
        if (!nome.match(candidato).hasMatch())
            continue;
        QFile file;
        if (!ApriFileRegolare(file, cartella.filePath(candidato)))
            continue;
        const QByteArray contenuto = file.read(RigaPiuLunga + 1);
        file.close();
        if (contenuto.size() <= RigaPiuLunga && riga.match(QString::fromLatin1(contenuto)).hasMatch())
            QFile::remove(cartella.filePath(candidato));
    }
}

} // namespace

QString DatiPrecedenti::NomeFile(int lista)
{
    return QString::number(lista) + QStringLiteral(".txt");
}

std::optional<int> DatiPrecedenti::Interpreta(const QByteArray &contenuto, int lunghezza)
{
    // from_chars takes exactly an optional "-" and digits; the line end or the file's end must follow.
    const char *inizio = contenuto.constData();
    const char *fine = inizio + contenuto.size();
    int valore = 0;
    const auto [resto, errore] = std::from_chars(inizio, fine, valore);
    if (errore != std::errc() || (resto != fine && *resto != '\r' && *resto != '\n'))
        return std::nullopt;
    if (!Integer::entra(valore) || valore < 0 || valore > lunghezza)
        return std::nullopt;
    return valore;
}

bool DatiPrecedenti::Scrivi(const QString &percorso, int posizione)
{
    RimuoviTemporanei(percorso);
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray riga = QByteArray::number(posizione) + "\r\n";
    // A failed flush must stop the rename: commit() alone would put an empty file in place.
    if (file.write(riga) != riga.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<int> DatiPrecedenti::Leggi(const QString &percorso, int lunghezza)
{
    QFile file;
    if (!ApriFileRegolare(file, percorso))
        return std::nullopt;
    const QByteArray riga = file.readLine(LunghezzaMassima);
    if (!riga.endsWith('\n') && !file.atEnd())
        return std::nullopt;
    return Interpreta(riga, lunghezza);
}

QString Progressi::cartellaDati()
{
    if (scelta.isEmpty())
        scelta = !propria.isEmpty() ? propria : cartella.scrivibile() ? cartella.percorso() : cartella.datiUtente();
    return scelta;
}

void Progressi::scrivi(const QString &nome, int posizione)
{
    const QString dati = cartellaDati();
    const QString percorso = dati + QLatin1Char('/') + nome;
    // A child's folder is never left through a link put in it.
    const bool fuori = !propria.isEmpty() && (QFileInfo(dati).isSymLink() || QFileInfo(percorso).isSymLink());
    // The child sees nothing; whoever looks after the machine finds one line.
    if (fuori || !QDir().mkpath(dati) || !DatiPrecedenti::Scrivi(percorso, posizione))
        qWarning("zibaldo: posizione non salvata in %s", qPrintable(percorso));
}

std::optional<int> Progressi::leggi(const QString &nome, int lunghezza)
{
    QString percorso = cartellaDati() + QLatin1Char('/') + nome;
    // A program's folder that can no longer be written still knows where its lists stood.
    if (propria.isEmpty() && !QFileInfo::exists(percorso))
        percorso = cartella.percorso() + QLatin1Char('/') + nome;
    return DatiPrecedenti::Leggi(percorso, lunghezza);
}
