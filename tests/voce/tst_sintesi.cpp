// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's new word, said by the real festival voice: it keeps the built-in words' limits, how it
// is said moves the stress, nothing typed reaches festival's Scheme, and on any failure nothing is written.

#include "Sintesi.h"
#include "analisi.h"
#include "livella.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace voce;

namespace {

// The Scheme file's path comes from the build as the ZIBALDO_VOCE_SCM macro; initTestCase checks
// that the file exists.
const QString Scm = QStringLiteral(ZIBALDO_VOCE_SCM);

// These settings set only the Scheme file. Tests that need another voice, program or time limit
// change a copy of them.
Impostazioni impostazioni()
{
    Impostazioni i;
    i.scm = Scm;
    return i;
}

// Lists every entry of a folder, hidden ones too, but not . and .. So an empty list shows that
// nothing was left, not even a partial or hidden file.
QStringList contenuto(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The time of the highest voiced pitch, as a fraction of the active sound: where the accent peaks.
double piccoTonale(const analisi::Suono &s)
{
    // Frames are searched only inside the span that analisi::attivo returns, so leading and
    // trailing quiet cannot hold the peak.
    const analisi::Tratto t = analisi::attivo(s);
    // Frames are 30 ms long and step by 5 ms: at 22050 Hz that is 661 samples every 110.
    const auto quadro = std::size_t(0.030 * s.frequenza), passo = std::size_t(0.005 * s.frequenza);
    double migliore = 0, dove = -1;
    for (std::size_t inizio = t.inizio; inizio + quadro <= t.fine; inizio += passo) {
        double energia = 0;
        for (std::size_t i = 0; i < quadro; ++i)
            energia += s.campioni[inizio + i] * s.campioni[inizio + i];
        double massimo = 0;
        std::size_t ritardo = 0;
        // Lags run from rate/450 to rate/120, covering pitches from 450 down to 120 Hz; at 22050
        // Hz that is lags of 49 to 183 samples. The best lag r gives f0 = rate / r, for example
        // 22050 / 147 = 150 Hz.
        for (std::size_t r = std::size_t(s.frequenza / 450); r <= std::size_t(s.frequenza / 120); ++r) {
            double somma = 0;
            for (std::size_t i = 0; i + r < quadro; ++i)
                somma += s.campioni[inizio + i] * s.campioni[inizio + i + r];
            if (somma > massimo) {
                massimo = somma;
                ritardo = r;
            }
        }
        const double f0 = ritardo ? double(s.frequenza) / double(ritardo) : 0;
        // A frame counts as voiced when its best autocorrelation reaches 0.6 of its energy. Among
        // voiced frames the highest pitch wins, and its start is given as a fraction of the active
        // span. With no voiced frame the result stays -1.
        if (energia > 0 && massimo / energia >= 0.6 && f0 > migliore) {
            migliore = f0;
            dove = double(inizio - t.inizio) / double(t.fine - t.inizio);
        }
    }
    return dove;
}

// A stand-in for festival that answers its start and then misbehaves on the first word.
QString finto(const QString &cartella, const QByteArray &allaParola)
{
    const QString percorso = QDir(cartella).filePath(QStringLiteral("festival"));
    QFile file(percorso);
    // An empty path is returned if the script cannot be written.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The script reads one line and answers with two. It then keeps reading and runs allaParola on
    // any line starting with '(parla', ignoring all other lines.
    file.write("#!/bin/sh\nread riga\necho 'zibaldo pronta'\necho 'zibaldo avviata'\n"
               "while read riga; do case \"$riga\" in '(parla'*) " + allaParola + " ;; esac; done\n");
    file.close();
    // The owner's execute bit is added so the script can be started as a program.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return percorso;
}

} // namespace

class TestSintesi : public QObject
{
    Q_OBJECT

