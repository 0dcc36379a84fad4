// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture brought by the teacher (a file opened or dropped, data pasted): from outside, so
// bounded and decoded whole before it is used; refused with the reason in Italian.
struct FiguraLetta
{
    QImage immagine;
    QString errore; // empty when the picture was read
    bool valida() const { return errore.isEmpty() && !immagine.isNull(); }
};

struct LimitiFigura
{
    static constexpr qint64 MassimoFile = 25 * 1024 * 1024;
    static constexpr qint64 MassimoSvg = 2 * 1024 * 1024;
    static constexpr int MassimoLato = 10000;
    static constexpr qint64 MassimiPixel = 50'000'000;
    // Qt's own ceiling for one decoded image, in MB: 50 Mpixel at 4 bytes.
    static constexpr int LimiteAllocazione = 256;
    // The side an SVG is drawn at before it is framed: room to zoom into a 600 x 440 board.
    static constexpr int LatoSvg = 1600;
};

// Reads a JPEG, PNG or SVG file; the kind is told by its content, not by its name.
FiguraLetta LeggiFigura(const QString &percorso);
// The same from the file's bytes.
FiguraLetta DecodificaFigura(const QByteArray &dati);
// A picture already decoded by the system (pasted): only its size is checked.
FiguraLetta ControllaFigura(const QImage &immagine);
