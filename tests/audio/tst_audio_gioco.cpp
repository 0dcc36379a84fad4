// SPDX-License-Identifier: GPL-3.0-or-later
// The game heard through a real sound server: the real program greets the
// child, and a word presented in the real window is heard whole.

#include "../Banco.h"
#include "Form1.h"
#include "LettorePulse.h"
#include "ProvaAudio.h"
#include "Registrazioni.h"
#include "ServiziQt.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ProvaAudio;

namespace {

const QString CartellaDelProgramma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);

// Length of a PCM WAV file's sound, from its header.
double durataMs(const QString &percorso)
{
    // Yields -1 when the file cannot be opened, and also when no "data" chunk follows a "fmt "
    // chunk with a nonzero byte rate.
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray dati = file.readAll();
    QDataStream flusso(dati);
    flusso.setByteOrder(QDataStream::LittleEndian);
    quint32 byteAlSecondo = 0;
    // RIFF chunks are walked from offset 12, past the "RIFF" tag, its size and the "WAVE" tag;
    // each chunk has a 4-byte name and a 4-byte little-endian length.
    for (qsizetype pos = 12; pos + 8 <= dati.size();) {
        const QByteArray nome = dati.mid(pos, 4);
        quint32 lunghezza = 0;
        flusso.device()->seek(pos + 4);
        flusso >> lunghezza;
        if (nome == "fmt ") {
            // The byte rate sits 8 bytes into the fmt body, after the format tag, channel count
            // and sample rate.
            flusso.device()->seek(pos + 16);
            flusso >> byteAlSecondo;
        } else if (nome == "data" && byteAlSecondo > 0) {
            // For example, 88200 data bytes at 88200 bytes per second (44.1 kHz mono 16-bit) give
            // 1000 ms.
            return lunghezza * 1000.0 / byteAlSecondo;
        }
        // Chunk bodies are padded to an even size, so a 5-byte body advances pos by 8 + 5 + 1 =
        // 14.
        pos += 8 + lunghezza + (lunghezza & 1);
    }
    return -1;
}

// From the first to the last sample above the floor, in milliseconds.
double udito(const QList<qint16> &campioni)
{
    const qint64 primo = primoSuono(campioni, 0);
    // With nothing above the floor, the recording counts as 0 ms heard.
    if (primo < 0)
        return 0;
    qint64 ultimo = campioni.size() - 1;
    // Trailing samples at or below 300 in magnitude are trimmed from the end, mirroring the start
    // found by primoSuono.
    while (ultimo > primo && std::abs(campioni[ultimo]) <= 300)
        --ultimo;
    // The span is in samples, so a span of half of Campionamento comes to 500 ms.
    return (ultimo - primo) * 1000.0 / Campionamento;
}

} // namespace

class TestAudioGioco : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ilProgrammaSaluta();
    void unaParolaSiSenteIntera();
    void laVoceDellaMaestra();

private:
    // A single sound server, started once in initTestCase and recorded from by every test.
    std::unique_ptr<ServerProva> server;
};

void TestAudioGioco::initTestCase()
{
    if (!ServerProva::installato())
        QSKIP("pulseaudio or parec is not installed (Debian: pulseaudio pulseaudio-utils): no real-audio test");
    server = std::make_unique<ServerProva>();
    QString errore;
    QVERIFY2(server->avvia(&errore), qPrintable(errore));
    // Runs before any player or program is started, so they all reach this server.
    server->indirizzaClienti();
}

void TestAudioGioco::ilProgrammaSaluta()
{
    const double attesa = durataMs(CartellaDelProgramma + QStringLiteral("/inizio.wav"));
    // A welcome shorter than 500 ms, or a header durataMs could not read (-1), fails here.
    QVERIFY(attesa > 500);

    // Recording begins before the program starts, so the welcome's first sample is captured.
    Registratore registratore(*server);
    QString errore;
    QVERIFY2(registratore.avvia(&errore), qPrintable(errore));
    QProcess programma;
    programma.start(CartellaDelProgramma + QStringLiteral("/zibaldo"), {});
    QVERIFY(programma.waitForStarted());
    attendi(static_cast<int>(attesa) + 1500);
    // Still running after the welcome plus 1.5 s shows the program did not exit during it.
    QCOMPARE(programma.state(), QProcess::Running);
    programma.terminate();
    QVERIFY(programma.waitForFinished());

    const double sentito = udito(registratore.campioni());
    qInfo("welcome: heard %.1f ms of %.1f ms", sentito, attesa);
    // The window is lopsided: a 1200 ms welcome passes for anything heard strictly between 1140
    // and 1220 ms.
    QVERIFY2(sentito > attesa - 60 && sentito < attesa + 20,
             qPrintable(QStringLiteral("heard %1 ms of a %2 ms welcome").arg(sentito).arg(attesa)));
}

