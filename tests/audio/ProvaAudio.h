// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

// Tone files, a private sound server, a recorder of its sink and the analysis, for tests and benchmarks.
namespace ProvaAudio {

// Rate and layout of the recording: 16-bit mono.
constexpr int Campionamento = 44100;

// Nanoseconds of the steady clock, the one time base of calls and recording.
qint64 adesso();

// Runs the event loop for ms milliseconds, so the recorder keeps reading.
void attendi(int ms);

// A 16-bit PCM sine tone at half scale with no fade, so its edges show in the recording to the sample.
QByteArray wavTono(double frequenza, int durataMs, int campionamento = Campionamento, int canali = 1);
bool scriviFile(const QString &percorso, const QByteArray &dati);

// A PulseAudio server with one null sink in a private folder, apart from any user's; it dies with its starter.
class ServerProva
{
public:
    ServerProva();
    ~ServerProva();

    // Starts the server and waits until it takes clients; errore tells why not.
    bool avvia(QString *errore);
    void ferma();

    // The client settings that lead to this server and to nothing of the user's.
    void indirizzaClienti() const;

    // Takes the null sink away, and its monitor with it, as a device unplugged.
    bool togliSink(QString *errore);

    // Without a sink the server has no source either: a computer without a microphone.
    bool conSink = true;

    QString indirizzo() const;
    QString cartella() const { return dir.path(); }

    static bool installato();

private:
    QTemporaryDir dir;
    QProcess processo;
};

// The null sink's monitor, as a recording source.
QString sorgenteMonitor();

// Records the null sink's monitor with parec, and when each sample could first be read.
class Registratore : public QObject
{
public:
    explicit Registratore(const ServerProva &daAscoltare);
    ~Registratore() override;

    // Starts recording and waits until samples flow.
    bool avvia(QString *errore);
    void ferma();

    const QList<qint16> &campioni() const { return dati; }

    // The earliest arrival line of the reads in the next half second: no pipe jitter, no stale sink pace.
    qint64 istanteDi(qint64 indice) const;
    qint64 indiceAl(qint64 istante) const;

private:
    void leggi();

    const ServerProva &server;
    QProcess parec;
    QByteArray resto;
    struct Lettura
    {
        qint64 arrivo;
        qint64 campioni; // recorded so far
    };
    qint64 origine(qint64 daArrivo, qint64 daCampione) const;

    QList<qint16> dati;
    QList<Lettura> letture;
};

// A stretch of one tone in the recording, in samples.
struct Pezzo
{
    qint64 inizio = 0;
    qint64 fine = 0;
    double frequenza = 0;

    double durataMs() const { return (fine - inizio) * 1000.0 / Campionamento; }
    double inizioMs() const { return inizio * 1000.0 / Campionamento; }
    double fineMs() const { return fine * 1000.0 / Campionamento; }
};

// Stretches off the floor with no 1 ms gap and one loud 5 ms window, split where the frequency changes.
QList<Pezzo> pezzi(const QList<qint16> &campioni, qint64 da = 0, qint64 a = -1);

// The first sample at or after da above the noise floor, or -1.
qint64 primoSuono(const QList<qint16> &campioni, qint64 da);

QString descrivi(const QList<Pezzo> &elenco);

double mediana(QList<double> valori);

// The null sink's configured latency in ms: it mixes that far ahead of its clock, like a device's buffer.
double bufferSink();

// What a call of the player may take: a busy machine can take a scheduler slice or two from it;
// a call that waited for a file or a server would take far longer.
constexpr double LimiteChiamataMs = 10.0;

} // namespace ProvaAudio
