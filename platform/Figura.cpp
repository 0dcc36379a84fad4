#include "Figura.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// The larger renders that may lie beside a picture, in pixels a unit.
constexpr int Ingrandimenti[] = {2, 4};

} // namespace

Figura::Figura(const QPixmap &unoAUno, const QString &file, Ingrandimento ingrandimento)
    : unita(unoAUno), percorso(file), modo(ingrandimento), dimensione(unoAUno.size())
{
}

Figura::Figura(QSize misura, const QString &file) : percorso(file), dimensione(misura)
{
}

QString Figura::percorsoGrande(const QString &percorso, int n)
{
    const QFileInfo file(percorso);
    const QString nome = file.completeBaseName() + QStringLiteral("@%1x").arg(n);
    const QString suffisso = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    return file.path() + QLatin1Char('/') + nome + suffisso;
}

QPixmap Figura::aDimensione(QSize pixel, qreal rapportoDispositivo) const
{
    if (isNull() || pixel.isEmpty())
        return {};
    QPixmap risultato;
    if (pixel == unita.size())
        risultato = unita;
    else if (modo == Ingrandimento::PerPixel)
        risultato = unita.scaled(pixel, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    else
        risultato = QPixmap::fromImage(liscia(pixel));
    risultato.setDevicePixelRatio(rapportoDispositivo);
    return risultato;
}

QImage Figura::liscia(QSize pixel) const
{
    const qreal serve = std::max(qreal(pixel.width()) / dimensione.width(), qreal(pixel.height()) / dimensione.height());
    int scelto = unita.isNull() ? 0 : 1;
    if (!percorso.isEmpty() && (scelto == 0 || serve > 1)) {
        for (const int n : Ingrandimenti) {
            if (!QFileInfo::exists(percorsoGrande(percorso, n)))
                continue;
            scelto = n;
            if (n >= serve)
                break;
        }
    }
    if (scelto > 1) {
        // The decoder scales as it reads: a JPEG comes out at the size asked, never whole.
        QImageReader lettore(percorsoGrande(percorso, scelto));
        lettore.setScaledSize(pixel);
        const QImage immagine = lettore.read();
        if (!immagine.isNull())
            return immagine;
    }
    if (unita.isNull())
        return {};
    return unita.toImage().scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<Figura> CaricaImmagine(const QString &percorso)
{
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    if (immagine.isNull())
        return std::nullopt;
    return Figura(QPixmap::fromImage(immagine), percorso);
}

QCursor CursoreInScala(const QCursor &cursore, qreal fattore, qreal rapportoDispositivo)
{
    const QPixmap sorgente = cursore.pixmap();
    const qreal s = fattore * rapportoDispositivo;
    QPixmap grande = sorgente.scaled(QSize(int(std::lround(sorgente.width() * s)), int(std::lround(sorgente.height() * s))),
                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
    grande.setDevicePixelRatio(rapportoDispositivo);
    const QPoint puntoCaldo = cursore.hotSpot();
    return QCursor(grande, int(std::lround(puntoCaldo.x() * fattore)), int(std::lround(puntoCaldo.y() * fattore)));
}
