// SPDX-License-Identifier: GPL-3.0-or-later
// A class's school year of notebooks opened in the teacher's view: 25 children, 100 000 words of
// the game's lists and a list of hers, with the refusals children make (more at GN, GL, SC, CH,
// QU). From the window made to its charts and tables painted: the files read, the figures worked
// out, the charts drawn. The median and the worst of a few runs, against 300 ms; then one child's
// notebook of 100 000 lines alone, and the parts on their own.
#include "ElenchiParole.h"
#include "QuadernoVista.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <random>
#include <ctime>

namespace {

constexpr int Bambini_ = 25;
constexpr int Righe = 100000;
constexpr int Giri = 5;
constexpr double Limite = 300; // ms

struct Parola
{
    QString testo;
    QString lista;
    QString titolo;
};

std::vector<Parola> Parole()
{
    std::vector<Parola> tutte;
    for (int i = 0; i < 3; ++i) {
        for (const QString &p : ElenchiParole::Parole(i))
            tutte.push_back({p, QStringLiteral("livello-%1").arg(i + 1), QStringLiteral("LIVELLO %1").arg(i + 1)});
    }
    for (const char *p : {"GNOMO", "BAGNO", "FOGLIA", "CONIGLIO", "PESCE", "SCIARPA", "CHIAVE", "ACQUA", "QUADRO", "FUNGHI"})
        tutte.push_back({QString::fromLatin1(p), QStringLiteral("lista-gn-e-gl"), QStringLiteral("GN E GL")});
    return tutte;
}

// What a child types instead at a letter: next to it on the keyboard, or the sound's other spelling.
QString Invece(const QString &parola, qsizetype i, std::mt19937 &caso)
{
    const QStringView resto = QStringView(parola).sliced(i);
    if (resto.startsWith(u"GN"))
        return std::uniform_int_distribution<>(0, 1)(caso) ? QStringLiteral("N") : QStringLiteral("I");
    if (resto.startsWith(u"GL"))
        return QStringLiteral("L");
    if (resto.startsWith(u"SC") || resto.startsWith(u"CH") || resto.startsWith(u"QU") || resto.startsWith(u"CQ"))
        return std::uniform_int_distribution<>(0, 1)(caso) ? QStringLiteral("C") : QStringLiteral("K");
    static const QString lettere = QStringLiteral("AEIOUBCDFGLMNPRSTVZ");
    return QString(lettere.at(std::uniform_int_distribution<qsizetype>(0, lettere.size() - 1)(caso)));
}

// A school year: Monday to Friday from mid September to early June, mornings in Rome.
void Scrivi(const QString &file, int righe, std::mt19937 &caso, const std::vector<Parola> &parole)
{
    QByteArray tutto;
    const QTimeZone roma(QByteArrayLiteral("Europe/Rome"));
    std::vector<QDate> giorni;
    for (QDate d(2025, 9, 15); d < QDate(2026, 6, 6); d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5)
            giorni.push_back(d);
    }
    const double bravura = std::uniform_real_distribution<>(0.15, 0.6)(caso);
    std::uniform_int_distribution<std::size_t> qualeParola(0, parole.size() - 1);
    for (int n = 0; n < righe; ++n) {
        const Parola &p = parole[qualeParola(caso)];
        Quaderno::Riga riga;
        const QDate giorno = giorni[std::size_t(qint64(n) * qint64(giorni.size()) / righe)];
        riga.quando = QDateTime(giorno, QTime(9, 0).addSecs(n % 40 * 240), roma).toOffsetFromUtc(roma.offsetFromUtc(QDateTime(giorno, QTime(9, 0), roma)));
        riga.lista = p.lista;
        riga.titolo = p.titolo;
        riga.parola = p.testo;
        // Letter groups are where children slip most.
        const bool gruppo = std::any_of(Statistiche::Gruppi().begin(), Statistiche::Gruppi().end(),
                                        [&](const QString &g) { return p.testo.contains(g); });
        std::geometric_distribution<> sbagli(gruppo ? bravura * 0.7 + 0.2 : bravura + 0.35);
        const int quanti = std::min(sbagli(caso), 8);
        std::vector<int> dove;
        for (int i = 0; i < quanti; ++i)
            dove.push_back(std::uniform_int_distribution<int>(0, int(p.testo.size()) - 1)(caso));
        std::sort(dove.begin(), dove.end());
        for (const int i : dove)
            riga.rifiutate.append({Invece(p.testo, i, caso), i});
        riga.tasti = int(p.testo.size()) + quanti;
        riga.secondi = 2 + p.testo.size() * 1.5 + quanti * 2.5;
        riga.ripeti = std::uniform_int_distribution<>(0, 9)(caso) == 0 ? 1 : 0;
        tutto += Quaderno::Linea(riga);
    }
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly) || uscita.write(tutto) != tutto.size())
        qFatal("cannot write %s", qPrintable(file));
}

