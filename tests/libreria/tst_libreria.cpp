// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's picture library: what a search finds first, drawings as rsvg-convert draws
// them, pictures from outside refused before anything is written, the board's frame, and the
// widgets driven by keys and clicks.
#include "FiguraDaFile.h"
#include "Inquadratura.h"
#include "Libreria.h"
#include "ModelloFigure.h"
#include "RicercaFigure.h"
#include "RitaglioFigura.h"
#include "Svg.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QClipboard>
#include <QDropEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
// Encodes the image in memory through Qt's image writers. Tests then get a file's bytes without
// touching the disk.
QByteArray Codifica(const QImage &immagine, const char *formato)
{
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, formato);
    return dati;
}

// Noise does not compress: a file large enough to cut in the middle of its pixels.
QImage Rumore(int larghezza, int altezza)
{
    QImage immagine(larghezza, altezza, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on every run, so a file cut at half or two thirds always
    // breaks at the same point in its data.
    QRandomGenerator caso(7);
    for (int y = 0; y < altezza; ++y)
        for (int x = 0; x < larghezza; ++x)
            immagine.setPixel(x, y, caso.generate() | 0xff000000);
    return immagine;
}

quint32 Crc32(const QByteArray &dati)
{
    // The standard CRC-32 that PNG stores after each chunk: it starts from all ones, uses the
    // reflected polynomial and inverts the result at the end.
    quint32 crc = 0xffffffff;
    for (const char c : dati) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void Scrivi32(QByteArray &dati, qsizetype dove, quint32 valore)
{
    // Writes the value most significant byte first, the byte order PNG uses for its integers.
    for (int i = 0; i < 4; ++i)
        dati[dove + i] = char(valore >> (24 - 8 * i));
}

// A real small PNG whose header claims 60000 x 60000: 14 GB once decoded. Its CRC is right, so
// only the size can refuse it.
QByteArray BombaPng()
{
    // A PNG begins with an 8-byte signature and then the IHDR chunk: length at 8, type at 12,
    // width at 16, height at 20. The chunk's CRC is at 29 and covers the 17 bytes from the type
    // through its 13 data bytes. Recomputing it keeps the file well formed.
    QByteArray dati = Codifica(Rumore(4, 4), "png");
    Scrivi32(dati, 16, 60000);
    Scrivi32(dati, 20, 60000);
    Scrivi32(dati, 29, Crc32(dati.mid(12, 17)));
    return dati;
}

// A small JPEG whose frame header claims 60000 x 60000.
QByteArray BombaJpeg()
{
    QByteArray dati = Codifica(Rumore(16, 16), "jpeg");
    // Finds the baseline frame marker. After the marker come two length bytes and one precision
    // byte, so the height is at sof+5..6 and the width at sof+7..8, each big-endian.
    const qsizetype sof = dati.indexOf("\xff\xc0");
    dati[sof + 5] = char(0xea);
    dati[sof + 6] = char(0x60);
    dati[sof + 7] = char(0xea);
    dati[sof + 8] = char(0x60);
    return dati;
}

double PixelDiversi(const QImage &a, const QImage &b, int soglia)
{
    // Both images are converted to one format so that pixel() reads them the same way, whatever
    // format each was loaded in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    // Images of different sizes count as entirely different, so a wrong output size fails against
    // any threshold.
    if (x.size() != y.size())
        return 1.0;
    qint64 diversi = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            // A pixel counts as different when any of its four channels differs by more than the
            // threshold. A threshold of 4 allows for rounding but not for a wrong colour.
            if (std::abs(qRed(p) - qRed(q)) > soglia || std::abs(qGreen(p) - qGreen(q)) > soglia
                || std::abs(qBlue(p) - qBlue(q)) > soglia || std::abs(qAlpha(p) - qAlpha(q)) > soglia)
                ++diversi;
        }
    // Returns a fraction from 0 to 1. For example, 51 different pixels out of 160 x 160 gives
    // about 0.002.
    return double(diversi) / (x.width() * x.height());
}

// Types as on an Italian keyboard: a key for each letter, è included.
void Scrivi(QWidget *campo, const QString &testo)
{
    // Qt key codes for Latin-1 letters match their uppercase code points, so 'è' is sent as
    // Key_Egrave carrying the text "è". This reaches the field the way an Italian keyboard's own
    // key would.
    for (const QChar lettera : testo)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key(lettera.toUpper().unicode()), QString(lettera), Qt::NoModifier);
}

bool Vicino(QRgb colore, QColor atteso)
{
    // Each colour channel may be off by up to 23, which absorbs JPEG loss. Alpha is not compared.
    return std::abs(qRed(colore) - atteso.red()) < 24 && std::abs(qGreen(colore) - atteso.green()) < 24
        && std::abs(qBlue(colore) - atteso.blue()) < 24;
}

// Left half red, right half blue: where the frame stands shows in the colours.
QImage Bicolore(QSize dimensione)
{
    // Blue first, then red over the left half. With an odd width, the extra middle column stays
    // blue.
    QImage immagine(dimensione, QImage::Format_RGB32);
    immagine.fill(Qt::blue);
    QPainter(&immagine).fillRect(0, 0, dimensione.width() / 2, dimensione.height(), Qt::red);
    return immagine;
}
}

