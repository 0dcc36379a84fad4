// SPDX-License-Identifier: GPL-3.0-or-later
// What the child sees: the pixels of the real window, the pulse of NUOVA
// PAROLA, the blink of a finished word, and the gloves over the buttons.

#include "Banco.h"
#include "Cursori.h"

#include <QtTest>

namespace {

// Pixels of the text box that are nearly the given colour: the glyphs of the word.
int pixelDiColore(const QImage &immagine, QRect area, QColor colore)
{
    // Counts pixels whose red, green and blue each lie within 39 of the target. For black,
    // (39,39,39) counts and (40,0,0) does not, so only the dark core of anti-aliased glyphs is
    // counted.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = immagine.pixelColor(x, y);
            if (qAbs(c.red() - colore.red()) < 40 && qAbs(c.green() - colore.green()) < 40
                && qAbs(c.blue() - colore.blue()) < 40)
                ++n;
        }
    }
    return n;
}

QImage immagineCursore(int id)
{
    // Converts to premultiplied ARGB so that the image compares pixel for pixel with a cursor
    // pixmap converted the same way in eCursore.
    return QImage(Cursori::Risorsa(id)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool eCursore(const QWidget &w, int id)
{
    // True only for a bitmap cursor whose hot spot and image both match the one for id. The shape
    // alone could not tell the two gloves apart, since both are BitmapCursor.
    const QCursor c = w.cursor();
    return c.shape() == Qt::BitmapCursor && c.hotSpot() == Cursori::PuntoCaldo(id)
        && c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == immagineCursore(id);
}

// A movement over the button, with the mouse buttons held as given.
void muovi(QWidget *w, QPoint punto, Qt::MouseButtons tenuti = Qt::NoButton)
{
    // sendEvent delivers the move synchronously. The triggering button is NoButton, as for any
    // move, and tenuti reports the buttons held, so a drag can be simulated.
    QMouseEvent evento(QEvent::MouseMove, QPointF(punto), w->mapToGlobal(QPointF(punto)), Qt::NoButton, tenuti,
                       Qt::NoModifier);
    QApplication::sendEvent(w, &evento);
}

} // namespace

// Every slot builds its own Banco and starts its own window, so no state carries from one test
// function to the next.
class TestFinestra : public QObject
{
    Q_OBJECT

private slots:
    void coloriDeiPulsanti_data();
    void coloriDeiPulsanti();
    void nienteDoveINascosti_data();
    void nienteDoveINascosti();
    void pulsazione();
    void nuovaParolaSopraLaFigura();
    void pulsaAncheNascostoDallInizio();
    void lampeggio();
    void coloreDiSistemaDiventaNero();
    void guantiSuiPulsanti_data();
    void guantiSuiPulsanti();
    void trascinareRiportaLIndice();
    void pulsanteDisabilitatoTieneIlSuo();
    void pressioneSuEsci();
    void guantoGiaMostratoNonCambiaNulla();
    void caratteriIncorporati();
};

void TestFinestra::coloriDeiPulsanti_data()
{
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<QColor>("colore");
    // Points inside each face, off the caption and the bevel.
    QTest::newRow("LIVELLO 1") << QPoint(695, 394) << QColor(255, 192, 128);
    QTest::newRow("LIVELLO 2") << QPoint(694, 451) << QColor(255, 192, 128);
    QTest::newRow("LIVELLO 3") << QPoint(695, 507) << QColor(255, 192, 128);
    QTest::newRow("AUTORI") << QPoint(669, 11) << QColor(128, 255, 255);
    QTest::newRow("ESCI") << QPoint(733, 10) << QColor(255, 128, 128);
    QTest::newRow("RIPETI LA PAROLA") << QPoint(534, 11) << QColor(128, 255, 128);
    // The text box is checked at two points far apart, so its grey fills the face and not only a
    // corner.
    QTest::newRow("the text box") << QPoint(30, 405) << QColor(224, 224, 224);
    QTest::newRow("the text box's far corner") << QPoint(433, 458) << QColor(224, 224, 224);
}

void TestFinestra::coloriDeiPulsanti()
{
    QFETCH(QPoint, punto);
    QFETCH(QColor, colore);
    Banco b;
    Form1 &f = b.avvia();
    // The colour must match exactly, so any tint or gradient over a face makes the row fail.
    QCOMPARE(schermata(f).pixelColor(punto), colore);
}

void TestFinestra::nienteDoveINascosti_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("NUOVA PAROLA") << QRect(202, 144, 84, 54);
    QTest::newRow("the word picture") << QRect(220, 151, 44, 39);
    QTest::newRow("the raised hand") << QRect(623, 238, 176, 142);
}

