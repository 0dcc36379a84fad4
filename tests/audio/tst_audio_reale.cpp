// SPDX-License-Identifier: GPL-3.0-or-later
// The sound player on a PulseAudio server of the test's own: its null sink's recording is what one would hear.

#include "LettorePulse.h"
#include "ProvaAudio.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ProvaAudio;
using namespace std::chrono_literals;

namespace {

// Resampling by the server may shift an edge by a fraction of a millisecond.
constexpr double Tolleranza = 2.0;
// The sink mixes up to 10 ms ahead of its clock, so a sample may show a little before its call.
constexpr double AnticipoSink = 15.0;
// A cut or a start follows its call by the path to the server, more when a stream must open,
// and more again on a loaded machine under the sanitizers (up to 51 ms seen). Still far from
// a sound left to finish; the latency itself is the bench's figure.
constexpr double TolleranzaTaglio = 80.0;

struct Tono
{
    double frequenza = 0;
    int durataMs = 0;
    int campionamento = Campionamento;
    int canali = 1;
};

// Fails with both figures when a length is off.
#define VERIFICA_DURATA(misurata, attesa, tolleranza)                                                          \
    QVERIFY2(std::abs((misurata) - (attesa)) <= (tolleranza),                                                  \
             qPrintable(QStringLiteral("%1 ms, expected %2 ms").arg(misurata).arg(attesa)))

// Fails unless the moment falls at its call, give or take the sink's and the server's lag.
#define VERIFICA_ALLA_CHIAMATA(msDopo)                                                                         \
    QVERIFY2((msDopo) >= -AnticipoSink && (msDopo) <= TolleranzaTaglio,                                       \
             qPrintable(QStringLiteral("%1 ms after the call").arg(msDopo)))

bool vicina(double misurata, double attesa)
{
    return std::abs(misurata - attesa) <= attesa * 0.03;
}

} // namespace

Q_DECLARE_METATYPE(Tono)

class TestAudioReale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ogniSuonoIntero_data();
    void ogniSuonoIntero();
    void nuovoSuonoTaglia_data();
    void nuovoSuonoTaglia();
    void fileIllegibile_data();
    void fileIllegibile();
    void fileSostituito();
    void suonoLungo();
    void chiamataImmediata();
    void fileLento();
    void serverCaduto();
    void suonoPrimaDellAvvio();

private:
    QString file(const QString &nome) const { return cartella.filePath(nome); }
    QString scriviTono(const QString &nome, const Tono &tono);
    QList<Pezzo> registrati();
    double msDopo(qint64 indice, qint64 chiamata) const
    {
        return (registratore->istanteDi(indice) - chiamata) / 1e6;
    }

    QTemporaryDir cartella;
    std::unique_ptr<ServerProva> server;
    std::unique_ptr<LettorePulse> lettore;
    std::unique_ptr<Registratore> registratore;
};

QString TestAudioReale::scriviTono(const QString &nome, const Tono &tono)
{
    const QString percorso = file(nome);
    if (!scriviFile(percorso, wavTono(tono.frequenza, tono.durataMs, tono.campionamento, tono.canali)))
        qFatal("cannot write %s", qPrintable(percorso));
    return percorso;
}

QList<Pezzo> TestAudioReale::registrati()
{
    // The last sound's tail and then some silence.
    attendi(300);
    const QList<Pezzo> elenco = pezzi(registratore->campioni());
    qInfo().noquote() << "recorded:" << descrivi(elenco);
    return elenco;
}

void TestAudioReale::initTestCase()
{
    if (!ServerProva::installato())
        QSKIP("pulseaudio or parec is not installed (Debian: pulseaudio pulseaudio-utils): no real-audio test");
    QVERIFY(cartella.isValid());
    server = std::make_unique<ServerProva>();
    QString errore;
    QVERIFY2(server->avvia(&errore), qPrintable(errore));
    server->indirizzaClienti();
    lettore = std::make_unique<LettorePulse>();
    lettore->avvia();
    QTRY_VERIFY_WITH_TIMEOUT(lettore->attivo(), 5000);
}

