// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colore.h"

#include <QPointF>
#include <QRectF>

// The window as it was designed, in units of its 800 x 600 client area: where each control
// lies, its caption, colour and font, and the two states of NUOVA PAROLA's pulse.
namespace Disegno {

struct Pulsante
{
    const char *caption;
    QRectF rettangolo;
    int backColor;
    double punti;
};

inline constexpr int ArancioChiaro = Colore::Rgb(255, 192, 128);

// LIVELLO 1 to 3 lie on the desk's drawers; AUTORI at the top.
inline constexpr Pulsante Cassetti[] = {
    {"LIVELLO 1", {691, 390, 78, 34}, ArancioChiaro, 8.25},
    {"LIVELLO 2", {690, 447, 78, 34}, ArancioChiaro, 8.25},
    {"LIVELLO 3", {691, 503, 78, 34}, ArancioChiaro, 8.25},
    {"AUTORI", {665, 7, 61, 44}, Colore::Rgb(128, 255, 255), 8.25},
};
// ESCI and RIPETI LA PAROLA.
inline constexpr Pulsante Comandi[] = {
    {"ESCI", {730, 7, 61, 44}, Colore::Rgb(255, 128, 128), 8.25},
    {"RIPETI LA PAROLA", {530, 7, 131, 44}, Colore::Rgb(128, 255, 128), 8.25},
};
inline constexpr Pulsante NuovaParola = {" NUOVA PAROLA", {202, 144, 84, 54}, Colore::Verde, 9.75};
// The pulse: both around the same centre, the large one 4 units larger on every side.
inline constexpr QRectF NuovaParolaGrande{198, 132, 92, 62};
inline constexpr QRectF NuovaParolaPiccola{202, 136, 84, 54};

inline constexpr QRectF Casella{24, 397, 416, 68};
inline constexpr int SfondoCasella = Colore::Rgb(224, 224, 224);
inline constexpr double PuntiCasella = 36;

// The word's picture before it has one.
inline constexpr QRectF FiguraIniziale{220, 151, 44, 39};
inline constexpr QPointF ManoAlzata{623, 238};
// The mouse's top; its left is the rules' (ImageTopo.Left).
inline constexpr float TopoTop = 563;

} // namespace Disegno
