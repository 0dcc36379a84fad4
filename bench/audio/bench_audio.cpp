// SPDX-License-Identifier: GPL-3.0-or-later
// The player's UI-thread call time and its latency to a private null sink, beside paplay; prints, never fails.

#include "LettorePulse.h"
#include "ProvaAudio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>

using namespace ProvaAudio;

namespace {

// There are 20 plays per player. Each 150 ms tone is followed by a call every 350 ms, leaving 200
// ms of silence between tones.
constexpr int Prove = 20;
constexpr int DurataTono = 150;
constexpr int Intervallo = 350;

struct Misure
{
    QList<double> ritardi; // ms from the call until the sink mixes the first sample
    QList<double> durate;  // ms of each sound heard
    QStringList difetti;   // the plays not heard whole, as recorded
    double bufferSink = 0; // ms the sink mixes ahead of its clock
    // mancanti counts the calls whose window in the recording held no sound.
    int mancanti = 0;
};

// Values are printed with one decimal.
QString ms(double valore)
{
    return QString::number(valore, 'f', 1);
}

// One play per round, each after the last one's end, then each call's first sound in the recording.
Misure misura(Registratore &registratore, const std::function<void()> &avvia)
{
    Misure esito;
    QList<qint64> chiamate;
    for (int i = 0; i < Prove; ++i) {
        chiamate.append(adesso());
        avvia();
        // At the middle round, the sink's buffer is read halfway through the tone, while it plays.
        // The two waits still add up to Intervallo (75 + 275 = 350), so the pace stays the same.
        if (i == Prove / 2) {
            attendi(DurataTono / 2);
            esito.bufferSink = bufferSink();
            attendi(Intervallo - DurataTono / 2);
        } else {
            attendi(Intervallo);
        }
    }
    // A last interval lets the twentieth tone be recorded whole.
    attendi(Intervallo);
    const QList<qint16> &campioni = registratore.campioni();
    for (qint64 istante : chiamate) {
        // From a little before the call: the sink mixes ahead of its clock.
        const qint64 da = registratore.indiceAl(istante - 20000000);
        // The window is one interval of samples long, cut short at the recording's end.
        const qint64 a = std::min<qint64>(campioni.size(), da + qint64(Campionamento) * Intervallo / 1000);
        const QList<Pezzo> trovati = pezzi(campioni, da, a);
        if (trovati.isEmpty()) {
            ++esito.mancanti;
            continue;
        }
        // Latency is the recorded start of the first sound minus the call, in ms.
        esito.ritardi.append((registratore.istanteDi(trovati.first().inizio) - istante) / 1e6);
        esito.durate.append(trovati.first().durataMs());
        // A play counts as not whole if it split into pieces or if its length is off 150 ms by
        // more than 2 ms.
        if (trovati.size() > 1 || std::abs(trovati.first().durataMs() - DurataTono) > 2)
            esito.difetti.append(descrivi(trovati));
    }
    return esito;
}

// The printed latency is the median mixing delay plus the sink's buffer. The min and max give 0 on
// an empty list.
void stampa(QTextStream &uscita, const QString &nome, const Misure &m)
{
    auto minimo = [](const QList<double> &v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); };
    auto massimo = [](const QList<double> &v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); };
    uscita << nome << ": latency median " << ms(mediana(m.ritardi) + m.bufferSink) << " ms = mixed after "
           << ms(mediana(m.ritardi)) << " ms (min " << ms(minimo(m.ritardi)) << ", max " << ms(massimo(m.ritardi))
           << ") + the sink's " << ms(m.bufferSink) << " ms buffer\n";
    uscita << nome << ": " << m.durate.size() << " of " << Prove << " plays heard, lengths median "
           << ms(mediana(m.durate)) << " ms (min " << ms(minimo(m.durate)) << ", max " << ms(massimo(m.durate))
           << ") of " << DurataTono << "\n";
    for (const QString &difetto : m.difetti)
        uscita << "    not whole: " << difetto << "\n";
    uscita.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream uscita(stdout);

    // Without the tools or a private server, it prints why and exits 0. The benchmark fails
    // nothing.
    if (!ServerProva::installato()) {
        uscita << "pulseaudio or parec not installed: nothing measured\n";
        return 0;
    }
    ServerProva server;
    QString errore;
    if (!server.avvia(&errore)) {
        uscita << "no private sound server: " << errore << "\n";
        return 0;
    }
    server.indirizzaClienti();

    QTemporaryDir cartella;
    const QString tono = cartella.filePath(QStringLiteral("tono.wav"));
    const QString lungo = cartella.filePath(QStringLiteral("lungo.wav"));
    scriviFile(tono, wavTono(1000, DurataTono));
    scriviFile(lungo, wavTono(440, 3000, 48000, 2));

    {
        // The constructor's own time and the time until the server is reached are reported apart.
        // The wait for the server gives up after 10 s.
        const qint64 prima = adesso();
        LettorePulse lettore;
        lettore.avvia();
        const qint64 costruito = adesso();
        const QDeadlineTimer scadenza(10000);
        while (!lettore.attivo() && !scadenza.hasExpired())
            attendi(1);
        uscita << "LettorePulse: constructor " << QString::number((costruito - prima) / 1e6, 'f', 2)
               << " ms on the calling thread, sound server reached after " << ms((adesso() - prima) / 1e6)
               << " ms\n";
        if (!lettore.attivo()) {
            uscita << "LettorePulse never reached the sound server\n";
            return 0;
        }

        QList<double> chiamate;
        // Each suona() call is timed in µs (ns / 1e3), alternating the short and the long WAV, 50
        // ms apart.
        for (int i = 0; i < Prove; ++i) {
            const qint64 t = adesso();
            lettore.suona(i % 2 ? lungo : tono);
            chiamate.append((adesso() - t) / 1e3);
            attendi(50);
        }
        lettore.suona(QString());
        uscita << "LettorePulse: suona() on the UI thread, a 150 ms and a 3 s WAV in turn: median "
               << QString::number(mediana(chiamate), 'f', 0) << " us, max "
               << QString::number(*std::max_element(chiamate.begin(), chiamate.end()), 'f', 0) << " us\n";

        // The player's stream opened before recording, so the sink keeps one pace throughout.
        Registratore registratore(server);
        if (!registratore.avvia(&errore)) {
            uscita << errore << "\n";
            return 0;
        }
        // The block ends after this, destroying the player and its recorder before paplay is
        // measured with a recorder of its own.
        stampa(uscita, QStringLiteral("LettorePulse"), misura(registratore, [&] { lettore.suona(tono); }));
    }

    Registratore registratore(server);
    if (!registratore.avvia(&errore)) {
        uscita << errore << "\n";
        return 0;
    }
    std::vector<std::unique_ptr<QProcess>> processi;
    // Each call starts a new paplay process. The process is kept in processi so that it outlives
    // the call while it plays.
    stampa(uscita, QStringLiteral("paplay"), misura(registratore, [&] {
               auto paplay = std::make_unique<QProcess>();
               paplay->setStandardErrorFile(QProcess::nullDevice());
               paplay->start(QStringLiteral("paplay"), {tono});
               processi.push_back(std::move(paplay));
           }));
    // Each process is given up to 3 s to finish before exit.
    for (const auto &paplay : processi)
        paplay->waitForFinished(3000);
    return 0;
}
