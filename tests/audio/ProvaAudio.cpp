// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProvaAudio.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ProvaAudio {

namespace {

// Name of the null sink; the recorder and sorgenteMonitor both derive the monitor source from it
// by appending ".monitor".
constexpr char NomeSink[] = "prova";
// Half scale: loud enough to stand far above the floor, never clipped by a mix.
constexpr double Ampiezza = 0.5 * 32767;
// The null sink is digital silence, so any sample this far from zero is sound.
constexpr int SogliaCampione = 64;
// A 5 ms window must exceed this RMS to count as loud; it is far below the RMS of a half-scale
// sine, 16383.5/√2 ≈ 11585.
constexpr int SogliaRms = 300;
// Five milliseconds in samples: 44100 * 5 / 1000 = 220.
constexpr int Finestra = Campionamento * 5 / 1000;
// One millisecond in samples: 44100 / 1000 = 44.
constexpr int Pausa = Campionamento / 1000;

// The same path is passed to the native protocol module and polled by accetta, so both must agree
// on it.
QString socketDi(const QString &cartella)
{
    return cartella + QStringLiteral("/run/native");
}

// True when a server listens on the socket.
bool accetta(const QString &percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    // sun_path keeps its terminating zero from the zero-initialised struct, so a name as long as
    // the field or longer is refused.
    if (nome.size() >= qsizetype(sizeof indirizzo.sun_path))
        return false;
    std::copy(nome.begin(), nome.end(), indirizzo.sun_path);
    const int presa = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (presa < 0)
        return false;
    // A successful connect is the whole test; the socket is closed at once without speaking the
    // protocol.
    const bool connesso = ::connect(presa, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof indirizzo) == 0;
    ::close(presa);
    return connesso;
}

// Builds the 44-byte header for 16-bit PCM; the RIFF size is 36 plus the data bytes, the file size
// less the 8 bytes of "RIFF" and the size field.
QByteArray intestazioneWav(int campionamento, int canali, quint32 byteDati)
{
    QByteArray testa;
    QDataStream flusso(&testa, QIODevice::WriteOnly);
    flusso.setByteOrder(QDataStream::LittleEndian);
    // Bytes per frame: two per sample per channel, so mono gives 2 and stereo gives 4.
    const quint16 allineamento = quint16(canali * 2);
    flusso.writeRawData("RIFF", 4);
    flusso << quint32(36 + byteDati);
    flusso.writeRawData("WAVEfmt ", 8);
    // fmt chunk of 16 bytes, format 1 for PCM, then the byte rate, rate times block align (44100
    // mono gives 88200), block align and 16 bits per sample.
    flusso << quint32(16) << quint16(1) << quint16(canali) << quint32(campionamento)
           << quint32(campionamento * allineamento) << allineamento << quint16(16);
    flusso.writeRawData("data", 4);
    flusso << byteDati;
    return testa;
}

} // namespace

// The steady clock does not jump with wall-clock changes, so differences between two readings are
// true intervals.
qint64 adesso()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

