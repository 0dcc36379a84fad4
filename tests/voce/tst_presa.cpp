// SPDX-License-Identifier: GPL-3.0-or-later
// A take of the teacher's voice, built from known pieces: what is kept is trimmed, offset-free and
// at the game's loudness under its ceiling; what is refused says why. And the end of a word heard
// as the take comes in.

#include "../Prese.h"
#include "livella.h"
#include "presa.h"

#include <QtTest>

#include <cmath>

using namespace analisi;

// Registered with Qt's meta-type system so that Suono and Rifiuto can be the types of QTest data
// columns and be read back with QFETCH.
Q_DECLARE_METATYPE(analisi::Suono)
Q_DECLARE_METATYPE(analisi::Rifiuto)

namespace {

// Handed to preparaPresa as the target loudness; every kept take must land within 0.2 of it.
constexpr double Obiettivo = -12; // LUFS, the built-in words'

// Seconds from the start (or back from the end) to the first sample within 30 dB of the peak.
double silenzioPrima(const Suono &s)
{
    // The threshold is linear and 30 dB under the peak. A peak of -1 dBFS gives 10^(-31/20), about
    // 0.028 of full scale. The seconds returned are the samples before the first one at or over
    // that threshold.
    const double soglia = std::pow(10.0, (piccoDb(s) - 30) / 20);
    const auto primo = std::find_if(s.campioni.begin(), s.campioni.end(), [&](double x) { return std::abs(x) >= soglia; });
    return s.secondi(std::size_t(primo - s.campioni.begin()));
}

// This works like silenzioPrima but from the end. Walking with reverse iterators, the distance
// from rbegin counts the samples after the last loud one: 0.2 s of quiet tail at 48 kHz is 9600
// samples, which is 0.2 s.
double silenzioDopo(const Suono &s)
{
    const double soglia = std::pow(10.0, (piccoDb(s) - 30) / 20);
    const auto ultimo = std::find_if(s.campioni.rbegin(), s.campioni.rend(), [&](double x) { return std::abs(x) >= soglia; });
    return s.secondi(std::size_t(ultimo - s.campioni.rbegin()));
}

} // namespace

class TestPresa : public QObject
{
    Q_OBJECT

private slots:
    void tenuta_data();
    void tenuta();
    void rifiutata_data();
    void rifiutata();
    void fineParola_data();
    void fineParola();
};

// Each row gives a raw take, the seconds of word preparaPresa must find in it, and the longest it
// may keep. Inner pauses count as part of the word: in the ALICE row 0.4 + 0.35 + 0.3 = 1.05 s. In
// the knock row only the 0.6 s word counts, not the 0.02 s knock 1.2 s before it. The welcome's
// 2.5 + 0.4 + 3.0 = 5.9 s is kept under DurataFrase.
void TestPresa::tenuta_data()
{
    QTest::addColumn<Suono>("grezzo");
    QTest::addColumn<double>("parola"); // seconds of the word in it
    QTest::addColumn<double>("durataMassima");

    QTest::newRow("a word in a quiet room, 48 kHz")
        << Take().pausa(0.4).voce(0.6, -20).pausa(1.0).suono() << 0.6 << presa::DurataParola;
    QTest::newRow("the game's own rate, 22050 Hz")
        << Take(22050).pausa(0.3).voce(0.5, -24).pausa(0.9).suono() << 0.5 << presa::DurataParola;
    QTest::newRow("an offset of 5% of full scale")
        << Take().pausa(0.3).voce(0.6, -20).pausa(0.9).offset(0.05).suono() << 0.6 << presa::DurataParola;
    QTest::newRow("two parts and a pause between, as ALICE 1")
        << Take().pausa(0.3).voce(0.4, -20).pausa(0.35).voce(0.3, -22).pausa(0.9).suono() << 1.05 << presa::DurataParola;
    QTest::newRow("a knock on the desk long before the word is left out")
        << Take().pausa(0.1).voce(0.02, -10).pausa(1.2).voce(0.6, -20).pausa(0.9).suono() << 0.6 << presa::DurataParola;
    QTest::newRow("quiet but clear, 25 dB of gain")
        << Take(48000, -80).pausa(0.3).voce(0.6, -33).pausa(0.9).suono() << 0.6 << presa::DurataParola;
    QTest::newRow("a noisy room, the word 25 dB over it")
        << Take(48000, -45).pausa(0.4).voce(0.6, -20).pausa(0.9).suono() << 0.6 << presa::DurataParola;
    QTest::newRow("loud, touching full scale once")
        << Take().pausa(0.3).schiacciata(4).voce(0.6, -6).pausa(0.9).suono() << 0.6 << presa::DurataParola;
    QTest::newRow("the welcome, 6 s, as a phrase")
        << Take().pausa(0.3).voce(2.5, -20).pausa(0.4).voce(3.0, -20).pausa(0.9).suono() << 5.9 << presa::DurataFrase;
}

