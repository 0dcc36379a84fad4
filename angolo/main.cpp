// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's corner, a program of its own: `zibaldo --maestra` and the import options are
// handed here by the classroom, which so loads none of the corner's libraries.
#include "Angolo.h"
#include "RigaDiComando.h"
#include "ServiziQt.h"
#include "Sintesi.h"
#include "Sistema.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // An import from a script opens no window and needs no display.
    if (RigaDiComando::SenzaFinestra(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zibaldo"));
        CartellaSistema cartella;
        QTextStream uscita(stdout);
        QTextStream errori(stderr);
        return RigaDiComando::Esegui(QCoreApplication::arguments(), Liste::Installate(cartella), uscita, errori);
    }
    QApplication app(argc, argv);
    // The same data folder as the classroom's: ~/.local/share/zibaldo.
    QApplication::setApplicationName(QStringLiteral("zibaldo"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZIBALDO_ID));
    QCommandLineParser parametri;
    const QCommandLineOption maestra(QStringLiteral("maestra"),
                                     QStringLiteral("Apre l'angolo della maestra: le sue liste di parole e i cassetti; "
                                                    "i file NOME.zibaldo dati dopo vi sono importati."));
    parametri.addOption(maestra);
    parametri.addPositionalArgument(QStringLiteral("FILE"),
                                    QStringLiteral("Le liste (NOME.zibaldo) da importare, come con Importa."),
                                    QStringLiteral("[FILE...]"));
    parametri.process(app);

    TraduzioniQt traduzioni;
    LettoreSistema lettore;
    lettore.avvia();
    CartellaSistema cartella;
    const Liste liste = Liste::Installate(cartella);
    // Festival starts with the corner, so that the first new word is heard at once.
    voce::Sintesi sintesi(voce::Impostazioni::dallaCartella(cartella.percorso()));
    sintesi.prepara();
    // The microphone is opened at the first take.
    MicrofonoSistema microfono;
    Angolo angolo(liste, lettore, &sintesi, cartella.percorso(), &microfono);
    angolo.resize(900, 600);
    angolo.show();
    // A list opened from the file manager: imported in the corner, where the teacher sees how it went.
    for (const QString &file : parametri.positionalArguments())
        angolo.importaFile(file);
    return app.exec();
}
