// SPDX-License-Identifier: GPL-3.0-or-later
#include "Inquadratura.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

// The view starts centred on the picture; mezzo is kept in picture pixels.
Inquadratura::Inquadratura(QSize immagine) : sorgente(immagine), mezzo(QRectF(QPointF(), QSizeF(immagine)).center()) {}

// Picture pixels per board pixel. At zoom 1 the larger ratio wins, so the whole picture fits. Zoom
// divides it: with ratios 4 and 3, scale is 4 at zoom 1 and 2 at zoom 2.
double Inquadratura::scala() const
{
    if (sorgente.isEmpty())
        return 1.0;
    const double contenuta = std::max(double(sorgente.width()) / Lavagna.width(), double(sorgente.height()) / Lavagna.height());
    return contenuta / ingrandimento;
}

// The zoom at which the picture covers the board on both axes. With ratios 4 and 3 it is 4/3,
// giving scale 3: the shorter side just fills.
double Inquadratura::zoomCopertura() const
{
    if (sorgente.isEmpty())
        return 1.0;
    const double sx = double(sorgente.width()) / Lavagna.width(), sy = double(sorgente.height()) / Lavagna.height();
    return std::max(sx, sy) / std::min(sx, sy);
}

// Zooming changes the rectangle's size, so the centre is checked again.
void Inquadratura::setZoom(double zoom)
{
    ingrandimento = std::clamp(zoom, 1.0, ZoomMassimo);
    limita();
}

// A drag in board pixels becomes picture pixels. It is subtracted so the picture follows the
// pointer: 10 px right at scale 4 moves the centre 40 px left.
void Inquadratura::sposta(QPointF pixelLavagna)
{
    mezzo -= pixelLavagna * scala();
    limita();
}

void Inquadratura::centra(QPointF puntoImmagine)
{
    mezzo = puntoImmagine;
    limita();
}

// The board's size times the scale, centred on mezzo, in picture pixels.
QRectF Inquadratura::rettangolo() const
{
    const QSizeF lato(Lavagna.width() * scala(), Lavagna.height() * scala());
    return QRectF(mezzo - QPointF(lato.width() / 2, lato.height() / 2), lato);
}

void Inquadratura::limita()
{
    // Wider than the picture: centred. Narrower: kept inside it, nothing white at that side.
    const QSizeF lato = rettangolo().size();
    auto asse = [](double centro, double vista, double intero) {
        // For example, a picture 1200 wide seen 900 wide keeps its centre between 450 and 750. A
        // view 1500 wide is centred at 600.
        return vista >= intero ? intero / 2 : std::clamp(centro, vista / 2, intero - vista / 2);
    };
    mezzo = QPointF(asse(mezzo.x(), lato.width(), sorgente.width()), asse(mezzo.y(), lato.height(), sorgente.height()));
}

QImage ComponiLavagna(const QImage &immagine, const QRectF &rettangolo, QSize dimensione)
{
    // RGB32 has no alpha. Whatever the rectangle shows outside the picture stays white, and so
    // does the whole board for a null picture or an empty rectangle.
    QImage lavagna(dimensione, QImage::Format_RGB32);
    lavagna.fill(Qt::white);
    if (immagine.isNull() || rettangolo.isEmpty())
        return lavagna;
    QPainter pittore(&lavagna);
    pittore.setRenderHint(QPainter::SmoothPixmapTransform);
    pittore.setRenderHint(QPainter::Antialiasing);
    // Only the horizontal factor decides the pre-reduction below; the painter scales each axis by
    // its own factor.
    const double fattore = dimensione.width() / rettangolo.width();
    pittore.scale(fattore, dimensione.height() / rettangolo.height());
    pittore.translate(-rettangolo.topLeft());
    // Large reductions in one smooth step lose detail: reduce to twice the target first.
    if (fattore < 0.5) {
        // At fattore 0.25, a picture 4000 wide is first smoothed to 2000. It is drawn back into
        // the 4000-unit rectangle so the painter's transform still maps picture coordinates,
        // halving it once more.
        const QImage ridotta = immagine.scaled(immagine.size() * (2 * fattore), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pittore.drawImage(QRectF(QPointF(), QSizeF(immagine.size())), ridotta);
    } else {
        pittore.drawImage(QPointF(), immagine);
    }
    return lavagna;
}

namespace {
// An empty array means the encoding failed; the caller checks for it.
QByteArray Jpeg(const QImage &immagine)
{
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&buffer, "jpeg");
    // As the game's own pictures.
    scrittore.setQuality(85);
    return scrittore.write(immagine) ? dati : QByteArray();
}
}

// Returns an empty string when both files are written, otherwise the reason in Italian.
QString SalvaFigura(const QImage &immagine, const QRectF &rettangolo, const QString &cartella, const QString &parola)
{
    // The game's words only: the name is a file name, so no separator or dot may slip in.
    static const QRegularExpression ammessa(QStringLiteral("^[A-Z0-9ÀÈÉÌÒÙ' ]{1,40}$"));
    // The anchored pattern bars dots and separators and caps the word at 1–40 characters; the
    // trimmed check refuses leading or trailing spaces.
    if (!ammessa.match(parola).hasMatch() || parola.trimmed() != parola)
        return QStringLiteral("La parola «%1» non può dare il nome a una figura.").arg(parola);
    if (immagine.isNull())
        return QStringLiteral("Non c'è nessuna figura da salvare.");
    // Both sizes come from the same rectangle, so they frame the picture alike.
    const QByteArray uno = Jpeg(ComponiLavagna(immagine, rettangolo, Inquadratura::Lavagna));
    const QByteArray due = Jpeg(ComponiLavagna(immagine, rettangolo, Inquadratura::Lavagna2x));
    if (uno.isEmpty() || due.isEmpty())
        return QStringLiteral("Non riesco a preparare la figura in JPEG.");

    const QDir dir(cartella);
    // QSaveFile writes to a file beside the target and renames only on commit. An early return
    // drops the uncommitted file and leaves the old picture as it was.
    QSaveFile fileUno(dir.filePath(parola + QStringLiteral(".jpg")));
    QSaveFile fileDue(dir.filePath(parola + QStringLiteral("@2x.jpg")));
    // If the @2x commit fails, the || stops before fileUno is committed.
    if (!fileUno.open(QIODevice::WriteOnly) || !fileDue.open(QIODevice::WriteOnly)
        || fileUno.write(uno) != uno.size() || fileDue.write(due) != due.size())
        return QStringLiteral("Non riesco a scrivere la figura nella cartella %1.").arg(QDir::toNativeSeparators(cartella));
    // Both written in full beside; only the two renames are left.
    if (!fileDue.commit() || !fileUno.commit())
        return QStringLiteral("Non riesco a scrivere la figura nella cartella %1.").arg(QDir::toNativeSeparators(cartella));
    return {};
}
