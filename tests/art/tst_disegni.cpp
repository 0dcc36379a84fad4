// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in pictures and the two backgrounds: where the controls lie on the
// drawing, the mouse's transparency, the gloves' hotspots and palette.

#include "Cursori.h"
#include "Disegno.h"
#include "Gioco.h"

#include <QtTest>

#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace {

QString percorso(const QString &relativo)
{
    return QStringLiteral(ZIBALDO_SORGENTI "/") + relativo;
}

QImage carica(const QString &relativo)
{
    return QImage(percorso(relativo)).convertToFormat(QImage::Format_ARGB32);
}

// The squared board: a neutral mid grey, its grid lines a lighter grey.
bool grigioLavagna(QColor c)
{
    const int basso = std::min({c.red(), c.green(), c.blue()});
    const int alto = std::max({c.red(), c.green(), c.blue()});
    return alto - basso <= 24 && basso >= 90 && alto <= 205;
}

// The frame's wood: clearly warm and darker than the paper.
bool marroneCornice(QColor c)
{
    return c.red() > c.green() && c.green() > c.blue() && c.red() - c.blue() >= 40 && c.red() <= 200;
}

// The drawers' wood, from the light fronts to the dark edges.
bool legno(QColor c)
{
    return c.red() > c.green() && c.green() > c.blue() && c.red() - c.blue() >= 50;
}

int luminosita(QColor c)
{
    return qGray(c.rgb());
}

// Mean difference per channel over an area of two pictures, the second read at an offset.
double differenzaMedia(const QImage &a, const QImage &b, QRect area, QPoint spostamentoB = {})
{
    qint64 somma = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x + spostamentoB.x(), y + spostamentoB.y());
            somma += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return double(somma) / (3.0 * area.width() * area.height());
}

double luminositaMedia(const QImage &immagine, QRect area)
{
    qint64 somma = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            somma += luminosita(immagine.pixelColor(x, y));
    return double(somma) / (area.width() * area.height());
}

QString descrivi(QPoint p, QColor c)
{
    return QStringLiteral("(%1, %2) = rgb(%3, %4, %5)").arg(p.x()).arg(p.y()).arg(c.red()).arg(c.green()).arg(c.blue());
}

// The drawing rendered as the window's backgrounds; fine.jpg lacks the teacher but keeps the rest.
const QStringList sfondi = {QStringLiteral("assets/immagini/aula.jpg"), QStringLiteral("media/inizio.jpg"),
                            QStringLiteral("media/fine.jpg")};

const QRect lavagna = Gioco::Lavagna.toRect();

// The three level buttons, which lie on the drawers.
const QList<QRect> pulsantiCassetti = {Disegno::Cassetti[0].rettangolo.toRect(), Disegno::Cassetti[1].rettangolo.toRect(),
                                       Disegno::Cassetti[2].rettangolo.toRect()};

// The larger renders there are, in pixels a unit.
const QList<int> ingrandimenti = {2};

const QList<QRgb> coloriGuanti = {qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(128, 128, 128),
                                  qRgb(192, 192, 192), qRgb(0, 0, 128),     qRgb(0, 0, 255)};

} // namespace

class TestDisegni : public QObject
{
    Q_OBJECT

private slots:
    void dimensioni_data();
    void dimensioni();
    void bordiDellaLavagna_data();
    void bordiDellaLavagna();
    void lavagnaTuttaGrigia_data();
    void lavagnaTuttaGrigia();
    void cassettiSottoIPulsanti_data();
    void cassettiSottoIPulsanti();
    void pareteLibera_data();
    void pareteLibera();
    void lineaDelPavimento_data();
    void lineaDelPavimento();
    void inizioComeAula();
    void fineSenzaMaestra_data();
    void fineSenzaMaestra();
    void manoSiCongiunge();
    void topo();
    void guanti_data();
    void guanti();
    void renderGrandi_data();
    void renderGrandi();
    void marginiSenzaCucitura_data();
    void marginiSenzaCucitura();
};