// A local event loop, unlike a sleep, delivers queued signals such as parec's
// readyReadStandardOutput while it waits.
void attendi(int ms)
{
    QEventLoop ciclo;
    QTimer::singleShot(ms, Qt::PreciseTimer, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

QByteArray wavTono(double frequenza, int durataMs, int campionamento, int canali)
{
    // 64-bit product before dividing; for example 44100 Hz and 250 ms give 11025 frames, truncated
    // toward zero.
    const qint64 fotogrammi = qint64(campionamento) * durataMs / 1000;
    QByteArray dati;
    QDataStream flusso(&dati, QIODevice::WriteOnly);
    flusso.setByteOrder(QDataStream::LittleEndian);
    for (qint64 i = 0; i < fotogrammi; ++i) {
        // The phase is computed from the index rather than accumulated, so no rounding drift
        // builds up over a long tone; sample 0 is exactly zero.
        const double fase = 2 * std::numbers::pi * frequenza * double(i) / campionamento;
        const auto valore = qint16(std::lround(Ampiezza * std::sin(fase)));
        // Every channel of a frame gets the same value, interleaved frame by frame.
        for (int c = 0; c < canali; ++c)
            flusso << valore;
    }
    return intestazioneWav(campionamento, canali, quint32(dati.size())) + dati;
}

bool scriviFile(const QString &percorso, const QByteArray &dati)
{
    // Written aside and renamed, as a file replaced under a running program would be.
    const QString provvisorio = percorso + QStringLiteral(".nuovo");
    QFile file(provvisorio);
    if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size())
        return false;
    file.close();
    // QFile::rename fails when the target exists, so the old file is removed first.
    QFile::remove(percorso);
    return QFile::rename(provvisorio, percorso);
}

ServerProva::ServerProva()
{
    // Server output is discarded; its log goes to server.log through --log-target instead.
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    // Never outlive the test, even when it crashes.
    processo.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

ServerProva::~ServerProva()
{
    ferma();
}

// Only pulseaudio and parec are looked up on PATH; pactl, used by togliSink and bufferSink, is not
// checked here.
bool ServerProva::installato()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
}

QString ServerProva::indirizzo() const
{
    return QStringLiteral("unix:") + socketDi(dir.path());
}

bool ServerProva::avvia(QString *errore)
{
    // errore is written without a null check, so callers must pass a valid pointer.
    if (!dir.isValid()) {
        *errore = QStringLiteral("no temporary folder: ") + dir.errorString();
        return false;
    }
    const QDir base(dir.path());
    // These folders become the server's private home, XDG and pulse paths below, so nothing is
    // written outside the temporary folder.
    for (const char *sotto : {"run", "home", "config", "state"})
        base.mkpath(QString::fromLatin1(sotto));
    QFile::setPermissions(base.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Nothing of the user's session: no bus name, no display, no config.
    for (const char *via : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER",
                            "PULSE_CLIENTCONFIG", "PULSE_COOKIE"})
        ambiente.remove(QString::fromLatin1(via));
    // Every path points inside the temporary folder, so the server's runtime, state and config
    // files stay there.
    ambiente.insert(QStringLiteral("HOME"), base.filePath(QStringLiteral("home")));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), base.filePath(QStringLiteral("run")));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), base.filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_STATE_HOME"), base.filePath(QStringLiteral("state")));
    ambiente.insert(QStringLiteral("PULSE_RUNTIME_PATH"), base.filePath(QStringLiteral("run/pulse")));
    ambiente.insert(QStringLiteral("PULSE_STATE_PATH"), base.filePath(QStringLiteral("state")));
    processo.setProcessEnvironment(ambiente);

    const QString registro = base.filePath(QStringLiteral("server.log"));
    // The sink comes before the socket, so a client that connects finds it.
    // No rewinds: the monitor drops what a rewind re-renders, the start of each sound.
    QStringList argomenti{QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                          QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                          QStringLiteral("--no-cpu-limit=yes"), QStringLiteral("--log-target=file:") + registro};
    // With conSink false no sink is loaded, so the server has neither a sink nor a monitor source.
    if (conSink) {
        argomenti << QStringLiteral("-L")
                  << QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=2 norewinds=1")
                             .arg(QLatin1String(NomeSink))
                             .arg(Campionamento);
    }
    // auth-anonymous=1 lets clients connect without a cookie.
    argomenti << QStringLiteral("-L")
              << QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socketDi(dir.path());
    processo.start(QStringLiteral("pulseaudio"), argomenti);
    // waitForStarted only says the program launched; readiness is checked afterwards by polling
    // the socket.
    if (!processo.waitForStarted(5000)) {
        *errore = QStringLiteral("pulseaudio did not start: ") + processo.errorString();
        return false;
    }

    // Polls every 20 ms for up to 10 s and leaves early when the server exits, so its log can be
    // reported at once.
    const QDeadlineTimer scadenza(10000);
    while (!scadenza.hasExpired()) {
        if (processo.state() != QProcess::Running)
            break;
        if (accetta(socketDi(dir.path())))
            return true;
        QThread::msleep(20);
    }
    // On failure the server log becomes the error text, and the server is stopped before
    // returning.
    QFile log(registro);
    log.open(QIODevice::ReadOnly);
    *errore = QStringLiteral("pulseaudio took no clients: ") + QString::fromLocal8Bit(log.readAll());
    ferma();
    return false;
}