void TestFinestra::nienteDoveINascosti()
{
    QFETCH(QRect, area);
    Banco b;
    Form1 &f = b.avvia();
    // The background drops its alpha in RGB32 before being compared with the grab of the whole
    // window.
    const QImage sfondo = f.Picture().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage finestra = schermata(f);
    // The area is clipped to the 796×596 window. The raised hand's rectangle runs from x=623 to
    // 798, past the last column 795, so those columns are left out.
    const QRect visibile = area & QRect(0, 0, 796, 596);
    // A hidden widget must leave the background unpainted. Any stray pixel of the button, the
    // picture or the hand makes the copies differ.
    QCOMPARE(finestra.copy(visibile), sfondo.copy(visibile));
}

void TestFinestra::pulsazione()
{
    Banco b;
    Form1 &f = b.avvia();
    // Timer1 is stopped so that only tic drives the pulse, and no real tick lands between the
    // checks.
    f.Timer1->stop();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);

    // One tick grows the button by 4 px on each side, from 202,136 84×54 to 198,132 92×62, and
    // paints it yellow.
    tic(*f.Timer1);
    QCOMPARE(f.Command3->geometry(), QRect(198, 132, 92, 62));
    QImage s = schermata(f);
    // 201,135 lies 3 px inside the grown top-left corner. 286,190 lies 3 px inside the far corner,
    // at 198+92−1=289 and 132+62−1=193.
    QCOMPARE(s.pixelColor(201, 135), QColor(255, 255, 0));
    QCOMPARE(s.pixelColor(286, 190), QColor(255, 255, 0));

    tic(*f.Timer1);
    // The next tick shrinks the button back and turns it green. 199,133 is now outside it, so that
    // pixel must show the background picture.
    QCOMPARE(f.Command3->geometry(), QRect(202, 136, 84, 54));
    s = schermata(f);
    QCOMPARE(s.pixelColor(205, 139), QColor(0, 255, 0));
    QCOMPARE(s.pixelColor(199, 133), f.Picture().toImage().pixelColor(199, 133));
}

void TestFinestra::nuovaParolaSopraLaFigura()
{
    Banco b;
    // A red picture the size of the board is centred at 29,18, so it spans 29..463 by 18..319 and
    // covers 100,100.
    b.figura(QStringLiteral("CANE.jpg"), QSize(435, 302), Qt::red);
    b.scrivi(QStringLiteral("0.txt"), "8\r\n");
    Form1 &f = b.avvia();
    f.Timer1->stop();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QTest::keyClicks(f.Text1, QStringLiteral("CANE"));
    // After CANE is typed NUOVA PAROLA shows again. One tick checks that it paints yellow above
    // the picture, not beneath it.
    tic(*f.Timer1);

    const QImage s = schermata(f);
    // The picture is still red at 100,100, so showing the button has not wiped the picture away.
    QVERIFY(qRed(s.pixel(100, 100)) > 200 && qGreen(s.pixel(100, 100)) < 50);
    QCOMPARE(s.pixelColor(201, 135), QColor(255, 255, 0));
}

void TestFinestra::pulsaAncheNascostoDallInizio()
{
    Banco b;
    Form1 &f = b.avvia();
    QVERIFY(!f.Command3->isVisible());
    // Without stopping Timer1 the real timer keeps pulsing the button while it is hidden. Each
    // state is waited for, up to 1 s.
    QTRY_COMPARE_WITH_TIMEOUT(f.Command3->geometry(), QRect(198, 132, 92, 62), 1000);
    QCOMPARE(f.Command3->BackColor(), Colore::Giallo);
    QTRY_COMPARE_WITH_TIMEOUT(f.Command3->geometry(), QRect(202, 136, 84, 54), 1000);
    QCOMPARE(f.Command3->BackColor(), Colore::Verde);
}

