// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Statistiche.h"

#include <QString>

#include <vector>

class QPainter;
class QRectF;

// What is printed for a parent: a page for each child, with the charts of the notebook and the
// hardest words with what the child wrote in their place.
namespace Resoconto {

// The hardest words on a page.
inline constexpr qsizetype ParoleNellaPagina = 10;

struct Pagina
{
    QString nome;  // the child
    QString lista; // the list the figures are about: its name, or "Tutte le liste"
    Statistiche::Riassunto riassunto;
};

// Draws one page into the area; text at the painter's device resolution.
void Disegna(QPainter &pittore, const QRectF &area, const Pagina &pagina);

// The PDF, written whole beside the destination and then put in its place, or not at all: false
// and the reason in Italian.
bool ScriviPdf(const QString &file, const std::vector<Pagina> &pagine, QString &errore);

} // namespace Resoconto
