// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone on a PulseAudio server of the test's own: the null sink's monitor is the source,
// a known word is played into the sink, and what is recorded is made ready as the corner does.
// The server gone, a source gone, no server at all: the take is dropped and said why.

#include "MicrofonoPulse.h"
#include "ProvaAudio.h"
#include "analisi.h"
#include "livella.h"
#include "presa.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ProvaAudio;

namespace {

const QString CartellaDelProgramma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);
constexpr double Obiettivo = -12;
// How much quieter than the game the word is said into the sink: a teacher at arm's length.
constexpr double Attenuazione = -18;
constexpr double SilenzioPrima = 0.4;

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

class TestAudioMicrofono : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void unaParolaRegistrata();
    void ilMisuratoreSegueIlSuono();
    void serverCaduto();
    void microfonoScollegato();
    void senzaServer_data();
    void senzaServer();

private:
    // Plays the file into the sink, from another process as any program would.
    void suona(const QString &file);
    void attendiStato(Microfono &microfono, Microfono::Stato stato);

    QTemporaryDir cartella;
    std::unique_ptr<ServerProva> server;
    std::unique_ptr<QProcess> paplay;
};

void TestAudioMicrofono::initTestCase()
{
    if (!ServerProva::installato())
        QSKIP("pulseaudio or parec is not installed (Debian: pulseaudio pulseaudio-utils): no real-audio test");
    QVERIFY(cartella.isValid());
    server = std::make_unique<ServerProva>();
    QString errore;
    QVERIFY2(server->avvia(&errore), qPrintable(errore));
    server->indirizzaClienti();
    // The monitor stands in for the microphone: what the sink plays is what is heard.
    qputenv("PULSE_SOURCE", sorgenteMonitor().toLocal8Bit());
}

void TestAudioMicrofono::cleanup()
{
    if (paplay && !paplay->waitForFinished(10000))
        paplay->kill();
    paplay.reset();
}

void TestAudioMicrofono::suona(const QString &file)
{
    paplay = std::make_unique<QProcess>();
    paplay->start(QStringLiteral("paplay"), {file});
    QVERIFY(paplay->waitForStarted());
}

void TestAudioMicrofono::attendiStato(Microfono &microfono, Microfono::Stato stato)
{
    QTRY_VERIFY2_WITH_TIMEOUT(microfono.stato() == stato,
                              qPrintable(QStringLiteral("state %1, expected %2: %3")
                                             .arg(int(microfono.stato()))
                                             .arg(int(stato))
                                             .arg(microfono.errore())),
                              5000);
}

