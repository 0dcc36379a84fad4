// SPDX-License-Identifier: GPL-3.0-or-later
#include "RigaDiComando.h"

#include "Archivio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

#include <cstring>

namespace RigaDiComando {

// Each raw argument after the program's name is matched before any Qt object exists, in the bare
// form or the "=value" form. The prefix lengths count the "=" ("--importa=" is 10 characters), so
// "--importazione" does not match. --help counts here so that the help is printed with no window.
bool SenzaFinestra(int argc, const char *const *argv)
{
    // --maestra opens the teacher's corner, a window of its own: it is not handled here.
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--importa") == 0 || std::strncmp(a, "--importa=", 10) == 0
            || std::strcmp(a, "--cassetto") == 0 || std::strncmp(a, "--cassetto=", 11) == 0
            || std::strcmp(a, "--help") == 0)
            return true;
    }
    return false;
}

// Steps in order: parse, help, stray arguments, the required --importa, the drawer number, import,
// look-up, then the drawer. Every refusal before the import returns 2 through sbagliato; a failure
// from the import on returns 1.
int Esegui(const QStringList &argomenti, const Liste &liste, QTextStream &uscita, QTextStream &errori)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zibaldo, gioco di ortografia."));
    const QCommandLineOption aiuto(QStringLiteral("help"), QStringLiteral("Mostra questo aiuto."));
    const QCommandLineOption importa(QStringLiteral("importa"),
                                     QStringLiteral("Importa la lista del file (NOME.zibaldo) tra le liste dell'utente."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption cassetto(QStringLiteral("cassetto"),
                                      QStringLiteral("Mette la lista importata nel cassetto LIVELLO N (1, 2 o 3)."),
                                      QStringLiteral("N"));
    // Named in the help only: the corner is a window, opened on the other path.
    const QCommandLineOption maestra(QStringLiteral("maestra"),
                                     QStringLiteral("Apre l'angolo della maestra: le sue liste di parole e i cassetti; "
                                                    "i file NOME.zibaldo dati dopo vi sono importati."));
    parser.addOptions({aiuto, importa, cassetto, maestra});
    // Each wrong use gets its reason and then the usage line, and exits with 2.
    const auto sbagliato = [&](const QString &perche) {
        errori << perche << Qt::endl;
        errori << QStringLiteral("Uso: zibaldo --importa FILE [--cassetto N]") << Qt::endl;
        return 2;
    };
    // parse() rather than process(), so a bad option comes back here as text and an exit code
    // instead of ending the program.
    if (!parser.parse(argomenti))
        return sbagliato(parser.errorText());
    if (parser.isSet(aiuto)) {
        uscita << parser.helpText();
        uscita.flush();
        return 0;
    }
    // A file named without --importa lands here as a positional argument and is refused.
    if (!parser.positionalArguments().isEmpty())
        return sbagliato(QStringLiteral("Argomento inatteso: %1").arg(parser.positionalArguments().constFirst()));
    // Reached whenever --importa is absent, with --cassetto or without it.
    if (!parser.isSet(importa))
        return sbagliato(QStringLiteral("--cassetto va insieme a --importa."));
    int numero = 0;
    if (parser.isSet(cassetto)) {
        bool ok = false;
        numero = parser.value(cassetto).toInt(&ok);
        // "2" gives 2; "0", "4" or "due" fail toInt's check or the range, and nothing is imported.
        if (!ok || numero < 1 || numero > Liste::Cassetti)
            return sbagliato(QStringLiteral("Il cassetto è 1, 2 o 3 (LIVELLO 1, LIVELLO 2, LIVELLO 3)."));
    }

    // The picture reader's own warnings about a broken file would hide the one line that says why.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const QString file = parser.value(importa);
    QString errore;
    const std::optional<QString> id = Importa(file, liste, errore);
    if (!id) {
        errori << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), errore) << Qt::endl;
        return 1;
    }
    // The list is read back by its new id only to give its name and folder in the message.
    const std::optional<Liste::Trovata> lista = liste.trova(*id, &errore);
    if (!lista) {
        errori << errore << Qt::endl;
        return 1;
    }
    const QString fatto = QStringLiteral("Lista «%1» importata in %2")
                              .arg(lista->lista.nome, QDir::toNativeSeparators(lista->cartella));
    // The drawers count from zero: LIVELLO 2 is drawer 1. If this fails, the list stays imported,
    // the message says so, and the code is 1.
    if (numero > 0 && !liste.metti(numero - 1, *id, errore)) {
        errori << fatto << QStringLiteral(", ma non messa nel cassetto LIVELLO %1: %2").arg(numero).arg(errore)
               << Qt::endl;
        return 1;
    }
    // For example: "Lista «ANIMALI» importata in /home/…/liste/animali, nel cassetto LIVELLO 2."
    uscita << fatto;
    if (numero > 0)
        uscita << QStringLiteral(", nel cassetto LIVELLO %1").arg(numero);
    uscita << u'.' << Qt::endl;
    return 0;
}

} // namespace RigaDiComando
