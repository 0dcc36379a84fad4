// SPDX-License-Identifier: GPL-3.0-or-later
// glib names a member "signals", which Qt defines as a keyword: glib first.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "Simboli.h"
#include "Svg.h"

#include <QXmlStreamReader>

#include <memory>

namespace {
// librsvg and cairo, opened when the first drawing is drawn: linked, they and the libraries they
// bring would load before the classroom's first frame.
#define ZIBALDO_FUNZIONI_RSVG(X) X(rsvg_handle_new_from_data) X(rsvg_handle_render_document)
// Each list names the functions taken from one library; it is expanded twice, once with
// ZIBALDO_PUNTATORE to declare a member per function and once in the constructor to look each one
// up, so a function added here is both declared and found.
#define ZIBALDO_FUNZIONI_CAIRO(X) \
    X(cairo_image_surface_create_for_data) X(cairo_create) X(cairo_destroy) X(cairo_surface_flush) \
    X(cairo_surface_status) X(cairo_surface_destroy)
#define ZIBALDO_FUNZIONI_GOBJECT(X) X(g_object_unref)
#define ZIBALDO_FUNZIONI_GLIB(X) X(g_error_free)

// One pointer per listed function, filled in the constructor; pronte is true only when the lookups
// in all four libraries succeeded, and nothing below calls a pointer unless it is.
struct Librerie
{
    ZIBALDO_FUNZIONI_RSVG(ZIBALDO_PUNTATORE)
    ZIBALDO_FUNZIONI_CAIRO(ZIBALDO_PUNTATORE)
    ZIBALDO_FUNZIONI_GOBJECT(ZIBALDO_PUNTATORE)
    ZIBALDO_FUNZIONI_GLIB(ZIBALDO_PUNTATORE)
    bool pronte = false;

