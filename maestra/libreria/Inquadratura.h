// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

// The part of a picture the board shows: a rectangle of the board's proportions over the
// picture, moved and zoomed by the teacher. At zoom 1 the whole picture fits, white around it.
class Inquadratura
{
public:
    static constexpr QSize Lavagna{300, 220};
    static constexpr QSize Lavagna2x{600, 440};
    static constexpr double ZoomMassimo = 8.0;

    explicit Inquadratura(QSize immagine = {});

    QSize immagine() const { return sorgente; }
    double zoom() const { return ingrandimento; }
    // The zoom at which the picture fills the board with nothing white left: a photo's usual frame.
    double zoomCopertura() const;
    void setZoom(double zoom);
    // Moves the part shown by the given board pixels at 1x (a drag, an arrow key).
    void sposta(QPointF pixelLavagna);
    void centra(QPointF puntoImmagine);
    QPointF centro() const { return mezzo; }

    // The picture's pixels per board pixel at 1x.
    double scala() const;
    // The part of the picture shown, in its own pixels; it may reach past the picture (white).
    QRectF rettangolo() const;

private:
    void limita();

    QSize sorgente;
    double ingrandimento = 1.0;
    QPointF mezzo;
};

// The part of the picture drawn on a white board of the given size.
QImage ComponiLavagna(const QImage &immagine, const QRectF &rettangolo, QSize dimensione);

// Writes PAROLA.jpg (300 x 220) and PAROLA@2x.jpg (600 x 440) into the folder, each file whole
// or not at all. Returns the reason in Italian when it cannot; both pictures are made before
// anything is written.
QString SalvaFigura(const QImage &immagine, const QRectF &rettangolo, const QString &cartella, const QString &parola);
