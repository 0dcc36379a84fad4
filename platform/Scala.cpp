// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scala.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int arrotonda(qreal valore)
{
    return static_cast<int>(std::lround(valore));
}

} // namespace

Scala::Scala(QSize finestra)
{
    // An empty window keeps the default mapping, factor 1 over 800 x 600, rather than a factor of
    // 0.
    if (finestra.isEmpty())
        return;
    // The smaller ratio wins: a 1000 x 600 window gives min(1.25, 1.0) = 1.0, so the area is 800 x
    // 600 at x = 100, y = 0.
    f = std::min(qreal(finestra.width()) / Larghezza, qreal(finestra.height()) / Altezza);
    const QSize dimensione(std::min(finestra.width(), arrotonda(Larghezza * f)),
                           std::min(finestra.height(), arrotonda(Altezza * f)));
    riquadro = QRect(QPoint((finestra.width() - dimensione.width()) / 2, (finestra.height() - dimensione.height()) / 2),
                     dimensione);
}

QRect Scala::rettangolo(const QRectF &unita) const
{
    return QRect(arrotonda(unita.x() * f), arrotonda(unita.y() * f), arrotonda(unita.width() * f),
                 arrotonda(unita.height() * f));
}

QRect Scala::inPixel(const QRectF &unita, qreal rapportoDispositivo) const
{
    const qreal s = f * rapportoDispositivo;
    const qreal x = riquadro.x() * rapportoDispositivo;
    const qreal y = riquadro.y() * rapportoDispositivo;
    const QPoint alto(arrotonda(x + unita.left() * s), arrotonda(y + unita.top() * s));
    const QPoint basso(arrotonda(x + unita.right() * s), arrotonda(y + unita.bottom() * s));
    // QRect's two-point form includes the bottom-right pixel, hence the minus one: units 0 to 100
    // at factor 1.5 become pixels 0 to 149, width 150, and the next piece starts at 150.
    return QRect(alto, basso - QPoint(1, 1));
}

void InUnita::applicaScala(const Scala &nuova)
{
    mappa = nuova;
    widget.setGeometry(mappa.rettangolo(posto));
    scalaCambiata();
}

void InUnita::colloca(const QRectF &unita)
{
    posto = unita;
    widget.setGeometry(mappa.rettangolo(posto));
}
