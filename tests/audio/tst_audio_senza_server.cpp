// SPDX-License-Identifier: GPL-3.0-or-later
// No sound server answers: the player constructs, takes every call at once, and ends without hanging.

#include "LettorePulse.h"
#include "ProvaAudio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ProvaAudio;

namespace {

enum class Assenza { NessunSocket, NonUnSocket, NonRisponde };

// A socket that takes connections and never says a word, like a hung server.
class SocketMuto
{
public:
    explicit SocketMuto(const QString &percorso)
    {
        const QByteArray nome = QFile::encodeName(percorso);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        if (nome.size() >= qsizetype(sizeof indirizzo.sun_path))
            return;
        std::copy(nome.begin(), nome.end(), indirizzo.sun_path);
        presa = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (presa >= 0
            && (::bind(presa, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof indirizzo) != 0
                || ::listen(presa, 8) != 0)) {
            ::close(presa);
            presa = -1;
        }
    }
    ~SocketMuto()
    {
        if (presa >= 0)
            ::close(presa);
    }
    SocketMuto(const SocketMuto &) = delete;
    SocketMuto &operator=(const SocketMuto &) = delete;

    bool pronto() const { return presa >= 0; }

private:
    int presa = -1;
};

} // namespace

Q_DECLARE_METATYPE(Assenza)

class TestAudioSenzaServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: a player started by an earlier test would have loaded the libraries already.
    void libreriePrimaDellAvvio();
    void senzaServer_data();
    void senzaServer();

private:
    QTemporaryDir cartella;
    QString tono;
};

void TestAudioSenzaServer::initTestCase()
{
    QVERIFY(cartella.isValid());
    tono = cartella.filePath(QStringLiteral("tono.wav"));
    QVERIFY(scriviFile(tono, wavTono(1000, 3000)));
    // Nothing of the user's: no config, no cookie, no server started for us.
    const QString configurazione = cartella.filePath(QStringLiteral("client.conf"));
    QVERIFY(scriviFile(configurazione, "autospawn = no\n"));
    qputenv("PULSE_CLIENTCONFIG", configurazione.toLocal8Bit());
    qputenv("PULSE_COOKIE", cartella.filePath(QStringLiteral("cookie")).toLocal8Bit());
}

namespace {

bool caricata(const char *libreria)
{
    QFile mappe(QStringLiteral("/proc/self/maps"));
    return mappe.open(QIODevice::ReadOnly) && mappe.readAll().contains(libreria);
}

} // namespace

// The sound libraries stay out of the process until the player is started: loaded with the
// program they would cost its first frame. The sound asked for meanwhile waits, never blocks.
void TestAudioSenzaServer::libreriePrimaDellAvvio()
{
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + cartella.filePath(QStringLiteral("nessuno"))).toLocal8Bit());
    LettorePulse lettore;
    lettore.suona(tono);
    attendi(300);
    QVERIFY(!caricata("libpulse.so"));
    QVERIFY(!caricata("libsndfile.so"));
    QCOMPARE(lettore.stato(), LettorePulse::Stato::Apertura);

    lettore.avvia();
    QTRY_COMPARE_WITH_TIMEOUT(lettore.stato(), LettorePulse::Stato::Muto, 5000);
    QVERIFY(caricata("libpulse.so"));
    QVERIFY(caricata("libsndfile.so"));
}

void TestAudioSenzaServer::senzaServer_data()
{
    QTest::addColumn<Assenza>("assenza");
    QTest::addColumn<LettorePulse::Stato>("stato");
    QTest::newRow("no socket") << Assenza::NessunSocket << LettorePulse::Stato::Muto;
    QTest::newRow("a file in the socket's place") << Assenza::NonUnSocket << LettorePulse::Stato::Muto;
    QTest::newRow("a server that never answers") << Assenza::NonRisponde << LettorePulse::Stato::Apertura;
}

void TestAudioSenzaServer::senzaServer()
{
    QFETCH(Assenza, assenza);
    QFETCH(LettorePulse::Stato, stato);

    const QString socket = cartella.filePath(QStringLiteral("server"));
    QFile::remove(socket);
    std::unique_ptr<SocketMuto> muto;
    if (assenza == Assenza::NonUnSocket)
        QVERIFY(scriviFile(socket, "no server here\n"));
    if (assenza == Assenza::NonRisponde) {
        muto = std::make_unique<SocketMuto>(socket);
        QVERIFY(muto->pronto());
    }
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toLocal8Bit());

    QElapsedTimer cronometro;
    cronometro.start();
    auto lettore = std::make_unique<LettorePulse>();
    lettore->avvia();
    QVERIFY2(cronometro.elapsed() < 1000, qPrintable(QString::number(cronometro.elapsed())));

    // Calls before and after the player has given up on the server.
    QList<double> tempi;
    auto chiama = [&](const QString &percorso) {
        QElapsedTimer chiamata;
        chiamata.start();
        lettore->suona(percorso);
        tempi.append(chiamata.nsecsElapsed() / 1e6);
    };
    chiama(tono);
    chiama(cartella.filePath(QStringLiteral("mancante.wav")));
    if (stato == LettorePulse::Stato::Muto)
        QTRY_COMPARE_WITH_TIMEOUT(lettore->stato(), stato, 5000);
    else
        attendi(500);
    QCOMPARE(lettore->stato(), stato);
    for (int i = 0; i < 50; ++i)
        chiama(i % 2 ? tono : QString());
    QVERIFY2(mediana(tempi) < LimiteChiamataMs, qPrintable(QString::number(mediana(tempi))));

    cronometro.restart();
    lettore.reset();
    QVERIFY2(cronometro.elapsed() < 1000, qPrintable(QString::number(cronometro.elapsed())));
}

QTEST_GUILESS_MAIN(TestAudioSenzaServer)
#include "tst_audio_senza_server.moc"
