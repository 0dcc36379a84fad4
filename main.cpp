// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "Figura.h"
#include "ServiziQt.h"
#include "Sistema.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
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
    // Qt's Italian texts are first needed well after the first frame.
    std::optional<TraduzioniQt> traduzioni;

    LettoreSistema lettore;
    UscitaQt uscita;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    CartellaSistema cartella;
    Form1 form(Servizi{lettore, uscita, dialoghi, casuale, cartella});

    form.Load();
    if (form.terminato())
        return 0;
    form.show();
    // The welcome that Form_Load asked for waits until the classroom is on screen.
    DopoPrimoFotogramma(form, [&] {
        RilasciaPixelPronti();
        lettore.avvia();
        traduzioni.emplace();
    });
    return app.exec();
}