void TestAudioMicrofono::unaParolaRegistrata()
{
    // A word of the game's, quieter, with silence around it as a teacher leaves.
    auto parola = analisi::leggiWav(QFile::encodeName(CartellaDelProgramma + QStringLiteral("/COCCODRILLO.wav")).toStdString());
    QVERIFY(parola);
    const analisi::Tratto attivo = analisi::attivo(*parola);
    const double secondiParola = parola->secondi(attivo.fine - attivo.inizio);
    analisi::Suono detta{parola->frequenza, std::vector<double>(std::size_t(SilenzioPrima * parola->frequenza), 0.0)};
    for (const double x : parola->campioni)
        detta.campioni.push_back(x * std::pow(10.0, Attenuazione / 20));
    detta.campioni.resize(detta.campioni.size() + std::size_t(2.5 * parola->frequenza), 0.0);
    const QString file = cartella.filePath(QStringLiteral("detta.wav"));
    QVERIFY(analisi::scriviWav16(QFile::encodeName(file).toStdString(), detta));

    MicrofonoPulse microfono;
    QElapsedTimer chiamata;
    chiamata.start();
    microfono.avvia();
    QVERIFY2(ms(chiamata) < LimiteChiamataMs, qPrintable(QString::number(ms(chiamata))));
    attendiStato(microfono, Microfono::Stato::Registra);
    suona(file);

    // As the corner does: every 25 ms the new samples, until the word is over.
    std::vector<float> presa;
    std::unique_ptr<analisi::FineParola> fine;
    QElapsedTimer durata;
    durata.start();
    while (durata.elapsed() < 8000) {
        attendi(25);
        const std::vector<float> nuovi = microfono.campioni();
        if (!fine && microfono.frequenza() > 0)
            fine = std::make_unique<analisi::FineParola>(microfono.frequenza());
        presa.insert(presa.end(), nuovi.begin(), nuovi.end());
        if (fine && fine->aggiungi(nuovi.data(), nuovi.size()))
            break;
    }
    QVERIFY2(fine && fine->finita(), "the end of the word was not heard");
    chiamata.restart();
    microfono.ferma();
    QVERIFY2(ms(chiamata) < LimiteChiamataMs, qPrintable(QString::number(ms(chiamata))));
    attendiStato(microfono, Microfono::Stato::Finita);
    const std::vector<float> coda = microfono.campioni();
    presa.insert(presa.end(), coda.begin(), coda.end());
    QCOMPARE(microfono.frequenza(), Campionamento);

    const analisi::Suono grezzo{microfono.frequenza(), {presa.begin(), presa.end()}};
    const analisi::Presa pronta = analisi::preparaPresa(grezzo, Obiettivo);
    QVERIFY2(pronta.tenuta(), pronta.motivo.c_str());
    const analisi::Suono &s = pronta.suono;
    const double tenuta = s.secondi(s.campioni.size());
    qInfo("recorded %.2f s, kept %.3f s for a word of %.3f s: %.2f LUFS (%.1f as recorded), peak %.2f dBFS",
          grezzo.secondi(grezzo.campioni.size()), tenuta, secondiParola, analisi::sonorita(s), pronta.sonoritaGrezza,
          analisi::piccoDb(s));
    // Trimmed: the word and its margins, the silence before and the wait after gone.
    const double attesa = secondiParola + analisi::presa::MarginePrima + analisi::presa::MargineDopo;
    QVERIFY2(std::abs(tenuta - attesa) <= 0.05, qPrintable(QStringLiteral("%1 s, expected %2 s").arg(tenuta).arg(attesa)));
    // The recording stopped by itself, the silence after the word long past.
    QVERIFY(grezzo.secondi(grezzo.campioni.size()) < SilenzioPrima + secondiParola + analisi::FineParola::Silenzio + 1.0);
    // Levelled as the game's words, under their ceiling, once written as the game reads it.
    QVERIFY2(std::abs(analisi::sonorita(s) - Obiettivo) <= 1, qPrintable(QString::number(analisi::sonorita(s))));
    QVERIFY2(std::abs(pronta.sonoritaGrezza - (analisi::sonorita(*parola) + Attenuazione)) <= 1,
             qPrintable(QString::number(pronta.sonoritaGrezza)));
    const QString scritta = cartella.filePath(QStringLiteral("tenuta.wav"));
    QVERIFY(analisi::scriviWav16(QFile::encodeName(scritta).toStdString(), s));
    const auto riletta = analisi::leggiWav(QFile::encodeName(scritta).toStdString());
    QVERIFY(riletta);
    QVERIFY2(analisi::piccoDb(*riletta) <= analisi::limiti::Picco, qPrintable(QString::number(analisi::piccoDb(*riletta))));
}

void TestAudioMicrofono::ilMisuratoreSegueIlSuono()
{
    const QString tono = cartella.filePath(QStringLiteral("tono.wav"));
    QVERIFY(scriviFile(tono, wavTono(440, 1500)));
    MicrofonoPulse microfono;
    microfono.avvia();
    attendiStato(microfono, Microfono::Stato::Registra);
    attendi(200);
    const float quieto = microfono.livello();
    suona(tono);
    // Read as the meter does, 40 times a second: the tone's half scale, at each read.
    QList<double> letti;
    attendi(400);
    microfono.livello();
    for (int i = 0; i < 20; ++i) {
        attendi(25);
        letti << microfono.livello();
    }
    microfono.annulla();
    attendiStato(microfono, Microfono::Stato::Fermo);
    QVERIFY(microfono.campioni().empty());
    qInfo("meter: %.4f before, %.3f (min %.3f) during a half-scale tone", quieto, mediana(letti),
          *std::min_element(letti.begin(), letti.end()));
    QVERIFY2(quieto < 0.001f, qPrintable(QString::number(quieto)));
    for (const double livello : std::as_const(letti))
        QVERIFY2(std::abs(20 * std::log10(std::max(livello, 1e-6) / 0.5)) <= 1, qPrintable(QString::number(livello)));
}