// Opens the library once in initTestCase and keeps it in libreria. Every search test and every
// widget built later reads from that same instance.
class TestLibreria : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void normalizza_data();
    void normalizza();
    void cerca_data();
    void cerca();
    void cercaNienteEVuoto();

    void disegnaComeRsvgConvert();

    void figuraRifiutata_data();
    void figuraRifiutata();
    void figuraAccettata_data();
    void figuraAccettata();

    void inquadratura_data();
    void inquadratura();
    void salvaMisureEsatte();
    void salvaParolaRifiutata_data();
    void salvaParolaRifiutata();

    void ricercaConITasti();
    void ricercaConIlMouse();
    void miniatureSoloVisibili();
    void ritaglioConTastiEMouse();
    void trascinaEIncolla();
    void nomiAccessibili();

private:
    std::unique_ptr<Libreria> libreria;
};

void TestLibreria::initTestCase()
{
    QString errore;
    // Opens the library from the folder named by the macro. A null result carries the reason in
    // errore, which the next line prints.
    libreria = Libreria::apri(QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA), &errore);
    QVERIFY2(libreria, qPrintable(errore));
    int disegni = 0;
    for (const Voce &voce : libreria->voci())
        disegni += voce.tipo == Voce::Tipo::Disegno;
    // Several thousand drawings, and the game's own pictures beside them.
    QVERIFY2(disegni > 3000, qPrintable(QString::number(disegni)));
    // Every entry that is not a drawing.
    QVERIFY(libreria->voci().size() - disegni > 100);
}

// The rows show the expected normalisation: lower case, accents removed, apostrophes of both kinds
// and colons turned into spaces, spaces trimmed and collapsed, and digits kept.
void TestLibreria::normalizza_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("accento grave") << QStringLiteral("Caffè") << QStringLiteral("caffe");
    QTest::newRow("maiuscole accentate") << QStringLiteral("PERCHÉ CITTÀ") << QStringLiteral("perche citta");
    QTest::newRow("apostrofo") << QStringLiteral("L'APE") << QStringLiteral("l ape");
    QTest::newRow("apostrofo tipografico") << QStringLiteral("l’ape") << QStringLiteral("l ape");
    QTest::newRow("due punti e spazi") << QStringLiteral("  bandiera:  Italia ") << QStringLiteral("bandiera italia");
    QTest::newRow("cifre") << QStringLiteral("ALICE 1") << QStringLiteral("alice 1");
}

void TestLibreria::normalizza()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(Libreria::normalizza(testo), atteso);
}

// The row names state the ranking the library must keep. A whole word comes before a longer word
// that starts with it (mela before melanzana), a keyword is found with or without its accent, and
// a prefix typed so far already finds the word.
void TestLibreria::cerca_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("foto");    // the game's own picture expected first, or empty
    QTest::addColumn<QString>("disegno"); // the first drawing expected
    QTest::newRow("cane") << QStringLiteral("cane") << QStringLiteral("CANE") << QStringLiteral("1f415");
    QTest::newRow("gatto") << QStringLiteral("gatto") << QStringLiteral("GATTO") << QStringLiteral("1f408");
    QTest::newRow("mela, non melanzana") << QStringLiteral("mela") << QStringLiteral("MELA") << QStringLiteral("1f34e");
    QTest::newRow("casa") << QStringLiteral("casa") << QString() << QStringLiteral("1f3e0");
    QTest::newRow("sole") << QStringLiteral("sole") << QString() << QStringLiteral("2600");
    QTest::newRow("albero") << QStringLiteral("albero") << QString() << QStringLiteral("1f333");
    QTest::newRow("ape") << QStringLiteral("ape") << QStringLiteral("APE") << QStringLiteral("1f41d");
    QTest::newRow("fiore, non fiore di ciliegio") << QStringLiteral("fiore") << QStringLiteral("FIORE") << QStringLiteral("1f33c");
    QTest::newRow("ombrello, non ombrellone") << QStringLiteral("ombrello") << QStringLiteral("OMBRELLO") << QStringLiteral("2602");
    QTest::newRow("caffè, una parola chiave") << QStringLiteral("caffè") << QString() << QStringLiteral("2615");
    QTest::newRow("caffe senza accento") << QStringLiteral("caffe") << QString() << QStringLiteral("2615");
    QTest::newRow("CAFFÈ in maiuscolo") << QStringLiteral("CAFFÈ") << QString() << QStringLiteral("2615");
    QTest::newRow("mentre si scrive: gat") << QStringLiteral("gat") << QStringLiteral("GATTO") << QStringLiteral("1f408");
    QTest::newRow("mentre si scrive: farf") << QStringLiteral("farf") << QStringLiteral("FARFALLA") << QStringLiteral("1f98b");
    QTest::newRow("città senza accento") << QStringLiteral("citta") << QString() << QStringLiteral("1f306");
    QTest::newRow("spazi intorno") << QStringLiteral("  Cane ") << QStringLiteral("CANE") << QStringLiteral("1f415");
}

