// SPDX-License-Identifier: GPL-3.0-or-later
// The classroom on any screen: the window resized, in full screen and on screens with a
// device pixel ratio above 1 (QT_SCALE_FACTOR, one process per ratio). Everything the game
// does stays in 800 x 600 units; the pixels are checked where the units land.

#include "../Banco.h"
#include "Cursori.h"
#include "Disegno.h"

#include <QScreen>
#include <QtTest>

#include <cmath>

namespace {

qreal rapporto()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The units' area in a window of the given size, as the child should see it: 4:3, as large as
// fits, centred.
struct Attesa
{
    QSizeF finestra;
    qreal f;
    QPointF origine;
    qreal dpr;

    Attesa(QSize dimensione, qreal rapporto) : finestra(dimensione), dpr(rapporto)
    {
        f = std::min(finestra.width() / 800.0, finestra.height() / 600.0);
        origine = QPointF(std::floor((finestra.width() - 800 * f) / 2), std::floor((finestra.height() - 600 * f) / 2));
    }

    // A point of units, in device pixels of the window.
    QPoint pixel(QPointF unita) const
    {
        const QPointF p = (origine + unita * f) * dpr;
        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    }
    qreal s() const { return f * dpr; }
};

// A window of the given logical size with the game started in it; the caller checks the size.
Form1 &apri(Banco &b, QSize dimensione)
{
    b.form->resize(dimensione);
    Form1 &f = b.avvia();
    if (f.size() != dimensione)
        f.resize(dimensione);
    if (!QTest::qWaitFor([&] { return f.size() == dimensione; }, 2000))
        qWarning("the window did not take its size");
    return f;
}

// The game in a window of the given logical size, list 0 resuming at CANE, and where its units land.
struct Aula
{
    Banco b;
    Attesa a;
    Form1 &f;

    explicit Aula(QSize dimensione)
        : a(dimensione, rapporto()), f((b.scrivi(QStringLiteral("0.txt"), "8\r\n"), apri(b, dimensione)))
    {
    }
    bool pronta() const { return f.size() == QSize(qRound(a.finestra.width()), qRound(a.finestra.height())); }
};

bool vicino(QColor a, QColor b, int tolleranza)
{
    return qAbs(a.red() - b.red()) <= tolleranza && qAbs(a.green() - b.green()) <= tolleranza
        && qAbs(a.blue() - b.blue()) <= tolleranza;
}

QString descrivi(QPoint p, QColor c)
{
    return QStringLiteral("(%1, %2) = rgb(%3, %4, %5)").arg(p.x()).arg(p.y()).arg(c.red()).arg(c.green()).arg(c.blue());
}

QColor mediaDi(const QImage &immagine, QRect area)
{
    double somma[3] = {0, 0, 0};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = immagine.pixelColor(x, y);
            somma[0] += c.red();
            somma[1] += c.green();
            somma[2] += c.blue();
        }
    }
    const double n = double(area.width()) * area.height();
    return QColor(int(somma[0] / n), int(somma[1] / n), int(somma[2] / n));
}

// Mean squared step between neighbouring pixels: how much edge the area holds.
double energiaDeiBordi(const QImage &immagine)
{
    double somma = 0;
    for (int y = 0; y + 1 < immagine.height(); ++y) {
        for (int x = 0; x + 1 < immagine.width(); ++x) {
            const int c = qGray(immagine.pixel(x, y));
            const int dx = qGray(immagine.pixel(x + 1, y)) - c;
            const int dy = qGray(immagine.pixel(x, y + 1)) - c;
            somma += dx * dx + dy * dy;
        }
    }
    return somma / ((immagine.width() - 1) * (immagine.height() - 1));
}

// A window size in logical pixels that is the given size in device pixels.
QSize logica(QSize dispositivo)
{
    return (QSizeF(dispositivo) / rapporto()).toSize();
}

// The window sizes every pixel test runs at, in logical pixels. At a ratio of 1: 4:3 at scales
// 1, 1.5 and 2, and one wider and one taller. Above 1 the ratio gives the scale; the design size
// and a 1920 x 1080 screen's worth of device pixels are enough.
void dimensioni()
{
    QTest::addColumn<QSize>("dimensione");
    QTest::newRow("800 x 600") << QSize(800, 600);
    if (rapporto() == 1.0) {
        QTest::newRow("1200 x 900") << QSize(1200, 900);
        QTest::newRow("1600 x 1200") << QSize(1600, 1200);
        QTest::newRow("900 x 1000, margins above and below") << QSize(900, 1000);
    }
    QTest::newRow("1920 x 1080 device pixels, margins beside") << logica(QSize(1920, 1080));
}

} // namespace

