// SPDX-License-Identifier: GPL-3.0-or-later
#include "Grafici.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace Grafici {

namespace {

// More labels than this under a chart are slanted, then turned upright, so that none is cut short.
constexpr qsizetype EtichetteInclinate = 6;
// Up to 6 labels stay level, 7 to 16 slant at -45°, and 17 or more stand upright at -90°.
constexpr qsizetype EtichetteDiritte = 16;

// Every chart gets the same settings here: Italian locale for the numbers, so 1.5 is written 1,5,
// no animation, and square corners.
std::unique_ptr<QChart> Grafico(const QString &titolo)
{
    auto grafico = std::make_unique<QChart>();
    grafico->setTitle(titolo);
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setLocalizeNumbers(true);
    grafico->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    grafico->setBackgroundRoundness(0);
    return grafico;
}

QBarCategoryAxis *AsseDeiPeriodi(const QStringList &etichette)
{
    auto *asse = new QBarCategoryAxis;
    asse->append(etichette);
    // A date cut to "10…" says nothing: the labels turn instead.
    asse->setTruncateLabels(false);
    // For example, 20 labels turn to -90°, 10 labels to -45°, and 6 stay level. The same axis is
    // used for children's names in Classe.
    if (etichette.size() > EtichetteDiritte)
        asse->setLabelsAngle(-90);
    else if (etichette.size() > EtichetteInclinate)
        asse->setLabelsAngle(-45);
    return asse;
}

// From 0, to a round number over the highest value.
QValueAxis *AsseDeiValori(double massimo, bool interi, const QString &titolo)
{
    auto *asse = new QValueAxis;
    // A little over the highest value, so that a point on top is not cut by the frame.
    asse->setRange(0, std::max(massimo * 1.05, interi ? 4.0 : 1.0));
    asse->applyNiceNumbers();
    // Numbers in the chart's own locale: a printf integer would not show.
    asse->setLabelFormat(interi ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    asse->setTitleText(titolo);
    return asse;
}

} // namespace

Periodi DaGiorni(const std::vector<Statistiche::Periodo> &giorni)
{
    // Statistiche::Settimanale decides whether the days become weeks. The `settimane` flag
    // returned with them changes the chart titles.
    if (Statistiche::Settimanale(giorni))
        return {Statistiche::PerSettimana(giorni), true};
    return {giorni, false};
}

QStringList Etichette(const Periodi &periodi)
{
    QStringList etichette;
    for (const Statistiche::Periodo &p : periodi.periodi)
        etichette << QStringLiteral("%1/%2").arg(p.inizio.day()).arg(p.inizio.month());
    return etichette;
}

std::unique_ptr<QChart> Parole(const Periodi &periodi)
{
    auto grafico = Grafico(periodi.settimane ? QStringLiteral("Parole finite ogni settimana (dal lunedì)")
                                             : QStringLiteral("Parole finite ogni giorno"));
    auto *serie = new QBarSeries;
    auto *insieme = new QBarSet(QStringLiteral("Parole finite"));
    int massimo = 0;
    for (const Statistiche::Periodo &p : periodi.periodi) {
        // The highest count feeds the value axis, so the tallest bar fits under the top.
        insieme->append(p.parole);
        massimo = std::max(massimo, p.parole);
    }
    serie->append(insieme);
    grafico->addSeries(serie);
    grafico->legend()->hide();
    auto *x = AsseDeiPeriodi(Etichette(periodi));
    auto *y = AsseDeiValori(massimo, true, QStringLiteral("parole"));
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    return grafico;
}

std::unique_ptr<QChart> Rifiutate(const Periodi &periodi)
{
    auto grafico = Grafico(periodi.settimane ? QStringLiteral("Lettere rifiutate per parola, settimana per settimana")
                                             : QStringLiteral("Lettere rifiutate per parola, giorno per giorno"));
    auto *serie = new QLineSeries;
    serie->setName(QStringLiteral("Lettere rifiutate per parola"));
    serie->setPointsVisible(true);
    double massimo = 0;
    for (std::size_t i = 0; i < periodi.periodi.size(); ++i) {
        const double valore = periodi.periodi[i].perParola();
        // The x values are the indices 0, 1, 2…, matching the positions of the categories, so each
        // point sits above its period's label.
        serie->append(double(i), valore);
        massimo = std::max(massimo, valore);
    }
    grafico->addSeries(serie);
    grafico->legend()->hide();
    auto *x = AsseDeiPeriodi(Etichette(periodi));
    auto *y = AsseDeiValori(massimo, false, QStringLiteral("lettere per parola"));
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    return grafico;
}

std::unique_ptr<QChart> Classe(const std::vector<DelBambino> &bambini)
{
    auto grafico = Grafico(QStringLiteral("La classe a confronto"));
    auto *serie = new QBarSeries;
    auto *parole = new QBarSet(QStringLiteral("Parole finite"));
    auto *rifiutate = new QBarSet(QStringLiteral("Lettere rifiutate"));
    QStringList nomi;
    int massimo = 0;
    for (const DelBambino &b : bambini) {
        nomi << b.nome;
        parole->append(b.parole);
        rifiutate->append(b.rifiutate);
        // Both sets share one value axis, so its top is the largest of every child's words and
        // refusals.
        massimo = std::max({massimo, b.parole, b.rifiutate});
    }
    serie->append(parole);
    serie->append(rifiutate);
    grafico->addSeries(serie);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    auto *x = AsseDeiPeriodi(nomi);
    // The axis has no title because it carries two quantities, which the legend at the bottom
    // names.
    auto *y = AsseDeiValori(massimo, true, QString());
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    return grafico;
}

QString Descrizione(const QString &titolo, const Periodi &periodi, bool rifiutate)
{
    if (periodi.periodi.empty())
        return titolo + QStringLiteral(": nessuna parola finita.");
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    QStringList valori;
    const QStringList etichette = Etichette(periodi);
    for (std::size_t i = 0; i < periodi.periodi.size(); ++i) {
        const Statistiche::Periodo &p = periodi.periodi[i];
        // Each value follows its chart label. Ratios get one decimal with an Italian comma, so 1.5
        // reads "1,5"; word counts are plain integers.
        valori << QStringLiteral("%1 %2").arg(etichette.at(qsizetype(i)),
                                              rifiutate ? italiano.toString(p.perParola(), 'f', 1)
                                                        : QString::number(p.parole));
    }
    return QStringLiteral("%1: %2.").arg(titolo, valori.join(QStringLiteral("; ")));
}

} // namespace Grafici