void TestLibreria::cerca()
{
    QFETCH(QString, testo);
    QFETCH(QString, foto);
    QFETCH(QString, disegno);
    // The result holds indices into voci in rank order, not the entries themselves.
    const QList<int> trovate = libreria->cerca(testo);
    QVERIFY(!trovate.isEmpty());
    const Voce &prima = libreria->voci()[trovate.first()];
    // When a game picture is expected, it must be the very first result, ahead of every drawing.
    if (!foto.isEmpty()) {
        QCOMPARE(prima.tipo, Voce::Tipo::Foto);
        QCOMPARE(prima.nome, foto);
    }
    // The drawing is checked separately. Pictures of both kinds are mixed in one list, so the
    // first drawing need not be at index 0.
    const auto primoDisegno = std::find_if(trovate.cbegin(), trovate.cend(), [this](int i) {
        return libreria->voci()[i].tipo == Voce::Tipo::Disegno;
    });
    QVERIFY(primoDisegno != trovate.cend());
    QCOMPARE(libreria->voci()[*primoDisegno].codice, disegno);
}

void TestLibreria::cercaNienteEVuoto()
{
    // Empty input, input made only of separators, and a word that matches nothing all give an
    // empty list rather than every entry.
    QVERIFY(libreria->cerca(QString()).isEmpty());
    QVERIFY(libreria->cerca(QStringLiteral("  ' ")).isEmpty());
    QVERIFY(libreria->cerca(QStringLiteral("qxzqxz")).isEmpty());
    // The classroom's backgrounds lie beside the word pictures but are no word.
    for (const int i : libreria->cerca(QStringLiteral("inizio")))
        QVERIFY(libreria->voci()[i].codice != QStringLiteral("inizio.jpg"));
    // Bounded, however many match.
    QCOMPARE(libreria->cerca(QStringLiteral("a"), 50).size(), 50);
}

void TestLibreria::disegnaComeRsvgConvert()
{
    const QString rsvgConvert = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    // Without the reference renderer the comparison cannot run, so the test is skipped instead of
    // failing.
    if (rsvgConvert.isEmpty())
        QSKIP("rsvg-convert is missing (Debian package librsvg2-bin)");
    QTemporaryDir cartella;
    int confrontati = 0;
    for (int i = 0; i < int(libreria->voci().size()) && confrontati < 8; ++i) {
        const QByteArray svg = libreria->svg(i);
        // Only drawings that use clip paths and are not variants are compared: the first eight in
        // the library's order.
        if (!svg.contains("clipPath") || libreria->voci()[i].variante)
            continue;
        ++confrontati;
        const QString file = cartella.filePath(QStringLiteral("%1.svg").arg(i)), png = cartella.filePath(QStringLiteral("%1.png").arg(i));
        QFile uscita(file);
        QVERIFY(uscita.open(QIODevice::WriteOnly));
        uscita.write(svg);
        uscita.close();
        // rsvg-convert draws the same bytes to a 160 x 160 PNG that serves as the reference. A
        // nonzero exit status fails the test.
        QCOMPARE(QProcess::execute(rsvgConvert, {QStringLiteral("-w"), QStringLiteral("160"), QStringLiteral("-h"),
                                                 QStringLiteral("160"), QStringLiteral("-o"), png, file}),
                 0);
        const QImage riferimento(png);
        const QImage nostra = DisegnaSvg(svg, QSize(160, 160));
        QVERIFY(!nostra.isNull());
        // The same drawing, pixel for pixel but for rounding: clip paths, colours and alpha.
        const double diversi = PixelDiversi(nostra, riferimento, 4);
        QVERIFY2(diversi < 0.002, qPrintable(QStringLiteral("%1 (%2): %3% of pixels differ")
                                                 .arg(libreria->voci()[i].nome, libreria->voci()[i].codice)
                                                 .arg(diversi * 100)));
    }
    // The library must hold at least eight such drawings. Otherwise the test would pass having
    // checked fewer.
    QCOMPARE(confrontati, 8);
}

