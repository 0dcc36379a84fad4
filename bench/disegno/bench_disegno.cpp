// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame costs on a large screen: a full repaint of the window, one pulse of NUOVA PAROLA,
// and the background made anew for a new size. Run at QT_SCALE_FACTOR 1 and 2.
// Figures only; nothing here fails the suite.

#include "../../tests/Banco.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QtTest>

#include <algorithm>

namespace {

// Median of a few runs, in milliseconds: one slow run on a busy machine says nothing.
template <class Azione>
double mediana(int volte, Azione azione)
{
    QList<double> tempi;
    for (int i = 0; i < volte; ++i) {
        QElapsedTimer t;
        t.start();
        azione();
        tempi << t.nsecsElapsed() / 1e6;
    }
    std::sort(tempi.begin(), tempi.end());
    return tempi.at(tempi.size() / 2);
}

Form1 &apri(Banco &b, QSize dimensione)
{
    b.form->resize(dimensione);
    Form1 &f = b.avvia();
    f.resize(dimensione);
    if (!QTest::qWaitFor([&] { return f.size() == dimensione; }, 2000))
        qWarning("the window did not take its size");
    f.repaint();
    return f;
}

QString pixel(const QWidget &w)
{
    const QSize p = (QSizeF(w.size()) * w.devicePixelRatioF()).toSize();
    return QStringLiteral("%1 x %2 device pixels").arg(p.width()).arg(p.height());
}

} // namespace

class BenchDisegno : public QObject
{
    Q_OBJECT

private slots:
    void ridisegno_data();
    void ridisegno();
};

void BenchDisegno::ridisegno_data()
{
    QTest::addColumn<QSize>("dimensione");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

void BenchDisegno::ridisegno()
{
    QFETCH(QSize, dimensione);
    Banco b;
    Form1 &f = apri(b, dimensione);
    f.Timer1->stop();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    f.repaint();
    const QString misura = pixel(f);

    const double intero = mediana(31, [&] { f.repaint(); });
    const double impulso = mediana(31, [&] {
        tic(*f.Timer1);
        f.repaint(f.Command3->geometry().adjusted(-8, -8, 8, 8).translated(f.area()->pos()));
    });
    // A new size: the background and the pictures made again from their renders.
    int passo = 0;
    const double nuovaMisura = mediana(7, [&] {
        passo = 1 - passo;
        f.resize(dimensione - QSize(passo * 8, passo * 6));
        QCoreApplication::processEvents();
        f.repaint();
    });
    qInfo("%s: full repaint %.2f ms, one pulse %.2f ms, first frame at a new size %.1f ms",
          qPrintable(misura), intero, impulso, nuovaMisura);
}

QTEST_MAIN(BenchDisegno)
#include "bench_disegno.moc"
