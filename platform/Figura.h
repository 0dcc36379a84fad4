// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

#include <optional>

// A picture measured in window units: its file's own pixels are units. Larger renders of the same
// file may lie beside it (NAME@2x.jpg, NAME@4x.jpg); drawn larger than 1:1 the picture is made from
// the nearest one at least that large, else from the largest there is, smoothly scaled.
class Figura
{
public:
    enum class Ingrandimento {
        Liscio,   // drawings and photographs: smooth scaling
        PerPixel, // pixel art: each pixel a block, by nearest neighbour
    };

    Figura() = default;
    // A picture with no larger renders; implicit, so that QPixmap() is the empty picture.
    Figura(const QPixmap &unoAUno) : unita(unoAUno), dimensione(unoAUno.size()) {}
    Figura(const QPixmap &unoAUno, const QString &file, Ingrandimento ingrandimento = Ingrandimento::Liscio);
    // Only larger renders, for pieces that are never drawn at 1:1 (the margins).
    Figura(QSize misura, const QString &file);

    bool isNull() const { return dimensione.isEmpty(); }
    // In window units.
    QSize size() const { return dimensione; }
    // The 1:1 picture: what the window shows when its pixels are units.
    const QPixmap &pixmap() const { return unita; }

    // The picture at a size in device pixels, for a device with the given pixel ratio.
    QPixmap aDimensione(QSize pixel, qreal rapportoDispositivo) const;

    // The file of the render with N pixels a unit.
    static QString percorsoGrande(const QString &percorso, int n);

private:
    QImage liscia(QSize pixel) const;

    QPixmap unita;
    QString percorso;
    Ingrandimento modo = Ingrandimento::Liscio;
    QSize dimensione;
};

// A picture stored ready to show: width and height as 32-bit numbers, then its rows of 32-bit
// pixels. Read in place, with no decoding, from memory that outlives the image (a resource);
// a null image when the data is not such a picture.
QImage PixelPronti(const uchar *dati, qint64 dimensione);
// The same from a resource stored uncompressed.
QImage PixelPronti(const QString &risorsa);
// The resource in which the build stores a picture of the program's ready to show.
QString RisorsaPronta(const QString &nome);
// Once the pictures stored ready are on screen, the window's own buffer holds them: hands their
// pages of the program file back to the system. A later repaint maps them again from the page
// cache, with no decoding.
void RilasciaPixelPronti();
// The whole pages of data in a read-only segment of the program's files, handed back the same
// way; data anywhere else may be the only copy, and is left alone.
void RilasciaPagine(const void *dati, qint64 dimensione);

// A PNG of the program's own, read by Qt's built-in reader: no image plugin is looked for or loaded.
QPixmap PngIncorporato(const QString &risorsa);

// A picture from a file, or nothing when the file is missing or unreadable.
std::optional<Figura> CaricaImmagine(const QString &percorso);

// A cursor of pixel art enlarged by the factor of window units to pixels, its hotspot with it.
QCursor CursoreInScala(const QCursor &cursore, qreal fattore, qreal rapportoDispositivo);
