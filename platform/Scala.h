// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

// The one mapping from the window's 800 x 600 units to its pixels: the units' area keeps 4:3,
// as large as the window allows, centred; everything the game places, sizes or moves is in units.
class Scala
{
public:
    static constexpr int Larghezza = 800;
    static constexpr int Altezza = 600;

    Scala() = default;
    explicit Scala(QSize finestra);

    qreal fattore() const { return f; }

    // The units' area, in pixels of the window.
    QRect area() const { return riquadro; }

    // Pixels are units: the window as it was designed.
    bool identita() const { return f == 1.0 && riquadro == QRect(0, 0, Larghezza, Altezza); }

    // A rectangle of units in pixels of the area: origin and size each rounded, so a moved
    // control keeps its size and a pulsing one its centre.
    QRect rettangolo(const QRectF &unita) const;

    // A rectangle of units in device pixels of the whole window, its edges rounded, so that
    // pieces that meet in units meet in pixels.
    QRect inPixel(const QRectF &unita, qreal rapportoDispositivo) const;

    bool operator==(const Scala &) const = default;

private:
    qreal f = 1.0;
    QRect riquadro{0, 0, Larghezza, Altezza};
};

class QWidget;

// A control placed in units; the window gives it the mapping whenever its size changes.
class InUnita
{
public:
    void applicaScala(const Scala &nuova);

    const Scala &scala() const { return mappa; }
    // Where the control lies, in units.
    const QRectF &unita() const { return posto; }

protected:
    explicit InUnita(QWidget &controllo) : widget(controllo) {}
    ~InUnita() = default;

    void colloca(const QRectF &unita);
    // What else the control redraws at a new scale.
    virtual void scalaCambiata() {}

private:
    QWidget &widget;
    QRectF posto;
    Scala mappa;
};
