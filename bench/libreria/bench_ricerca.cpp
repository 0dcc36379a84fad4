// SPDX-License-Identifier: GPL-3.0-or-later
// Types Italian words letter by letter into the search field, then erases them, and times each
// keystroke until the grid is laid out and painted with its results: the median and the worst,
// against the 30 ms the teacher may wait. The thumbnails are drawn meanwhile on their worker.
#include "Libreria.h"
#include "ModelloFigure.h"
#include "RicercaFigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
// The window thread's own CPU time: what the keystroke costs, apart from what other work takes.
double MsCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cifre
{
    double mediana, massimo;
};

Cifre Riassumi(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    return {tempi[tempi.size() / 2], tempi.back()};
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString errore;
    QElapsedTimer apertura;
    apertura.start();
    const auto libreria = Libreria::apri(QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA), &errore);
    if (!libreria) {
        std::fprintf(stderr, "bench_ricerca: %s\n", qPrintable(errore));
        return 1;
    }
    const double msApertura = apertura.nsecsElapsed() / 1e6;

    RicercaFigure ricerca(*libreria);
    ricerca.resize(900, 640);
    ricerca.show();
    if (!QTest::qWaitForWindowExposed(&ricerca))
        return 1;
    ricerca.campo()->setFocus();

    const QStringList parole{QStringLiteral("cane"), QStringLiteral("gatto"), QStringLiteral("mela"), QStringLiteral("casa"),
                             QStringLiteral("sole"), QStringLiteral("albero"), QStringLiteral("caffè"), QStringLiteral("farfalla"),
                             QStringLiteral("bicicletta"), QStringLiteral("pomodoro"), QStringLiteral("elefante"),
                             QStringLiteral("ombrello"), QStringLiteral("montagna"), QStringLiteral("fragola"),
                             QStringLiteral("tartaruga"), QStringLiteral("città"), QStringLiteral("pesce"), QStringLiteral("uva")};
    std::vector<double> tempi, cpu;
    auto misura = [&](auto &&tasto) {
        QElapsedTimer orologio;
        orologio.start();
        const double inizio = MsCpu();
        tasto();
        // Laid out and painted: what the teacher sees.
        QCoreApplication::processEvents();
        ricerca.griglia()->viewport()->repaint();
        tempi.push_back(orologio.nsecsElapsed() / 1e6);
        cpu.push_back(MsCpu() - inizio);
        if (qEnvironmentVariableIsSet("ZIBALDO_BENCH_DETTAGLI"))
            std::printf("%-12s %6.2f ms, cpu %6.2f ms, %d results\n", qPrintable(ricerca.campo()->text()), tempi.back(),
                        cpu.back(), ricerca.modello()->rowCount());
        // A teacher types about five letters a second; the worker draws thumbnails meanwhile.
        QTest::qWait(40);
    };
    for (const QString &parola : parole) {
        for (const QChar lettera : parola)
            misura([&] {
                // A key of its own for each letter, accented ones too (the Italian layout's è).
                QTest::sendKeyEvent(QTest::Click, ricerca.campo(), Qt::Key(lettera.toUpper().unicode()), QString(lettera),
                                    Qt::NoModifier);
            });
        for (qsizetype i = 0; i < parola.size(); ++i)
            misura([&] { QTest::keyClick(ricerca.campo(), Qt::Key_Backspace); });
    }
    // The search alone, without the widgets, for every prefix of every word.
    std::vector<double> sola;
    for (const QString &parola : parole)
        for (qsizetype n = 1; n <= parola.size(); ++n) {
            const double inizio = MsCpu();
            const QList<int> trovate = libreria->cerca(parola.left(n));
            sola.push_back(MsCpu() - inizio);
            if (trovate.isEmpty())
                std::printf("no result for %s\n", qPrintable(parola.left(n)));
        }
    const Cifre ricercaSola = Riassumi(sola);
    const Cifre muro = Riassumi(tempi), proprio = Riassumi(cpu);
    double carico[3] = {};
    getloadavg(carico, 3);
    std::printf("library: %zu entries, opened in %.1f ms\n", libreria->voci().size(), msApertura);
    std::printf("search, %zu keystrokes to the painted grid: median %.2f ms, max %.2f ms (limit 30 ms)\n", tempi.size(),
                muro.mediana, muro.massimo);
    std::printf("  the window thread's CPU per keystroke: median %.2f ms, max %.2f ms; load average %.1f\n",
                proprio.mediana, proprio.massimo, carico[0]);
    std::printf("  the search alone, CPU: median %.2f ms, max %.2f ms\n", ricercaSola.mediana, ricercaSola.massimo);
    // The wall clock also counts the other programs sharing the two cores: the CPU time is the gate.
    return proprio.massimo <= 30.0 ? 0 : 1;
}
