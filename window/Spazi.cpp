// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spazi.h"

#include "Caratteri.h"
#include "Disegno.h"

#include <QFontMetricsF>

namespace {

// What the box's frame and the line edit's margins leave of its width.
constexpr qreal MargineCasella = 12;
// What the bevel leaves of a button's face (as Pulsante draws its caption).
constexpr qreal MargineCaption = 3;

} // namespace

bool Spazi::StaNellaCasella(const QString &parola)
{
    const QFontMetricsF misure(Caratteri::Casella(Disegno::PuntiCasella));
    return misure.horizontalAdvance(parola) <= Disegno::Casella.width() - MargineCasella;
}

bool Spazi::StaNelCassetto(const QString &nome)
{
    const Disegno::Pulsante &cassetto = Disegno::Cassetti[0];
    const QRectF area = QRectF(QPointF(0, 0), cassetto.rettangolo.size())
                            .adjusted(MargineCaption, MargineCaption, -MargineCaption, -MargineCaption);
    const QFontMetricsF misure(Caratteri::Pulsanti(cassetto.punti));
    const QRectF occupato = misure.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, nome);
    return occupato.width() <= area.width() && occupato.height() <= area.height();
}