void TestDisegni::dimensioni_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("formato");
    QTest::addColumn<QSize>("misura");
    QTest::addColumn<bool>("trasparenza");

    QTest::newRow("aula") << "assets/immagini/aula.jpg" << QByteArray("jpeg") << QSize(796, 596) << false;
    QTest::newRow("mano") << "assets/immagini/mano.jpg" << QByteArray("jpeg") << QSize(176, 142) << false;
    QTest::newRow("topo") << "assets/immagini/topo.png" << QByteArray("png") << QSize(32, 32) << true;
    QTest::newRow("101") << "assets/cursori/101.png" << QByteArray("png") << QSize(32, 32) << true;
    QTest::newRow("102") << "assets/cursori/102.png" << QByteArray("png") << QSize(32, 32) << true;
    QTest::newRow("inizio") << "media/inizio.jpg" << QByteArray("jpeg") << QSize(796, 596) << false;
    QTest::newRow("fine") << "media/fine.jpg" << QByteArray("jpeg") << QSize(796, 596) << false;
}

void TestDisegni::dimensioni()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, formato);
    QFETCH(QSize, misura);
    QFETCH(bool, trasparenza);

    QImageReader lettore(percorso(file));
    QCOMPARE(lettore.format(), formato);
    const QImage immagine = lettore.read();
    QVERIFY2(!immagine.isNull(), qPrintable(lettore.errorString()));
    QCOMPARE(immagine.size(), misura);
    QCOMPARE(immagine.hasAlphaChannel(), trasparenza);
}

void TestDisegni::bordiDellaLavagna_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QPoint>("dentro");
    QTest::addColumn<QPoint>("fuori");
    QTest::addColumn<QPoint>("passo");
    QTest::addColumn<int>("passi");

    // Along each inner edge of the frame: the first grey pixel and the last brown one beside it.
    for (const QString &file : sfondi) {
        const QByteArray nome = QFileInfo(file).baseName().toUtf8();
        QTest::newRow(nome + " sinistra") << file << QPoint(29, 20) << QPoint(28, 20) << QPoint(0, 6) << 50;
        QTest::newRow(nome + " destra") << file << QPoint(463, 20) << QPoint(464, 20) << QPoint(0, 6) << 50;
        QTest::newRow(nome + " sopra") << file << QPoint(31, 18) << QPoint(31, 17) << QPoint(6, 0) << 72;
        QTest::newRow(nome + " sotto") << file << QPoint(31, 319) << QPoint(31, 320) << QPoint(6, 0) << 72;
    }
}

void TestDisegni::bordiDellaLavagna()
{
    QFETCH(QString, file);
    QFETCH(QPoint, dentro);
    QFETCH(QPoint, fuori);
    QFETCH(QPoint, passo);
    QFETCH(int, passi);

    const QImage immagine = carica(file);
    QVERIFY(!immagine.isNull());
    // The teacher's stick crosses the right edge in front of the board: a few samples may miss.
    const int tollerati = 3;
    int fuoriPosto = 0;
    QStringList esempi;
    for (int i = 0; i < passi; ++i) {
        const QPoint d = dentro + passo * i;
        const QPoint f = fuori + passo * i;
        QVERIFY(lavagna.contains(d));
        QVERIFY(!lavagna.contains(f));
        const QColor cd = immagine.pixelColor(d);
        const QColor cf = immagine.pixelColor(f);
        if (!grigioLavagna(cd) || !marroneCornice(cf)) {
            ++fuoriPosto;
            esempi << descrivi(d, cd) + QStringLiteral(" / ") + descrivi(f, cf);
        }
    }
    QVERIFY2(fuoriPosto <= tollerati, qPrintable(esempi.join(QStringLiteral("; "))));
}

void TestDisegni::lavagnaTuttaGrigia_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : sfondi)
        QTest::newRow(qPrintable(QFileInfo(file).baseName())) << file;
}

void TestDisegni::lavagnaTuttaGrigia()
{
    QFETCH(QString, file);
    const QImage immagine = carica(file);
    // Word pictures are centred on this area: it must be board, not wall, all over.
    int grigi = 0;
    for (int y = lavagna.top(); y <= lavagna.bottom(); ++y)
        for (int x = lavagna.left(); x <= lavagna.right(); ++x)
            grigi += grigioLavagna(immagine.pixelColor(x, y));
    QVERIFY2(grigi >= lavagna.width() * lavagna.height() * 98 / 100, qPrintable(QString::number(grigi)));
}