class TestSchermo : public QObject
{
    Q_OBJECT

private slots:
    void facceDeiPulsanti_data() { dimensioni(); }
    void facceDeiPulsanti();
    void pulsazione_data() { dimensioni(); }
    void pulsazione();
    void passiDelTopo_data() { dimensioni(); }
    void passiDelTopo();
    void figuraAlCentro_data();
    void figuraAlCentro();
    void margini_data();
    void margini();
    void unitaInvariate_data() { dimensioni(); }
    void unitaInvariate();
    void clicSullaNuovaParola_data() { dimensioni(); }
    void clicSullaNuovaParola();
    void guantiInScala_data() { dimensioni(); }
    void guantiInScala();
    void lavagnaNitida();
    void schermoIntero();
    void adattaAlloSchermo();
};

void TestSchermo::facceDeiPulsanti()
{
    QFETCH(QSize, dimensione);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    const QImage s = schermata(f);

    // Points inside each face, off the caption and the bevel, as tst_finestra samples them at 1:1.
    const QList<std::pair<QPointF, QColor>> punti = {
        {{696, 395}, QColor(255, 192, 128)}, {{695, 452}, QColor(255, 192, 128)}, {{696, 508}, QColor(255, 192, 128)},
        {{670, 12}, QColor(128, 255, 255)},  {{734, 11}, QColor(255, 128, 128)},  {{535, 12}, QColor(128, 255, 128)},
        {{32, 406}, QColor(224, 224, 224)},  {{432, 457}, QColor(224, 224, 224)},
    };
    for (const auto &[unita, colore] : punti) {
        const QPoint p = a.pixel(unita);
        QVERIFY2(s.pixelColor(p) == colore, qPrintable(descrivi(p, s.pixelColor(p))));
    }
    // The caption is a drawing in units too: dark text inside LIVELLO 1, none on the face's edge.
    int scuri = 0;
    for (int y = a.pixel({691, 400}).y(); y < a.pixel({691, 418}).y(); ++y)
        for (int x = a.pixel({700, 400}).x(); x < a.pixel({760, 400}).x(); ++x)
            scuri += qGray(s.pixel(x, y)) < 80;
    QVERIFY2(scuri > 40 * a.s() * a.s(), qPrintable(QString::number(scuri)));
}

void TestSchermo::pulsazione()
{
    QFETCH(QSize, dimensione);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    f.Timer1->stop();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);

    const QColor giallo(255, 255, 0);
    const QColor verde(0, 255, 0);
    tic(*f.Timer1);
    QImage s = schermata(f);
    for (const QPointF unita : {QPointF(201, 135), QPointF(286, 190), QPointF(244, 136)})
        QVERIFY2(s.pixelColor(a.pixel(unita)) == giallo, qPrintable(descrivi(a.pixel(unita), s.pixelColor(a.pixel(unita)))));

    tic(*f.Timer1);
    s = schermata(f);
    QVERIFY(s.pixelColor(a.pixel({206, 140})) == verde);
    // The ring the large button leaves is the board again, at both sides.
    for (const QPointF unita : {QPointF(199.5, 150), QPointF(288.5, 150), QPointF(244, 132.5)}) {
        const QColor c = s.pixelColor(a.pixel(unita));
        QVERIFY2(!vicino(c, giallo, 60) && !vicino(c, verde, 60), qPrintable(descrivi(a.pixel(unita), c)));
    }
}

