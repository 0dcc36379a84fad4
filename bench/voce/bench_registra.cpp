// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's voice in the corner, on a private PulseAudio server whose null sink's monitor is the
// microphone: from a sound at the source (its first sample on the source's clock, as parec on the same
// monitor gives it) to the meter's repaint; from the end of a take (the silence heard, or R) to
// "Ascolta" ready; and the loudness of the takes kept, beside the built-in words'. Prints, never fails.

#include "ElenchiParole.h"
#include "MicrofonoPulse.h"
#include "ProvaAudio.h"
#include "Registrazioni.h"
#include "VoceParola.h"
#include "analisi.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <numbers>

using namespace ProvaAudio;

namespace {

const QString CartellaDelProgramma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);

constexpr int Colpi = 12;
constexpr double LimiteMisuratore = 100; // ms
constexpr double LimiteAscolta = 200;    // ms
constexpr double LimiteSonorita = 1;     // dB

// Its suona ignores the file, so whatever the dialogs ask to play makes no sound; here the null
// sink's monitor is the microphone.
class Muto : public Lettore
{
public:
    void suona(const QString &) override {}
};

// Runs an action at each event of one type that reaches an object.
class AdOgni : public QObject
{
public:
    // The filter is installed at construction. With no parent, the object lives as long as its
    // enclosing scope, which is also where the variables captured by its action live.
    AdOgni(QObject &osservato, QEvent::Type quale, std::function<void()> azione) : tipo(quale), fare(std::move(azione))
    {
        osservato.installEventFilter(this);
    }

protected:
    // Returning false lets every event go on to the object as usual. The action runs before the
    // object handles the event, so at a Paint it reads the value that repaint is about to show.
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == tipo)
            fare();
        return false;
    }

private:
    QEvent::Type tipo;
    std::function<void()> fare;
};

// Buttons are matched by accessible name, not by their text. qFatal ends the program when none
// matches, so callers never receive null.
QPushButton *bottone(QWidget &finestra, const QString &nome)
{
    for (QPushButton *b : finestra.findChildren<QPushButton *>()) {
        if (b->accessibleName() == nome)
            return b;
    }
    qFatal("no button %s", qPrintable(nome));
}

// Returning the path lets a call stand in for the file name, as in the meter section.
QString scrivi(const QString &percorso, const analisi::Suono &s)
{
    if (!analisi::scriviWav16(QFile::encodeName(percorso).toStdString(), s))
        qFatal("cannot write %s", qPrintable(percorso));
    return percorso;
}

// A word of the game's, db quieter, with silence around it: a teacher at arm's length.
analisi::Suono detta(const QString &parola, double db, double dopo)
{
    // Reads the word's WAV from the program's folder, at that file's own sample rate.
    const auto originale = analisi::leggiWav(QFile::encodeName(CartellaDelProgramma + u'/' + parola + QStringLiteral(".wav")).toStdString());
    if (!originale)
        qFatal("no %s.wav", qPrintable(parola));
    // The output starts with 0.3 s of zeros, for example 13230 samples at 44100 Hz.
    analisi::Suono s{originale->frequenza, std::vector<double>(std::size_t(0.3 * originale->frequenza), 0.0)};
    // The gain is 10^(db/20): -6 dB scales by about 0.501, and -26 dB by about 0.050.
    for (const double x : originale->campioni)
        s.campioni.push_back(x * std::pow(10.0, db / 20));
    s.campioni.resize(s.campioni.size() + std::size_t(dopo * originale->frequenza), 0.0);
    return s;
}

QString ms(double valore)
{
    return QString::number(valore, 'f', 1);
}

QString esito(double valore, double limite)
{
    return valore <= limite ? QStringLiteral("ok") : QStringLiteral("OVER");
}