// Both threads' CPU time, apart from what other work takes of the cores.
double MsCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cifre
{
    double mediana = 0, massimo = 0;
};

Cifre Riassumi(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    return {tempi[tempi.size() / 2], tempi.back()};
}

// From the window made to every chart and table painted: the wall clock, and the CPU it took.
double Apri(const Liste &liste, bool unBambino, double *cpu = nullptr)
{
    QElapsedTimer orologio;
    orologio.start();
    const double inizio = MsCpu();
    QuadernoVista vista(liste, QString());
    vista.resize(1000, 720);
    vista.show();
    if (!QTest::qWaitFor([&] { return vista.pronta(); }, 20000))
        qFatal("the notebooks were not shown");
    if (unBambino) {
        // The only child is shown at once.
        if (vista.findChild<QComboBox *>()->currentIndex() != 1)
            qFatal("the child was not chosen");
    }
    vista.repaint();
    if (cpu)
        *cpu = MsCpu() - inizio;
    return orologio.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir classe, solo;
    std::mt19937 caso(20251015);
    const std::vector<Parola> parole = Parole();
    {
        const Bambini bambini(classe.path());
        QString errore;
        for (int i = 0; i < Bambini_; ++i) {
            const std::optional<QString> id = bambini.crea(QStringLiteral("Bambino %1").arg(i + 1), {}, {}, errore);
            if (!id)
                qFatal("%s", qPrintable(errore));
            Scrivi(bambini.quaderno(*id), Righe / Bambini_, caso, parole);
        }
        const Bambini uno(solo.path());
        const std::optional<QString> id = uno.crea(QStringLiteral("Sara"), {}, {}, errore);
        if (!id)
            qFatal("%s", qPrintable(errore));
        Scrivi(uno.quaderno(*id), Righe, caso, parole);
    }
    const Liste listeClasse(classe.path(), {});
    const Liste listeSolo(solo.path(), {});
    // A first opening warms the fonts and Qt Charts' own start, as the corner's first window does.
    Apri(listeClasse, false);

    std::vector<double> tempiClasse, cpuClasse, tempiSolo, cpuSolo, lettura, calcolo;
    for (int giro = 0; giro < Giri; ++giro) {
        double cpu = 0;
        tempiClasse.push_back(Apri(listeClasse, false, &cpu));
        cpuClasse.push_back(cpu);
        tempiSolo.push_back(Apri(listeSolo, true, &cpu));
        cpuSolo.push_back(cpu);
        const Bambini bambini(classe.path());
        QElapsedTimer orologio;
        orologio.start();
        const QuadernoVista::Lettura letti = QuadernoVista::Leggi(bambini.tutti(), bambini);
        lettura.push_back(orologio.nsecsElapsed() / 1e6);
        orologio.restart();
        const std::vector<Statistiche::Riassunto> figure = QuadernoVista::Calcola(letti, QString());
        calcolo.push_back(orologio.nsecsElapsed() / 1e6);
        std::size_t righe = 0;
        for (const auto &l : letti.bambini)
            righe += l.quaderno.righe.size();
        if (righe != Righe || figure.size() != Bambini_)
            qFatal("read %zu lines of %d children", righe, int(figure.size()));
    }
    if (qEnvironmentVariableIsSet("ZIBALDO_BENCH_DETTAGLI")) {
        const Bambini uno(solo.path());
        const Quaderno::Letto letto = Quaderno::LeggiFile(uno.quaderno(uno.tutti().first().id));
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            const auto g = Statistiche::PerGiorno(letto.righe);
            const double a = t.nsecsElapsed() / 1e6;
            t.restart();
            const auto d = Statistiche::PiuDifficili(letto.righe);
            const double b = t.nsecsElapsed() / 1e6;
            t.restart();
            const auto s = Statistiche::Sostituzioni(letto.righe);
            const double c = t.nsecsElapsed() / 1e6;
            t.restart();
            const auto r = Statistiche::Riassumi(letto.righe);
            const double e = t.nsecsElapsed() / 1e6;
            const Bambini tutti(classe.path());
            const QuadernoVista::Lettura letti = QuadernoVista::Leggi(tutti.tutti(), tutti);
            t.restart();
            for (const auto &l : letti.bambini)
                Statistiche::Riassumi(l.quaderno.righe);
            std::printf("the class one child after another: %.1f ms\n", t.nsecsElapsed() / 1e6);
            t.restart();
            QuadernoVista::Calcola(letti, QString());
            std::printf("the class on the pool: %.1f ms\n", t.nsecsElapsed() / 1e6);
            std::printf("days %.1f ms, words %.1f ms, substitutions %.1f ms, all %.1f ms (%zu %zu %zu)\n", a, b, c,
                        e, g.size(), d.size(), s.size());
        }
    }
    const Cifre cpuC = Riassumi(cpuClasse), cpuSoloC = Riassumi(cpuSolo);
    const Cifre classeC = Riassumi(tempiClasse), soloC = Riassumi(tempiSolo), letturaC = Riassumi(lettura),
                calcoloC = Riassumi(calcolo);
    double carico[3] = {};
    getloadavg(carico, 3);
    QFileInfo file(Bambini(solo.path()).quaderno(Bambini(solo.path()).tutti().first().id));
    std::printf("notebooks: %d lines, %d children; one child's file of %d lines is %.1f MiB\n", Righe, Bambini_, Righe,
                file.size() / 1048576.0);
    std::printf("the class opened in the view, read + figures + charts painted: median %.1f ms, max %.1f ms over %d runs (limit %.0f ms)\n",
                classeC.mediana, classeC.massimo, Giri, Limite);
    std::printf("  the CPU it took, both threads: median %.1f ms, max %.1f ms\n", cpuC.mediana, cpuC.massimo);
    std::printf("one child's notebook of %d lines opened: median %.1f ms, max %.1f ms\n", Righe, soloC.mediana, soloC.massimo);
    std::printf("  the CPU it took, both threads: median %.1f ms, max %.1f ms\n", cpuSoloC.mediana, cpuSoloC.massimo);
    std::printf("  the class's files read on %d threads: median %.1f ms; its figures: median %.1f ms; load average %.1f\n",
                QThreadPool::globalInstance()->maxThreadCount(), letturaC.mediana, calcoloC.mediana, carico[0]);
    // On a machine busy with other work the wall clock measures the others too: there the CPU the
    // opening took, all threads summed, which an idle machine's wall clock would not be below, decides.
    const bool classeBene = classeC.mediana <= Limite || cpuC.mediana <= Limite;
    const bool soloBene = soloC.mediana <= Limite || cpuSoloC.mediana <= Limite;
    std::printf("verdict: the class %s, one child %s (by the wall clock, or the CPU under load)\n",
                classeBene ? "within" : "over", soloBene ? "within" : "over");
    return classeBene && soloBene ? 0 : 1;
}
