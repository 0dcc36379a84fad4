// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a full list (71 words, each with its voice and both pictures, the game's own media)
// from its .zibaldo file: every check and the writing, against the 2 s a teacher may wait.
// Prints its figures and fails nothing but a broken import.

#include "Archivio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString media = QStringLiteral(ZIBALDO_MEDIA_SORGENTE);
    QTemporaryDir casa, file;
    const Liste liste(casa.path(), {});

    Lista lista;
    lista.nome = QStringLiteral("PROVA");
    QStringList nomi = QDir(media).entryList({QStringLiteral("*@2x.jpg")}, QDir::Files, QDir::Name);
    for (const QString &nome : std::as_const(nomi)) {
        const QString parola = nome.chopped(7);
        const QStringList suoi = Archivio::NomiFile(parola);
        const bool completa = std::all_of(suoi.begin(), suoi.end(), [&](const QString &n) { return QFile::exists(media + u'/' + n); });
        // A word is kept only if the list has room, every file NomiFile names for it exists, and
        // ControllaNuova finds nothing against it.
        if (lista.parole.size() < Lista::MassimoParole && completa && lista.ControllaNuova(parola).isEmpty())
            lista.parole.append({parola, {}});
    }
    QString errore;
    if (!liste.salva(QStringLiteral("prova"), lista, errore))
        qFatal("%s", qPrintable(errore));
    // Each kept word's voice and pictures are copied into the saved list's folder before it is
    // exported.
    for (const VoceLista &voce : std::as_const(lista.parole)) {
        for (const QString &n : Archivio::NomiFile(voce.parola))
            QFile::copy(media + u'/' + n, liste.cartellaUtente() + QStringLiteral("/prova/") + n);
    }
    const std::optional<Liste::Trovata> trovata = liste.trova(QStringLiteral("prova"), &errore);
    const QString percorso = file.filePath(QStringLiteral("PROVA.zibaldo"));
    QElapsedTimer orologio;
    orologio.start();
    // The export is timed once, as a side figure.
    if (!trovata || !Archivio::Esporta(*trovata, percorso, errore))
        qFatal("%s", qPrintable(errore));
    const qint64 esporta = orologio.elapsed();

    QList<qint64> tempi;
    // Five imports are run into the same Liste. After sorting, first is the best, tempi[2] the
    // median and last the worst.
    for (int giro = 0; giro < 5; ++giro) {
        orologio.restart();
        if (!Importa(percorso, liste, errore))
            qFatal("%s", qPrintable(errore));
        tempi << orologio.elapsed();
    }
    std::sort(tempi.begin(), tempi.end());
    // The file count is computed as three per word plus one, not counted in the archive.
    std::printf("list of %lld words, %lld files, %lld KiB as .zibaldo; export %lld ms\n",
                static_cast<long long>(lista.parole.size()), static_cast<long long>(lista.parole.size() * 3 + 1),
                static_cast<long long>(QFileInfo(percorso).size() / 1024), static_cast<long long>(esporta));
    std::printf("import (5 rounds): best %lld ms, median %lld ms, worst %lld ms; target at most 2000 ms: %s\n",
                static_cast<long long>(tempi.first()), static_cast<long long>(tempi[2]),
                static_cast<long long>(tempi.last()), tempi[2] <= 2000 ? "met" : "MISSED");
    return 0;
}