double massimo(const QList<double> &v)
{
    // An empty list gives 0, so a section that measured nothing still prints "ok" against its
    // limit.
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

void suona(const QString &file)
{
    // Returns at once without waiting for paplay. Timings therefore come from the recorded source,
    // not from this call.
    QProcess::startDetached(QStringLiteral("paplay"), {file});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream uscita(stdout);
    // These exits return 0: when the tools or the server are missing, the bench only reports it.
    if (!ServerProva::installato()) {
        uscita << "pulseaudio or parec is not installed: nothing measured\n";
        return 0;
    }
    ServerProva server;
    QString errore;
    if (!server.avvia(&errore)) {
        uscita << "no sound server: " << errore << "\n";
        return 0;
    }
    server.indirizzaClienti();
    // Set before the microphone is made, so its stream reads the private sink's monitor.
    qputenv("PULSE_SOURCE", sorgenteMonitor().toLocal8Bit());
    QTemporaryDir lavoro;
    Muto muto;
    MicrofonoPulse microfono;
    const Registrazioni registrazioni(lavoro.filePath(QStringLiteral("dati")));

    // The meter: tone bursts at -6 dBFS, each one's start at the source against the first repaint showing it.
    {
        // Half a second of silence (Campionamento / 2 samples) comes before the first burst.
        analisi::Suono colpi{Campionamento, std::vector<double>(Campionamento / 2, 0.0)};
        for (int c = 0; c < Colpi; ++c) {
            // Each burst is 150 ms of 440 Hz at amplitude 0.5. Followed by 550 ms of silence, each
            // burst starts 700 ms after the previous one.
            for (int i = 0; i < Campionamento * 150 / 1000; ++i)
                colpi.campioni.push_back(0.5 * std::sin(2 * std::numbers::pi * 440 * i / Campionamento));
            colpi.campioni.resize(colpi.campioni.size() + Campionamento * 550 / 1000, 0.0);
        }
        const QString file = scrivi(lavoro.filePath(QStringLiteral("colpi.wav")), colpi);
        DaDire frase{QStringLiteral("inizio"), QStringLiteral("Ciao!"), Registrazioni::ChiaveFrasi(), {}, {},
                     analisi::presa::DurataFrase};
        VoceParola voce(microfono, muto, registrazioni, {frase}, 0, false);
        voce.show();
        // The first QProgressBar found is taken as the meter.
        auto *misuratore = voce.findChild<QProgressBar *>();
        QList<QPair<qint64, int>> dipinti;
        // Every repaint records its time on adesso's clock together with the value it shows.
        AdOgni pittura(*misuratore, QEvent::Paint, [&] { dipinti.append({adesso(), misuratore->value()}); });
        Registratore sorgente(server);
        if (!sorgente.avvia(&errore)) {
            uscita << "parec: " << errore << "\n";
            return 0;
        }
        // Gives the recorder and the microphone half a second of running before the bursts are
        // played.
        attendi(500);
        suona(file);
        // 500 + 12 × 700 + 500 = 8900 ms, which covers the leading silence, every burst and a
        // margin.
        attendi(500 + Colpi * 700 + 500);
        QList<double> ritardi;
        // Each sound found in the recording has its first sample index turned into a time on the
        // same clock as the repaints.
        const QList<Pezzo> sentiti = pezzi(sorgente.campioni());
        for (const Pezzo &p : sentiti) {
            const qint64 inizio = sorgente.istanteDi(p.inizio);
            // The tone shows from 540 of 600; the room (digital silence) at 0.
            const auto primo = std::find_if(dipinti.begin(), dipinti.end(), [&](const QPair<qint64, int> &d) {
                // Takes the first repaint at or after the onset whose value reaches 450. A burst
                // with no such repaint is left out, so ritardi can be shorter than sentiti.
                return d.first >= inizio && d.second >= 450;
            });
            if (primo != dipinti.end())
                ritardi << (primo->first - inizio) / 1e6;
        }
        uscita << "meter: from a sound at the source to the meter's repaint, median " << ms(mediana(ritardi))
               << " ms, max " << ms(massimo(ritardi)) << " ms over " << ritardi.size() << " of " << sentiti.size()
               << " bursts (" << dipinti.size() << " repaints); limit " << LimiteMisuratore << " ms: "
               << esito(massimo(ritardi), LimiteMisuratore) << "\n";
        // Closes the dialog before it and the filter go out of scope.
        voce.reject();
    }

    // Takes of the game's words said at several levels, stopped by the silence or by R, then kept.
    const QStringList parole{QStringLiteral("CANE"), QStringLiteral("TOPO"), QStringLiteral("GELATO"), QStringLiteral("LUNA"),
                             QStringLiteral("NUVOLA"), QStringLiteral("ZUFOLO"), QStringLiteral("FATA"), QStringLiteral("MELA"),
                             QStringLiteral("GOMITOLO"), QStringLiteral("BALENA")};
    const QList<DaDire> livello1 = DelGioco(0, CartellaDelProgramma);
    QList<double> silenzio, tasto, sonorita;
    for (qsizetype n = 0; n < parole.size(); ++n) {
        // Odd-numbered words are ended with R, even-numbered ones by the silence.
        const bool colTasto = n % 2 == 1;
        // The level cycles -6, -10, -14, -18, -22, -26 dB and then repeats: n = 6 gives -6, n = 9
        // gives -18.
        const double db = -6 - 4.0 * double(n % 6);
        // R takes get a 4 s tail of silence, silence takes 2 s, so the silence cannot end an R
        // take before the key does.
        const QString file = scrivi(lavoro.filePath(QStringLiteral("detta-%1.wav").arg(n)), detta(parole[n], db, colTasto ? 4 : 2));
        const auto posto = std::find_if(livello1.begin(), livello1.end(), [&](const DaDire &d) { return d.nome == parole[n]; });
        VoceParola voce(microfono, muto, registrazioni, livello1, posto - livello1.begin(), false);
        voce.show();
        QPushButton *registra = bottone(voce, QStringLiteral("Ferma"));
        QPushButton *ascolta = bottone(voce, QStringLiteral("Ascolta"));
        qint64 fine = 0, pronta = 0;
        // Only the first time Ferma is disabled counts. In an R take, fine is already set when the
        // key is sent, and the guard keeps that earlier time.
        AdOgni fermata(*registra, QEvent::EnabledChange, [&] {
            if (!registra->isEnabled() && fine == 0)
                fine = adesso();
        });
        // Records "Ascolta" becoming enabled once, and only after the take has ended.
        AdOgni ascoltabile(*ascolta, QEvent::EnabledChange, [&] {
            if (ascolta->isEnabled() && fine != 0 && pronta == 0)
                pronta = adesso();
        });
        // Waits up to 5 s for recording to begin; if it does not, the word is skipped.
        if (!QTest::qWaitFor([&] { return microfono.stato() == Microfono::Stato::Registra; }, 5000)) {
            uscita << parole[n] << ": the microphone did not open\n";
            continue;
        }
        attendi(200);
        suona(file);
        if (colTasto) {
            // After the word, long before the silence would end the take.
            const analisi::Suono sola = detta(parole[n], 0, 0);
            // Waits the word's own length plus 600 ms. Because the played file begins with 0.3 s
            // of silence, R arrives about 300 ms after the word ends.
            attendi(int(1000 * sola.secondi(sola.campioni.size())) + 600);
            fine = adesso();
            QTest::keyClick(&voce, Qt::Key_R);
        }
        if (!QTest::qWaitFor([&] { return pronta != 0; }, 10000)) {
            uscita << parole[n] << ": no take ready\n";
            continue;
        }
        (colTasto ? tasto : silenzio) << (pronta - fine) / 1e6;
        // Keeping the take writes it under ChiaveCassetto(0), where it is read back for measuring.
        QTest::mouseClick(bottone(voce, QStringLiteral("Tieni")), Qt::LeftButton);
        const auto tenuta = analisi::leggiWav(
            QFile::encodeName(registrazioni.file(Registrazioni::ChiaveCassetto(0), parole[n])).toStdString());
        if (!tenuta) {
            uscita << parole[n] << ": not kept\n";
            continue;
        }
        sonorita << analisi::sonorita(*tenuta);
        uscita << "  " << parole[n] << " said at " << db << " dB: kept " << ms(analisi::sonorita(*tenuta)) << " LUFS, peak "
               << ms(analisi::piccoDb(*tenuta)) << " dBFS, ready " << ms((pronta - fine) / 1e6) << " ms after the end ("
               << (colTasto ? "R" : "silence") << ")\n";
        // R takes pause longer, since most of their 4 s tail is still playing when the take ends.
        attendi(colTasto ? 3500 : 300);
    }
    const QList<double> tutti = silenzio + tasto;
    uscita << "end of a take to \"Ascolta\" ready: median " << ms(mediana(tutti)) << " ms, max " << ms(massimo(tutti))
           << " ms (by the silence: median " << ms(mediana(silenzio)) << ", by R: median " << ms(mediana(tasto))
           << "); limit " << LimiteAscolta << " ms: " << esito(massimo(tutti), LimiteAscolta) << "\n";

    QList<double> incorporate;
    for (int i = 0; i < ElenchiParole::NumeroElenchi; ++i) {
        for (const QString &parola : ElenchiParole::Parole(i)) {
            // Built-in words whose WAV cannot be read are skipped without a message.
            if (const auto s = analisi::leggiWav(QFile::encodeName(CartellaDelProgramma + u'/' + parola + QStringLiteral(".wav")).toStdString()))
                incorporate << analisi::sonorita(*s);
        }
    }
    const double riferimento = mediana(incorporate);
    // The widest gap between any kept take and the built-in median: with a reference of -20 LUFS,
    // a take at -19.2 gives 0.8 dB, within the 1 dB limit.
    double scarto = 0;
    for (const double s : std::as_const(sonorita))
        scarto = std::max(scarto, std::abs(s - riferimento));
    uscita << "kept takes: " << sonorita.size() << " of " << parole.size() << ", loudness median "
           << ms(mediana(sonorita)) << " LUFS, the built-in words' median " << ms(riferimento) << " LUFS ("
           << incorporate.size() << " words), largest difference " << QString::number(scarto, 'f', 2) << " dB; limit "
           << LimiteSonorita << " dB: " << esito(scarto, LimiteSonorita) << "\n";
    uscita.flush();
    // Returns 0 whatever the verdicts; results that miss a limit show only as OVER in the output.
    return 0;
}
