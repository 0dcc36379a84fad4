// SPDX-License-Identifier: GPL-3.0-or-later
// How long the child waits: one word presented, one key stroke checked, in the real window.
// Figures only; nothing here fails the suite.

#include "../tests/Banco.h"
#include "ElenchiParole.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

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

// The mean time of the action, each time after an untimed preparation: what the child does
// in between to make the action possible again.
void misura(int volte, const std::function<void()> &prepara, const std::function<void()> &azione)
{
    qint64 totale = 0;
    QElapsedTimer tempo;
    for (int i = 0; i < volte; ++i) {
        prepara();
        tempo.start();
        azione();
        totale += tempo.nsecsElapsed();
    }
    QTest::setBenchmarkResult(totale / 1e6 / volte, QTest::WalltimeMilliseconds);
}

constexpr int Volte = 200;

// The word typed to its end brings NUOVA PAROLA back; so does every word after the end of a game.
void riportaNuovaParola(Form1 &f)
{
    while (!f.Command3->isVisible())
        digita(f, variabili(f).ParolaCorrente.mid(f.Text1->text().size()));
}

} // namespace

void BenchGioco::presentazione()
{
    Banco b;
    Form1 &f = listaAutori(b);
    misura(Volte, [&] { riportaNuovaParola(f); }, [&] { QTest::mouseClick(f.Command3, Qt::LeftButton); });
    QVERIFY(f.Image2->isVisible());
}

void BenchGioco::tastoGiusto()
{
    Banco b;
    Form1 &f = listaAutori(b);
    // A lower-case first letter of a new word: the click, the count, and two runs of the check.
    misura(
        Volte,
        [&] {
            riportaNuovaParola(f);
            QTest::mouseClick(f.Command3, Qt::LeftButton);
        },
        [&] { QTest::keyClick(f.Text1, variabili(f).ParolaCorrente.at(0).toLower().toLatin1()); });
    QCOMPARE(f.Text1->text(), variabili(f).ParolaCorrente.left(1));
}

void BenchGioco::tastoSbagliato()
{
    Banco b;
    Form1 &f = listaAutori(b);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QTest::keyClick(f.Text1, variabili(f).ParolaCorrente.at(0).toLatin1());
    QBENCHMARK {
        // Refused and put back: the box returns to the same state every time.
        QTest::keyClick(f.Text1, 'q');
    }
    QCOMPARE(f.Text1->text(), variabili(f).ParolaCorrente.left(1));
}

QTEST_MAIN(BenchGioco)
#include "bench_gioco.moc"
