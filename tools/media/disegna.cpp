// Draws the word pictures from figure.tsv: Noto Color Emoji glyphs and our own SVGs,
// placed on a white board-sized canvas, saved as JPEG; then a contact sheet of all of them.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

constexpr QSize Tela{300, 220};
constexpr int QualitaJpeg = 85;
constexpr int PixelEmoji = 109; // the one bitmap strike of Noto Color Emoji
const QString FontEmoji = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");

struct Elemento
{
    QString testo;            // an emoji sequence, or "svg:name"
    std::optional<QRectF> riquadro; // box to fit in, canvas pixels; automatic when absent
    bool ombra = false;       // cast a shadow on the ground
    bool specchio = false;    // mirrored left to right
    qreal rotazione = 0;      // degrees, clockwise
};

struct Figura
{
    QString voce;
    QList<Elemento> elementi;
};

void errore(const QString &testo)
{
    std::fprintf(stderr, "disegna: %s\n", qPrintable(testo));
}

// "🎲", "svg:barile" or "🏠@70,185,50[,ombra][,specchio][,r-20]" (centre x, centre y, box side).
std::optional<Elemento> leggiElemento(const QString &pezzo)
{
    Elemento e;
    const qsizetype chiocciola = pezzo.indexOf(u'@');
    e.testo = pezzo.left(chiocciola);
    if (chiocciola < 0)
        return e;
    const QStringList campi = pezzo.mid(chiocciola + 1).split(u',');
    if (campi.size() < 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const qreal x = campi[0].toDouble(&ok1), y = campi[1].toDouble(&ok2), lato = campi[2].toDouble(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    e.riquadro = QRectF(x - lato / 2, y - lato / 2, lato, lato);
    for (const QString &opzione : campi.mid(3)) {
        if (opzione == u"ombra")
            e.ombra = true;
        else if (opzione == u"specchio")
            e.specchio = true;
        else if (opzione.startsWith(u'r'))
            e.rotazione = opzione.mid(1).toDouble();
        else
            return std::nullopt;
    }
    return e;
}

// Items without a place: one fills the board, two to four (plurals) get fixed arrangements.
void disponi(QList<Elemento> &elementi)
{
    static const QList<QList<QRectF>> schemi{
        {QRectF(10, 10, 280, 200)},
        {QRectF(15, 45, 130, 130), QRectF(155, 45, 130, 130)},
        {QRectF(20, 10, 115, 115), QRectF(165, 10, 115, 115), QRectF(92, 98, 115, 115)},
        {QRectF(40, 8, 100, 100), QRectF(160, 8, 100, 100), QRectF(40, 112, 100, 100),
         QRectF(160, 112, 100, 100)},
    };
    QList<Elemento *> liberi;
    for (Elemento &e : elementi) {
        if (!e.riquadro)
            liberi.append(&e);
    }
    const qsizetype n = liberi.size();
    if (n < 1 || n > schemi.size())
        return;
    for (qsizetype i = 0; i < n; ++i)
        liberi[i]->riquadro = schemi[n - 1][i];
}

class Pittore
{
public:
    explicit Pittore(QString cartellaSvg) : cartellaSvg(std::move(cartellaSvg))
    {
        const int id = QFontDatabase::addApplicationFont(FontEmoji);
        const QStringList famiglie = QFontDatabase::applicationFontFamilies(id);
        if (!famiglie.isEmpty())
            famigliaEmoji = famiglie.first();
    }

    bool pronto() const { return !famigliaEmoji.isEmpty(); }

    // The item as an image cropped to its drawing, or a null image with the reason.
    QImage immagine(const Elemento &e, QSizeF riquadro, QString &perche) const
    {
        if (e.testo.startsWith(u"svg:"))
            return svg(e.testo.mid(4), riquadro, perche);
        return emoji(e.testo, riquadro, perche);
    }

private:
    QImage svg(const QString &nome, QSizeF riquadro, QString &perche) const
    {
        QSvgRenderer renderer(cartellaSvg + u'/' + nome + QStringLiteral(".svg"));
        if (!renderer.isValid()) {
            perche = u"SVG unreadable: "_qs + nome;
            return {};
        }
        const QSizeF misura = renderer.viewBoxF().size().scaled(riquadro, Qt::KeepAspectRatio);
        QImage img(misura.toSize(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        renderer.render(&p);
        return img;
    }

    QImage emoji(QString testo, QSizeF riquadro, QString &perche) const
    {
        // Qt 6.4 hands U+FE0F to a fallback font, which would split the sequence.
        testo.remove(QChar(0xFE0F));
        QFont font(famigliaEmoji);
        font.setPixelSize(PixelEmoji);
        // A sequence the font lacks falls back to another font or splits into several glyphs.
        QTextLayout layout(testo, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glifi = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.rawFont().familyName() != famigliaEmoji) {
                perche = u"not in the emoji font: "_qs + testo;
                return {};
            }
            glifi += int(run.glyphIndexes().size());
        }
        if (glifi != 1) {
            perche = QStringLiteral("%1 glyphs for one emoji: %2").arg(glifi).arg(testo);
            return {};
        }
        QImage tela(256, 256, QImage::Format_ARGB32_Premultiplied);
        tela.fill(Qt::transparent);
        {
            QPainter p(&tela);
            p.setFont(font);
            p.drawText(tela.rect(), Qt::AlignCenter, testo);
        }
        const QRect pieno = ritaglio(tela);
        if (pieno.width() < 20 || pieno.height() < 20) {
            perche = u"blank glyph: "_qs + testo;
            return {};
        }
        const QImage glifo = tela.copy(pieno);
        return glifo.scaled(riquadro.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    static QRect ritaglio(const QImage &img)
    {
        int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.height(); ++y) {
            const auto *riga = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(riga[x]) > 8) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
    }

    QString cartellaSvg;
    QString famigliaEmoji;
};

// A grey silhouette of the item lying on the ground behind it, as under a low sun on the left.
void disegnaOmbra(QPainter &p, const QImage &img, const QRectF &dove)
{
    QImage sagoma = img;
    {
        QPainter s(&sagoma);
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(sagoma.rect(), QColor(90, 90, 100));
    }
    p.save();
    p.translate(dove.left(), dove.bottom());
    p.setOpacity(0.55);
    // Flattened and leaning right: the head's shadow lies farthest from the feet.
    p.setTransform(QTransform(1, 0, -0.9, -0.3, 0, 0) * p.transform());
    p.drawImage(QRectF(0, -dove.height(), dove.width(), dove.height()), sagoma);
    p.restore();
}

bool disegnaFigura(const Pittore &pittore, const Figura &figura, QImage &tela)
{
    tela = QImage(Tela, QImage::Format_RGB32);
    tela.fill(Qt::white);
    QPainter p(&tela);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Elemento &e : figura.elementi) {
        QString perche;
        QImage img = pittore.immagine(e, e.riquadro->size(), perche);
        if (img.isNull()) {
            errore(figura.voce + u": "_qs + perche);
            return false;
        }
        if (e.specchio)
            img = img.mirrored(true, false);
        QRectF dove(QPointF(), img.size());
        dove.moveCenter(e.riquadro->center());
        if (e.ombra)
            disegnaOmbra(p, img, dove);
        p.save();
        p.translate(dove.center());
        p.rotate(e.rotazione);
        p.translate(-dove.center());
        p.drawImage(dove, img);
        p.restore();
    }
    return true;
}

bool leggiFigure(const QString &percorso, QList<Figura> &figure)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errore(u"cannot read "_qs + percorso);
        return false;
    }
    QTextStream in(&file);
    int numero = 0;
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        ++numero;
        if (riga.trimmed().isEmpty() || riga.startsWith(u'#'))
            continue;
        const QStringList colonne = riga.split(u'\t');
        if (colonne.size() < 2) {
            errore(QStringLiteral("%1:%2: expected entry TAB figure").arg(percorso).arg(numero));
            return false;
        }
        Figura figura{colonne[0], {}};
        for (const QString &pezzo : colonne[1].split(u' ', Qt::SkipEmptyParts)) {
            const auto e = leggiElemento(pezzo);
            if (!e) {
                errore(QStringLiteral("%1:%2: bad item %3").arg(percorso).arg(numero).arg(pezzo));
                return false;
            }
            figura.elementi.append(*e);
        }
        disponi(figura.elementi);
        for (const Elemento &e : std::as_const(figura.elementi)) {
            if (!e.riquadro) {
                errore(QStringLiteral("%1:%2: too many items to place by themselves").arg(percorso).arg(numero));
                return false;
            }
        }
        figure.append(figura);
    }
    return true;
}