void TestFinestra::lampeggio()
{
    Banco b;
    b.scrivi(QStringLiteral("0.txt"), "8\r\n");
    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QTest::keyClicks(f.Text1, QStringLiteral("CANE"));
    // Completing the word starts Timer2. It is stopped at once so that each blink step is driven
    // by tic.
    QVERIFY(f.Timer2->Enabled());
    f.Timer2->stop();

    // Trimming 3 px from each edge keeps the frame out of the count, leaving glyphs and background
    // only.
    const QRect casella = f.Text1->geometry().adjusted(3, 3, -3, -3);
    const QImage nera = schermata(f);
    // More than 200 black pixels means the word is drawn in black before the first blink step.
    QVERIFY(pixelDiColore(nera, casella, Qt::black) > 200);

    tic(*f.Timer2);
    const QImage verde = schermata(f);
    // After one step the glyphs are green and no black pixel is left.
    QVERIFY(pixelDiColore(verde, casella, QColor(0, 255, 0)) > 200);
    QCOMPARE(pixelDiColore(verde, casella, Qt::black), 0);

    tic(*f.Timer2);
    // A second step leaves no green, and the colour is back to Nero.
    QCOMPARE(pixelDiColore(schermata(f), casella, QColor(0, 255, 0)), 0);
    QCOMPARE(f.Text1->ForeColor(), Colore::Nero);
}

void TestFinestra::coloreDiSistemaDiventaNero()
{
    Banco b;
    Form1 &f = b.avvia();
    // Timer2 ticks even with no word completed. From the system text colour the first step gives
    // Nero and the next gives Verde.
    QCOMPARE(f.Text1->ForeColor(), Colore::TestoFinestra);
    tic(*f.Timer2);
    QCOMPARE(f.Text1->ForeColor(), Colore::Nero);
    tic(*f.Timer2);
    QCOMPARE(f.Text1->ForeColor(), Colore::Verde);
}

void TestFinestra::guantiSuiPulsanti_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<Qt::MouseButton>("tasto");
    // Each button is named by the key of the map built below and paired with a different mouse
    // button, so left, right and middle all get the glove.
    QTest::newRow("LIVELLO 2, left") << "CmdCassetto1" << Qt::LeftButton;
    QTest::newRow("AUTORI, right") << "CmdCassetto3" << Qt::RightButton;
    QTest::newRow("RIPETI LA PAROLA, middle") << "command11" << Qt::MiddleButton;
    QTest::newRow("NUOVA PAROLA, left") << "Command3" << Qt::LeftButton;
}

void TestFinestra::guantiSuiPulsanti()
{
    QFETCH(QString, pulsante);
    QFETCH(Qt::MouseButton, tasto);
    Banco b;
    Form1 &f = b.avvia();
    // LIVELLO 1 is chosen first. RIPETI LA PAROLA is enabled by hand below so that it accepts the
    // press like the others.
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    const QMap<QString, QWidget *> pulsanti{{QStringLiteral("CmdCassetto1"), &f.CmdCassetto(1)},
                                           {QStringLiteral("CmdCassetto3"), &f.CmdCassetto(3)},
                                           {QStringLiteral("command11"), &f.command1(1)},
                                           {QStringLiteral("Command3"), f.Command3}};
    // QMap::value returns nullptr for an unknown name, and every data row uses a key of this map.
    QWidget *w = pulsanti.value(pulsante);
    f.command1(1).setEnabled(true);

    // Before any move the button has the plain arrow.
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    muovi(w, QPoint(5, 5));
    QVERIFY(eCursore(*w, Cursori::ManoIndice));
    // The press replaces the pointing hand with the closed hand.
    QTest::mousePress(w, tasto, {}, QPoint(6, 6));
    QVERIFY(eCursore(*w, Cursori::ManoChiusa));
    QTest::mouseRelease(w, tasto, {}, QPoint(6, 6));
    // Leaving the button keeps its picture.
    QVERIFY(eCursore(*w, Cursori::ManoChiusa));
}