void TestDisegni::cassettiSottoIPulsanti_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRect>("pulsante");

    for (const QString &file : {sfondi.first(), sfondi.last()}) {
        for (int i = 0; i < pulsantiCassetti.size(); ++i) {
            const QByteArray nome = QFileInfo(file).baseName().toUtf8() + " cassetto " + QByteArray::number(i + 1);
            QTest::newRow(nome) << file << pulsantiCassetti.at(i);
        }
    }
}

void TestDisegni::cassettiSottoIPulsanti()
{
    QFETCH(QString, file);
    QFETCH(QRect, pulsante);

    const QImage immagine = carica(file);
    // A ring three pixels outside the button lies on the drawer's front.
    const QRect anello = pulsante.adjusted(-3, -3, 3, 3);
    QList<QPoint> punti;
    for (int x = anello.left(); x <= anello.right(); x += 4)
        punti << QPoint(x, anello.top()) << QPoint(x, anello.bottom());
    for (int y = anello.top(); y <= anello.bottom(); y += 4)
        punti << QPoint(anello.left(), y) << QPoint(anello.right(), y);
    for (const QPoint &p : std::as_const(punti))
        QVERIFY2(legno(immagine.pixelColor(p)), qPrintable(descrivi(p, immagine.pixelColor(p))));

    // Above and below each button, within a dozen pixels, runs the dark edge of its drawer.
    for (int x = pulsante.left() + 6; x < pulsante.right() - 4; x += 8) {
        int sopra = 255;
        int sotto = 255;
        for (int d = 1; d <= 12; ++d) {
            sopra = std::min(sopra, luminosita(immagine.pixelColor(x, pulsante.top() - d)));
            sotto = std::min(sotto, luminosita(immagine.pixelColor(x, pulsante.bottom() + d)));
        }
        QVERIFY2(sopra < 90, qPrintable(QStringLiteral("x %1: %2").arg(x).arg(sopra)));
        QVERIFY2(sotto < 90, qPrintable(QStringLiteral("x %1: %2").arg(x).arg(sotto)));
    }

    // Left and right of the pedestal is wall or floor, not wood: the drawers are where the buttons are.
    const int y = pulsante.center().y();
    QVERIFY2(!legno(immagine.pixelColor(660, y)), qPrintable(descrivi({660, y}, immagine.pixelColor(660, y))));
    QVERIFY2(!legno(immagine.pixelColor(792, y)), qPrintable(descrivi({792, y}, immagine.pixelColor(792, y))));
}

void TestDisegni::pareteLibera_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRect>("area");

    for (const QString &file : {sfondi.first(), sfondi.last()}) {
        const QByteArray nome = QFileInfo(file).baseName().toUtf8();
        QTest::newRow(nome + " casella di testo") << file << QRect(24, 397, 417, 69);
        QTest::newRow(nome + " pulsanti in alto") << file << QRect(530, 7, 262, 45);
    }
}

void TestDisegni::pareteLibera()
{
    QFETCH(QString, file);
    QFETCH(QRect, area);

    // Plain white wall under the controls, so nothing peeks out around them.
    const QImage immagine = carica(file);
    int scuri = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            scuri += luminosita(immagine.pixelColor(x, y)) < 235;
    QVERIFY2(scuri == 0, qPrintable(QString::number(scuri)));
}

void TestDisegni::lineaDelPavimento_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : {sfondi.first(), sfondi.last()})
        QTest::newRow(qPrintable(QFileInfo(file).baseName())) << file;
}

void TestDisegni::lineaDelPavimento()
{
    QFETCH(QString, file);
    const QImage immagine = carica(file);
    // The floor line crosses the picture near y 520; the mouse's lane below it is floor, darker than the wall.
    for (int x = 8; x < 540; x += 12) {
        int linea = 255;
        for (int y = 514; y <= 526; ++y)
            linea = std::min(linea, luminosita(immagine.pixelColor(x, y)));
        QVERIFY2(linea < 140, qPrintable(QStringLiteral("x %1: %2").arg(x).arg(linea)));
    }
    QVERIFY(luminositaMedia(immagine, QRect(0, 563, 480, 32)) < luminositaMedia(immagine, QRect(0, 470, 480, 32)) - 25);
}