void TestPresa::tenuta()
{
    QFETCH(Suono, grezzo);
    QFETCH(double, parola);
    QFETCH(double, durataMassima);

    // The maximum length is passed explicitly here; rifiutata leaves it out and so runs against
    // the default.
    const Presa p = preparaPresa(grezzo, Obiettivo, durataMassima);
    QVERIFY2(p.tenuta(), p.motivo.c_str());
    QVERIFY(p.motivo.empty());
    // The sample rate comes out as it went in, the 22050 Hz row included.
    QCOMPARE(p.suono.frequenza, grezzo.frequenza);
    // The word found, within a window or two of its ends.
    QVERIFY2(std::abs(p.secondi - parola) <= 0.03, qPrintable(QString::number(p.secondi)));
    const Suono &s = p.suono;
    qInfo("kept %.3f s of %.3f s: %.2f LUFS (%.1f as recorded), peak %.2f dBFS, offset %.5f, room %.0f dBFS",
          s.secondi(s.campioni.size()), grezzo.secondi(grezzo.campioni.size()), sonorita(s), p.sonoritaGrezza, piccoDb(s),
          offset(s), p.rumore);
    // Trimmed to the margins, no more and no less.
    const double durata = s.secondi(s.campioni.size());
    // The kept length is the word plus both margins, within 40 ms: a 0.6 s word comes out at 0.6 +
    // MarginePrima + MargineDopo.
    QVERIFY2(std::abs(durata - (parola + presa::MarginePrima + presa::MargineDopo)) <= 0.04, qPrintable(QString::number(durata)));
    // Leading quiet is measured 30 dB under the kept take's own peak and may exceed its margin by
    // 10 ms at most; the next line holds the tail to its margin the same way.
    QVERIFY2(silenzioPrima(s) <= presa::MarginePrima + 0.01, qPrintable(QString::number(silenzioPrima(s))));
    QVERIFY2(silenzioDopo(s) <= presa::MargineDopo + 0.01, qPrintable(QString::number(silenzioDopo(s))));
    // At the built-in words' loudness, under their ceiling, without an offset, even once in 16 bits.
    QVERIFY2(std::abs(sonorita(s) - Obiettivo) <= 0.2, qPrintable(QString::number(sonorita(s))));
    // Tetto is a linear ceiling, turned into dBFS here; the 1e-9 only absorbs rounding in the
    // comparison.
    QVERIFY2(piccoDb(s) <= 20 * std::log10(Tetto) + 1e-9, qPrintable(QString::number(piccoDb(s))));
    QVERIFY2(std::abs(offset(s)) < limiti::Offset, qPrintable(QString::number(offset(s))));
    // The take makes a round trip through a 16-bit WAV in a temporary file. Quantising can move
    // the peak, so the reread sound, not s, is held to limiti::Picco. The file is removed when the
    // lambda returns, after leggiWav has read it.
    const std::optional<Suono> riletto = [&] {
        const std::string wav = wav16(s);
        QTemporaryFile file;
        file.open();
        file.write(wav.data(), qint64(wav.size()));
        file.close();
        return leggiWav(file.fileName().toStdString());
    }();
    QVERIFY(riletto);
    QVERIFY2(piccoDb(*riletto) <= limiti::Picco, qPrintable(QString::number(piccoDb(*riletto))));
    // It starts and ends at rest: no click.
    QVERIFY(std::abs(s.campioni.front()) < 1e-3 && std::abs(s.campioni.back()) < 1e-3);
}

void TestPresa::rifiutata_data()
{
    QTest::addColumn<Suono>("grezzo");
    QTest::addColumn<Rifiuto>("perche");

    // Floors of -200 and -70 dBFS, and a Suono with zero samples, must all be refused as silence.
    QTest::newRow("digital silence") << Take(48000, -200).pausa(2).suono() << Rifiuto::Silenzio;
    QTest::newRow("a muted input's hiss, -70 dBFS") << Take(48000, -70).pausa(2).suono() << Rifiuto::Silenzio;
    QTest::newRow("nothing at all") << Suono{48000, {}} << Rifiuto::Silenzio;
    QTest::newRow("steady noise, a fan") << Take(48000, -70).soffio(2.5, -30).suono() << Rifiuto::SoloRumore;
    QTest::newRow("mains hum") << Take(48000, -70).ronzio(2.5, -25).suono() << Rifiuto::SoloRumore;
    // A -20 word over -26 noise, only 6 dB apart, counts as noise alone, unlike the 25 dB row kept
    // in tenuta_data.
    QTest::newRow("a word in a room as loud as it")
        << Take(48000, -70).soffio(0.4, -26).voce(0.6, -20).soffio(1, -26).suono() << Rifiuto::SoloRumore;
    QTest::newRow("clipped: 6 dB too loud for the input")
        << Take().pausa(0.3).voce(0.6, -6).pausa(0.9).tagliataA(6).suono() << Rifiuto::Saturata;
    // Apart from the 0.3 s lead, 1.8 + 1.0 + 1.8 = 4.6 s from first to last sound is judged, not
    // either 1.8 s word alone.
    QTest::newRow("the same word twice, 1 s apart, counts whole")
        << Take().pausa(0.3).voce(1.8, -20).pausa(1.0).voce(1.8, -20).pausa(0.9).suono() << Rifiuto::TroppoLunga;
    QTest::newRow("a knock alone") << Take().pausa(0.5).voce(0.03, -10).pausa(1.0).suono() << Rifiuto::TroppoCorta;
    QTest::newRow("talking on, 6 s")
        << Take().pausa(0.3).voce(2, -20).pausa(0.3).voce(2, -20).pausa(0.3).voce(1.5, -20).pausa(0.9).suono()
        << Rifiuto::TroppoLunga;
    QTest::newRow("far from the microphone, 35 dB of gain")
        << Take(48000, -90).pausa(0.3).voce(0.6, -43).pausa(0.9).suono() << Rifiuto::TroppoPiano;
}