void TestAudioMicrofono::serverCaduto()
{
    MicrofonoPulse microfono;
    microfono.avvia();
    attendiStato(microfono, Microfono::Stato::Registra);
    attendi(300);
    server->ferma();
    attendiStato(microfono, Microfono::Stato::Errore);
    QVERIFY2(microfono.errore().contains(QStringLiteral("si è fermato")), qPrintable(microfono.errore()));
    // The half take is dropped, not handed over as if it were whole.
    QVERIFY(microfono.campioni().empty());

    // No server: the next take says so at once, and the window is never held.
    QElapsedTimer chiamata;
    chiamata.start();
    microfono.avvia();
    QVERIFY2(ms(chiamata) < LimiteChiamataMs, qPrintable(QString::number(ms(chiamata))));
    attendiStato(microfono, Microfono::Stato::Errore);
    QVERIFY2(microfono.errore().contains(QStringLiteral("non risponde")), qPrintable(microfono.errore()));

    // The server back, a take works again.
    QString errore;
    QVERIFY2(server->avvia(&errore), qPrintable(errore));
    microfono.avvia();
    attendiStato(microfono, Microfono::Stato::Registra);
    microfono.ferma();
    attendiStato(microfono, Microfono::Stato::Finita);
}

void TestAudioMicrofono::microfonoScollegato()
{
    MicrofonoPulse microfono;
    microfono.avvia();
    attendiStato(microfono, Microfono::Stato::Registra);
    attendi(300);
    QString errore;
    QVERIFY2(server->togliSink(&errore), qPrintable(errore));
    attendiStato(microfono, Microfono::Stato::Errore);
    QVERIFY2(microfono.errore().contains(QStringLiteral("scollegato")), qPrintable(microfono.errore()));
    QVERIFY(microfono.campioni().empty());
    // The sink back for what follows: the server restarted.
    server->ferma();
    QVERIFY2(server->avvia(&errore), qPrintable(errore));
}

void TestAudioMicrofono::senzaServer_data()
{
    QTest::addColumn<bool>("unServer");
    QTest::addColumn<QString>("detto");
    QTest::newRow("no sound server") << false << QStringLiteral("non risponde");
    QTest::newRow("a server with no source at all") << true << QStringLiteral("Nessun microfono");
}

void TestAudioMicrofono::senzaServer()
{
    QFETCH(bool, unServer);
    QFETCH(QString, detto);
    const QByteArray prima = qgetenv("PULSE_SERVER");
    const auto ripristina = qScopeGuard([&] { qputenv("PULSE_SERVER", prima); });
    ServerProva vuoto;
    vuoto.conSink = false;
    if (unServer) {
        QString errore;
        QVERIFY2(vuoto.avvia(&errore), qPrintable(errore));
        qputenv("PULSE_SERVER", vuoto.indirizzo().toLocal8Bit());
    } else {
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + cartella.filePath(QStringLiteral("nessuno"))).toLocal8Bit());
    }

    QElapsedTimer chiamata;
    chiamata.start();
    auto microfono = std::make_unique<MicrofonoPulse>();
    microfono->avvia();
    QVERIFY2(ms(chiamata) < 1000, qPrintable(QString::number(ms(chiamata))));
    attendiStato(*microfono, Microfono::Stato::Errore);
    QVERIFY2(microfono->errore().contains(detto), qPrintable(microfono->errore()));
    QVERIFY(microfono->campioni().empty());
    chiamata.restart();
    microfono.reset();
    QVERIFY2(ms(chiamata) < 1000, qPrintable(QString::number(ms(chiamata))));
}

QTEST_GUILESS_MAIN(TestAudioMicrofono)
#include "tst_audio_microfono.moc"