// All pictures at half size, twelve to a row, each with its entry underneath.
QImage foglioProva(const QList<Figura> &figure, const QList<QImage> &immagini)
{
    constexpr int Colonne = 12;
    const QSize miniatura = Tela / 2;
    constexpr int Etichetta = 20, Spazio = 8;
    const int righe = int((immagini.size() + Colonne - 1) / Colonne);
    QImage foglio(Colonne * (miniatura.width() + Spazio) + Spazio,
                  righe * (miniatura.height() + Etichetta + Spazio) + Spazio, QImage::Format_RGB32);
    foglio.fill(QColor(225, 225, 225));
    QPainter p(&foglio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    for (qsizetype i = 0; i < immagini.size(); ++i) {
        const int x = Spazio + int(i % Colonne) * (miniatura.width() + Spazio);
        const int y = Spazio + int(i / Colonne) * (miniatura.height() + Etichetta + Spazio);
        p.drawImage(QRect(QPoint(x, y), miniatura), immagini[i]);
        p.drawText(QRect(x, y + miniatura.height(), miniatura.width(), Etichetta), Qt::AlignCenter,
                   figure[i].voce);
    }
    return foglio;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 5) {
        errore(u"usage: disegna figure.tsv svg-folder media-folder contact-sheet.jpg"_qs);
        return 2;
    }
    const Pittore pittore(argomenti[2]);
    if (!pittore.pronto()) {
        errore(u"cannot load "_qs + FontEmoji);
        return 1;
    }
    QList<Figura> figure;
    if (!leggiFigure(argomenti[1], figure))
        return 1;

    bool tutteBene = true;
    QList<QImage> immagini;
    for (const Figura &figura : std::as_const(figure)) {
        QImage tela;
        if (!disegnaFigura(pittore, figura, tela)) {
            tutteBene = false;
            continue;
        }
        const QString percorso = argomenti[3] + u'/' + figura.voce + QStringLiteral(".jpg");
        if (!tela.save(percorso, "JPEG", QualitaJpeg)) {
            errore(u"cannot write "_qs + percorso);
            return 1;
        }
        immagini.append(tela);
    }
    if (!tutteBene)
        return 1;
    if (!foglioProva(figure, immagini).save(argomenti[4], "JPEG", QualitaJpeg)) {
        errore(u"cannot write "_qs + argomenti[4]);
        return 1;
    }
    return 0;
}
