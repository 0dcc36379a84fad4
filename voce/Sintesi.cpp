// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sintesi.h"

#include "analisi.h"
#include "livella.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>

#include <utility>

namespace voce {

namespace {

// This message is returned whenever festival cannot be started, dies before answering, or reports
// that the voice symbol is unbound.
const QString MancaVoce = QStringLiteral("Manca la voce italiana: installare festival e festvox-italp16k");

// The letters festival's Italian voice can read, beside the plain ones.
const QString Accentate = QStringLiteral("àèéìíòóùúÀÈÉÌÍÒÓÙÚ");

// The whitelist leaves out double quotes and backslashes. That is what lets parla put the text
// inside a Scheme string without escaping it.
bool ammesso(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || u == '\''
           || u == '-' || u == ',' || u == '.' || Accentate.contains(c);
}

// A Scheme string of a path: quotes and backslashes escaped; a path with a line break is refused.
std::optional<QByteArray> stringaScheme(const QString &percorso)
{
    // A line break or NUL is refused because the path is sent inside a line of a command on
    // festival's input. Backslashes are doubled before quotes are escaped, so the backslash added
    // before a quote is not doubled too. For example, a"b becomes "a\"b".
    QByteArray byte = QFile::encodeName(percorso);
    if (byte.contains('\n') || byte.contains('\r') || byte.contains('\0'))
        return std::nullopt;
    byte.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + byte + '"';
}

} // namespace

// Only the path of voce.scm is set; every other setting keeps its default.
Impostazioni Impostazioni::dallaCartella(const QString &cartellaMedia)
{
    Impostazioni i;
    i.scm = QDir(cartellaMedia).filePath(QStringLiteral("voce.scm"));
    return i;
}

// A non-blank pronuncia wins; otherwise the lowercased word is used. The checks run in order:
// empty, too long, no letter or digit, then the first character the voice cannot read. For
// example, "L’ape" with no pronuncia becomes "l'ape".
std::optional<QString> testoDaDire(const QString &parola, const QString &pronuncia, QString *errore)
{
    // A typographic apostrophe is the one a word processor gives.
    QString testo = (pronuncia.trimmed().isEmpty() ? parola.toLower() : pronuncia).trimmed();
    testo.replace(QChar(0x2019), QLatin1Char('\''));
    QString motivo;
    if (testo.isEmpty())
        motivo = QStringLiteral("Manca la parola da dire.");
    else if (testo.size() > LunghezzaMassima)
        motivo = QStringLiteral("Il testo da dire è troppo lungo: al massimo %1 caratteri.").arg(LunghezzaMassima);
    else if (!std::any_of(testo.begin(), testo.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        motivo = QStringLiteral("Il testo da dire non ha né lettere né cifre.");
    for (const QChar c : std::as_const(testo)) {
        if (motivo.isEmpty() && !ammesso(c)) {
            // A character that cannot be printed is shown by its code, so a tab appears as U+0009.
            const QString mostrato = c.isPrint() ? QString(c) : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            motivo = QStringLiteral("La voce non sa dire «%1»: si possono usare lettere, vocali accentate, "
                                    "apostrofo, spazio, cifre, trattino, virgola e punto.")
                         .arg(mostrato);
        }
    }
    if (!motivo.isEmpty()) {
        if (errore)
            *errore = motivo;
        return std::nullopt;
    }
    return testo;
}

Voce::Voce(Impostazioni i) : impostazioni(std::move(i)) {}

// Closing festival's input lets it end by itself. It is killed only if it is still running after
// 500 ms.
Voce::~Voce()
{
    if (festival) {
        festival->closeWriteChannel();
        if (!festival->waitForFinished(500)) {
            festival->kill();
            festival->waitForFinished(1000);
        }
    }
}

// This returns 0 when there is no process or it has stopped.
qint64 Voce::processoFestival() const
{
    return festival && festival->state() == QProcess::Running ? festival->processId() : 0;
}

// The buffer is cleared so a restarted festival never reads lines left by the old one. The message
// is returned so callers can write return ferma(...).
QString Voce::ferma(const QString &messaggio)
{
    if (festival) {
        festival->kill();
        festival->waitForFinished(1000);
        festival.reset();
    }
    uscita.clear();
    return messaggio;
}

// The next line of festival's output that starts with inizio, within attesaMs; none if festival
// ends or keeps silent. The rest of its output is passed over; what it says on standard error is dropped.
std::optional<QByteArray> Voce::riga(const QByteArray &inizio, int attesaMs)
{
    // uscita keeps a partial line between calls, and lines that don't match are discarded.
    // Standard error is read on each pass so it does not pile up unread.
    const QDeadlineTimer scadenza(attesaMs);
    for (;;) {
        uscita += festival->readAllStandardOutput();
        festival->readAllStandardError();
        qsizetype fine;
        while ((fine = uscita.indexOf('\n')) >= 0) {
            const QByteArray letta = uscita.left(fine);
            uscita.remove(0, fine + 1);
            if (letta.startsWith(inizio))
                return letta;
        }
        if (festival->state() != QProcess::Running || scadenza.hasExpired())
            return std::nullopt;
        // The wait is at least 1 ms, so a remainder of zero cannot become a wait of -1, which Qt
        // treats as waiting forever.
        festival->waitForReadyRead(int(std::max<qint64>(1, scadenza.remainingTime())));
    }
}

// A running festival is reused as it is. Otherwise the steps run in order: temporary folder,
// voce.scm, process start, then the set-up command and its answer. Each failure after the start
// kills festival through ferma, so the next call starts over.
QString Voce::prepara()
{
    if (festival && festival->state() == QProcess::Running)
        return {};
    festival.reset();
    if (!lavoro.isValid())
        return QStringLiteral("Non riesco a creare una cartella temporanea per la voce.");
    const QFileInfo scm(impostazioni.scm);
    const auto percorsoScm = stringaScheme(scm.absoluteFilePath());
    if (!scm.isFile() || !scm.isReadable() || !percorsoScm)
        return QStringLiteral("Manca il file della voce del gioco (%1): reinstallare il programma.").arg(impostazioni.scm);

    festival = std::make_unique<QProcess>();
    festival->setProgram(impostazioni.festival);
    // Festival's default heap of ten million cells takes 3 s and 330 MiB to set up; a million
    // starts in 0.5 s with 50 MiB and says the longest text as well, sample for sample.
    festival->setArguments({QStringLiteral("--pipe"), QStringLiteral("--heap"), QStringLiteral("1000000")});
    festival->setWorkingDirectory(lavoro.path());
    festival->start();
    if (!festival->waitForStarted(impostazioni.avvioMs))
        return ferma(MancaVoce);
    // Errors in pipe mode end only the form they are in: the last line comes in any case.
    const QByteArray nomeVoce = impostazioni.voce.toLatin1();
    // The first form selects the voice only if its symbol is bound, then loads voce.scm and calls
    // prepara_voce. It answers "zibaldo pronta" or "zibaldo senza voce". The separate "avviata"
    // form is still printed if the first form fails.
    festival->write("(if (symbol-bound? '" + nomeVoce + ") (begin (" + nomeVoce + ") (load " + *percorsoScm
                    + ") (prepara_voce) (format t \"zibaldo pronta\\n\")) (format t \"zibaldo senza voce\\n\"))\n"
                      "(format t \"zibaldo avviata\\n\")\n(fflush nil)\n");
    // The shared prefix "zibaldo " catches either answer. If neither comes, a process that is
    // still running means a timeout, and a process that has ended means the voice is missing.
    const auto risposta = riga("zibaldo ", impostazioni.avvioMs);
    if (!risposta)
        return ferma(festival->state() == QProcess::Running ? QStringLiteral("La voce non risponde: riprovare.") : MancaVoce);
    if (*risposta == "zibaldo senza voce")
        return ferma(MancaVoce);
    if (*risposta != "zibaldo pronta")
        return ferma(QStringLiteral("La voce del gioco non si avvia: reinstallare il programma."));
    // This reads past the trailing marker so a later search starts after the set-up's output. If
    // the marker never arrives, that is not an error.
    riga("zibaldo avviata", impostazioni.avvioMs);
    return {};
}

// The flow is: check the text and the target folder, make sure festival runs, have it write a raw
// WAV and an info file, filter them with sox, read the stop, level the sound, and save 16-bit
// audio. The temporary files are removed on every path once they may exist.
QString Voce::parla(const QString &parola, const QString &pronuncia, const QString &fileWav)
{
    QString errore;
    const auto testo = testoDaDire(parola, pronuncia, &errore);
    if (!testo)
        return errore;
    const QFileInfo destinazione(fileWav);
    if (!destinazione.absoluteDir().exists())
        return QStringLiteral("Non riesco a salvare la voce: la cartella %1 non c'è.").arg(destinazione.absolutePath());
    errore = prepara();
    if (!errore.isEmpty())
        return errore;

    // numero gives each call its own files and marker. Call 3, for example, uses 3.wav, 3.txt,
    // 3-22k.wav and "zibaldo fatto 3", so a late marker from an earlier word is never taken for
    // this one.
    const QString base = QDir(lavoro.path()).filePath(QString::number(++numero));
    const QString grezzo = base + QStringLiteral(".wav"), info = base + QStringLiteral(".txt");
    const QString filtrato = base + QStringLiteral("-22k.wav");
    const auto pulisci = [&] {
        for (const QString &f : {grezzo, info, filtrato})
            QFile::remove(f);
    };
    const QByteArray fatto = "zibaldo fatto " + QByteArray::number(numero);
    // The text holds only letters, digits and a few signs (testoDaDire): it cannot close the string.
    festival->write("(parla \"" + testo->toLatin1() + "\" " + *stringaScheme(grezzo) + ' ' + *stringaScheme(info)
                    + ")\n(format t \"" + fatto + "\\n\")\n(fflush nil)\n");
    // With no marker in time, festival's state is unknown, so it is killed. The next call restarts
    // it through prepara.
    if (!riga(fatto, impostazioni.parolaMs)) {
        pulisci();
        return ferma(QStringLiteral("La voce si è interrotta mentre diceva la parola: riprovare."));
    }
    // Festival answered but wrote no audio. It is kept running, because only this text failed.
    if (!QFileInfo(grezzo).isFile()) {
        pulisci();
        return QStringLiteral("La voce non è riuscita a dire «%1».").arg(*testo);
    }

    // A high-pass well below the voice takes away the synthesiser's offset and rumble.
    QProcess sox;
    sox.setProgram(impostazioni.sox);
    // The output is 32-bit float, the form leggiWav reads here. It is high-passed at 60 Hz and
    // resampled to 22050 Hz.
    sox.setArguments({QStringLiteral("-R"), grezzo, QStringLiteral("-e"), QStringLiteral("floating-point"),
                      QStringLiteral("-b"), QStringLiteral("32"), filtrato, QStringLiteral("highpass"),
                      QStringLiteral("60"), QStringLiteral("rate"), QStringLiteral("22050")});
    sox.start();
    if (!sox.waitForStarted(impostazioni.parolaMs)) {
        pulisci();
        return QStringLiteral("Manca sox: installare sox.");
    }
    // A timeout, a crash or a non-zero exit all kill sox and count as failure.
    if (!sox.waitForFinished(impostazioni.parolaMs) || sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0) {
        sox.kill();
        sox.waitForFinished(1000);
        pulisci();
        return QStringLiteral("Non riesco a preparare il suono della parola (sox).");
    }

    // The info file is used only if it holds exactly "occlusiva START END" with two numbers, for
    // example "occlusiva 0.12 0.19" gives (0.12, 0.19). A missing, different or unparsable file
    // levels the sound with no stop.
    std::optional<std::pair<double, double>> occlusiva;
    QFile righe(info);
    if (righe.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> campi = righe.readAll().simplified().split(' ');
        bool a = false, b = false;
        if (campi.size() == 3 && campi[0] == "occlusiva")
            occlusiva = std::pair{campi[1].toDouble(&a), campi[2].toDouble(&b)};
        if (occlusiva && !(a && b))
            occlusiva.reset();
    }
    auto suono = analisi::leggiWav(QFile::encodeName(filtrato).toStdString());
    // The samples are already in memory, so the temporary files can go before leveling.
    pulisci();
    if (!suono || !analisi::livella(*suono, impostazioni.volume, occlusiva))
        return QStringLiteral("La voce non ha prodotto alcun suono per «%1».").arg(*testo);

    const std::string byte = analisi::wav16(*suono);
    // QSaveFile replaces fileWav only on a successful commit, so a failed write leaves any earlier
    // recording untouched.
    QSaveFile file(fileWav);
    if (!file.open(QIODevice::WriteOnly) || file.write(byte.data(), qint64(byte.size())) != qint64(byte.size())
        || !file.commit())
        return QStringLiteral("Non riesco a salvare la voce in %1.").arg(fileWav);
    return {};
}

// lavoratore has no parent so that it can move to filo, and it is deleted by hand. Voce is built
// here, but it is used only inside lambdas queued to lavoratore, which run on filo.
Sintesi::Sintesi(Impostazioni impostazioni, QObject *genitore)
    : QObject(genitore), lavoratore(new QObject), voce(std::make_unique<Voce>(std::move(impostazioni)))
{
    lavoratore->moveToThread(&filo);
    filo.setObjectName(QStringLiteral("voce"));
    filo.start(QThread::LowPriority);
}

Sintesi::~Sintesi()
{
    // Festival belongs to the worker's thread: it ends there.
    QMetaObject::invokeMethod(lavoratore, [this] { voce.reset(); }, Qt::BlockingQueuedConnection);
    filo.quit();
    filo.wait();
    delete lavoratore;
}

void Sintesi::prepara()
{
    // The work runs on filo. The result is posted back queued to this object, so preparata is
    // emitted on Sintesi's own thread. All requests share the one worker, so they run one at a
    // time, in the order they were made.
    QMetaObject::invokeMethod(lavoratore, [this] {
        const QString errore = voce->prepara();
        QMetaObject::invokeMethod(this, [this, errore] { emit preparata(errore); }, Qt::QueuedConnection);
    });
}

void Sintesi::parla(const QString &parola, const QString &pronuncia, const QString &fileWav)
{
    // The arguments are captured by value because the lambda runs later, on another thread.
    QMetaObject::invokeMethod(lavoratore, [this, parola, pronuncia, fileWav] {
        const QString errore = voce->parla(parola, pronuncia, fileWav);
        QMetaObject::invokeMethod(this, [this, fileWav, errore] {
            // An empty error means the WAV was written; either way, fileWav tells the receiver
            // which request ended.
            if (errore.isEmpty())
                emit pronta(fileWav);
            else
                emit fallita(fileWav, errore);
        }, Qt::QueuedConnection);
    });
}

} // namespace voce
