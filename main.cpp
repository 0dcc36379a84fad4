// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figura.h"
#include "Ingresso.h"
#include "ServiziQt.h"
#include "Sistema.h"
#if ZIBALDO_MAESTRA
#include "Angolo.h"
#include "RigaDiComando.h"
#include "Sintesi.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <optional>

int main(int argc, char *argv[])
{
#if ZIBALDO_MAESTRA
    // An import from a script opens no window and needs no display.
    if (RigaDiComando::SenzaFinestra(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zibaldo"));
        CartellaSistema cartella;
        QTextStream uscita(stdout);
        QTextStream errori(stderr);
        return RigaDiComando::Esegui(QCoreApplication::arguments(), Liste::Installate(cartella), uscita, errori);
    }
#endif
    // With shared memory the X server answers every frame it is sent, waking the game twice
    // at each tick of the pulse; the game's frames are small, so they go by the socket.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt's own event loop: GLib's does more work at each wake of the pulse, and nothing here
    // runs on GLib's loop (the sound has its own thread).
    qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    // The user's data folder is named after the program: ~/.local/share/zibaldo, %APPDATA%\zibaldo.
    QApplication::setApplicationName(QStringLiteral("zibaldo"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZIBALDO_ID));
#if ZIBALDO_MAESTRA
    QCommandLineParser parametri;
    const QCommandLineOption maestra(QStringLiteral("maestra"),
                                     QStringLiteral("Apre l'angolo della maestra: le sue liste di parole e i cassetti; "
                                                    "i file NOME.zibaldo dati dopo vi sono importati."));
    parametri.addOption(maestra);
    parametri.addPositionalArgument(QStringLiteral("FILE"),
                                    QStringLiteral("Con --maestra: le liste (NOME.zibaldo) da importare, come con Importa."),
                                    QStringLiteral("[FILE...]"));
    parametri.process(app);
#endif

    // Qt's Italian texts are first needed well after the first frame.
    std::optional<TraduzioniQt> traduzioni;

    LettoreSistema lettore;
    UscitaQt uscita;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    CartellaSistema cartella;
    const Liste liste = Liste::Installate(cartella);
#if ZIBALDO_MAESTRA
    // The teacher's corner is a program of its own: the classroom never leads there.
    if (parametri.isSet(maestra)) {
        traduzioni.emplace();
        lettore.avvia();
        // Festival starts with the corner, so that the first new word is heard at once.
        voce::Sintesi sintesi(voce::Impostazioni::dallaCartella(cartella.percorso()));
        sintesi.prepara();
        // The microphone is opened at the first take, never by the classroom.
        MicrofonoSistema microfono;
        Angolo angolo(liste, lettore, &sintesi, cartella.percorso(), &microfono);
        angolo.resize(900, 600);
        angolo.show();
        // A list opened from the file manager: imported in the corner, where the teacher sees how it went.
        for (const QString &file : parametri.positionalArguments())
            angolo.importaFile(file);
        return app.exec();
    }
#endif

    // The classroom, after "Chi gioca?" when children have profiles.
    Ingresso ingresso(Servizi{lettore, uscita, dialoghi, casuale, cartella}, liste, [&] {
        // Peak memory 34.8 -> 32.8 MiB, against the same build keeping the pages.
        RilasciaPixelPronti();
        lettore.avvia();
        traduzioni.emplace();
    });
    if (!ingresso.apri())
        return 0;
    return app.exec();
}