void TestLibreria::figuraRifiutata_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("messaggio");

    // At 300 x 300, noise makes files large enough that cutting them at a half or two thirds lands
    // inside the pixel data, not in a header.
    const QByteArray png = Codifica(Rumore(300, 300), "png");
    const QByteArray jpeg = Codifica(Rumore(300, 300), "jpeg");
    QByteArray caso(4096, Qt::Uninitialized);
    QRandomGenerator generatore(11);
    for (char &c : caso)
        c = char(generatore.generate());
    // Grows well-formed SVG past 3 MiB, so only its size can refuse it.
    QByteArray enorme = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">";
    while (enorme.size() < 3 * 1024 * 1024)
        enorme += "<rect x=\"1\" y=\"1\" width=\"1\" height=\"1\" fill=\"red\"/>";
    enorme += "</svg>";
    // 100001 empty groups make a short file with too many parts. This tests a count bound
    // separately from the size bound.
    QByteArray molte = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">";
    for (int i = 0; i < 100001; ++i)
        molte += "<g/>";
    molte += "</svg>";

    // A truncated PNG and a truncated JPEG are expected to give different wording, so each row
    // checks its own message.
    QTest::newRow("PNG troncato") << png.left(png.size() / 2) << QStringLiteral("rovinata");
    QTest::newRow("JPEG troncato") << jpeg.left(jpeg.size() * 2 / 3) << QStringLiteral("troncato");
    QTest::newRow("bomba PNG") << BombaPng() << QStringLiteral("troppo grande (60000 x 60000");
    QTest::newRow("bomba JPEG") << BombaJpeg() << QStringLiteral("troppo grande (60000 x 60000");
    QTest::newRow("byte a caso") << caso << QStringLiteral("non è una figura");
    QTest::newRow("file vuoto") << QByteArray() << QStringLiteral("non è una figura");
    QTest::newRow("SVG enorme") << enorme << QStringLiteral("troppo grande");
    QTest::newRow("SVG di troppe parti") << molte << QStringLiteral("troppo complicato");
    QTest::newRow("SVG con un file esterno")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 10 10\">"
                      "<image xlink:href=\"file:///etc/passwd\" width=\"10\" height=\"10\"/></svg>")
        << QStringLiteral("prende qualcosa da fuori");
    QTest::newRow("SVG con la rete")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                      "<use href=\"https://example.org/a.svg#x\"/></svg>")
        << QStringLiteral("prende qualcosa da fuori");
    QTest::newRow("SVG con un url esterno nello stile")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                      "<rect width=\"10\" height=\"10\" style=\"fill:url(http://example.org/p.svg#g)\"/></svg>")
        << QStringLiteral("prende qualcosa da fuori");
    // The entities expand to just 60 characters, so the refusal must come from having entities at
    // all, not from their size.
    QTest::newRow("SVG con entità (miliardo di risate)")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&b;</text></svg>")
        << QStringLiteral("entità");
    QTest::newRow("SVG con un programma")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>")
        << QStringLiteral("programma");
    QTest::newRow("SVG vuoto") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>")
                               << QStringLiteral("vuoto");
    QTest::newRow("XML che non è SVG") << QByteArray("<html><body>ciao</body></html>") << QStringLiteral("non è un disegno SVG");
    QTest::newRow("SVG interrotto") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\"")
                                    << QStringLiteral("non è un disegno SVG leggibile");
}

void TestLibreria::figuraRifiutata()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, messaggio);
    QTemporaryDir cartella;
    // Every input is saved under a .png name. SVG and JPEG inputs are therefore recognised by
    // their content, not by the extension.
    const QString file = cartella.filePath(QStringLiteral("figura.png"));
    QFile uscita(file);
    QVERIFY(uscita.open(QIODevice::WriteOnly));
    uscita.write(dati);
    uscita.close();

    const FiguraLetta letta = LeggiFigura(file);
    QVERIFY(!letta.valida());
    QVERIFY2(letta.errore.contains(messaggio), qPrintable(letta.errore));

    // Through the widget, as the teacher would: refused, and nothing is written for the word.
    QTemporaryDir destinazione;
    RitaglioFigura ritaglio;
    // The widget must report the same error text that LeggiFigura gave for the file.
    QCOMPARE(ritaglio.apri(file), letta.errore);
    QVERIFY(ritaglio.cornice()->immagine().isNull());
    // Saving with no picture loaded must return a reason, not an empty string.
    QVERIFY(!ritaglio.salva(destinazione.path(), QStringLiteral("CANE")).isEmpty());
    // The destination must be empty, hidden files included, so not even a temporary file was left
    // behind.
    QVERIFY(QDir(destinazione.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestLibreria::figuraAccettata_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QSize>("dimensione");
    QTest::newRow("PNG") << Codifica(Bicolore({640, 480}), "png") << QSize(640, 480);
    QTest::newRow("JPEG") << Codifica(Bicolore({800, 600}), "jpeg") << QSize(800, 600);
    // Drawn at 1600 px on its longer side, then cut to its drawing: the 2:1 rectangle, no margin.
    QTest::newRow("SVG con clipPath interno")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 200\">"
                      "<clipPath id=\"c\"><rect x=\"0\" y=\"50\" width=\"200\" height=\"100\"/></clipPath>"
                      "<circle cx=\"100\" cy=\"100\" r=\"150\" fill=\"#2a7\" clip-path=\"url(#c)\"/></svg>")
        << QSize(1600, 800);
}

void TestLibreria::figuraAccettata()
{
    QFETCH(QByteArray, dati);
    QFETCH(QSize, dimensione);
    const FiguraLetta letta = DecodificaFigura(dati);
    QVERIFY2(letta.valida(), qPrintable(letta.errore));
    QCOMPARE(letta.immagine.size(), dimensione);
}