// Called by the destructor and by avvia on failure; it sends SIGTERM, and after 5 s without an
// exit it sends SIGKILL and waits another 5 s.
void ServerProva::ferma()
{
    if (processo.state() == QProcess::NotRunning)
        return;
    processo.terminate();
    if (!processo.waitForFinished(5000)) {
        processo.kill();
        processo.waitForFinished(5000);
    }
}

// Changes only this process's environment, so it must run before clients are created here or
// children are started that inherit it; autospawn = no stops a client from starting a server of
// its own.
void ServerProva::indirizzaClienti() const
{
    const QDir base(dir.path());
    QFile configurazione(base.filePath(QStringLiteral("client.conf")));
    if (configurazione.open(QIODevice::WriteOnly))
        configurazione.write("autospawn = no\n");
    qputenv("PULSE_SERVER", indirizzo().toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", configurazione.fileName().toLocal8Bit());
    // Else libpulse would create a cookie in the user's home.
    qputenv("PULSE_COOKIE", base.filePath(QStringLiteral("cookie")).toLocal8Bit());
}

bool ServerProva::togliSink(QString *errore)
{
    QProcess pactl;
    // unload-module with a module name unloads every loaded module-null-sink, which here is the
    // one avvia loaded.
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("--server=") + indirizzo(), QStringLiteral("unload-module"),
                                          QStringLiteral("module-null-sink")});
    // Both a timeout and a nonzero exit code count as failure; pactl's stderr becomes the error
    // text.
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) {
        *errore = QStringLiteral("pactl unload-module: ") + QString::fromLocal8Bit(pactl.readAllStandardError());
        return false;
    }
    return true;
}

QString sorgenteMonitor()
{
    return QStringLiteral("%1.monitor").arg(QLatin1String(NomeSink));
}

// The server is held by reference, so it must outlive the recorder.
Registratore::Registratore(const ServerProva &daAscoltare) : server(daAscoltare)
{
    parec.setStandardErrorFile(QProcess::nullDevice());
    parec.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Reads happen only while an event loop runs or waitForReadyRead is called; each one goes
    // through leggi, which stamps its arrival time.
    connect(&parec, &QProcess::readyReadStandardOutput, this, &Registratore::leggi);
}

Registratore::~Registratore()
{
    ferma();
}

bool Registratore::avvia(QString *errore)
{
    // Mono s16le at Campionamento is the format leggi decodes; the 10 ms latency asks for data in
    // small, frequent reads.
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("--server=") + server.indirizzo(),
                 QStringLiteral("--device=%1.monitor").arg(QLatin1String(NomeSink)), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(Campionamento),
                 QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    if (!parec.waitForStarted(5000)) {
        *errore = QStringLiteral("parec did not start: ") + parec.errorString();
        return false;
    }
    // Samples flowing for a while: the stream is live and the null sink runs.
    const QDeadlineTimer scadenza(5000);
    // Campionamento / 10 is 4410 samples, a tenth of a second; waitForReadyRead emits readyRead,
    // which runs leggi and grows dati.
    while (dati.size() < Campionamento / 10) {
        if (scadenza.hasExpired() || parec.state() != QProcess::Running) {
            *errore = QStringLiteral("parec recorded nothing");
            return false;
        }
        parec.waitForReadyRead(100);
    }
    return true;
}

void Registratore::ferma()
{
    if (parec.state() == QProcess::NotRunning)
        return;
    // Data already in the pipe is read before the process ends, so no samples are lost.
    leggi();
    parec.terminate();
    if (!parec.waitForFinished(3000)) {
        parec.kill();
        parec.waitForFinished(3000);
    }
}

void Registratore::leggi()
{
    // The time is taken before reading, as close as possible to when the data became readable.
    const qint64 arrivo = adesso();
    resto += parec.readAllStandardOutput();
    // Two bytes per sample; an odd trailing byte stays in resto for the next read.
    const qsizetype nuovi = resto.size() / 2;
    if (nuovi == 0)
        return;
    const auto *byte = reinterpret_cast<const uchar *>(resto.constData());
    dati.reserve(dati.size() + nuovi);
    for (qsizetype i = 0; i < nuovi; ++i)
        dati.append(qint16(byte[2 * i] | (byte[2 * i + 1] << 8)));
    resto.remove(0, nuovi * 2);

    // Each entry says that samples up to this total were readable by this time; entries are in
    // arrival order.
    letture.append({arrivo, dati.size()});
}