void TestAudioReale::init()
{
    registratore = std::make_unique<Registratore>(*server);
    QString errore;
    QVERIFY2(registratore->avvia(&errore), qPrintable(errore));
}

void TestAudioReale::cleanup()
{
    registratore.reset();
}

void TestAudioReale::cleanupTestCase()
{
    registratore.reset();
    lettore.reset();
    server.reset();
}

void TestAudioReale::ogniSuonoIntero_data()
{
    QTest::addColumn<Tono>("tono");
    QTest::newRow("44.1 kHz mono, as the sink") << Tono{1000, 150, 44100, 1};
    QTest::newRow("22.05 kHz mono, resampled") << Tono{1000, 150, 22050, 1};
    QTest::newRow("48 kHz stereo, resampled") << Tono{1000, 150, 48000, 2};
}

// The same file twenty times, each after the last one's end: every play heard whole, the player never tires.
void TestAudioReale::ogniSuonoIntero()
{
    QFETCH(Tono, tono);
    const QString percorso = scriviTono(QStringLiteral("tono.wav"), tono);
    constexpr int Volte = 20;
    for (int i = 0; i < Volte; ++i) {
        lettore->suona(percorso);
        attendi(tono.durataMs + 150);
    }
    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), Volte);
    for (const Pezzo &p : elenco) {
        VERIFICA_DURATA(p.durataMs(), tono.durataMs, Tolleranza);
        QVERIFY2(vicina(p.frequenza, tono.frequenza), qPrintable(QString::number(p.frequenza)));
    }
}

void TestAudioReale::nuovoSuonoTaglia_data()
{
    QTest::addColumn<Tono>("primo");
    QTest::addColumn<QString>("nomeSecondo");
    QTest::addColumn<Tono>("secondo");

    const Tono lungo{1000, 600};
    QTest::newRow("another sound") << lungo << QStringLiteral("secondo.wav") << Tono{2500, 150};
    QTest::newRow("another sound, other format")
            << Tono{1000, 600, 22050, 1} << QStringLiteral("secondo.wav") << Tono{2500, 150, 44100, 2};
    QTest::newRow("the same file again") << lungo << QStringLiteral("primo.wav") << lungo;
    QTest::newRow("a missing file") << lungo << QStringLiteral("mancante.wav") << Tono{};
}

// A call while a sound plays cuts it there: a new sound follows whole, the same restarts, a missing one is silence.
void TestAudioReale::nuovoSuonoTaglia()
{
    QFETCH(Tono, primo);
    QFETCH(QString, nomeSecondo);
    QFETCH(Tono, secondo);
    const QString percorsoPrimo = scriviTono(QStringLiteral("primo.wav"), primo);
    const QString percorsoSecondo =
            secondo.durataMs > 0 ? scriviTono(nomeSecondo, secondo) : file(nomeSecondo);

    lettore->suona(percorsoPrimo);
    attendi(200);
    const qint64 secondaChiamata = adesso();
    lettore->suona(percorsoSecondo);
    attendi(primo.durataMs);

    const QList<Pezzo> elenco = registrati();
    QVERIFY(!elenco.isEmpty());
    const Pezzo &tagliato = elenco.first();
    QVERIFY(vicina(tagliato.frequenza, primo.frequenza));

    if (secondo.durataMs == 0) {
        QCOMPARE(elenco.size(), 1);
        VERIFICA_ALLA_CHIAMATA(msDopo(tagliato.fine, secondaChiamata));
    } else if (secondo.frequenza == primo.frequenza) {
        // One tone throughout, ending a whole file after the second call: it restarted, neither ignored nor queued.
        VERIFICA_ALLA_CHIAMATA(msDopo(elenco.last().fine, secondaChiamata) - secondo.durataMs);
    } else {
        QCOMPARE(elenco.size(), 2);
        const Pezzo &nuovo = elenco.last();
        VERIFICA_ALLA_CHIAMATA(msDopo(tagliato.fine, secondaChiamata));
        QVERIFY(vicina(nuovo.frequenza, secondo.frequenza));
        VERIFICA_DURATA(nuovo.durataMs(), secondo.durataMs, Tolleranza);
        VERIFICA_ALLA_CHIAMATA(msDopo(nuovo.inizio, secondaChiamata));
    }
}

