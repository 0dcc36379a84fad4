// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Draws an SVG with librsvg, fitted and centred in an image of the given size, transparent
// around (premultiplied ARGB); a null image when the SVG cannot be drawn.
QImage DisegnaSvg(const QByteArray &svg, QSize dimensione);

// The image cut to the box of its pixels that are not fully transparent; null when all are.
QImage RitagliaTrasparente(const QImage &immagine);

// Why an SVG from outside may not be drawn, in Italian; empty when it may. It must be a single
// SVG document of bounded size and depth, with no entity, no script and no reference to
// anything outside itself (files, the network).
QString ControllaSvg(const QByteArray &svg);