void TestFinestra::trascinareRiportaLIndice()
{
    Banco b;
    Form1 &f = b.avvia();
    Pulsante &autori = f.CmdCassetto(3);
    QTest::mousePress(&autori, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(eCursore(autori, Cursori::ManoChiusa));
    // A move with the left button still held, as in a drag, brings the pointing hand back before
    // any release.
    muovi(&autori, QPoint(8, 8), Qt::LeftButton);
    QVERIFY(eCursore(autori, Cursori::ManoIndice));
}

void TestFinestra::pulsanteDisabilitatoTieneIlSuo()
{
    Banco b;
    Form1 &f = b.avvia();
    Pulsante &livello3 = f.CmdCassetto(2);
    // Press and release without moving: the click disables the drawer with the closed hand on it.
    QTest::mouseClick(&livello3, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!livello3.isEnabled());
    QVERIFY(eCursore(livello3, Cursori::ManoChiusa));
    // A move over the disabled drawer leaves the closed hand in place.
    muovi(&livello3, QPoint(9, 9));
    QVERIFY(eCursore(livello3, Cursori::ManoChiusa));

    // Choosing LIVELLO 1 enables LIVELLO 3 again. Its cursor stays the closed hand until the next
    // move reloads the pointing one.
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QVERIFY(livello3.isEnabled());
    QVERIFY(eCursore(livello3, Cursori::ManoChiusa));
    muovi(&livello3, QPoint(10, 10));
    QVERIFY(eCursore(livello3, Cursori::ManoIndice));
}

void TestFinestra::pressioneSuEsci()
{
    Banco b;
    Form1 &f = b.avvia();
    // On ESCI the press alone shows the closed hand and does not quit. uscita.chiamate counts the
    // exits, and the exit comes only on release.
    QTest::mousePress(&f.command1(0), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(eCursore(f.command1(0), Cursori::ManoChiusa));
    QCOMPARE(b.uscita.chiamate, 0);
    QTest::mouseRelease(&f.command1(0), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(b.uscita.chiamate, 1);
}

// Every move loads the glove again, yet one already shown is the same picture: the pointer is
// set only when it changes, and two buttons share one decoded cursor.
void TestFinestra::guantoGiaMostratoNonCambiaNulla()
{
    Banco b;
    Form1 &f = b.avvia();
    Pulsante &autori = f.CmdCassetto(3);
    // The times the window system is given a new pointer for the button.
    ContaEventi cambi(autori, QEvent::CursorChange);
    // The first move sets the pointing hand, which is one change.
    muovi(&autori, QPoint(5, 5));
    QCOMPARE(cambi.volte, 1);
    // 24 more moves, x from 6 to 29, over the same button add no change.
    for (int x = 6; x < 30; ++x)
        muovi(&autori, QPoint(x, 5));
    QCOMPARE(cambi.volte, 1);
    QVERIFY(eCursore(autori, Cursori::ManoIndice));

    // The press swaps in the closed hand, which is the second change.
    QTest::mousePress(&autori, Qt::RightButton, {}, QPoint(30, 5));
    QCOMPARE(cambi.volte, 2);
    QVERIFY(eCursore(autori, Cursori::ManoChiusa));
    QTest::mouseRelease(&autori, Qt::RightButton, {}, QPoint(30, 5));
    // The first move after the release brings back the pointing hand, which is the third change.
    muovi(&autori, QPoint(31, 5));
    QCOMPARE(cambi.volte, 3);
    QVERIFY(eCursore(autori, Cursori::ManoIndice));

    muovi(&f.command1(0), QPoint(5, 5));
    // Equal cache keys show that ESCI and AUTORI hold the same pixmap.
    QCOMPARE(f.command1(0).cursor().pixmap().cacheKey(), autori.cursor().pixmap().cacheKey());
}

void TestFinestra::caratteriIncorporati()
{
    Banco b;
    Form1 &f = b.avvia();
    // QFontInfo reports the font actually resolved, so these checks fail if a fallback family is
    // used instead.
    QCOMPARE(QFontInfo(f.Text1->font()).family(), QStringLiteral("Zibaldo Sans"));
    QCOMPARE(QFontInfo(f.Text1->font()).pixelSize(), 48);
    QCOMPARE(QFontInfo(f.CmdCassetto(0).font()).family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(QFontInfo(f.Command3->font()).pixelSize(), 13);
    QVERIFY(QFontInfo(f.Command3->font()).bold());
}

QTEST_MAIN(TestFinestra)
#include "tst_finestra.moc"