// The first two rows put the board at 300 x 220. For the square row: whole means a width of 440 *
// 300 / 220 = 600 and x = -(600 - 440) / 2 = -80. Filling means a height of 440 * 220 / 300 =
// 322.67 and y = 58.67. The panorama row gives a height of 1200 * 220 / 300 = 880 and y = -330
// when whole, and x = (1200 - 300) / 2 = 450 when filled.
void TestLibreria::inquadratura_data()
{
    QTest::addColumn<QSize>("immagine");
    QTest::addColumn<double>("zoom"); // 0: the zoom that fills the board
    QTest::addColumn<QRectF>("atteso");
    QTest::newRow("già della lavagna") << QSize(300, 220) << 1.0 << QRectF(0, 0, 300, 220);
    QTest::newRow("doppia della lavagna") << QSize(600, 440) << 1.0 << QRectF(0, 0, 600, 440);
    // Square: whole, with white at both sides (the board is wider than tall).
    QTest::newRow("quadrata intera") << QSize(440, 440) << 1.0 << QRectF(-80, 0, 600, 440);
    QTest::newRow("quadrata che riempie") << QSize(440, 440) << 0.0 << QRectF(0, 58.666667, 440, 322.666667);
    QTest::newRow("panoramica intera") << QSize(1200, 220) << 1.0 << QRectF(0, -330, 1200, 880);
    QTest::newRow("panoramica che riempie") << QSize(1200, 220) << 0.0 << QRectF(450, 0, 300, 220);
    // A requested zoom of 100 gives 375 x 275, an eighth of the picture, centred at (3000 - 375) /
    // 2 = 1312.5 and (2200 - 275) / 2 = 962.5.
    QTest::newRow("zoom oltre il massimo") << QSize(3000, 2200) << 100.0 << QRectF(1312.5, 962.5, 375, 275);
}