void TestPresa::rifiutata()
{
    QFETCH(Suono, grezzo);
    QFETCH(Rifiuto, perche);

    // No maximum length is given, so every row is judged against preparaPresa's default.
    const Presa p = preparaPresa(grezzo, Obiettivo);
    QCOMPARE(p.rifiuto, perche);
    QVERIFY(!p.tenuta());
    QVERIFY(p.suono.campioni.empty());
    // Said in Italian, its own reason, with what to do.
    QCOMPARE(p.motivo, motivo(perche));
    QVERIFY(QString::fromStdString(p.motivo).contains(QStringLiteral("rifare"), Qt::CaseInsensitive));
    qInfo("%s", p.motivo.c_str());
}

void TestPresa::fineParola_data()
{
    QTest::addColumn<Suono>("flusso");
    QTest::addColumn<double>("fine"); // s when the word is over; negative: never

    // An expected end is the end of the voice plus FineParola::Silenzio of quiet: 0.4 + 0.6 = 1.0
    // s, then the wait. In the inner-pause row the end is 0.3 + 0.3 + 0.5 + 0.4 = 1.5 s, so that
    // row passes only if its 0.5 s gap is shorter than the wait.
    const double dopo = FineParola::Silenzio;
    QTest::newRow("a word, then quiet") << Take().pausa(0.4).voce(0.6, -20).pausa(2).suono() << 1.0 + dopo;
    QTest::newRow("a word said at once") << Take().voce(0.5, -20).pausa(2).suono() << 0.5 + dopo;
    QTest::newRow("a pause within the word does not end it")
        << Take().pausa(0.3).voce(0.3, -20).pausa(0.5).voce(0.4, -20).pausa(2).suono() << 1.5 + dopo;
    QTest::newRow("a noisy room") << Take(48000, -40).pausa(0.4).voce(0.6, -12).pausa(2).suono() << 1.0 + dopo;
    QTest::newRow("a quiet voice") << Take(48000, -75).pausa(0.4).voce(0.6, -45).pausa(2).suono() << 1.0 + dopo;
    // A 30 ms click alone, silence and steady fan noise must never be reported as the end of a
    // word.
    QTest::newRow("the key's click, then waiting") << Take().voce(0.03, -15).pausa(3).suono() << -1.0;
    QTest::newRow("nothing said") << Take().pausa(3).suono() << -1.0;
    QTest::newRow("only a fan") << Take().soffio(3, -30).suono() << -1.0;
}

void TestPresa::fineParola()
{
    QFETCH(Suono, flusso);
    QFETCH(double, fine);

    // In pieces of 10 ms, as the server hands them.
    FineParola ascolto(flusso.frequenza);
    // aggiungi takes floats, so the samples are converted once, up front.
    const std::vector<float> campioni(flusso.campioni.begin(), flusso.campioni.end());
    // Each piece is 10 ms of samples, 480 at 48 kHz.
    const auto pezzo = std::size_t(flusso.frequenza / 100);
    double finita = -1;
    for (std::size_t i = 0; i < campioni.size(); i += pezzo) {
        // The last piece may be shorter than 10 ms; min keeps the range inside the buffer.
        if (ascolto.aggiungi(campioni.data() + i, std::min(pezzo, campioni.size() - i))) {
            // The end is stamped at the close of the piece that reported it, so it can be up to 10
            // ms late. The 50 ms tolerance below covers that.
            finita = flusso.secondi(std::min(i + pezzo, campioni.size()));
            break;
        }
    }
    // finita() must agree with whether an end was expected, so a row marked -1 fails if aggiungi
    // ever reports one.
    QCOMPARE(ascolto.finita(), fine >= 0);
    if (fine >= 0)
        QVERIFY2(std::abs(finita - fine) <= 0.05, qPrintable(QStringLiteral("over at %1 s, expected %2 s").arg(finita).arg(fine)));
}

QTEST_GUILESS_MAIN(TestPresa)
#include "tst_presa.moc"
