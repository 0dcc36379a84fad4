// SPDX-License-Identifier: GPL-3.0-or-later
// A letter with an accent typed on a real X keyboard, by each of its ways: a key of its own on
// the Italian layout, a dead key, and the compose key. Runs under its own X server (tastiera.sh).

#include "Banco.h"

#include <QProcess>
#include <QtTest>

namespace {

bool esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess processo;
    processo.start(programma, argomenti);
    return processo.waitForFinished(10000) && processo.exitStatus() == QProcess::NormalExit
           && processo.exitCode() == 0;
}

} // namespace

class TestTastiera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lettera_data();
    void lettera();
};

void TestTastiera::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server: run through tastiera.sh");
}

void TestTastiera::lettera_data()
{
    QTest::addColumn<QStringList>("tastiera");
    QTest::addColumn<QStringList>("tasti");

    QTest::newRow("Italian layout, the è key") << QStringList{"-layout", "it"} << QStringList{"egrave"};
    QTest::newRow("dead key, then e") << QStringList{"-layout", "us", "-variant", "intl"}
                                      << QStringList{"dead_grave", "e"};
    QTest::newRow("compose key, grave, e") << QStringList{"-layout", "us", "-option", "compose:ralt"}
                                           << QStringList{"Multi_key", "grave", "e"};
}

void TestTastiera::lettera()
{
    QFETCH(QStringList, tastiera);
    QFETCH(QStringList, tasti);

    QVERIFY(esegui(QStringLiteral("setxkbmap"), QStringList{"-option", ""} + tastiera));
    QTest::qWait(300);

    Banco b;
    Form1 &f = b.presentaSola(QStringLiteral("CAFFÈ"));
    QTRY_VERIFY(f.Text1->hasFocus());

    QVERIFY(esegui(QStringLiteral("xdotool"), QStringList{"key", "--delay", "60", "c", "a", "f", "f"}));
    QTRY_COMPARE(f.Text1->text(), QStringLiteral("CAFF"));
    b.lettore.richieste.clear();

    QVERIFY(esegui(QStringLiteral("xdotool"), QStringList{"key", "--delay", "60"} + tasti));

    // A lower-case last letter: checked twice, rewarded twice.
    QTRY_COMPARE(f.Text1->text(), QStringLiteral("CAFFÈ"));
    QCOMPARE(variabili(f).TastiPremuti, Integer(5));
    QCOMPARE(b.lettore.richieste.count(QStringLiteral("pulsante.wav")), 1);
    QCOMPARE(b.lettore.richieste.count(QStringLiteral("male.wav")), 0);
    QCOMPARE(passi(f), 2);
    QVERIFY(b.inGioco());
}

QTEST_MAIN(TestTastiera)
#include "tst_tastiera.moc"
