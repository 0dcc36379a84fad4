// How long the child waits: one word presented, one key stroke checked.
// Figures only; nothing here fails the suite.

#include "../tests/Banco.h"
#include "ElenchiParole.h"

#include <QtTest>

class BenchGioco : public QObject
{
    Q_OBJECT

private slots:
    void presentazione();
    void tastoGiusto();
    void tastoSbagliato();
};

namespace {

Form1 &listaAutori(Banco &b)
{
    const auto &autori = ElenchiParole::Elenco(3);
    QImage figura(300, 220, QImage::Format_RGB32);
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x)
            figura.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    for (const auto parola : autori)
        figura.save(b.percorso(QString::fromLatin1(parola.data(), static_cast<qsizetype>(parola.size())) + ".jpg"), "JPEG", 85);
    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    return f;
}

} // namespace

void BenchGioco::presentazione()
{
    Banco b;
    Form1 &f = listaAutori(b);
    QBENCHMARK {
        f.dispatch().esegui([&] { f.Command3_Click(); });
    }
    QVERIFY(f.Image2->isVisible());
}

void BenchGioco::tastoGiusto()
{
    Banco b;
    Form1 &f = listaAutori(b);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    const QString primaLettera = f.ParolaCorrente.left(1).toLower();
    QBENCHMARK {
        // A lower-case letter: the click, the count, and two runs of the check.
        QTest::keyClick(f.Text1, primaLettera.at(0).toLatin1());
        f.Text1->setTesto(QString());
        f.TastiPremuti = 0;
    }
}

void BenchGioco::tastoSbagliato()
{
    Banco b;
    Form1 &f = listaAutori(b);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QTest::keyClick(f.Text1, f.ParolaCorrente.at(0).toLatin1());
    QBENCHMARK {
        // Refused and put back: the box returns to the same state every time.
        QTest::keyClick(f.Text1, 'q');
    }
    QCOMPARE(f.Text1->text(), f.ParolaCorrente.left(1));
}

QTEST_MAIN(BenchGioco)
#include "bench_gioco.moc"
