// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the word pictures from figure.tsv: Noto Emoji drawings and our own SVGs placed on a
// white board-sized canvas, saved as JPEG at 1x and at 2x (NAME@2x.jpg); then a contact sheet.
// With --confronto it draws nothing: it lays two folders' pictures of some words side by side.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr QSize Tela{300, 220};
constexpr int QualitaJpeg = 85;
constexpr int LatoOriginale = 1024; // pixels of a drawing before it is scaled to its box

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

// The drawings as images, rendered once by rsvg-convert far larger than any board picture
// and scaled down smoothly from there, so that the 1x and the 2x pictures are both crisp.
class Pittore
{
public:
    explicit Pittore(QString cartella) : cartellaSvg(std::move(cartella)) {}

    // The item fitted into a box of that size in pixels, or a null image with the reason.
    QImage immagine(const Elemento &e, QSizeF riquadro, QString &perche)
    {
        const QImage &grande = originale(e.testo, perche);
        if (grande.isNull())
            return {};
        return grande.scaled(riquadro.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

private:
    const QImage &originale(const QString &testo, QString &perche)
    {
        auto trovata = originali.find(testo);
        if (trovata == originali.end())
            trovata = originali.insert(testo, carica(testo, perche));
        return *trovata;
    }

    QImage carica(const QString &testo, QString &perche) const
    {
        if (testo.startsWith(u"svg:"))
            return disegnaSvg(cartellaSvg + u'/' + testo.mid(4) + u".svg"_qs, perche);
        // An emoji's drawing has a margin inside its square: only the drawing counts.
        const QString file = cartellaSvg + u"/emoji/"_qs + codiceEmoji(testo) + u".svg"_qs;
        if (!QFileInfo::exists(file)) {
            perche = u"no drawing for "_qs + testo + u" (run emoji.sh): "_qs + file;
            return {};
        }
        const QImage quadrato = disegnaSvg(file, perche);
        if (quadrato.isNull())
            return {};
        const QRect pieno = ritaglio(quadrato);
        if (pieno.width() < LatoOriginale / 8 || pieno.height() < LatoOriginale / 8) {
            perche = u"blank drawing: "_qs + testo;
            return {};
        }
        return quadrato.copy(pieno);
    }

    // "🧙‍♀️" -> "1f9d9-200d-2640": the code points without the variation selector.
    static QString codiceEmoji(const QString &testo)
    {
        QStringList codici;
        for (const char32_t c : testo.toUcs4()) {
            if (c != 0xFE0F)
                codici.append(QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')));
        }
        return codici.join(u'-');
    }

    static QImage disegnaSvg(const QString &file, QString &perche)
    {
        QProcess rsvg;
        const QString lato = QString::number(LatoOriginale);
        rsvg.start(u"rsvg-convert"_qs, {u"-w"_qs, lato, u"-h"_qs, lato, u"-a"_qs, u"-f"_qs, u"png"_qs, file});
        if (!rsvg.waitForFinished(60000) || rsvg.exitStatus() != QProcess::NormalExit || rsvg.exitCode() != 0) {
            perche = u"rsvg-convert failed on "_qs + file + u": "_qs + QString::fromLocal8Bit(rsvg.readAllStandardError());
            return {};
        }
        QImage img = QImage::fromData(rsvg.readAllStandardOutput(), "PNG");
        if (img.isNull()) {
            perche = u"rsvg-convert gave no picture for "_qs + file;
            return {};
        }
        return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
    QHash<QString, QImage> originali;
};

// A grey silhouette of the item lying on the ground behind it, as under a low sun on the left.
void disegnaOmbra(QPainter &p, const QImage &img, const QRectF &dove)
{
    QImage sagoma = img;
    {
        QPainter s(&sagoma);
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(sagoma.rect(), QColor(50, 50, 60));
    }
    p.save();
    p.translate(dove.left(), dove.bottom());
    p.setOpacity(0.7);
    // Flattened and leaning right: the head's shadow lies farthest from the feet.
    p.setTransform(QTransform(1, 0, -0.9, -0.3, 0, 0) * p.transform());
    p.drawImage(QRectF(0, -dove.height(), dove.width(), dove.height()), sagoma);
    p.restore();
}

// The picture at scala times the board's size: every box and position scales, the drawings
// are scaled from their large renderings, so the 2x picture is the 1x one with twice the detail.
std::optional<QImage> disegnaFigura(Pittore &pittore, const Figura &figura, int scala)
{
    QImage tela(Tela * scala, QImage::Format_RGB32);
    tela.fill(Qt::white);
    QPainter p(&tela);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Elemento &e : figura.elementi) {
        const QRectF riquadro(e.riquadro->topLeft() * scala, e.riquadro->size() * scala);
        QString perche;
        QImage img = pittore.immagine(e, riquadro.size(), perche);
        if (img.isNull()) {
            errore(figura.voce + u": "_qs + perche);
            return std::nullopt;
        }
        if (e.specchio)
            img = img.mirrored(true, false);
        // Whole pixels: a drawing at a half-pixel position would be resampled and blurred.
        const QPointF angolo = riquadro.center() - QPointF(img.width(), img.height()) / 2;
        const QRectF dove(QPointF(std::round(angolo.x()), std::round(angolo.y())), img.size());
        if (e.ombra)
            disegnaOmbra(p, img, dove);
        p.save();
        p.translate(dove.center());
        p.rotate(e.rotazione);
        p.translate(-dove.center());
        p.drawImage(dove, img);
        p.restore();
    }
    return tela;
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

// Pictures at the size the child sees them, a row of that many, each with its label underneath.
QImage foglioProva(const QStringList &etichette, const QList<QImage> &immagini, int colonne = 8)
{
    constexpr int Etichetta = 24, Spazio = 10;
    const int righe = int((immagini.size() + colonne - 1) / colonne);
    QImage foglio(colonne * (Tela.width() + Spazio) + Spazio,
                  righe * (Tela.height() + Etichetta + Spazio) + Spazio, QImage::Format_RGB32);
    foglio.fill(QColor(200, 200, 200));
    QPainter p(&foglio);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    for (qsizetype i = 0; i < immagini.size(); ++i) {
        const int x = Spazio + int(i % colonne) * (Tela.width() + Spazio);
        const int y = Spazio + int(i / colonne) * (Tela.height() + Etichetta + Spazio);
        p.drawImage(QPoint(x, y), immagini[i]);
        p.drawText(QRect(x, y + Tela.height(), Tela.width(), Etichetta), Qt::AlignCenter, etichette[i]);
    }
    return foglio;
}

// JPEG, or PNG for a sheet whose name asks for it.
bool salva(const QImage &img, const QString &percorso)
{
    const char *formato = percorso.endsWith(u".png"_qs) ? "PNG" : "JPEG";
    if (img.save(percorso, formato, QualitaJpeg))
        return true;
    errore(u"cannot write "_qs + percorso);
    return false;
}

// "before" and "after" of each word, two pairs to a row; a word missing on one side is left grey.
int confronto(const QString &prima, const QString &dopo, const QString &foglio, const QStringList &voci)
{
    QStringList etichette;
    QList<QImage> immagini;
    for (const QString &voce : voci) {
        for (const auto &[cartella, quando] : {std::pair{prima, u" prima"_qs}, std::pair{dopo, u" dopo"_qs}}) {
            QImage img(cartella + u'/' + voce + u".jpg"_qs);
            if (img.isNull()) {
                img = QImage(Tela, QImage::Format_RGB32);
                img.fill(QColor(200, 200, 200));
            }
            immagini.append(img.convertToFormat(QImage::Format_RGB32));
            etichette.append(voce + quando);
        }
    }
    return salva(foglioProva(etichette, immagini, 4), foglio) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() >= 5 && argomenti[1] == u"--confronto")
        return confronto(argomenti[2], argomenti[3], argomenti[4], argomenti.mid(5));
    if (argomenti.size() != 5) {
        errore(u"usage: disegna figure.tsv svg-folder media-folder contact-sheet.jpg\n"
               u"       disegna --confronto before-folder after-folder sheet.jpg WORD..."_qs);
        return 2;
    }
    Pittore pittore(argomenti[2]);
    QList<Figura> figure;
    if (!leggiFigure(argomenti[1], figure))
        return 1;

    bool tutteBene = true;
    QList<QImage> immagini;
    QStringList etichette;
    for (const Figura &figura : std::as_const(figure)) {
        const auto semplice = disegnaFigura(pittore, figura, 1);
        const auto doppia = disegnaFigura(pittore, figura, 2);
        if (!semplice || !doppia) {
            tutteBene = false;
            continue;
        }
        const QString base = argomenti[3] + u'/' + figura.voce;
        if (!salva(*semplice, base + u".jpg"_qs) || !salva(*doppia, base + u"@2x.jpg"_qs))
            return 1;
        immagini.append(*semplice);
        etichette.append(figura.voce);
    }
    if (!tutteBene)
        return 1;
    return salva(foglioProva(etichette, immagini), argomenti[4]) ? 0 : 1;
}
