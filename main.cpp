// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figura.h"
#include "Ingresso.h"
#include "ServiziQt.h"
#include "Sistema.h"

#include <QApplication>

#include <optional>

#if ZIBALDO_MAESTRA
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

// The teacher's corner and the imports are a program of their own (zibaldo-maestra), so that the
// classroom loads none of their libraries: the voice, the archive, the drawings, the charts.
bool PerLaMaestra(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        for (const std::string_view opzione : {"--maestra", "--importa", "--cassetto", "--help"}) {
            if (a == opzione || (a.starts_with(opzione) && a.size() > opzione.size() && a[opzione.size()] == '='))
                return true;
        }
    }
    return false;
}

int ApriAngolo(char *argv[])
{
    std::error_code errore;
    const std::filesystem::path questo = std::filesystem::read_symlink("/proc/self/exe", errore);
    // Beside this program, in the build tree, a portable copy and an installed one alike.
    std::string programma = (questo.parent_path() / "zibaldo-maestra").string();
    argv[0] = programma.data();
    ::execv(programma.c_str(), argv);
    std::fprintf(stderr, "L'angolo della maestra non si apre: %s: %s\n", programma.c_str(), std::strerror(errno));
    return 1;
}

} // namespace
#endif

int main(int argc, char *argv[])
{
#if ZIBALDO_MAESTRA
    if (PerLaMaestra(argc, argv))
        return ApriAngolo(argv);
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

    // Qt's Italian texts are first needed well after the first frame.
    std::optional<TraduzioniQt> traduzioni;

    LettoreSistema lettore;
    UscitaQt uscita;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    CartellaSistema cartella;
    const Liste liste = Liste::Installate(cartella);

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
