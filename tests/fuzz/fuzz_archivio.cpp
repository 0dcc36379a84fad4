// SPDX-License-Identifier: GPL-3.0-or-later
// The importer's reader on any bytes as a .zibaldo file, with small bounds so that they are
// reached: what it accepts is a list and its words' files alone, each within its bound; a
// refusal always says why. Nothing is written: the checks all run before the writing.

#include "Archivio.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Conti
{
    ~Conti() { std::fprintf(stderr, "archive reader: %llu files, %llu lists accepted\n", letti, accettati); }
    unsigned long long letti = 0;
    unsigned long long accettati = 0;
};

Conti &conti()
{
    static Conti c;
    return c;
}

[[noreturn]] void Sbagliato(const char *perche)
{
    std::fprintf(stderr, "%s\n", perche);
    std::abort();
}

Archivio::Limiti Piccoli()
{
    Archivio::Limiti limiti;
    limiti.archivio = 256 * 1024;
    limiti.lista = 4096;
    limiti.figura = 64 * 1024;
    limiti.suono = 16 * 1024;
    limiti.totale = 128 * 1024;
    return limiti;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt's picture readers are plugins, found through the application.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    static const Archivio::Limiti limiti = Piccoli();
    ++conti().letti;
    QString errore;
    const std::optional<Archivio::Contenuto> contenuto = Archivio::Leggi(
        QByteArray::fromRawData(reinterpret_cast<const char *>(dati), qsizetype(dimensione)), errore, limiti);
    if (!contenuto) {
        if (errore.isEmpty())
            Sbagliato("refused without a reason");
        return 0;
    }
    ++conti().accettati;
    QSet<QString> ammessi;
    for (const VoceLista &voce : contenuto->lista.parole) {
        for (const QString &nome : Archivio::NomiFile(voce.parola))
            ammessi.insert(nome);
    }
    QSet<QString> visti;
    qint64 totale = 0;
    for (const Archivio::FileLista &file : contenuto->file) {
        if (!ammessi.contains(file.nome))
            Sbagliato("a file that is not one of the list's words'");
        if (visti.contains(file.nome))
            Sbagliato("a file twice");
        visti.insert(file.nome);
        const qint64 limite = file.nome.endsWith(QStringLiteral(".wav")) ? limiti.suono : limiti.figura;
        if (file.dati.size() > limite)
            Sbagliato("a file past its bound");
        totale += file.dati.size();
    }
    if (totale > limiti.totale || contenuto->file.size() >= limiti.voci)
        Sbagliato("past the total bounds");
    return 0;
}