// Each read estimates the time of sample 0 as its arrival minus the duration of all samples so
// far; delivery delay only makes an estimate later, so the minimum wins. For example, a read at
// 2e9 ns with 44100 samples gives 1e9. Returns 0 when no read qualifies.
qint64 Registratore::origine(qint64 daArrivo, qint64 daCampione) const
{
    constexpr qint64 MezzoSecondo = 500000000;
    qint64 migliore = std::numeric_limits<qint64>::max();
    for (const Lettura &l : letture) {
        if (l.arrivo < daArrivo || l.campioni < daCampione)
            continue;
        // letture is in arrival order, so the scan ends once a read is past both bounds by half a
        // second.
        if (l.arrivo > daArrivo + MezzoSecondo && l.campioni > daCampione + Campionamento / 2)
            break;
        migliore = std::min(migliore, l.arrivo - l.campioni * 1000000000LL / Campionamento);
    }
    return migliore == std::numeric_limits<qint64>::max() ? 0 : migliore;
}

qint64 Registratore::istanteDi(qint64 indice) const
{
    // Any arrival qualifies, but only reads that include indice; for example, origin 1e9 and
    // indice 22050 give 1e9 + 5e8 ns.
    return origine(std::numeric_limits<qint64>::min(), indice) + indice * 1000000000LL / Campionamento;
}

qint64 Registratore::indiceAl(qint64 istante) const
{
    // Uses reads arriving at or after istante; for example, istante 1.5e9 and origin 1e9 give
    // 0.5e9 * 44100 / 1e9 = 22050. Negative results become 0.
    return std::max<qint64>(0, (istante - origine(istante, 0)) * Campionamento / 1000000000LL);
}

qint64 primoSuono(const QList<qint16> &campioni, qint64 da)
{
    for (qint64 i = std::max<qint64>(0, da); i < campioni.size(); ++i) {
        if (std::abs(campioni[i]) > SogliaCampione)
            return i;
    }
    return -1;
}

namespace {

// The caller must keep inizio + Finestra within the list; the sum is in double so squares of
// full-scale samples cannot overflow.
bool forte(const QList<qint16> &campioni, qint64 inizio)
{
    double somma = 0;
    for (qint64 i = inizio; i < inizio + Finestra; ++i)
        somma += double(campioni[i]) * campioni[i];
    return std::sqrt(somma / Finestra) > SogliaRms;
}

// Splits a stretch where the rising zero crossings' spacing changes by over a sixth.
void dividi(const QList<qint16> &campioni, qint64 inizio, qint64 fine, QList<Pezzo> &esito)
{
    // A rising crossing is the first non-negative sample after a negative one; the gaps between
    // crossings are periods in samples.
    QList<qint64> incroci;
    for (qint64 i = inizio + 1; i < fine; ++i) {
        if (campioni[i - 1] < 0 && campioni[i] >= 0)
            incroci.append(i);
    }
    // Both fields are indices into incroci, and a run spans ultimo - primo periods.
    struct Tratto
    {
        qsizetype primo; // index into incroci
        qsizetype ultimo;
    };
    QList<Tratto> tratti;
    // A period joins the current run when it lies within a sixth of the run's mean period; for
    // example, 440 Hz has about 100.2 samples and a tolerance of about 16.7, so a jump to 880 Hz,
    // about 50, starts a new run.
    for (qsizetype j = 0; j + 1 < incroci.size(); ++j) {
        const double periodo = incroci[j + 1] - incroci[j];
        if (!tratti.isEmpty()) {
            Tratto &corrente = tratti.last();
            const double medio = double(incroci[corrente.ultimo] - incroci[corrente.primo])
                    / double(corrente.ultimo - corrente.primo);
            if (std::abs(periodo - medio) <= medio / 6) {
                corrente.ultimo = j + 1;
                continue;
            }
        }
        tratti.append({j, j + 1});
    }
    // A run of fewer than three periods is the seam of a cut: it joins the run after it.
    for (qsizetype k = tratti.size() - 2; k >= 0; --k) {
        if (tratti[k].ultimo - tratti[k].primo < 3) {
            tratti[k + 1].primo = tratti[k].primo;
            tratti.removeAt(k);
        }
    }
    // A short trailing run is dropped unless it is the only one; its samples still fall in the
    // previous piece, which ends at fine.
    if (tratti.size() > 1 && tratti.last().ultimo - tratti.last().primo < 3)
        tratti.removeLast();

    // Fewer than two crossings give no run, so the whole stretch becomes one piece with frequency
    // 0.
    if (tratti.isEmpty()) {
        esito.append({inizio, fine, 0});
        return;
    }
    for (qsizetype k = 0; k < tratti.size(); ++k) {
        const Tratto &t = tratti[k];
        Pezzo pezzo;
        // The pieces tile the stretch: the first starts at inizio, each later one at its first
        // crossing, and each ends where the next begins.
        pezzo.inizio = k == 0 ? inizio : incroci[t.primo];
        pezzo.fine = k + 1 == tratti.size() ? fine : incroci[tratti[k + 1].primo];
        // Periods times rate over the samples spanned; for example, 10 periods over 1002 samples
        // give about 440.1 Hz.
        pezzo.frequenza = double(t.ultimo - t.primo) * Campionamento
                / double(incroci[t.ultimo] - incroci[t.primo]);
        esito.append(pezzo);
    }
}

} // namespace

