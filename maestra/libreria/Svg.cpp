// SPDX-License-Identifier: GPL-3.0-or-later
// glib names a member "signals", which Qt defines as a keyword: glib first.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "Svg.h"

#include <QXmlStreamReader>

#include <memory>

namespace {
template<auto Libera>
struct Liberatore
{
    template<typename T>
    void operator()(T *p) const { Libera(p); }
};
using Superficie = std::unique_ptr<cairo_surface_t, Liberatore<cairo_surface_destroy>>;
using Contesto = std::unique_ptr<cairo_t, Liberatore<cairo_destroy>>;
using Maniglia = std::unique_ptr<RsvgHandle, Liberatore<g_object_unref>>;
using ErroreG = std::unique_ptr<GError, Liberatore<g_error_free>>;

constexpr int MassimoElementi = 100000;
constexpr int MassimaProfondita = 64;

bool RiferimentoInterno(QStringView valore)
{
    return valore.trimmed().startsWith(QLatin1Char('#'));
}

// url(#id) points inside the drawing; any other url() reaches out.
bool UrlEsterno(QStringView testo)
{
    for (qsizetype da = testo.indexOf(QLatin1String("url(")); da >= 0; da = testo.indexOf(QLatin1String("url("), da + 4)) {
        QStringView dentro = testo.mid(da + 4).trimmed();
        if (dentro.startsWith(QLatin1Char('\'')) || dentro.startsWith(QLatin1Char('"')))
            dentro = dentro.mid(1);
        if (!RiferimentoInterno(dentro))
            return true;
    }
    return false;
}
}

QImage DisegnaSvg(const QByteArray &svg, QSize dimensione)
{
    if (svg.isEmpty() || dimensione.isEmpty())
        return {};
    GError *errore = nullptr;
    Maniglia maniglia(rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.constData()),
                                                gsize(svg.size()), &errore));
    ErroreG liberaErrore(errore);
    if (!maniglia)
        return {};
    // Cairo draws straight into the image's own pixels: premultiplied ARGB32 in native order, as Qt's.
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    if (immagine.isNull())
        return {};
    immagine.fill(Qt::transparent);
    Superficie superficie(cairo_image_surface_create_for_data(immagine.bits(), CAIRO_FORMAT_ARGB32, immagine.width(),
                                                              immagine.height(), int(immagine.bytesPerLine())));
    Contesto contesto(cairo_create(superficie.get()));
    const RsvgRectangle riquadro{0, 0, double(dimensione.width()), double(dimensione.height())};
    GError *erroreDisegno = nullptr;
    const bool disegnato = rsvg_handle_render_document(maniglia.get(), contesto.get(), &riquadro, &erroreDisegno);
    ErroreG liberaErroreDisegno(erroreDisegno);
    contesto.reset();
    cairo_surface_flush(superficie.get());
    if (!disegnato || cairo_surface_status(superficie.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return immagine;
}

QImage RitagliaTrasparente(const QImage &sorgente)
{
    if (sorgente.isNull())
        return {};
    const QImage immagine = sorgente.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int sinistra = immagine.width(), destra = -1, alto = immagine.height(), basso = -1;
    for (int y = 0; y < immagine.height(); ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(immagine.constScanLine(y));
        for (int x = 0; x < immagine.width(); ++x) {
            if (qAlpha(riga[x]) == 0)
                continue;
            sinistra = std::min(sinistra, x);
            destra = std::max(destra, x);
            alto = std::min(alto, y);
            basso = std::max(basso, y);
        }
    }
    if (destra < 0)
        return {};
    return immagine.copy(QRect(QPoint(sinistra, alto), QPoint(destra, basso)));
}

QString ControllaSvg(const QByteArray &svg)
{
    QXmlStreamReader lettore(svg);
    int elementi = 0, profondita = 0;
    bool radice = false;
    while (!lettore.atEnd()) {
        switch (lettore.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are how an SVG of a few kB grows to gigabytes, or reaches a file.
            if (!lettore.entityDeclarations().isEmpty() || lettore.text().contains(QLatin1String("ENTITY")))
                return QStringLiteral("Il disegno contiene definizioni (entità) che non accetto.");
            break;
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("Il disegno contiene definizioni (entità) che non accetto.");
        case QXmlStreamReader::ProcessingInstruction:
            if (lettore.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                return QStringLiteral("Il disegno prende qualcosa da fuori (un foglio di stile): non lo accetto.");
            break;
        case QXmlStreamReader::StartElement: {
            if (!radice) {
                if (lettore.name() != QLatin1String("svg"))
                    return QStringLiteral("Il file non è un disegno SVG.");
                radice = true;
            }
            if (++elementi > MassimoElementi || ++profondita > MassimaProfondita)
                return QStringLiteral("Il disegno è troppo complicato (più di %1 parti).").arg(MassimoElementi);
            if (lettore.name() == QLatin1String("script") || lettore.name() == QLatin1String("foreignObject"))
                return QStringLiteral("Il disegno contiene un programma o una pagina web: non lo accetto.");
            for (const QXmlStreamAttribute &attributo : lettore.attributes()) {
                const QStringView valore = attributo.value();
                if (attributo.name() == QLatin1String("href") && !RiferimentoInterno(valore))
                    return QStringLiteral("Il disegno prende qualcosa da fuori (%1): non lo accetto.").arg(valore.left(60));
                if (UrlEsterno(valore))
                    return QStringLiteral("Il disegno prende qualcosa da fuori: non lo accetto.");
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --profondita;
            break;
        case QXmlStreamReader::Characters:
            if (lettore.text().contains(QLatin1String("@import")) || UrlEsterno(lettore.text()))
                return QStringLiteral("Il disegno prende qualcosa da fuori (un foglio di stile): non lo accetto.");
            break;
        default:
            break;
        }
    }
    if (lettore.hasError() || !radice)
        return QStringLiteral("Il file non è un disegno SVG leggibile.");
    return {};
}