void TestDisegni::inizioComeAula()
{
    QCOMPARE(carica(QStringLiteral("media/inizio.jpg")), carica(QStringLiteral("assets/immagini/aula.jpg")));
}

void TestDisegni::fineSenzaMaestra_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("cambia");

    QTest::newRow("lavagna") << lavagna.adjusted(0, 0, -60, 0) << false;
    QTest::newRow("cassettiera") << QRect(680, 380, 99, 168) << false;
    QTest::newRow("parete sotto la lavagna") << QRect(24, 397, 417, 69) << false;
    QTest::newRow("pulsanti in alto") << QRect(530, 7, 262, 45) << false;
    QTest::newRow("pavimento a sinistra") << QRect(0, 530, 480, 66) << false;
    QTest::newRow("testa") << QRect(555, 150, 60, 70) << true;
    QTest::newRow("busto") << QRect(555, 250, 60, 80) << true;
    QTest::newRow("gonna") << QRect(545, 350, 85, 90) << true;
}

void TestDisegni::fineSenzaMaestra()
{
    QFETCH(QRect, area);
    QFETCH(bool, cambia);

    const QImage inizio = carica(QStringLiteral("media/inizio.jpg"));
    const QImage fine = carica(QStringLiteral("media/fine.jpg"));
    const double differenza = differenzaMedia(inizio, fine, area);
    if (cambia)
        QVERIFY2(differenza > 40, qPrintable(QString::number(differenza)));
    else
        QVERIFY2(differenza < 1.5, qPrintable(QString::number(differenza)));
}

void TestDisegni::manoSiCongiunge()
{
    const QImage aula = carica(QStringLiteral("assets/immagini/aula.jpg"));
    const QImage mano = carica(QStringLiteral("assets/immagini/mano.jpg"));
    const QPoint posto(623, 238);

    // Its outer rows and columns continue the drawing around it, so no seam shows. The last three
    // columns lie past the picture's 796 pixels; the three before them are compared instead. Two
    // separate JPEG encodings of the pencil grain differ by a few levels; one pixel off differs by 20 or more.
    const QList<QRect> margini = {QRect(0, 0, 173, 3), QRect(0, 139, 173, 3), QRect(0, 0, 3, 142),
                                  QRect(170, 0, 3, 142)};
    for (const QRect &m : margini) {
        const double d = differenzaMedia(mano, aula, m, posto);
        QVERIFY2(d < 12, qPrintable(QStringLiteral("%1 %2: %3").arg(m.x()).arg(m.y()).arg(d)));
    }
    // Inside, the hand resting on the desk is gone, and the sleeve and the fist stand out sideways.
    for (const QRect &braccio : {QRect(66, 92, 24, 14), QRect(40, 22, 70, 10), QRect(122, 16, 26, 24)}) {
        const double d = differenzaMedia(mano, aula, braccio, posto);
        QVERIFY2(d > 30, qPrintable(QStringLiteral("%1 %2: %3").arg(braccio.x()).arg(braccio.y()).arg(d)));
    }
}

void TestDisegni::topo()
{
    const QImage topo = carica(QStringLiteral("assets/immagini/topo.png"));
    // A mask, not soft edges: each pixel is fully opaque or fully transparent.
    int grigi = 0;
    int rosa = 0;
    int bianchi = 0;
    int neri = 0;
    int sinistra = 32;
    int destra = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = topo.pixel(x, y);
            QVERIFY(qAlpha(p) == 0 || qAlpha(p) == 255);
            if (qAlpha(p) == 0)
                continue;
            QVERIFY2(y >= 12, "the mouse stays in the lower part of the square");
            sinistra = std::min(sinistra, x);
            destra = std::max(destra, x);
            const QColor c = QColor::fromRgb(p);
            if (c.red() == c.green() && c.green() == c.blue() && c.red() >= 96 && c.red() <= 200)
                ++grigi;
            else if (c.red() >= 200 && c.blue() > c.green() + 20)
                ++rosa;
            else if (p == qRgb(255, 255, 255))
                ++bianchi;
            else if (p == qRgb(0, 0, 0))
                ++neri;
        }
    }
    for (const QPoint angolo : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(topo.pixel(angolo)), 0);
    QVERIFY2(grigi >= 150, qPrintable(QString::number(grigi)));
    QVERIFY(rosa >= 10);
    QVERIFY(bianchi >= 2);
    QVERIFY(neri >= 60);
    // Nearly the whole width: tail at the left, nose at the right.
    QVERIFY(sinistra <= 2);
    QVERIFY(destra >= 29);
    // Facing right: the eye is in the right half.
    for (int y = 12; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QVERIFY(topo.pixel(x, y) != qRgb(255, 255, 255));
}