QList<Pezzo> pezzi(const QList<qint16> &campioni, qint64 da, qint64 a)
{
    // A negative or too large a means the end of the list.
    if (a < 0 || a > campioni.size())
        a = campioni.size();
    QList<Pezzo> esito;
    qint64 i = std::max<qint64>(0, da);
    while (i < a) {
        if (std::abs(campioni[i]) <= SogliaCampione) {
            ++i;
            continue;
        }
        // A stretch ends at the first millisecond of floor: a tone never stays near zero that long.
        const qint64 inizio = i;
        qint64 ultimo = i;
        // Continues while the gap since the last loud sample is at most 44 samples, so 45 quiet
        // samples in a row, or reaching a, end the stretch.
        while (i < a && i - ultimo <= Pausa) {
            if (std::abs(campioni[i]) > SogliaCampione)
                ultimo = i;
            ++i;
        }
        const qint64 fine = ultimo + 1;
        // Clicks and crumbs are not sounds: at least one loud 5 ms window.
        bool udibile = false;
        // Whole 220-sample windows stepped by 44, so a stretch shorter than 220 samples is never
        // audible.
        for (qint64 f = inizio; f + Finestra <= fine && !udibile; f += Finestra / 5)
            udibile = forte(campioni, f);
        if (udibile)
            dividi(campioni, inizio, fine, esito);
    }
    return esito;
}

// Each piece reads like "100.0 ms +250.0 ms @ 440 Hz", joined with "; ".
QString descrivi(const QList<Pezzo> &elenco)
{
    QStringList righe;
    for (const Pezzo &p : elenco) {
        righe << QStringLiteral("%1 ms +%2 ms @ %3 Hz")
                         .arg(p.inizioMs(), 0, 'f', 1)
                         .arg(p.durataMs(), 0, 'f', 1)
                         .arg(p.frequenza, 0, 'f', 0);
    }
    return righe.join(QStringLiteral("; "));
}

// Taken by value, so sorting leaves the caller's list alone; for example, {1,3,5,7} gives 4, and
// an empty list gives 0.
double mediana(QList<double> valori)
{
    if (valori.isEmpty())
        return 0;
    std::sort(valori.begin(), valori.end());
    const qsizetype meta = valori.size() / 2;
    return valori.size() % 2 ? valori[meta] : (valori[meta - 1] + valori[meta]) / 2;
}

double bufferSink()
{
    QProcess pactl;
    // No --server argument, so pactl reaches whichever server the environment names, such as the
    // one indirizzaClienti sets.
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")});
    pactl.waitForFinished(3000);
    static const QRegularExpression configurata(QStringLiteral("configured (\\d+) usec"));
    const QRegularExpressionMatch trovata = configurata.match(QString::fromLocal8Bit(pactl.readAllStandardOutput()));
    // The first "configured N usec" in the output is converted to ms, so 40000 gives 40; no match
    // or no output gives 0.
    return trovata.hasMatch() ? trovata.captured(1).toDouble() / 1000 : 0;
}

} // namespace ProvaAudio
