// SPDX-License-Identifier: GPL-3.0-or-later
#include "Aula.h"

#include <QFileInfo>

namespace {

QString Risorsa(const QString &nome)
{
    return QStringLiteral(":/immagini/") + nome;
}

// The PNGs are read by Qt's own reader; the JPEGs of the first frame come decoded at build time,
// so starting loads no image plugin.
Figura Incorporata(const QString &nome, Figura::Ingrandimento modo = Figura::Ingrandimento::Liscio)
{
    const QPixmap unoAUno = nome.endsWith(QStringLiteral(".png"))
        ? PngIncorporato(Risorsa(nome))
        : QPixmap::fromImage(PixelPronti(RisorsaPronta(QFileInfo(nome).completeBaseName())));
    return Figura(unoAUno, Risorsa(nome), modo);
}

} // namespace

Figura Aula::Sfondo()
{
    return Incorporata(QStringLiteral("aula.jpg"));
}

Figura Aula::ManoAlzata()
{
    return Incorporata(QStringLiteral("mano.jpg"));
}

Figura Aula::Topo()
{
    return Incorporata(QStringLiteral("topo.png"), Figura::Ingrandimento::PerPixel);
}

// Beside the classroom from the skirting board down, and below it; rendered only larger than 1:1.
std::vector<Finestra::Pezzo> Aula::Margini()
{
    return {
        {Figura(QSize(320, 100), Risorsa(QStringLiteral("margine-sinistra.jpg"))), QRectF(-320, 500, 320, 100),
         Qt::LeftEdge},
        {Figura(QSize(320, 100), Risorsa(QStringLiteral("margine-destra.jpg"))), QRectF(796, 500, 320, 100),
         Qt::RightEdge},
        {Figura(QSize(800, 240), Risorsa(QStringLiteral("margine-sotto.jpg"))), QRectF(0, 596, 800, 240),
         Qt::BottomEdge},
    };
}
