// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Figura.h"
#include "Scala.h"

#include <QColor>
#include <QWidget>

#include <vector>

// The game's window as its runtime gives it. The controls live on an area of 800 x 600 units
// that keeps 4:3 and is centred in whatever size the window has; what lies outside the area
// is hidden. The margins around it continue the background picture with the pieces given in
// setContorno. F11, and the window manager's own request, switch full screen.
class Finestra : public QWidget
{
    Q_OBJECT

public:
    // A piece of the margins, at a rectangle of units outside the picture. Where the window
    // reaches past it, it repeats mirrored, away from the picture.
    struct Pezzo
    {
        Figura figura;
        QRectF unita;
        Qt::Edge verso;
    };

    explicit Finestra(QWidget *genitore = nullptr);

    // The parent of every control.
    QWidget *area() const { return aula; }
    const Scala &scala() const { return mappa; }

    // The background picture, drawn at its natural size in units with its corner at (0, 0).
    const QPixmap &Picture() const { return picture.pixmap(); }
    void setPicture(const Figura &nuova);

    // What the margins show: a colour, and the pieces over it.
    void setContorno(const QColor &fondo, std::vector<Pezzo> pezzi);

    void alternaSchermoIntero();

protected:
    bool event(QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    // The picture at 1:1 in a window of exactly 800 x 600 pixels: drawn as it is, nothing made.
    bool unoAUno() const;
    void applicaScala();
    void adattaAlloSchermo();
    QPixmap disegnaSfondo(qreal rapportoDispositivo) const;

    QWidget *aula = nullptr;
    Scala mappa;
    Figura picture;
    QColor fondo;
    std::vector<Pezzo> pezzi;
    // The whole background at the window's device size, made once per size and picture.
    QPixmap sfondo;
    bool adattata = false;
};