void TestSchermo::passiDelTopo()
{
    QFETCH(QSize, dimensione);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    const QImage topo = QImage(QStringLiteral(":/immagini/topo.png")).convertToFormat(QImage::Format_ARGB32);

    // Before the first step the mouse lies left of the classroom: hidden, also over a margin.
    int neri = 0;
    const QImage prima = schermata(f);
    for (int y = a.pixel({0, 563}).y(); y < a.pixel({0, 595}).y(); ++y)
        for (int x = std::max(0, a.pixel({-40, 0}).x()); x < a.pixel({0, 0}).x(); ++x)
            neri += prima.pixel(x, y) == qRgb(0, 0, 0);
    QCOMPARE(neri, 0);

    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    for (const QString &parola : {QStringLiteral("CANE"), QStringLiteral("CONO")}) {
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(variabili(f).ParolaCorrente, parola);
        QTest::keyClicks(f.Text1, parola);
        const float left = f.ImageTopo->Left();
        QCOMPARE(left, parola == QStringLiteral("CANE") ? 0.0f : 40.0f);

        // Every pixel of the pixel art is a block of its own colour where the units say.
        // Where the units say, within the rounding of one logical pixel.
        const QPoint posto = f.ImageTopo->mapTo(&f, QPoint(0, 0));
        QVERIFY(qAbs(posto.x() - (a.origine.x() + left * a.f)) <= 1);
        QVERIFY(qAbs(posto.y() - (a.origine.y() + 563 * a.f)) <= 1);
        const QImage s = schermata(f);
        const QPoint angolo = (QPointF(posto) * a.dpr).toPoint();
        int sbagliati = 0;
        QStringList esempi;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (qAlpha(topo.pixel(x, y)) != 255)
                    continue;
                // The middle of the block, one device pixel of slack for the rounding of its origin:
                // smooth scaling would blend the colour, a step out of place would miss it.
                const QPoint p = angolo + QPoint(int((x + 0.5) * a.s()), int((y + 0.5) * a.s()));
                bool trovato = false;
                for (int dy = -1; dy <= 1 && !trovato; ++dy)
                    for (int dx = -1; dx <= 1 && !trovato; ++dx)
                        trovato = s.pixel(p + QPoint(dx, dy)) == topo.pixel(x, y);
                if (!trovato) {
                    ++sbagliati;
                    esempi << descrivi(p, s.pixelColor(p));
                }
            }
        }
        QVERIFY2(sbagliati == 0, qPrintable(esempi.mid(0, 5).join(QStringLiteral("; "))));
    }
}

void TestSchermo::figuraAlCentro_data()
{
    QTest::addColumn<QSize>("dimensione");
    QTest::addColumn<bool>("doppia");
    // The red 1:1 picture, and a blue render at twice the size beside it.
    const QList<QSize> misure = rapporto() == 1.0 ? QList<QSize>{{800, 600}, {1200, 900}, {1600, 1200}, {1920, 1080}}
                                                  : QList<QSize>{{800, 600}, logica(QSize(1920, 1080))};
    for (const QSize d : misure) {
        const QByteArray nome = QByteArray::number(d.width()) + " x " + QByteArray::number(d.height());
        QTest::newRow(nome + ", 1:1 picture only") << d << false;
        QTest::newRow(nome + ", with @2x") << d << true;
    }
}

void TestSchermo::figuraAlCentro()
{
    QFETCH(QSize, dimensione);
    QFETCH(bool, doppia);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    aula.b.figura(QStringLiteral("CANE.jpg"), QSize(100, 80), Qt::red);
    if (doppia)
        aula.b.figura(QStringLiteral("CANE@2x.jpg"), QSize(200, 160), Qt::blue);
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);

    // Centred on the board in units, whatever the pixels.
    QCOMPARE(f.Image2->Left(), 196.5f);
    QCOMPARE(f.Image2->Top(), 129.0f);
    QCOMPARE(f.Image2->Width(), 100.0f);

    // Drawn larger than 1:1, the larger render is the one shown.
    const bool blu = doppia && a.s() > 1.0;
    const auto colore = [&](QColor c) {
        return blu ? c.blue() > 180 && c.red() < 80 && c.green() < 80 : c.red() > 180 && c.green() < 80 && c.blue() < 80;
    };
    const QImage s = schermata(f);
    const QRectF figura(196.5, 129, 100, 80);
    // Three device pixels inside each edge the picture shows; three outside it is board.
    const qreal d = 3 / a.s();
    const QList<QPointF> dentro = {figura.center(), {figura.left() + d, figura.center().y()},
                                   {figura.right() - d, figura.center().y()}, {figura.center().x(), figura.top() + d},
                                   {figura.center().x(), figura.bottom() - d}};
    for (const QPointF &u : dentro)
        QVERIFY2(colore(s.pixelColor(a.pixel(u))), qPrintable(descrivi(a.pixel(u), s.pixelColor(a.pixel(u)))));
    const QList<QPointF> fuori = {{figura.left() - d, figura.center().y()}, {figura.right() + d, figura.center().y()},
                                  {figura.center().x(), figura.top() - d}, {figura.center().x(), figura.bottom() + d}};
    for (const QPointF &u : fuori) {
        const QColor c = s.pixelColor(a.pixel(u));
        QVERIFY2(qAbs(c.red() - c.blue()) < 40, qPrintable(descrivi(a.pixel(u), c)));
    }
}