    Librerie()
    {
        Simboli rsvg("librsvg-2.so.2");
        Simboli cairo("libcairo.so.2");
        Simboli gobject("libgobject-2.0.so.0");
        Simboli glib("libglib-2.0.so.0");
// The stringized argument makes the looked-up symbol's name the member's own spelling, so the two
// cannot differ.
#define ZIBALDO_CERCA_RSVG(nome) rsvg.cerca(nome, #nome);
#define ZIBALDO_CERCA_CAIRO(nome) cairo.cerca(nome, #nome);
#define ZIBALDO_CERCA_GOBJECT(nome) gobject.cerca(nome, #nome);
#define ZIBALDO_CERCA_GLIB(nome) glib.cerca(nome, #nome);
        ZIBALDO_FUNZIONI_RSVG(ZIBALDO_CERCA_RSVG)
        ZIBALDO_FUNZIONI_CAIRO(ZIBALDO_CERCA_CAIRO)
        ZIBALDO_FUNZIONI_GOBJECT(ZIBALDO_CERCA_GOBJECT)
        ZIBALDO_FUNZIONI_GLIB(ZIBALDO_CERCA_GLIB)
#undef ZIBALDO_CERCA_GLIB
#undef ZIBALDO_CERCA_GOBJECT
#undef ZIBALDO_CERCA_CAIRO
#undef ZIBALDO_CERCA_RSVG
        pronte = rsvg.tutte() && cairo.tutte() && gobject.tutte() && glib.tutte();
    }
};

// Opened once, by whichever thread draws first.
const Librerie &librerie()
{
    // A function-local static is initialised once even when several threads call at the same time;
    // later calls get the same object.
    static const Librerie aperte;
    return aperte;
}

// Deleter for unique_ptr that frees through the pointer looked up at run time; Maniglia uses void
// because g_object_unref takes an untyped pointer, to which an RsvgHandle pointer converts.
template<typename T, auto Membro>
struct Liberatore
{
    void operator()(T *p) const { (librerie().*Membro)(p); }
};
using Superficie = std::unique_ptr<cairo_surface_t, Liberatore<cairo_surface_t, &Librerie::cairo_surface_destroy>>;
using Contesto = std::unique_ptr<cairo_t, Liberatore<cairo_t, &Librerie::cairo_destroy>>;
using Maniglia = std::unique_ptr<RsvgHandle, Liberatore<void, &Librerie::g_object_unref>>;
using ErroreG = std::unique_ptr<GError, Liberatore<GError, &Librerie::g_error_free>>;

// Limits checked by ControllaSvg on the count of elements and on their nesting.
constexpr int MassimoElementi = 100000;
constexpr int MassimaProfondita = 64;

bool RiferimentoInterno(QStringView valore)
{
    return valore.trimmed().startsWith(QLatin1Char('#'));
}

// url(#id) points inside the drawing; any other url() reaches out.
bool UrlEsterno(QStringView testo)
{
    // Each "url(" is checked, the next search starting after it: in "url(#a) url(x.png)" the first
    // is internal, the second is not, so the result is true.
    for (qsizetype da = testo.indexOf(QLatin1String("url(")); da >= 0; da = testo.indexOf(QLatin1String("url("), da + 4)) {
        // Leading spaces and one opening quote are skipped, so url( '#a') still counts as
        // internal.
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
    const Librerie &lib = librerie();
    // An empty drawing, an empty size or libraries that did not load give a null image before any
    // library call.
    if (svg.isEmpty() || dimensione.isEmpty() || !lib.pronte)
        return {};
    GError *errore = nullptr;
    Maniglia maniglia(lib.rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.constData()),
                                                gsize(svg.size()), &errore));
    ErroreG liberaErrore(errore);
    if (!maniglia)
        return {};
    // Cairo draws straight into the image's own pixels: premultiplied ARGB32 in native order, as Qt's.
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    // A null image here means the pixels could not be allocated, for instance for a huge size.
    if (immagine.isNull())
        return {};
    immagine.fill(Qt::transparent);
    // The row stride is passed as Qt's bytesPerLine, so cairo's rows land exactly on the image's
    // scan lines.
    Superficie superficie(lib.cairo_image_surface_create_for_data(immagine.bits(), CAIRO_FORMAT_ARGB32, immagine.width(),
                                                              immagine.height(), int(immagine.bytesPerLine())));
    Contesto contesto(lib.cairo_create(superficie.get()));
    const RsvgRectangle riquadro{0, 0, double(dimensione.width()), double(dimensione.height())};
    GError *erroreDisegno = nullptr;
    const bool disegnato = lib.rsvg_handle_render_document(maniglia.get(), contesto.get(), &riquadro, &erroreDisegno);
    ErroreG liberaErroreDisegno(erroreDisegno);
    // The context is destroyed before the flush and the status check, so nothing drawn through it
    // is still pending.
    contesto.reset();
    lib.cairo_surface_flush(superficie.get());
    // A failed render or a surface in error gives a null image, never a partly drawn one.
    if (!disegnato || lib.cairo_surface_status(superficie.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return immagine;
}

QImage RitagliaTrasparente(const QImage &sorgente)
{
    if (sorgente.isNull())
        return {};
    const QImage immagine = sorgente.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inverted: any pixel with alpha above zero narrows them, and destra stays -1
    // only when none has.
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
    // The rectangle from two corner points includes both, so a single visible pixel at (3, 5)
    // gives a 1 x 1 image.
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
        // A reference to an entity is refused even when no declaration was seen.
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("Il disegno contiene definizioni (entità) che non accetto.");
        case QXmlStreamReader::ProcessingInstruction:
            if (lettore.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                return QStringLiteral("Il disegno prende qualcosa da fuori (un foglio di stile): non lo accetto.");
            break;
        case QXmlStreamReader::StartElement: {
            // Only the first start element is tested: a document whose root is not svg is refused
            // at once.
            if (!radice) {
                if (lettore.name() != QLatin1String("svg"))
                    return QStringLiteral("Il file non è un disegno SVG.");
                radice = true;
            }
            // Depth rises at each start element and falls at each end element, so it measures
            // nesting, while elementi counts every element seen.
            if (++elementi > MassimoElementi || ++profondita > MassimaProfondita)
                return QStringLiteral("Il disegno è troppo complicato (più di %1 parti).").arg(MassimoElementi);
            if (lettore.name() == QLatin1String("script") || lettore.name() == QLatin1String("foreignObject"))
                return QStringLiteral("Il disegno contiene un programma o una pagina web: non lo accetto.");
            // QXmlStreamAttribute::name() is the local name, so xlink:href is checked as href; any
            // attribute value with an external url() is refused too.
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
            // Text content covers what a style element holds, so CSS imports and url() in it are
            // refused like those in attributes.
            if (lettore.text().contains(QLatin1String("@import")) || UrlEsterno(lettore.text()))
                return QStringLiteral("Il disegno prende qualcosa da fuori (un foglio di stile): non lo accetto.");
            break;
        default:
            break;
        }
    }
    // A parse error covers malformed or truncated XML; no root means the data held no element at
    // all.
    if (lettore.hasError() || !radice)
        return QStringLiteral("Il file non è un disegno SVG leggibile.");
    return {};
}