    QTemporaryDir cartella;
    // The voice is created once in initTestCase and shared by the later test functions, so a
    // refusal in one must leave it usable for the next. iniezione checks exactly that.
    std::unique_ptr<Voce> voce;

private slots:
    void initTestCase();
    void testo_data();
    void testo();
    void limiti_data();
    void limiti();
    void pronuncia();
    void iniezione_data();
    void iniezione();
    void percorsiStrani();
    void senzaVoce_data();
    void senzaVoce();
    void interrotta_data();
    void interrotta();
    void asincrona();
};

void TestSintesi::initTestCase()
{
    // A QSKIP in initTestCase skips every test function of the class.
    if (QStandardPaths::findExecutable(QStringLiteral("festival")).isEmpty())
        QSKIP("festival is not installed (setup.sh test installs it)");
    QVERIFY(cartella.isValid());
    QVERIFY(QFile::exists(Scm));
    voce = std::make_unique<Voce>(impostazioni());
    // An empty string from prepara means the voice is ready.
    QCOMPARE(voce->prepara(), QString());
}

// What festival is given: the word in lower case, or how it is said; anything else refused.
void TestSintesi::testo_data()
{
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("pronuncia");
    // A blank pronunciation falls back to the word in lower case, and a typographic apostrophe
    // becomes a plain one. LunghezzaMassima characters pass, while 100000 do not.
    QTest::addColumn<QString>("atteso"); // empty: refused
    QTest::newRow("word in lower case") << "ÀNCORA" << "" << "àncora";
    QTest::newRow("how it is said wins") << "ANCORA" << "ancóra" << "ancóra";
    QTest::newRow("blank pronunciation") << "CASA" << "   " << "casa";
    QTest::newRow("apostrophe and digit") << "L'ALBERO 2" << "" << "l'albero 2";
    QTest::newRow("typographic apostrophe") << "X" << "l\u2019albero" << "l'albero";
    QTest::newRow("foreign name as said") << "JOHN" << "Gion" << "Gion";
    QTest::newRow("quote") << "CASA" << "ca\"sa" << "";
    QTest::newRow("closing the string") << "CASA" << "\") (system \"touch /tmp/x\") (\"" << "";
    QTest::newRow("parentheses") << "(CASA)" << "" << "";
    QTest::newRow("backslash") << "CA\\SA" << "" << "";
    QTest::newRow("newline") << "CASA" << "casa\n(quit)" << "";
    QTest::newRow("semicolon") << "CASA" << "casa;" << "";
    QTest::newRow("shell") << "CASA" << "$(reboot)" << "";
    QTest::newRow("nul") << "CASA" << QString(QStringLiteral("ca") + QChar(0) + QStringLiteral("sa")) << "";
    QTest::newRow("not Latin") << "CASA" << "каса" << "";
    QTest::newRow("letter festival cannot read") << "CASA" << "niño" << "";
    QTest::newRow("only signs") << "CASA" << "- , ." << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("at the limit") << "CASA" << QString(LunghezzaMassima, QLatin1Char('a')) << QString(LunghezzaMassima, QLatin1Char('a'));
    QTest::newRow("very long") << "CASA" << QString(100000, QLatin1Char('a')) << "";
}

void TestSintesi::testo()
{
    QFETCH(QString, parola);
    QFETCH(QString, pronuncia);
    QFETCH(QString, atteso);
    QString errore;
    const auto testo = testoDaDire(parola, pronuncia, &errore);
    // value_or maps a refusal to the empty string, so refused rows compare equal to their empty
    // expectation.
    QCOMPARE(testo.value_or(QString()), atteso);
    // The error text is set exactly when the input is refused, never alongside a result.
    QCOMPARE(errore.isEmpty(), !atteso.isEmpty());
}

// A made voice keeps the built-in words' limits, and -12 LUFS within 1 dB.
void TestSintesi::limiti_data()
{
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("pronuncia");
    QTest::newRow("plain") << "GATTO" << "";
    QTest::newRow("first stop") << "TAVOLO" << "";
    QTest::newRow("stop and glide") << "QUADERNO" << "";
    QTest::newRow("accented") << "PERCHÉ" << "";
    QTest::newRow("apostrophe") << "L'ORSO" << "";
    QTest::newRow("name and digit as said") << "MARCO 3" << "Marco tre";
    QTest::newRow("foreign name as said") << "JOHN" << "Gion";
}

void TestSintesi::limiti()
{
    QFETCH(QString, parola);
    QFETCH(QString, pronuncia);
    const QString wav = cartella.filePath(QStringLiteral("limiti.wav"));
    QCOMPARE(voce->parla(parola, pronuncia, wav), QString());
    const auto suono = analisi::leggiWav(QFile::encodeName(wav).toStdString());
    QVERIFY(suono);
    // Made words come out at 22050 Hz.
    QCOMPARE(suono->frequenza, 22050);
    // Every row here is an accepted text, so the optional is dereferenced directly.
    const QString detto = *testoDaDire(parola, pronuncia, nullptr);
    // misura is given the text festival was handed, so 'Marco tre', not 'MARCO 3', is what the
    // sound is measured against.
    const analisi::Scheda m = analisi::misura(*suono, detto.toUtf8().toStdString());
    QVERIFY2(m.msPerSillaba >= analisi::limiti::MsPerSillabaMinimo, qPrintable(QString::number(m.msPerSillaba)));
    // Loudness must be within 1 dB of -12 LUFS. On the next line, the peak must stay under Tetto
    // expressed in dBFS, with 0.01 dB of slack.
    QVERIFY2(std::abs(m.sonorita + 12) <= 1, qPrintable(QString::number(m.sonorita)));
    QVERIFY2(m.picco <= 20 * std::log10(analisi::Tetto) + 0.01, qPrintable(QString::number(m.picco)));
    QVERIFY2(std::abs(m.offset) < analisi::limiti::Offset, qPrintable(QString::number(m.offset)));
    QVERIFY2(m.attacco < analisi::limiti::Attacco, qPrintable(QString::number(m.attacco)));
    // mormorio is checked only when misura reports one.
    if (m.mormorio)
        QVERIFY2(*m.mormorio < analisi::limiti::Mormorio, qPrintable(QString::number(*m.mormorio)));
    QVERIFY2(m.movimento > 2, qPrintable(QString::number(m.movimento)));
}

// ÀNCORA and ANCÓRA: the accent's pitch peak moves from the first syllable to the second.
void TestSintesi::pronuncia()
{
    const QString prima = cartella.filePath(QStringLiteral("ancora1.wav")), seconda = cartella.filePath(QStringLiteral("ancora2.wav"));
    QCOMPARE(voce->parla(QStringLiteral("ANCORA"), QStringLiteral("àncora"), prima), QString());
    QCOMPARE(voce->parla(QStringLiteral("ANCORA"), QStringLiteral("ancóra"), seconda), QString());
    const double p1 = piccoTonale(*analisi::leggiWav(QFile::encodeName(prima).toStdString()));
    const double p2 = piccoTonale(*analisi::leggiWav(QFile::encodeName(seconda).toStdString()));
    // p1 >= 0 also proves that a voiced frame was found. With the stress moved, the peak must lie
    // past 0.3 of the span and at least 0.15 later than in àncora.
    QVERIFY2(p1 >= 0 && p1 < 0.35, qPrintable(QString::number(p1)));
    QVERIFY2(p2 > 0.3 && p2 > p1 + 0.15, qPrintable(QStringLiteral("%1 %2").arg(p1).arg(p2)));
}

// Hostile texts never reach festival: refused, nothing written, nothing run, and the voice goes on.
void TestSintesi::iniezione_data()
{
    QTest::addColumn<QString>("pronuncia");
    // Every row would create this marker file if its text were run, so its absence after parla
    // shows that nothing was executed.
    const QString segno = cartella.filePath(QStringLiteral("INIETTATO"));
    QTest::newRow("closing the string") << "a\") (system \"touch " + segno + "\") (\"";
    QTest::newRow("escaped quote") << "a\\\") (system \"touch " + segno + "\")";
    QTest::newRow("new line") << "a\n(system \"touch " + segno + "\")";
    QTest::newRow("carriage return") << "a\r(system \"touch " + segno + "\")";
    QTest::newRow("reader macro") << "a #.(system \"touch " + segno + "\")";
    QTest::newRow("shell") << "a`touch " + segno + "`";
    // 5000 opening parentheses push the length limit and unbalanced Scheme together.
    QTest::newRow("very long") << QString(5000, QLatin1Char('(')) + "system \"touch " + segno + "\"";
}

void TestSintesi::iniezione()
{
    QFETCH(QString, pronuncia);
    const QString wav = cartella.filePath(QStringLiteral("ostile.wav"));
    // A non-empty message means the text was refused.
    QVERIFY(!voce->parla(QStringLiteral("CASA"), pronuncia, wav).isEmpty());
    QVERIFY(!QFile::exists(wav));
    QVERIFY(!QFile::exists(cartella.filePath(QStringLiteral("INIETTATO"))));
    // A plain word must still succeed on the same voice after the refusal.
    QCOMPARE(voce->parla(QStringLiteral("CASA"), QString(), wav), QString());
    // Removing the WAV keeps the next row's check that no file exists meaningful.
    QVERIFY(QFile::remove(wav));
}

// festival is handed its working files' paths: quotes, backslashes and parentheses there are escaped.
void TestSintesi::percorsiStrani()
{
    // The folder name holds a quote, a backslash, a closing parenthesis and spaces.
    const QString strana = cartella.filePath(QStringLiteral("a\"b\\c) (d"));
    QVERIFY(QDir().mkpath(strana));
    const QByteArray vecchio = qgetenv("TMPDIR");
    // TMPDIR points there while a new Voce is built and speaks. It is restored before any check,
    // so a failure cannot leave it changed.
    qputenv("TMPDIR", QFile::encodeName(strana));
    Voce altra(impostazioni());
    // The output name adds an accented letter, a space and parentheses.
    const QString wav = QDir(strana).filePath(QStringLiteral("è (1).wav"));
    const QString errore = altra.parla(QStringLiteral("CASA"), QString(), wav);
    qputenv("TMPDIR", vecchio);
    QCOMPARE(errore, QString());
    QVERIFY(analisi::leggiWav(QFile::encodeName(wav).toStdString()));
}

// Without festival, without the Italian voice or without sox: the message, and nothing written.
void TestSintesi::senzaVoce_data()
{
    QTest::addColumn<QString>("programmi"); // linked into the only folder on PATH
    QTest::addColumn<QString>("nomeVoce");
    QTest::addColumn<QString>("messaggio");
    const QString manca = QStringLiteral("Manca la voce italiana: installare festival e festvox-italp16k");
    QTest::newRow("no festival") << "sox" << "voice_lp_diphone" << manca;
    // An unknown voice name must give the same message as a missing festival.
    QTest::newRow("no Italian voice") << "festival sox" << "voice_nessuna_diphone" << manca;
    QTest::newRow("no sox") << "festival" << "voice_lp_diphone" << "Manca sox: installare sox.";
}

void TestSintesi::senzaVoce()
{
    QFETCH(QString, programmi);
    QFETCH(QString, nomeVoce);
    QFETCH(QString, messaggio);
    QTemporaryDir bin;
    // The symlinks are made while PATH is still whole, because findExecutable searches it.
    for (const QString &programma : programmi.split(QLatin1Char(' ')))
        QVERIFY(QFile::link(QStandardPaths::findExecutable(programma), bin.filePath(programma)));
    const QByteArray percorso = qgetenv("PATH");
    // PATH then holds only that folder, so every program not linked there is missing for this
    // Voce.
    qputenv("PATH", QFile::encodeName(bin.path()));
    Impostazioni i = impostazioni();
    i.voce = nomeVoce;
    const QString errore = Voce(i).parla(QStringLiteral("CASA"), QString(), cartella.filePath(QStringLiteral("senza.wav")));
    // PATH is restored before the comparison, so a failure does not leave it changed.
    qputenv("PATH", percorso);
    QCOMPARE(errore, messaggio);
    QVERIFY(!QFile::exists(cartella.filePath(QStringLiteral("senza.wav"))));
}

// festival killed in the middle of a word, or stuck: a message in time, nothing written, and the next
// word starts festival again.
void TestSintesi::interrotta_data()
{
    QTest::addColumn<QByteArray>("allaParola");
    QTest::newRow("killed") << QByteArray("kill -KILL $$");
    QTest::newRow("stuck") << QByteArray("exec sleep 60");
    QTest::newRow("ends quietly") << QByteArray("exit 0");
}

void TestSintesi::interrotta()
{
    QFETCH(QByteArray, allaParola);
    QTemporaryDir bin, destinazione;
    Impostazioni i = impostazioni();
    i.festival = finto(bin.path(), allaParola);
    // parolaMs is lowered to 1500. The stuck row sleeps 60 s, yet the call must fail within the 5
    // s checked below.
    i.parolaMs = 1500;
    Voce rotta(i);
    QElapsedTimer tempo;
    tempo.start();
    const QString errore = rotta.parla(QStringLiteral("CASA"), QString(), destinazione.filePath(QStringLiteral("casa.wav")));
    // Killed, stuck and quietly exiting runs must all report a message containing 'interrotta'.
    QVERIFY(errore.contains(QStringLiteral("interrotta")));
    QVERIFY(tempo.elapsed() < 5000);
    QCOMPARE(contenuto(destinazione.path()), QStringList());
    // processoFestival() must report 0 once the broken run is over.
    QCOMPARE(rotta.processoFestival(), 0);
}

// Off the caller's thread: pronta with the file, fallita with the reason.
void TestSintesi::asincrona()
{
    Sintesi sintesi(impostazioni());
    QSignalSpy pronte(&sintesi, &Sintesi::pronta), fallite(&sintesi, &Sintesi::fallita);
    const QString wav = cartella.filePath(QStringLiteral("asincrona.wav"));
    // Both requests are queued without waiting. The second word contains a parenthesis, which
    // testoDaDire refuses.
    sintesi.parla(QStringLiteral("PANE"), QString(), wav);
    sintesi.parla(QStringLiteral("PA(NE"), QString(), wav + QStringLiteral("2"));
    // Waits up to 30 s for two signals in total, of either kind.
    QTRY_COMPARE_WITH_TIMEOUT(pronte.size() + fallite.size(), 2, 30000);
    QCOMPARE(pronte.size(), 1);
    // The first argument of each signal is the output path it concerns.
    QCOMPARE(pronte.first().first().toString(), wav);
    QVERIFY(analisi::leggiWav(QFile::encodeName(wav).toStdString()));
    QCOMPARE(fallite.first().first().toString(), wav + QStringLiteral("2"));
    // The refused word's file is never created.
    QVERIFY(!QFile::exists(wav + QStringLiteral("2")));
}

QTEST_GUILESS_MAIN(TestSintesi)
#include "tst_sintesi.moc"