void TestLibreria::inquadratura()
{
    QFETCH(QSize, immagine);
    QFETCH(double, zoom);
    QFETCH(QRectF, atteso);
    Inquadratura vista(immagine);
    // A zero in the data stands for whatever zoom the frame itself computes to fill the board.
    vista.setZoom(zoom == 0.0 ? vista.zoomCopertura() : zoom);
    const QRectF r = vista.rettangolo();
    // The tolerance of 1e-3 allows for the expected values being rounded to six decimals.
    QVERIFY2(std::abs(r.x() - atteso.x()) < 1e-3 && std::abs(r.y() - atteso.y()) < 1e-3
                 && std::abs(r.width() - atteso.width()) < 1e-3 && std::abs(r.height() - atteso.height()) < 1e-3,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // However far it is dragged, the part kept stays on the picture where the picture is larger.
    vista.sposta({100000, 100000});
    const QRectF spostato = vista.rettangolo();
    if (spostato.width() <= immagine.width())
        QCOMPARE(spostato.left(), 0.0);
    if (spostato.height() <= immagine.height())
        QCOMPARE(spostato.top(), 0.0);
}

void TestLibreria::salvaMisureEsatte()
{
    QTemporaryDir cartella;
    Inquadratura vista(QSize(800, 400));
    const QImage sorgente = Bicolore({800, 400});
    // Filled, then dragged to the picture's left end: red at the left, blue past the middle.
    vista.setZoom(vista.zoomCopertura());
    vista.sposta({10000, 0});
    QCOMPARE(vista.rettangolo().left(), 0.0);
    // An empty string means the save succeeded.
    QCOMPARE(SalvaFigura(sorgente, vista.rettangolo(), cartella.path(), QStringLiteral("PERCHÉ")), QString());
    const QImage uno(cartella.filePath(QStringLiteral("PERCHÉ.jpg")));
    const QImage due(cartella.filePath(QStringLiteral("PERCHÉ@2x.jpg")));
    // Each save writes two files: one at the board's 300 x 220 and an @2x copy at 600 x 440.
    QCOMPARE(uno.size(), QSize(300, 220));
    QCOMPARE(due.size(), QSize(600, 440));
    QVERIFY(Vicino(uno.pixel(5, 110), Qt::red));
    // At @2x the scale is 600 / 545.45 = 1.1. Pixel 590 maps to source x 536 (blue) and pixel 400
    // to source x 364 (red).
    QVERIFY(Vicino(due.pixel(590, 220), Qt::blue));
    QVERIFY(Vicino(due.pixel(400, 220), Qt::red));

    // Whole: white above and below the 2:1 picture, red at the left, blue at the right.
    vista.setZoom(1.0);
    QCOMPARE(SalvaFigura(sorgente, vista.rettangolo(), cartella.path(), QStringLiteral("PERCHÉ")), QString());
    const QImage intera(cartella.filePath(QStringLiteral("PERCHÉ@2x.jpg")));
    QVERIFY(Vicino(intera.pixel(300, 10), Qt::white));
    QVERIFY(Vicino(intera.pixel(10, 220), Qt::red));
    QVERIFY(Vicino(intera.pixel(590, 220), Qt::blue));
    // Only the two pictures: no temporary file left behind.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestLibreria::salvaParolaRifiutata_data()
{
    QTest::addColumn<QString>("parola");
    // The rows show that a name is refused when it is empty, contains a path, is in lower case or
    // has a trailing space.
    QTest::newRow("vuota") << QString();
    QTest::newRow("fuori dalla cartella") << QStringLiteral("../CANE");
    QTest::newRow("percorso assoluto") << QStringLiteral("/tmp/CANE");
    QTest::newRow("minuscole") << QStringLiteral("cane");
    QTest::newRow("spazio in fondo") << QStringLiteral("CANE ");
}

void TestLibreria::salvaParolaRifiutata()
{
    QFETCH(QString, parola);
    QTemporaryDir cartella;
    const QString motivo = SalvaFigura(Bicolore({300, 220}), QRectF(0, 0, 300, 220), cartella.path(), parola);
    QVERIFY(motivo.contains(QStringLiteral("non può dare il nome")));
    // A refused name must write nothing at all into the folder.
    QVERIFY(QDir(cartella.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestLibreria::ricercaConITasti()
{
    RicercaFigure ricerca(*libreria);
    ricerca.resize(700, 500);
    ricerca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ricerca));
    QSignalSpy scelte(&ricerca, &RicercaFigure::figuraScelta);
    ricerca.campo()->setFocus();

    // The check follows the typing with no wait, so the model must already be filled by the time
    // the key events return.
    QTest::keyClicks(ricerca.campo(), QStringLiteral("gatt"));
    QVERIFY(ricerca.modello()->rowCount() > 5);
    QCOMPARE(libreria->voci()[ricerca.modello()->voce(0)].nome, QStringLiteral("GATTO"));
    // Enter in the field takes the first picture.
    QTest::keyClick(ricerca.campo(), Qt::Key_Return);
    QCOMPARE(scelte.size(), 1);
    // The signal carries the entry's index in the library, not its row in the grid.
    QCOMPARE(scelte.takeFirst().at(0).toInt(), ricerca.modello()->voce(0));

    // Down goes to the grid, Right to the next picture, Enter chooses it.
    QTest::keyClick(ricerca.campo(), Qt::Key_Down);
    QVERIFY(ricerca.griglia()->hasFocus());
    QTest::keyClick(ricerca.griglia(), Qt::Key_Right);
    QCOMPARE(ricerca.griglia()->currentIndex().row(), 1);
    QTest::keyClick(ricerca.griglia(), Qt::Key_Return);
    QCOMPARE(scelte.size(), 1);
    QCOMPARE(scelte.takeFirst().at(0).toInt(), ricerca.modello()->voce(1));
    QCOMPARE(libreria->voci()[ricerca.modello()->voce(1)].codice, QStringLiteral("1f408"));

    // Nothing found: said so, and nothing to choose.
    ricerca.campo()->setFocus();
    // The field still holds "gatt", so typing appends to give "gattqxz", which matches nothing.
    QTest::keyClicks(ricerca.campo(), QStringLiteral("qxz"));
    QCOMPARE(ricerca.modello()->rowCount(), 0);
    // The first label and the first push button found are taken to be the status line and the
    // choose button.
    auto *stato = ricerca.findChild<QLabel *>();
    QVERIFY(stato->text().contains(QStringLiteral("Nessuna figura")));
    auto *usa = ricerca.findChild<QPushButton *>();
    QVERIFY(!usa->isEnabled());
    QTest::keyClick(ricerca.campo(), Qt::Key_Return);
    QCOMPARE(scelte.size(), 0);
}

void TestLibreria::ricercaConIlMouse()
{
    RicercaFigure ricerca(*libreria);
    ricerca.resize(700, 500);
    ricerca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ricerca));
    QSignalSpy scelte(&ricerca, &RicercaFigure::figuraScelta);
    ricerca.campo()->setFocus();
    // Scrivi sends è through the key an Italian keyboard would use. processEvents then lets the
    // search react before the grid is measured.
    Scrivi(ricerca.campo(), QStringLiteral("caffè"));
    QCoreApplication::processEvents();

    // A click on the first drawing's cell, then the button.
    const QList<int> trovate = libreria->cerca(QStringLiteral("caffè"));
    const int riga = int(std::find_if(trovate.cbegin(), trovate.cend(),
                                      [this](int i) { return libreria->voci()[i].codice == QStringLiteral("2615"); })
                         - trovate.cbegin());
    QVERIFY(riga < trovate.size());
    const QRect cella = ricerca.griglia()->visualRect(ricerca.modello()->index(riga));
    QVERIFY(!cella.isEmpty());
    // Item views take mouse input on their viewport, so the click goes there with the cell's
    // centre in viewport coordinates.
    QTest::mouseClick(ricerca.griglia()->viewport(), Qt::LeftButton, {}, cella.center());
    QCOMPARE(ricerca.selezionata(), ricerca.modello()->voce(riga));
    auto *usa = ricerca.findChild<QPushButton *>();
    QVERIFY(usa->isEnabled());
    QTest::mouseClick(usa, Qt::LeftButton);
    QCOMPARE(scelte.size(), 1);
    QCOMPARE(libreria->voci()[scelte.first().at(0).toInt()].codice, QStringLiteral("2615"));
}

void TestLibreria::miniatureSoloVisibili()
{
    RicercaFigure ricerca(*libreria);
    ricerca.resize(500, 400);
    ricerca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ricerca));
    ricerca.campo()->setFocus();
    QTest::keyClicks(ricerca.campo(), QStringLiteral("a"));
    // The widget fills at most 300 rows, even though "a" matches many more.
    QCOMPARE(ricerca.modello()->rowCount(), 300);
    // The cells on screen get their thumbnails; the hundreds below are never drawn.
    QTRY_VERIFY(ricerca.modello()->miniaturePronte() >= 6);
    QTest::qWait(300);
    QVERIFY2(ricerca.modello()->miniaturePronte() < 60, qPrintable(QString::number(ricerca.modello()->miniaturePronte())));
    const QModelIndex prima = ricerca.modello()->index(0);
    const QPixmap miniatura = ricerca.modello()->data(prima, Qt::DecorationRole).value<QPixmap>();
    // The device-independent size makes the check hold on any screen scale.
    QCOMPARE(miniatura.deviceIndependentSize().toSize(), QSize(ModelloFigure::LatoMiniatura, ModelloFigure::LatoMiniatura));
    // Drawn, not the empty placeholder.
    QVERIFY(!RitagliaTrasparente(miniatura.toImage()).isNull());
}