void TestAudioReale::fileIllegibile_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("esiste");

    const QByteArray buono = wavTono(1000, 150);
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not a WAV") << QByteArray("just some text, no sound at all\n").repeated(100) << true;
    QTest::newRow("header cut short") << buono.left(30) << true;
    QTest::newRow("header without samples") << buono.left(44) << true;
}

// A file that cannot be played is heard as nothing, and the next good one plays as usual.
void TestAudioReale::fileIllegibile()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, esiste);
    const QString guasto = file(QStringLiteral("guasto.wav"));
    QFile::remove(guasto);
    if (esiste)
        QVERIFY(scriviFile(guasto, contenuto));
    const QString buono = scriviTono(QStringLiteral("buono.wav"), Tono{1000, 150});

    lettore->suona(guasto);
    attendi(300);
    // The sink mixes a few ms ahead of its clock; 50 ms is far beyond that.
    const qint64 primaDelBuono = registratore->indiceAl(adesso() - 50000000);
    lettore->suona(buono);
    attendi(150);

    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), 1);
    QVERIFY2(elenco.first().inizio >= primaDelBuono, "sound before the good file was asked for");
    VERIFICA_DURATA(elenco.first().durataMs(), 150, Tolleranza);
}

// Each use reads the file anew: replaced while the program runs, the next use plays the new content.
void TestAudioReale::fileSostituito()
{
    const QString percorso = scriviTono(QStringLiteral("voce.wav"), Tono{1000, 150});
    lettore->suona(percorso);
    attendi(300);
    scriviTono(QStringLiteral("voce.wav"), Tono{2500, 250});
    lettore->suona(percorso);
    attendi(250);

    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), 2);
    QVERIFY(vicina(elenco[0].frequenza, 1000));
    QVERIFY(vicina(elenco[1].frequenza, 2500));
    VERIFICA_DURATA(elenco[1].durataMs(), 250, Tolleranza);
}

// Too big for one write (4 s at 192 kHz stereo is 3 MiB): the rest is fed as the server asks, all heard.
void TestAudioReale::suonoLungo()
{
    const QString percorso = scriviTono(QStringLiteral("lungo.wav"), Tono{1000, 4000, 192000, 2});
    lettore->suona(percorso);
    attendi(4100);

    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), 1);
    VERIFICA_DURATA(elenco.first().durataMs(), 4000, Tolleranza);
}

// 3-second files cost the UI thread no reading, and each call still plays, cutting off the last one.
void TestAudioReale::chiamataImmediata()
{
    const QStringList lunghi{scriviTono(QStringLiteral("lungo1.wav"), Tono{440, 3000, 48000, 2}),
                             scriviTono(QStringLiteral("lungo2.wav"), Tono{660, 3000, 48000, 2})};
    constexpr int Volte = 9;
    QList<double> tempi;
    QList<qint64> chiamate;
    for (int i = 0; i < Volte; ++i) {
        QElapsedTimer cronometro;
        cronometro.start();
        chiamate.append(adesso());
        lettore->suona(lunghi[i % 2]);
        tempi.append(cronometro.nsecsElapsed() / 1e6);
        attendi(100);
    }
    attendi(2900);
    qInfo() << "suona() took" << tempi << "ms";
    QVERIFY2(mediana(tempi) < LimiteChiamataMs, qPrintable(QString::number(mediana(tempi))));

    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), Volte);
    for (qsizetype i = 0; i + 1 < elenco.size(); ++i) {
        QVERIFY(vicina(elenco[i].frequenza, i % 2 ? 660 : 440));
        VERIFICA_ALLA_CHIAMATA(msDopo(elenco[i].fine, chiamate[i + 1]));
    }
    QVERIFY(vicina(elenco.last().frequenza, 440));
    VERIFICA_DURATA(elenco.last().durataMs(), 3000, Tolleranza);
}