void TestSchermo::margini_data()
{
    QTest::addColumn<QSize>("dimensione");
    QTest::addColumn<QPointF>("parete");
    QTest::addColumn<QPointF>("pavimento");
    QTest::addColumn<QRect>("accanto");
    // Sizes in device pixels. Wide: the wall and the floor go on beside the classroom, also past
    // the pieces' own width. "accanto" is the picture's own floor next to that margin, in units.
    QTest::newRow("beside, left") << logica(QSize(1920, 1080)) << QPointF(-60, 300) << QPointF(-60, 570) << QRect(2, 565, 30, 10);
    QTest::newRow("beside, right") << logica(QSize(1920, 1080)) << QPointF(860, 300) << QPointF(860, 570) << QRect(764, 565, 30, 10);
    QTest::newRow("far beside, mirrored") << logica(QSize(3000, 600)) << QPointF(-500, 300) << QPointF(-500, 570) << QRect(2, 565, 30, 10);
    // Tall: wall above, floor below.
    QTest::newRow("above and below") << logica(QSize(900, 1100)) << QPointF(300, -20) << QPointF(700, 620) << QRect(685, 575, 30, 20);
    QTest::newRow("far below, mirrored") << logica(QSize(800, 1400)) << QPointF(300, -20) << QPointF(700, 900) << QRect(685, 575, 30, 20);
}

void TestSchermo::margini()
{
    QFETCH(QSize, dimensione);
    QFETCH(QPointF, parete);
    QFETCH(QPointF, pavimento);
    QFETCH(QRect, accanto);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    const QImage s = schermata(f);
    const QColor legno = mediaDi(QImage(QStringLiteral(":/immagini/aula.jpg")), accanto);

    const QColor muro = s.pixelColor(a.pixel(parete));
    QVERIFY2(muro == QColor(Qt::white), qPrintable(descrivi(a.pixel(parete), muro)));
    // A patch of floor, not one pixel: the pencil grain varies.
    const QPoint centro = a.pixel(pavimento);
    const QColor media = mediaDi(s, QRect(centro - QPoint(20, 5), QSize(41, 11)));
    QVERIFY2(vicino(media, legno, 25), qPrintable(descrivi(centro, media) + QStringLiteral(" vs ") + legno.name()));
}

void TestSchermo::unitaInvariate()
{
    QFETCH(QSize, dimensione);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    f.Timer1->stop();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);

    // The handlers read and write units; the pixels follow.
    QCOMPARE(f.Command3->Width(), 84.0f);
    tic(*f.Timer1);
    QCOMPARE(f.Command3->Width(), 92.0f);
    QCOMPARE(f.Command3->BackColor(), Colore::Giallo);
    const QRect grande = f.Command3->geometry();
    QVERIFY(qAbs(grande.width() - 92 * a.f) <= 1);
    QVERIFY(qAbs(grande.height() - 62 * a.f) <= 1);
    tic(*f.Timer1);
    QCOMPARE(f.Command3->Width(), 84.0f);
    // Around the same centre in pixels too.
    const QRect piccolo = f.Command3->geometry();
    QVERIFY(qAbs(piccolo.center().x() - grande.center().x()) <= 1);
    QVERIFY(qAbs(piccolo.center().y() - grande.center().y()) <= 1);

    QCOMPARE(f.Text1->font().pixelSize(), int(std::lround(48 * a.f)));
    QCOMPARE(f.ImageTopo->Left(), -40.0f);
    QCOMPARE(f.Image2->Width(), 44.0f);
}

void TestSchermo::clicSullaNuovaParola()
{
    QFETCH(QSize, dimensione);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;

    // Through the window, as the pointer does: the press lands on whatever lies at that pixel.
    const auto clic = [&](QPointF unita) {
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, (a.origine + unita * a.f).toPoint());
    };
    clic({730, 407});
    QCOMPARE(variabili(f).LivelloCorrente, Integer(0));
    QVERIFY(f.Command3->isVisible());
    clic({244, 163});
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("CANE"));
    QCOMPARE(f.Text1, QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cane"));
    QCOMPARE(f.Text1->text(), QStringLiteral("CANE"));
    // A lower-case last letter is rewarded twice: two steps.
    QCOMPARE(f.ImageTopo->Left(), 40.0f);
    QVERIFY(f.ImageManoAlzata->isVisible());
}

