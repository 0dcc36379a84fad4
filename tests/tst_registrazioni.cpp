// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's recordings kept in her data folder: a kill at any moment of a save leaves the old
// recording or the new one, whole, never a broken file; "Voce originale" takes hers away.
// usage: tst_registrazioni                  (the test)
//        tst_registrazioni --scrivi FOLDER  (saves two recordings in turn until killed)

#include "Registrazioni.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString Chiave = Registrazioni::ChiaveCassetto(1);
const QString Parola = QStringLiteral("ABITO");

// Two recordings of different lengths, each all of one byte, so that a mix of them shows.
QByteArray Vecchia()
{
    return QByteArray(3 * 1024 * 1024, 'v');
}

QByteArray Nuova()
{
    return QByteArray(1024 * 1024 + 7, 'n');
}

[[noreturn]] void ScriviPerSempre(const QString &cartella)
{
    const Registrazioni registrazioni(cartella);
    QString errore;
    for (bool nuova = true;; nuova = !nuova) {
        if (!registrazioni.salva(Chiave, Parola, nuova ? Nuova() : Vecchia(), errore))
            qFatal("%s", qPrintable(errore));
    }
}

} // namespace

class TestRegistrazioni : public QObject
{
    Q_OBJECT

private slots:
    void unaMorteNonRompeLaVoce();
    void voceOriginale();
    void nomiChePortanoFuori_data();
    void nomiChePortanoFuori();
};

void TestRegistrazioni::unaMorteNonRompeLaVoce()
{
    QTemporaryDir casa;
    const Registrazioni registrazioni(casa.path());
    QString errore;
    QVERIFY2(registrazioni.salva(Chiave, Parola, Vecchia(), errore), qPrintable(errore));
    int vecchie = 0, nuove = 0;
    for (int prova = 0; prova < 40; ++prova) {
        QProcess scrittore;
        scrittore.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scrivi"), casa.path()});
        QVERIFY(scrittore.waitForStarted());
        // From before its first save to well into its third, each time a little later.
        QTest::qSleep(prova * 5);
        ::kill(pid_t(scrittore.processId()), SIGKILL);
        QVERIFY(scrittore.waitForFinished());
        QFile file(registrazioni.file(Chiave, Parola));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray letta = file.readAll();
        QVERIFY2(letta == Vecchia() || letta == Nuova(), qPrintable(QStringLiteral("%1 bytes").arg(letta.size())));
        (letta == Vecchia() ? vecchie : nuove) += 1;
    }
    qInfo("killed 40 times while saving: %d times the old recording, %d the new, never a broken one", vecchie, nuove);
    // The kills fell at different moments: both outcomes were seen.
    QVERIFY(vecchie > 0 && nuove > 0);
}

void TestRegistrazioni::voceOriginale()
{
    QTemporaryDir casa;
    const Registrazioni registrazioni(casa.path());
    QString errore;
    QVERIFY(!registrazioni.trova(Chiave, Parola));
    // Nothing to take away is no fault.
    QVERIFY(registrazioni.togli(Chiave, Parola, errore));
    QVERIFY2(registrazioni.salva(Chiave, Parola, Nuova(), errore), qPrintable(errore));
    QCOMPARE(registrazioni.trova(Chiave, Parola), registrazioni.file(Chiave, Parola));
    // One list's word, not another's.
    QVERIFY(!registrazioni.trova(Registrazioni::ChiaveCassetto(0), Parola));
    QVERIFY(registrazioni.togli(Chiave, Parola, errore));
    QVERIFY(!registrazioni.trova(Chiave, Parola));
    QVERIFY(!QFileInfo::exists(registrazioni.file(Chiave, Parola)));
}

void TestRegistrazioni::nomiChePortanoFuori_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("nome");
    QTest::newRow("a name with a slash") << Chiave << "../../ABITO";
    QTest::newRow("a key with a slash") << "../liste" << "ABITO";
    QTest::newRow("a hidden name") << Chiave << ".ABITO";
    QTest::newRow("no name") << Chiave << "";
    QTest::newRow("no key") << "" << "ABITO";
}

void TestRegistrazioni::nomiChePortanoFuori()
{
    QFETCH(QString, chiave);
    QFETCH(QString, nome);
    QTemporaryDir casa;
    const Registrazioni registrazioni(casa.filePath(QStringLiteral("dati")));
    QString errore;
    QVERIFY(!registrazioni.salva(chiave, nome, Nuova(), errore));
    QVERIFY(!errore.isEmpty());
    QVERIFY(!registrazioni.trova(chiave, nome));
    QCOMPARE(QDir(casa.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--scrivi") == 0)
        ScriviPerSempre(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestRegistrazioni test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registrazioni.moc"