void TestAudioGioco::unaParolaSiSenteIntera()
{
    QTemporaryDir cartella;
    // Only what one word needs is copied: the button sound, the word's sound and its picture.
    for (const QString &nome : {QStringLiteral("pulsante.wav"), QStringLiteral("COCCODRILLO.wav"),
                               QStringLiteral("COCCODRILLO.jpg")})
        QVERIFY(QFile::copy(CartellaDelProgramma + QLatin1Char('/') + nome, cartella.filePath(nome)));
    QFile progresso(cartella.filePath(QStringLiteral("1.txt")));
    QVERIFY(progresso.open(QIODevice::WriteOnly));
    progresso.write("27\r\n");
    progresso.close();
    const double attesa = durataMs(cartella.filePath(QStringLiteral("COCCODRILLO.wav")));
    QVERIFY(attesa > 300);

    LettorePulse lettore;
    lettore.avvia();
    // The player must be active before the form gets it, or the click below could meet a player
    // still opening.
    QTRY_VERIFY_WITH_TIMEOUT(lettore.attivo(), 5000);
    UscitaRegistratore uscita;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    CartellaFissa programma(cartella.path(), cartella.path());
    Form1 form(Servizi{lettore, uscita, dialoghi, casuale, programma});
    form.Load();
    form.show();
    QTest::mouseClick(&form.CmdCassetto(1), Qt::LeftButton);
    // The recorder starts only after this pause, keeping the drawer click's own sound out of the
    // measurement.
    attendi(300);

    Registratore registratore(*server);
    QString errore;
    QVERIFY2(registratore.avvia(&errore), qPrintable(errore));
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    // Confirms the presented word is the one whose file length was taken as the expectation.
    QCOMPARE(variabili(form).ParolaCorrente, QStringLiteral("COCCODRILLO"));
    attendi(static_cast<int>(attesa) + 500);

    const double sentito = udito(registratore.campioni());
    qInfo("word: heard %.1f ms of %.1f ms", sentito, attesa);
    QVERIFY2(sentito > attesa - 60 && sentito < attesa + 20,
             qPrintable(QStringLiteral("heard %1 ms of a %2 ms word").arg(sentito).arg(attesa)));
}

// A word the teacher recorded: the classroom plays her recording, not the game's file.
void TestAudioGioco::laVoceDellaMaestra()
{
    QTemporaryDir cartella;
    // No picture is copied here; the check is on what is heard.
    for (const QString &nome : {QStringLiteral("pulsante.wav"), QStringLiteral("COCCODRILLO.wav")})
        QVERIFY(QFile::copy(CartellaDelProgramma + QLatin1Char('/') + nome, cartella.filePath(nome)));
    QFile progresso(cartella.filePath(QStringLiteral("1.txt")));
    QVERIFY(progresso.open(QIODevice::WriteOnly));
    progresso.write("27\r\n");
    progresso.close();
    // Hers, told apart from the game's by its pitch and length.
    const QString dati = cartella.filePath(QStringLiteral("dati"));
    const Registrazioni registrazioni(dati);
    QString errore;
    // A 700 ms tone at 660 Hz, sampled at 48 kHz, is saved as drawer 1's recording of COCCODRILLO.
    QVERIFY2(registrazioni.salva(Registrazioni::ChiaveCassetto(1), QStringLiteral("COCCODRILLO"), wavTono(660, 700, 48000),
                                 errore),
             qPrintable(errore));

    LettorePulse lettore;
    lettore.avvia();
    QTRY_VERIFY_WITH_TIMEOUT(lettore.attivo(), 5000);
    UscitaRegistratore uscita;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    // The recordings folder is given here, so the form finds the saved tone.
    CartellaFissa programma(cartella.path(), dati);
    Form1 form(Servizi{lettore, uscita, dialoghi, casuale, programma});
    form.Load();
    form.show();
    QTest::mouseClick(&form.CmdCassetto(1), Qt::LeftButton);
    attendi(300);

    Registratore registratore(*server);
    QVERIFY2(registratore.avvia(&errore), qPrintable(errore));
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    QCOMPARE(variabili(form).ParolaCorrente, QStringLiteral("COCCODRILLO"));
    attendi(1500);

    const QList<Pezzo> sentiti = pezzi(registratore.campioni());
    qInfo().noquote() << "heard:" << descrivi(sentiti);
    // Exactly one piece means the game's own file was not played as well; its length and pitch
    // must match the saved tone.
    QCOMPARE(sentiti.size(), 1);
    QVERIFY2(std::abs(sentiti.first().durataMs() - 700) <= 2, qPrintable(descrivi(sentiti)));
    QVERIFY2(std::abs(sentiti.first().frequenza - 660) <= 5, qPrintable(descrivi(sentiti)));
}

// QTEST_MAIN rather than the GUI-less variant, since Form1 needs a real window.
QTEST_MAIN(TestAudioGioco)
#include "tst_audio_gioco.moc"
