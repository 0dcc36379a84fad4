// SPDX-License-Identifier: GPL-3.0-or-later
// A new word's voice: from the call to the WAV ready, and to its first sound heard through the game's
// player on a private null sink; with festival started by the word itself (cold) and kept running
// (warm, as the teacher's corner keeps it). Prints, never fails.

#include "LettorePulse.h"
#include "ProvaAudio.h"
#include "Sintesi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

using namespace ProvaAudio;

namespace {

const QString CartellaDelProgramma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);

// Words a teacher might add, none of them the game's own; the last two with how they are said.
const QList<QPair<QString, QString>> Parole = {
    {QStringLiteral("GATTINO"), {}}, {QStringLiteral("TRENO"), {}}, {QStringLiteral("PERCHÉ"), {}},
    {QStringLiteral("CIOCCOLATA"), {}}, {QStringLiteral("QUADERNO"), {}}, {QStringLiteral("L'ORSO"), {}},
    {QStringLiteral("ZAINO"), {}}, {QStringLiteral("BICICLETTA"), {}}, {QStringLiteral("ANCORA"), QStringLiteral("ancóra")},
    {QStringLiteral("JOHN"), QStringLiteral("Gion")},
};

// Resident memory of a process, in MiB, from /proc.
double memoria(qint64 pid)
{
    QFile stato(QStringLiteral("/proc/%1/status").arg(pid));
    if (!stato.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : stato.readAll().split('\n')) {
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The festival child of this process, found through /proc.
qint64 festival()
{
    const QString nostro = QString::number(QCoreApplication::applicationPid());
    for (const QString &voce : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(voce));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray riga = stat.readAll();
        const qsizetype fine = riga.lastIndexOf(')');
        if (riga.contains("(festival)") && riga.mid(fine + 2).split(' ').value(1) == nostro.toLatin1())
            return voce.toLongLong();
    }
    return 0;
}

struct Misura
{
    double pronta = -1; // ms from the call until the WAV is ready
    double udita = -1;  // ms from the call until its first sound is heard
    QString errore;
};

// One word: made, then played on pronta, as the corner does; its first sound found in the recording.
Misura misura(voce::Sintesi &sintesi, Lettore &lettore, Registratore &registratore, const QString &parola,
              const QString &pronuncia, const QString &wav)
{
    Misura m;
    QSignalSpy pronte(&sintesi, &voce::Sintesi::pronta), fallite(&sintesi, &voce::Sintesi::fallita);
    qint64 fatto = 0;
    const auto collegamento = QObject::connect(&sintesi, &voce::Sintesi::pronta, &sintesi, [&](const QString &file) {
        fatto = adesso();
        lettore.suona(file);
    });
    const qint64 inizio = adesso();
    sintesi.parla(parola, pronuncia, wav);
    const QDeadlineTimer scadenza(30000);
    while (pronte.isEmpty() && fallite.isEmpty() && !scadenza.hasExpired())
        attendi(1);
    QObject::disconnect(collegamento);
    if (!fallite.isEmpty()) {
        m.errore = fallite.first().value(1).toString();
        return m;
    }
    if (pronte.isEmpty()) {
        m.errore = QStringLiteral("no answer in 30 s");
        return m;
    }
    attendi(1500);
    m.pronta = (fatto - inizio) / 1e6;
    const qint64 trovato = primoSuono(registratore.campioni(), registratore.indiceAl(inizio));
    if (trovato >= 0)
        m.udita = (registratore.istanteDi(trovato) - inizio) / 1e6;
    return m;
}

QString ms(double valore)
{
    return valore < 0 ? QStringLiteral("none") : QString::number(valore, 'f', 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream uscita(stdout);
    const voce::Impostazioni impostazioni = voce::Impostazioni::dallaCartella(CartellaDelProgramma);
    if (!QFile::exists(impostazioni.scm)) {
        uscita << "no voce.scm beside the program: nothing measured\n";
        return 0;
    }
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
    LettorePulse lettore;
    lettore.avvia();
    const QDeadlineTimer scadenza(10000);
    while (!lettore.attivo() && !scadenza.hasExpired())
        attendi(1);
    Registratore registratore(server);
    if (!lettore.attivo() || !registratore.avvia(&errore)) {
        uscita << "the player or the recorder never reached the sound server " << errore << "\n";
        return 0;
    }
    const double buffer = bufferSink();
    QTemporaryDir cartella;
    uscita << "A new word's voice; heard = the first sample mixed into the sink plus its " << ms(buffer)
           << " ms buffer. Target: heard at most 1000 ms after the call.\n";

    // Cold: festival starts for the word itself, three times.
    QList<double> freddePronte, freddeUdite;
    for (int i = 0; i < 3; ++i) {
        voce::Sintesi sintesi(impostazioni);
        const Misura m = misura(sintesi, lettore, registratore, Parole[i].first, Parole[i].second,
                                cartella.filePath(QStringLiteral("freddo%1.wav").arg(i)));
        if (!m.errore.isEmpty())
            uscita << "cold " << Parole[i].first << ": " << m.errore << "\n";
        freddePronte.append(m.pronta);
        if (m.udita >= 0)
            freddeUdite.append(m.udita + buffer);
    }
    uscita << "cold (festival started by the word): ready " << ms(mediana(freddePronte)) << " ms, heard "
           << ms(mediana(freddeUdite)) << " ms (median of " << freddeUdite.size() << "); "
           << (freddeUdite.size() == 3 && mediana(freddeUdite) <= 1000 ? "within" : "NOT within") << " 1000 ms\n";

    // Warm: festival started when the corner opens, then every word.
    voce::Sintesi sintesi(impostazioni);
    QSignalSpy preparate(&sintesi, &voce::Sintesi::preparata);
    QElapsedTimer avvio;
    avvio.start();
    sintesi.prepara();
    while (preparate.isEmpty() && avvio.elapsed() < 30000)
        attendi(1);
    uscita << "festival's start with the voice loaded: " << avvio.elapsed() << " ms "
           << preparate.value(0).value(0).toString() << "\n";
    QList<double> pronte, udite;
    double peggiore = 0;
    for (const auto &[parola, pronuncia] : Parole) {
        const Misura m = misura(sintesi, lettore, registratore, parola, pronuncia,
                                cartella.filePath(parola + QStringLiteral(".wav")));
        if (!m.errore.isEmpty()) {
            uscita << parola << ": " << m.errore << "\n";
            continue;
        }
        pronte.append(m.pronta);
        if (m.udita >= 0) {
            udite.append(m.udita + buffer);
            peggiore = std::max(peggiore, m.udita + buffer);
        }
        uscita << QStringLiteral("  %1 ready %2 ms, heard %3 ms\n").arg(parola, -12).arg(ms(m.pronta), 5).arg(ms(m.udita < 0 ? -1 : m.udita + buffer), 5);
    }
    uscita << "warm (festival kept running): ready " << ms(mediana(pronte)) << " ms, heard " << ms(mediana(udite))
           << " ms (median of " << udite.size() << " words, worst " << ms(peggiore) << " ms); "
           << (udite.size() == Parole.size() && peggiore <= 1000 ? "within" : "NOT within") << " 1000 ms\n";
    const qint64 pid = festival();
    uscita << "the running festival holds " << QString::number(memoria(pid), 'f', 1) << " MiB resident\n";
    return 0;
}