void TestDisegni::guanti_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QPoint>("puntoCaldo");
    QTest::addColumn<QRect>("pieno");

    // The pointing hand's hotspot is the tip of the index: the topmost opaque pixel.
    QTest::newRow("101 indice") << "assets/cursori/101.png" << Cursori::PuntoCaldo(Cursori::ManoIndice) << QRect(11, 2, 3, 12);
    // The closed hand's hotspot is the middle of the back of the hand, well inside the glove.
    QTest::newRow("102 pugno") << "assets/cursori/102.png" << Cursori::PuntoCaldo(Cursori::ManoChiusa) << QRect(12, 11, 9, 7);
}

void TestDisegni::guanti()
{
    QFETCH(QString, file);
    QFETCH(QPoint, puntoCaldo);
    QFETCH(QRect, pieno);

    const QImage guanto = carica(file);
    QSet<QRgb> usati;
    int cimaPiuAlta = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = guanto.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            QVERIFY2(qAlpha(p) == 255, qPrintable(QStringLiteral("(%1, %2) half transparent").arg(x).arg(y)));
            QVERIFY2(coloriGuanti.contains(p | 0xff000000u),
                     qPrintable(descrivi({x, y}, QColor::fromRgb(p))));
            usati.insert(p | 0xff000000u);
            cimaPiuAlta = std::min(cimaPiuAlta, y);
        }
    }
    QCOMPARE(usati.size(), coloriGuanti.size());

    QCOMPARE(qAlpha(guanto.pixel(puntoCaldo)), 255);
    for (int y = pieno.top(); y <= pieno.bottom(); ++y)
        for (int x = pieno.left(); x <= pieno.right(); ++x)
            QVERIFY2(qAlpha(guanto.pixel(x, y)) == 255, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));

    if (puntoCaldo.y() == 1) {
        QCOMPARE(cimaPiuAlta, 1);
        for (int x = 0; x < 32; ++x)
            QCOMPARE(qAlpha(guanto.pixel(x, 0)), 0);
        // A finger, not a wide top: the tip's neighbours two pixels aside are empty.
        QCOMPARE(qAlpha(guanto.pixel(puntoCaldo.x() - 2, 1)), 0);
        QCOMPARE(qAlpha(guanto.pixel(puntoCaldo.x() + 2, 1)), 0);
    }

    // The cuff: the lowest opaque rows carry navy and blue.
    bool navy = false;
    bool blu = false;
    for (int y = 20; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            navy |= guanto.pixel(x, y) == qRgb(0, 0, 128);
            blu |= guanto.pixel(x, y) == qRgb(0, 0, 255);
        }
    }
    QVERIFY(navy && blu);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x)
            QVERIFY(guanto.pixel(x, y) != qRgb(0, 0, 128) && guanto.pixel(x, y) != qRgb(0, 0, 255));
}

void TestDisegni::renderGrandi_data()
{
    QTest::addColumn<QString>("piccola");
    QTest::addColumn<int>("n");
    const QStringList disegni = {QStringLiteral("assets/immagini/aula.jpg"), QStringLiteral("assets/immagini/mano.jpg"),
                                 QStringLiteral("media/inizio.jpg"), QStringLiteral("media/fine.jpg")};
    for (const QString &file : disegni)
        for (const int n : ingrandimenti)
            QTest::newRow(qPrintable(QStringLiteral("%1 @%2x").arg(QFileInfo(file).baseName()).arg(n))) << file << n;
}

