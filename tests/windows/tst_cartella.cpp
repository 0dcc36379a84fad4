// SPDX-License-Identifier: GPL-3.0-or-later
// Where a Windows copy keeps the children's positions: beside a portable program it can write
// to, else in %APPDATA%\zibaldo, always there for an installed copy. Runs under Wine.

#include "CartellaWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCartella : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("zibaldo"));
        programFiles = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramW6432"));
        QVERIFY2(!programFiles.isEmpty(), "no %ProgramW6432%");
    }

    // Paths that are not made on disk: only where they lie counts.
    void installataDaDove_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<bool>("installata");
        const QString zibaldo = programFiles + QStringLiteral("/Zibaldo");
        QTest::newRow("under Program Files") << zibaldo << zibaldo << true;
        QTest::newRow("deeper under Program Files")
            << programFiles + QStringLiteral("/Scuola/Zibaldo") << programFiles + QStringLiteral("/Scuola/Zibaldo") << true;
        QTest::newRow("Program Files in other case")
            << programFiles.toLower() + QStringLiteral("/zibaldo") << programFiles.toLower() + QStringLiteral("/zibaldo") << true;
        QTest::newRow("with backslashes and a trailing one")
            << QDir::toNativeSeparators(zibaldo) + QStringLiteral("\\") << zibaldo << true;
        // A name that only begins like Program Files is somewhere else.
        QTest::newRow("a sibling of Program Files")
            << programFiles + QStringLiteral(" Extra/Zibaldo") << programFiles + QStringLiteral(" Extra/Zibaldo") << false;
        QTest::newRow("a USB stick") << QStringLiteral("E:\\zibaldo") << QStringLiteral("E:/zibaldo") << false;
        // At a drive root the folder keeps its separator: the game's joined names then carry two.
        QTest::newRow("a drive root") << QStringLiteral("E:\\") << QStringLiteral("E:/") << false;
    }

    void installataDaDove()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, percorso);
        QFETCH(bool, installata);
        const CartellaWindows c(cartella);
        QCOMPARE(c.installata(), installata);
        QCOMPARE(c.percorso(), percorso);
        if (installata)
            QVERIFY(!c.scrivibile());
    }

    // A portable folder it can write to keeps the files beside the program; once the installer
    // has left its uninstaller there, never.
    void portatileOInstallata()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const CartellaWindows portatile(dir.path());
        QVERIFY(!portatile.installata());
        QVERIFY(portatile.scrivibile());
        // The probe leaves nothing behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        QFile disinstallatore(dir.filePath(QLatin1String(CartellaWindows::Disinstallatore)));
        QVERIFY(disinstallatore.open(QIODevice::WriteOnly));
        disinstallatore.close();
        const CartellaWindows installata(dir.path());
        QVERIFY(installata.installata());
        QVERIFY(!installata.scrivibile());
    }

    // A folder that is gone (a stick pulled out) cannot take the files.
    void cartellaSparita()
    {
        QTemporaryDir dir;
        const QString sparita = dir.filePath(QStringLiteral("non-esiste"));
        QVERIFY(!CartellaWindows(sparita).scrivibile());
    }

    void datiUtenteInAppData()
    {
        const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
        QVERIFY2(!appData.isEmpty(), "no %APPDATA%");
        QCOMPARE(CartellaWindows(QStringLiteral("E:/zibaldo")).datiUtente().toLower(),
                 QDir::cleanPath(appData + QStringLiteral("/zibaldo")).toLower());
    }

private:
    QString programFiles;
};

QTEST_GUILESS_MAIN(TestCartella)
#include "tst_cartella.moc"