void TestLibreria::ritaglioConTastiEMouse()
{
    RitaglioFigura ritaglio;
    ritaglio.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ritaglio));
    QSignalSpy cambi(&ritaglio, &RitaglioFigura::cambiata);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("foto.png"));
    QVERIFY(Bicolore({1200, 440}).save(file));
    QCOMPARE(ritaglio.apri(file), QString());
    auto *cornice = ritaglio.cornice();
    // Buttons are found by their accessible name, the same name a screen reader would announce.
    auto pulsante = [&](const QString &nome) {
        for (auto *p : ritaglio.findChildren<QPushButton *>())
            if (p->accessibleName() == nome)
                return p;
        return static_cast<QPushButton *>(nullptr);
    };

    // Whole picture: white above and below, red left, blue right.
    QImage vista = ritaglio.anteprima();
    QVERIFY(Vicino(vista.pixel(150, 5), Qt::white));
    // The whole picture is already the smallest zoom, so zooming out is disabled.
    QVERIFY(!pulsante(QStringLiteral("Rimpicciolisci"))->isEnabled());

    // "Riempi la lavagna" by a click: the middle of the picture, half red, half blue.
    QTest::mouseClick(pulsante(QStringLiteral("Riempi la lavagna")), Qt::LeftButton);
    vista = ritaglio.anteprima();
    QVERIFY(Vicino(vista.pixel(150, 5), Qt::red) || Vicino(vista.pixel(150, 5), Qt::blue));
    QVERIFY(Vicino(vista.pixel(5, 110), Qt::red));
    QVERIFY(Vicino(vista.pixel(295, 110), Qt::blue));

    // The arrow keys: Left many times brings the picture's left end, all red.
    cornice->setFocus();
    // Forty presses are enough to reach the left end. The rectangle then covers x 0 to 600, all
    // red, and board pixel 295 maps to source x 590.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(cornice, Qt::Key_Left);
    QCOMPARE(cornice->inquadratura().rettangolo().left(), 0.0);
    QVERIFY(Vicino(ritaglio.anteprima().pixel(295, 110), Qt::red));

    // A drag to the left shows more of the right: dragged 300 board pixels, all blue.
    QTest::mousePress(cornice, Qt::LeftButton, {}, QPoint(280, 110));
    for (int x = 260; x >= 0; x -= 20)
        QTest::mouseMove(cornice, QPoint(x, 110));
    QTest::mouseRelease(cornice, Qt::LeftButton, {}, QPoint(0, 110));
    QTest::mousePress(cornice, Qt::LeftButton, {}, QPoint(280, 100));
    for (int x = 260; x >= 0; x -= 20)
        QTest::mouseMove(cornice, QPoint(x, 100));
    QTest::mouseRelease(cornice, Qt::LeftButton, {}, QPoint(0, 100));
    QVERIFY2(Vicino(ritaglio.anteprima().pixel(5, 110), Qt::blue),
             qPrintable(QString::number(cornice->inquadratura().rettangolo().left())));

    // + and - zoom from the keyboard; Home shows the whole picture again.
    const double prima = cornice->inquadratura().zoom();
    QTest::keyClick(cornice, Qt::Key_Plus);
    // Plus multiplies the zoom by Passo and Minus divides it back, so the zoom returns exactly to
    // its earlier value.
    QCOMPARE(cornice->inquadratura().zoom(), prima * RitaglioFigura::Passo);
    QTest::keyClick(cornice, Qt::Key_Minus);
    QCOMPARE(cornice->inquadratura().zoom(), prima);
    QTest::keyClick(cornice, Qt::Key_Home);
    QCOMPARE(cornice->inquadratura().zoom(), 1.0);
    // Zoom changes, the Left presses and the drags all emit cambiata.
    QVERIFY(cambi.size() > 40);

    // What the frame shows is what is written.
    QCOMPARE(ritaglio.salva(cartella.path(), QStringLiteral("ALICE 1")), QString());
    // The @2x file has the board's doubled size whatever zoom the frame had.
    QCOMPARE(QImage(cartella.filePath(QStringLiteral("ALICE 1@2x.jpg"))).size(), QSize(600, 440));

    // A bad file afterwards leaves the picture as it was.
    const QString rotto = cartella.filePath(QStringLiteral("rotto.png"));
    QFile uscita(rotto);
    QVERIFY(uscita.open(QIODevice::WriteOnly));
    // Only a PNG signature followed by junk, so opening it fails after the format has been
    // recognised.
    uscita.write("\x89PNG\r\n\x1a\nrotto");
    uscita.close();
    QVERIFY(!ritaglio.apri(rotto).isEmpty());
    // The failed open leaves the earlier 1200 x 440 picture in the frame.
    QCOMPARE(cornice->immagine().size(), QSize(1200, 440));
}

