// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bambini.h"
#include "Liste.h"
#include "Statistiche.h"

#include <QStringList>

#include <optional>
#include <vector>

// "Parole da ripassare": a list of the teacher's made of a child's hardest words, with each word's
// voice and pictures from where the classroom found them, in a drawer for that child alone.
namespace Ripasso {

// One chase of the mouse is fourteen words typed in capitals: the hardest of them each once.
inline constexpr qsizetype MassimoParole = 14;

// "ripasso-<child's id>": made again, the list replaces the one before.
QString Id(const QString &bambino);
// "RIPASSO <NAME>", the name in the letters a drawer takes, cut until it fits the drawer.
QString Nome(const QString &nome, const QString &bambino);

struct Fatto
{
    QString id;
    QString nome;
    QStringList parole;
    QStringList senzaVoce;
    QStringList senzaFigura;
};

// Makes the list of the hardest words in their order (those a list cannot hold left out), written
// whole beside the old one and put in its place at once, then puts it in the child's drawer
// (0 to 2) and starts it from its first word. programma: the game's own sounds and pictures.
std::optional<Fatto> Fai(const Liste &liste, const Bambini &bambini, const Bambini::Bambino &bambino,
                         const std::vector<Statistiche::Difficile> &difficili, int cassetto, const QString &programma,
                         QString &errore);

} // namespace Ripasso