// A file slow to come (a pipe fed later) holds up the worker, never the call, and plays once there.
void TestAudioReale::fileLento()
{
    const QString tubo = file(QStringLiteral("lento.wav"));
    QFile::remove(tubo);
    QVERIFY(::mkfifo(QFile::encodeName(tubo).constData(), 0600) == 0);
    const QByteArray dati = wavTono(1000, 150);
    std::atomic<bool> consegnato = false;
    std::thread fornitore([&] {
        std::this_thread::sleep_for(300ms);
        // Only once a reader waits: never block the test on a player that does not read.
        for (int prova = 0; prova < 300; ++prova) {
            const int fd = ::open(QFile::encodeName(tubo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                consegnato = ::write(fd, dati.constData(), size_t(dati.size())) == dati.size();
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
    });

    QElapsedTimer cronometro;
    cronometro.start();
    lettore->suona(tubo);
    const double tempo = cronometro.nsecsElapsed() / 1e6;
    attendi(700);
    fornitore.join();
    // The pipe delivers only after 300 ms.
    QVERIFY2(tempo < 10 * LimiteChiamataMs, qPrintable(QStringLiteral("suona() waited %1 ms for the file").arg(tempo)));
    QVERIFY(consegnato);

    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), 1);
    VERIFICA_DURATA(elenco.first().durataMs(), 150, Tolleranza);
}

// A sound asked for before the player is started reaches no server until then, and plays once it is:
// the program's welcome, asked for before its window shows, starts the player after the first frame.
void TestAudioReale::suonoPrimaDellAvvio()
{
    const QString percorso = scriviTono(QStringLiteral("benvenuto.wav"), Tono{1000, 150});
    LettorePulse differito;
    differito.suona(percorso);
    attendi(300);
    QCOMPARE(differito.stato(), LettorePulse::Stato::Apertura);
    QVERIFY(pezzi(registratore->campioni()).isEmpty());

    differito.avvia();
    QTRY_VERIFY_WITH_TIMEOUT(differito.attivo(), 5000);
    attendi(200);
    const QList<Pezzo> elenco = registrati();
    QCOMPARE(elenco.size(), 1);
    VERIFICA_DURATA(elenco.first().durataMs(), 150, Tolleranza);
}

// The server dies mid-sound: no hang, no crash, and once a server is back a later call plays again.
void TestAudioReale::serverCaduto()
{
    const QString percorso = scriviTono(QStringLiteral("caduta.wav"), Tono{1000, 2000});
    lettore->suona(percorso);
    attendi(200);
    registratore.reset();
    server->ferma();
    QTRY_COMPARE_WITH_TIMEOUT(lettore->stato(), LettorePulse::Stato::Muto, 5000);

    QElapsedTimer cronometro;
    cronometro.start();
    for (int i = 0; i < 20; ++i)
        lettore->suona(percorso);
    QVERIFY2(cronometro.elapsed() < 20 * LimiteChiamataMs, qPrintable(QString::number(cronometro.elapsed())));

    QString errore;
    QVERIFY2(server->avvia(&errore), qPrintable(errore));
    registratore = std::make_unique<Registratore>(*server);
    QVERIFY2(registratore->avvia(&errore), qPrintable(errore));
    const QString breve = scriviTono(QStringLiteral("ritorno.wav"), Tono{1000, 150});
    // A call at a time until the player tries the server again.
    QDeadlineTimer scadenza(10000);
    while (!lettore->attivo() && !scadenza.hasExpired()) {
        lettore->suona(breve);
        attendi(100);
    }
    QVERIFY(lettore->attivo());
    attendi(300);
    lettore->suona(breve);
    attendi(150);
    const QList<Pezzo> elenco = registrati();
    QVERIFY(!elenco.isEmpty());
    VERIFICA_DURATA(elenco.last().durataMs(), 150, Tolleranza);
}

QTEST_GUILESS_MAIN(TestAudioReale)
#include "tst_audio_reale.moc"