void TestLibreria::trascinaEIncolla()
{
    RitaglioFigura ritaglio;
    ritaglio.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ritaglio));
    QSignalSpy rifiuti(&ritaglio, &RitaglioFigura::rifiutata);
    QTemporaryDir cartella;
    // As the system delivers a drag: it enters the widget, which must accept it, then drops.
    auto lascia = [&](QMimeData &dati) {
        QDragEnterEvent entra(QPoint(150, 110), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&ritaglio, &entra);
        QVERIFY(entra.isAccepted());
        QDropEvent evento(QPointF(150, 110), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&ritaglio, &evento);
    };

    // A file dropped: taken.
    const QString buona = cartella.filePath(QStringLiteral("buona.jpg"));
    QVERIFY(Bicolore({900, 660}).save(buona));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(buona)});
    lascia(file);
    QCOMPARE(ritaglio.cornice()->immagine().size(), QSize(900, 660));
    QCOMPARE(rifiuti.size(), 0);

    // A bomb dropped: refused, said under the frame, the picture kept.
    const QString bomba = cartella.filePath(QStringLiteral("bomba.png"));
    QFile uscita(bomba);
    QVERIFY(uscita.open(QIODevice::WriteOnly));
    // The same bomb as in the data rows, this time arriving by drag and drop.
    uscita.write(BombaPng());
    uscita.close();
    QMimeData cattivo;
    cattivo.setUrls({QUrl::fromLocalFile(bomba)});
    lascia(cattivo);
    QCOMPARE(rifiuti.size(), 1);
    const QString motivo = rifiuti.takeFirst().at(0).toString();
    QVERIFY(motivo.contains(QStringLiteral("troppo grande")));
    bool mostrato = false;
    // The refusal must be shown in a label with exactly that text and an accessible name, so it
    // can also be read aloud.
    for (auto *etichetta : ritaglio.findChildren<QLabel *>())
        mostrato = mostrato || (etichetta->text() == motivo && !etichetta->accessibleName().isEmpty());
    QVERIFY(mostrato);
    QCOMPARE(ritaglio.cornice()->immagine().size(), QSize(900, 660));

    // Ctrl+V with a PNG's bytes on the clipboard: decoded by our own bounds.
    auto *appunti = new QMimeData;
    appunti->setData(QStringLiteral("image/png"), Codifica(Bicolore({400, 300}), "png"));
    QApplication::clipboard()->setMimeData(appunti);
    ritaglio.cornice()->setFocus();
    QTest::keyClick(ritaglio.cornice(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ritaglio.cornice()->immagine().size(), QSize(400, 300));

    // A pasted bomb is refused before it is decoded.
    auto *bombaAppunti = new QMimeData;
    bombaAppunti->setData(QStringLiteral("image/png"), BombaPng());
    QApplication::clipboard()->setMimeData(bombaAppunti);
    QTest::keyClick(ritaglio.cornice(), Qt::Key_V, Qt::ControlModifier);
    // takeFirst emptied the spy earlier, so a size of 1 means exactly one new refusal, from the
    // pasted bomb.
    QCOMPARE(rifiuti.size(), 1);
    QCOMPARE(ritaglio.cornice()->immagine().size(), QSize(400, 300));
    // Clears the clipboard so that no image stays on it for later tests.
    QApplication::clipboard()->clear();
}

void TestLibreria::nomiAccessibili()
{
    QWidget finestra;
    // Both widgets are children of finestra and are deleted with it.
    auto *ricerca = new RicercaFigure(*libreria, &finestra);
    auto *ritaglio = new RitaglioFigura(&finestra);
    auto *colonna = new QVBoxLayout(&finestra);
    colonna->addWidget(ricerca);
    colonna->addWidget(ritaglio);
    // Gives the frame a picture, so the controls that need one are enabled and must also be
    // reached by Tab.
    ritaglio->setImmagine(Bicolore({600, 440}));
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    ricerca->campo()->setFocus();
    QTest::keyClicks(ricerca->campo(), QStringLiteral("sole"));

    // Every control the keyboard reaches has an Italian name, and Tab reaches them all.
    QSet<QWidget *> raggiunti;
    // Twenty Tab presses are enough to cycle through the window's controls. The name of each
    // focused widget is checked along the way.
    for (int i = 0; i < 20; ++i) {
        QWidget *attivo = QApplication::focusWidget();
        QVERIFY(attivo);
        raggiunti.insert(attivo);
        QVERIFY2(!attivo->accessibleName().isEmpty(), attivo->metaObject()->className());
        QTest::keyClick(attivo, Qt::Key_Tab);
    }
    QVERIFY(raggiunti.contains(ricerca->campo()));
    QVERIFY(raggiunti.contains(ricerca->griglia()));
    QVERIFY(raggiunti.contains(ritaglio->cornice()));
    // Every enabled button must have been reached. Disabled buttons are outside the Tab order, so
    // they are not required.
    for (auto *p : finestra.findChildren<QPushButton *>())
        if (p->isEnabled())
            QVERIFY2(raggiunti.contains(p), qPrintable(p->accessibleName()));
}

// A full QApplication, since these tests show widgets and use the clipboard.
QTEST_MAIN(TestLibreria)
#include "tst_libreria.moc"
