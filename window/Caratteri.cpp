// SPDX-License-Identifier: GPL-3.0-or-later
#include "Caratteri.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString Registra(const QString &risorsa)
{
    const int id = QFontDatabase::addApplicationFont(risorsa);
    const QStringList famiglie = QFontDatabase::applicationFontFamilies(id);
    return famiglie.isEmpty() ? QString() : famiglie.first();
}

// Registered once per process, on first use.
const QString &FamigliaPulsanti()
{
    static const QString famiglia = Registra(QStringLiteral(":/caratteri/DejaVuSans-Bold-Latin1.ttf"));
    return famiglia;
}

const QString &FamigliaCasella()
{
    static const QString famiglia = Registra(QStringLiteral(":/caratteri/ZibaldoSans-Bold.ttf"));
    return famiglia;
}

// Point sizes at 96 dots per inch, fixed in pixels so that no DPI setting changes the layout.
QFont Carattere(const QString &famiglia, double punti)
{
    QFont font(famiglia);
    font.setPixelSize(qRound(punti * 96.0 / 72.0));
    font.setBold(true);
    return font;
}

} // namespace

QFont Caratteri::Pulsanti(double punti)
{
    return Carattere(FamigliaPulsanti(), punti);
}

QFont Caratteri::Casella(double punti)
{
    return Carattere(FamigliaCasella(), punti);
}
