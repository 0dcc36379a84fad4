// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's SVG module against librsvg on the library's drawings that use clip paths: how far each
// is from rsvg-convert's render, and the time per drawing. Prints its figures; run by hand.
#include "Libreria.h"
#include "Svg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// The share of pixels whose colour or alpha differs by more than 1/8 of the range.
double Diversi(const QImage &a, const QImage &b)
{
    // Both images are brought to plain ARGB32 so each scanline reads as QRgb values; Qt's
    // premultiplied render is unpremultiplied here, so colours compare with the PNG's straight
    // alpha.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    // A size mismatch counts as every pixel differing: if rsvg-convert wrote nothing, the
    // reference loads as a null 0 x 0 image and the share is 1.0.
    if (x.size() != y.size())
        return 1.0;
    qint64 diversi = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            if (std::abs(qRed(p[c]) - qRed(q[c])) > 32 || std::abs(qGreen(p[c]) - qGreen(q[c])) > 32
                || std::abs(qBlue(p[c]) - qBlue(q[c])) > 32 || std::abs(qAlpha(p[c]) - qAlpha(q[c])) > 32)
                ++diversi;
    }
    return double(diversi) / (x.width() * x.height());
}

// Renders the drawing stretched to a lato x lato square, the same size DisegnaSvg and rsvg-convert
// are asked for.
QImage ConQt(const QByteArray &svg, int lato)
{
    QSvgRenderer disegnatore(svg);
    QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent leaves uncovered pixels at alpha 0, as in the other two renders,
    // so background alone never counts as a difference.
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    disegnatore.render(&pittore, QRectF(0, 0, lato, lato));
    return immagine;
}
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QString errore;
    const auto libreria = Libreria::apri(QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA), &errore);
    if (!libreria) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 1;
    }
    constexpr int Lato = 128;
    QTemporaryDir cartella;
    int conClip = 0, qtSbaglia = 0, rsvgSbaglia = 0;
    double qtMs = 0, rsvgMs = 0, peggiore = 0;
    QString nomePeggiore;
    for (int i = 0; i < int(libreria->voci().size()); ++i) {
        const QByteArray svg = libreria->svg(i);
        // Only drawings whose source text contains "clipPath" are measured, and variants are
        // skipped.
        if (!svg.contains("clipPath") || libreria->voci()[i].variante)
            continue;
        ++conClip;
        QElapsedTimer orologio;
        orologio.start();
        // Only the two in-process renders are timed; the rsvg-convert run below falls outside both
        // clocks.
        const QImage rsvg = DisegnaSvg(svg, QSize(Lato, Lato));
        rsvgMs += orologio.nsecsElapsed() / 1e6;
        orologio.restart();
        const QImage qt = ConQt(svg, Lato);
        qtMs += orologio.nsecsElapsed() / 1e6;

        // The same two file names are reused and overwritten for each drawing, so the temporary
        // folder holds one drawing at a time.
        const QString file = cartella.filePath(QStringLiteral("d.svg")), png = cartella.filePath(QStringLiteral("d.png"));
        QFile uscita(file);
        uscita.open(QIODevice::WriteOnly);
        uscita.write(svg);
        uscita.close();
        // execute blocks until rsvg-convert exits, so the PNG is complete before it is read.
        QProcess::execute(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(Lato), QStringLiteral("-h"),
                                                           QString::number(Lato), QStringLiteral("-o"), png, file});
        const QImage riferimento(png);
        const double dq = Diversi(qt, riferimento), dr = Diversi(rsvg, riferimento);
        // A bool adds 0 or 1: at 128 px, 1% of 16384 pixels is about 164, so 164 differing pixels
        // count as wrong.
        qtSbaglia += dq > 0.01;
        rsvgSbaglia += dr > 0.01;
        // The worst drawing is tracked for Qt SVG only.
        if (dq > peggiore) {
            peggiore = dq;
            nomePeggiore = libreria->voci()[i].nome + u' ' + libreria->voci()[i].codice;
        }
    }
    std::printf("drawings with clip paths: %d\n", conClip);
    std::printf("differ from rsvg-convert on more than 1%% of pixels: Qt SVG %d, librsvg %d\n", qtSbaglia, rsvgSbaglia);
    std::printf("worst Qt SVG render: %s, %.0f%% of pixels\n", qPrintable(nomePeggiore), peggiore * 100);
    std::printf("ms per drawing at %d px: Qt SVG %.2f, librsvg %.2f\n", Lato, qtMs / conClip, rsvgMs / conClip);
    return 0;
}