void TestSchermo::guantiInScala()
{
    QFETCH(QSize, dimensione);
    Aula aula(dimensione);
    QVERIFY(aula.pronta());
    Form1 &f = aula.f;
    const Attesa &a = aula.a;
    Pulsante &autori = f.CmdCassetto(3);
    QTest::mousePress(&autori, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&autori, Qt::LeftButton, {}, QPoint(5, 5));

    // The closed glove, enlarged pixel by pixel to the device size; its hotspot in logical pixels.
    const QCursor c = autori.cursor();
    QCOMPARE(c.shape(), Qt::BitmapCursor);
    const QImage sorgente = QImage(QStringLiteral(":/cursori/102.png")).convertToFormat(QImage::Format_ARGB32);
    const QSize attesa = (QSizeF(32, 32) * a.s()).toSize();
    QImage guanto = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(guanto.size(), attesa);
    QCOMPARE(guanto.devicePixelRatio(), a.dpr);
    guanto.setDevicePixelRatio(1);
    QCOMPARE(guanto, sorgente.scaled(attesa, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QCOMPARE(c.hotSpot(), QPoint(int(std::lround(16 * a.f)), int(std::lround(14 * a.f))));
}

void TestSchermo::lavagnaNitida()
{
    const qreal dpr = rapporto();
    if (dpr != 1.0 && dpr != 2.0)
        QSKIP("needs a window whose pixels are exactly 1 and 2 device pixels a unit");
    const QSize uno = (QSizeF(800, 600) / dpr).toSize();
    const QSize due = (QSizeF(1600, 1200) / dpr).toSize();
    // An empty stretch of the squared board, in units.
    const QRect lavagna(40, 30, 160, 100);

    Banco b1;
    const QImage s1 = schermata(apri(b1, uno)).copy(lavagna);
    Banco b2;
    const QImage s2 = schermata(apri(b2, due)).copy(QRect(lavagna.topLeft() * 2, lavagna.size() * 2));
    const QImage ingrandita = s1.scaled(s1.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The grid drawn at 2 pixels a unit has edges twice as steep as the 1:1 drawing enlarged:
    // measured about 2.4 times the edge energy; a smooth enlargement of 1:1 scores about 1.
    const double nitida = energiaDeiBordi(s2);
    const double morbida = energiaDeiBordi(ingrandita);
    qInfo("edge energy: at 2 pixels a unit %.1f, 1:1 enlarged %.1f", nitida, morbida);
    QVERIFY2(nitida > 1.6 * morbida, qPrintable(QStringLiteral("%1 vs %2").arg(nitida).arg(morbida)));
}

void TestSchermo::schermoIntero()
{
    Banco b;
    Form1 &f = b.avvia();
    const QSize normale = f.size();
    QVERIFY(!f.isFullScreen());

    // F11 in the text box: full screen, and no key press for the game.
    f.Text1->setFocus();
    QTest::keyClick(f.Text1, Qt::Key_F11);
    QTRY_VERIFY(f.isFullScreen());
    QTRY_COMPARE(f.size(), f.screen()->geometry().size());
    QVERIFY(b.lettore.richieste.filter(QStringLiteral("pulsante.wav")).isEmpty());
    QCOMPARE(variabili(f).TastiPremuti, Integer(0));
    QVERIFY(f.Text1->text().isEmpty());
    const Attesa a(f.size(), rapporto());
    QCOMPARE(f.CmdCassetto(0).geometry().size(), (Disegno::Cassetti[0].rettangolo.size() * a.f).toSize());

    // And back, also with the focus on a button.
    f.command1(0).setFocus();
    QTest::keyClick(&f.command1(0), Qt::Key_F11);
    QTRY_VERIFY(!f.isFullScreen());
    QTRY_COMPARE(f.size(), normale);
    QCOMPARE(f.CmdCassetto(0).geometry(), Disegno::Cassetti[0].rettangolo.toRect());
    QCOMPARE(b.uscita.chiamate, 0);
}

void TestSchermo::adattaAlloSchermo()
{
    Banco b;
    Form1 &f = b.avvia();
    const QRect disponibile = f.screen()->availableGeometry();
    const QSize spazio = disponibile.size() - QSize(0, f.frameGeometry().height() - f.height());
    qInfo("screen %d x %d available, window %d x %d", disponibile.width(), disponibile.height(), f.width(), f.height());
    if (spazio.width() >= 800 && spazio.height() >= 600) {
        QCOMPARE(f.size(), QSize(800, 600));
        return;
    }
    // Shrunk uniformly, as large as fits, and all of it on the screen: the mouse's track too.
    QVERIFY2(f.width() <= spazio.width() && f.height() <= spazio.height(), qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
    QVERIFY(f.width() >= spazio.width() - 2 || f.height() >= spazio.height() - 2);
    QVERIFY(qAbs(f.width() * 3 - f.height() * 4) <= 4);
    const QRect cliente(f.mapToGlobal(QPoint(0, 0)), f.size());
    QVERIFY(disponibile.contains(cliente));
    const Attesa a(f.size(), 1.0);
    const QRect pista(f.mapToGlobal(a.pixel({0, 563})), f.mapToGlobal(a.pixel({800, 595})));
    QVERIFY(disponibile.contains(pista));
}

QTEST_MAIN(TestSchermo)
#include "tst_schermo.moc"
