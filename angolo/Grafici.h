// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Statistiche.h"

#include <QStringList>

#include <memory>
#include <vector>

class QChart;

// The charts of the children's notebooks, the same for the window and for the page printed for a
// parent: Italian labels and numbers, no animation.
namespace Grafici {

// The days, or the weeks when the days would be too many bars.
struct Periodi
{
    std::vector<Statistiche::Periodo> periodi;
    bool settimane = false;
};
Periodi DaGiorni(const std::vector<Statistiche::Periodo> &giorni);

// How a period is named under its bar: "3/11" (a week by its Monday).
QStringList Etichette(const Periodi &periodi);

// The words finished in each period: bars.
std::unique_ptr<QChart> Parole(const Periodi &periodi);
// The letters refused for each word finished, period by period: a line.
std::unique_ptr<QChart> Rifiutate(const Periodi &periodi);

// The class side by side: each child's words finished and letters refused, bars in pairs.
struct DelBambino
{
    QString nome;
    int parole = 0;
    int rifiutate = 0;
};
std::unique_ptr<QChart> Classe(const std::vector<DelBambino> &bambini);

// What a chart shows, said in words, for a screen reader.
QString Descrizione(const QString &titolo, const Periodi &periodi, bool rifiutate);

} // namespace Grafici