void TestDisegni::renderGrandi()
{
    QFETCH(QString, piccola);
    QFETCH(int, n);
    // NAME@Nx beside NAME: the same drawing, N pixels for each pixel of the 1:1 picture.
    const QString nome = QFileInfo(piccola).path() + QLatin1Char('/') + QFileInfo(piccola).baseName()
        + QStringLiteral("@%1x.jpg").arg(n);
    QImageReader lettore(percorso(nome));
    QCOMPARE(lettore.format(), QByteArray("jpeg"));
    const QImage grande = lettore.read().convertToFormat(QImage::Format_ARGB32);
    const QImage uno = carica(piccola);
    QCOMPARE(grande.size(), uno.size() * n);
    // Reduced to 1:1 it is the 1:1 picture but for the pencil grain: far closer to it than the
    // 1:1 picture is to itself one pixel aside (measured 3.4 against 9.1 for aula, 7.5 against 15.8
    // for the grainier hand).
    const QImage ridotta = grande.scaled(uno.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect interno = uno.rect().adjusted(0, 0, -1, 0);
    const double d = differenzaMedia(ridotta, uno, interno);
    const double accanto = differenzaMedia(uno, uno, interno, QPoint(1, 0));
    QVERIFY2(d < 0.6 * accanto, qPrintable(QStringLiteral("%1 against %2").arg(d).arg(accanto)));
    // The welcome background is the built-in classroom at every size.
    if (piccola.contains(QStringLiteral("aula")) || piccola.contains(QStringLiteral("inizio")))
        QCOMPARE(carica(nome), carica(QStringLiteral("assets/immagini/aula@%1x.jpg").arg(n)));
}

void TestDisegni::marginiSenzaCucitura_data()
{
    QTest::addColumn<QString>("margine");
    QTest::addColumn<int>("n");
    QTest::addColumn<QRect>("bordo");
    QTest::addColumn<QPoint>("inAula");
    // The margin's strip that meets the picture, and where that strip lies in the picture, both in units:
    // the left piece spans x -320..0 and y 500..600, the right one x 796..1116, the one below y 596..836.
    for (const int n : ingrandimenti) {
        const QByteArray x = " @" + QByteArray::number(n) + "x";
        QTest::newRow("sinistra" + x) << "margine-sinistra" << n << QRect(318, 10, 2, 86) << QPoint(0, 510);
        QTest::newRow("destra" + x) << "margine-destra" << n << QRect(0, 10, 2, 86) << QPoint(794, 510);
        QTest::newRow("sotto" + x) << "margine-sotto" << n << QRect(0, 0, 560, 2) << QPoint(0, 594);
    }
}

void TestDisegni::marginiSenzaCucitura()
{
    QFETCH(QString, margine);
    QFETCH(int, n);
    QFETCH(QRect, bordo);
    QFETCH(QPoint, inAula);

    const QImage pezzo = carica(QStringLiteral("assets/immagini/%1@%2x.jpg").arg(margine).arg(n));
    const QImage aula = carica(QStringLiteral("assets/immagini/aula@%1x.jpg").arg(n));
    QVERIFY(!pezzo.isNull() && !aula.isNull());
    const QRect inPixel(bordo.topLeft() * n, bordo.size() * n);
    // Continued, not pasted: the piece's strip along the picture differs from the picture's own edge
    // strip no more than two neighbouring strips inside the picture differ from each other.
    const QPoint dentro = bordo.width() < bordo.height() ? QPoint(inAula.x() == 0 ? 2 : -2, 0) : QPoint(0, -2);
    const QRect bordoAula(inAula * n, inPixel.size());
    const double d = differenzaMedia(pezzo, aula, inPixel, bordoAula.topLeft() - inPixel.topLeft());
    const double vicine = differenzaMedia(aula, aula, bordoAula, dentro * n);
    qInfo("%s: %.1f at the seam, %.1f between strips of the picture", qPrintable(margine), d, vicine);
    QVERIFY2(d < 1.4 * vicine, qPrintable(QStringLiteral("%1 against %2").arg(d).arg(vicine)));
    // And it is floor, darker than the white wall above it.
    QVERIFY(luminositaMedia(pezzo, QRect(0, pezzo.height() - 10 * n, pezzo.width(), 8 * n)) < 235);
}

QTEST_MAIN(TestDisegni)
#include "tst_disegni.moc"
