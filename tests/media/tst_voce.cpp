// SPDX-License-Identifier: GPL-3.0-or-later
// What a child hears: the measures of a spoken sound on signals whose answer is known, and
// the limits that every committed sound keeps (the report tools/media/misura uses the same).

#include <QtTest>

#include <QDir>
#include <QHash>

#include <cmath>
#include <numbers>
#include <random>

#include "ElenchiParole.h"
#include "analisi.h"

using namespace analisi;

// Registers Suono with the meta-type system so it can be a QTest column (addColumn<Suono>) and be
// read back with QFETCH.
Q_DECLARE_METATYPE(analisi::Suono)

namespace {

// Folder of the committed recordings: initTestCase reads each one as nome + ".wav" inside it.
const QString MediaSorgente = QStringLiteral(ZIBALDO_MEDIA_SORGENTE);
// Sample rate of every Costruttore fixture; campioni() turns seconds into sample counts at this
// rate.
constexpr int Frequenza = 22050;

// A fixture built piece by piece: silence, tones, noise, each at its level in dB of full scale.
struct Costruttore
{
    // Starts empty at Frequenza. Each builder call appends to it, so the order of the calls is the
    // order in time.
    Suono s{Frequenza, {}};
    // The phase is carried over from one voce() call to the next, so consecutive tones join
    // without a jump (as in "two notes a fifth apart").
    double fase = 0;

    // Truncates rather than rounds: 0.1 s gives 2205 samples, and 0.008 s gives 176.4, kept as
    // 176.
    std::size_t campioni(double secondi) const { return std::size_t(secondi * Frequenza); }

    Costruttore &silenzio(double secondi)
    {
        s.campioni.insert(s.campioni.end(), campioni(secondi), 0.0);
        return *this;
    }

    // A buzz with its harmonics, like a voiced vowel, gliding from f0 to f1 (geometrically).
    Costruttore &voce(double secondi, double f0, double f1, double db, int armoniche = 8)
    {
        // The level in dB becomes a linear amplitude, then halved for the harmonic sum. For
        // example, -6 dB gives 10^-0.3 ≈ 0.501, halved to ≈ 0.25.
        const double ampiezza = std::pow(10.0, db / 20) / 2;
        const std::size_t n = campioni(secondi);
        for (std::size_t i = 0; i < n; ++i) {
            // Each sample advances the phase by the instantaneous frequency f0·(f1/f0)^(i/n). The
            // pitch therefore moves by equal semitones per unit of time: 180→360 Hz passes 180·√2
            // ≈ 254.6 Hz halfway through.
            fase += 2 * std::numbers::pi * f0 * std::pow(f1 / f0, double(i) / double(n)) / Frequenza;
            double x = 0;
            // Harmonic k has amplitude 1/k. With armoniche = 1 the result is a pure sine, which is
            // how the murmur rows build their hum.
            for (int k = 1; k <= armoniche; ++k)
                x += std::sin(k * fase) / k;
            s.campioni.push_back(ampiezza * x);
        }
        return *this;
    }

    Costruttore &rumore(double secondi, double db, unsigned seme = 7)
    {
        // A fixed seed gives the same noise on every run; the hiss row uses seed 3 so it differs
        // from the burst's default seed 7.
        std::mt19937 generatore(seme);
        std::uniform_real_distribution<double> uniforme(-1, 1);
        // Unlike voce(), this amplitude is not halved: samples are uniform in ±amplitude, so -55
        // dB peaks near 0.00178.
        const double ampiezza = std::pow(10.0, db / 20);
        for (std::size_t i = campioni(secondi); i > 0; --i)
            s.campioni.push_back(ampiezza * uniforme(generatore));
        return *this;
    }
};

// Each sample is computed from its index rather than an accumulated phase, so the sine is exact at
// any sampling rate.
Suono seno(int frequenza, double hz, double ampiezza, double secondi)
{
    Suono s{frequenza, {}};
    for (std::size_t i = 0; i < std::size_t(secondi * frequenza); ++i)
        s.campioni.push_back(ampiezza * std::sin(2 * std::numbers::pi * hz * double(i) / frequenza));
    return s;
}

// Every word of every list, each one once. removeDuplicates keeps the first occurrence, so rows
// follow list order.
QStringList parole()
{
    QStringList tutte;
    for (int i = 0; i < ElenchiParole::NumeroElenchi; ++i) {
        for (const std::string_view parola : ElenchiParole::Elenco(i))
            tutte.append(QString::fromUtf8(parola.data(), qsizetype(parola.size())));
    }
    tutte.removeDuplicates();
    return tutte;
}

} // namespace

class TestVoce : public QObject
{
    Q_OBJECT

    QHash<QString, Scheda> schede;
    // Median loudness of the words alone, set in initTestCase. parola() and effetto() compare
    // against it, so they depend on initTestCase having run first.
    double sonoritaMediana = 0;

    // QHash::value returns a default-constructed Scheda when the name was never measured.
    Scheda scheda(const QString &nome) const { return schede.value(nome); }
    void igiene(const QString &nome);

private slots:
    void sillabe_data();
    void sillabe();
    void ritmo();
    void movimento_data();
    void movimento();
    void mormorio_data();
    void mormorio();
    void sonorita_data();
    void sonorita();

    void initTestCase();
    void parola_data();
    void parola();
    void paroleNelComplesso();
    void frase_data();
    void frase();
    void effetto_data();
    void effetto();
};

// Each row gives an expected syllable count and whether the text starts with a stop consonant.
// Rows mix case, digits, punctuation, UTF-8 accents and a leading space (" Perfetto!" still counts
// as starting with P).
void TestVoce::sillabe_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("attese");
    QTest::addColumn<bool>("occlusiva");
    QTest::newRow("plain") << "CANE" << 2 << true;
    QTest::newRow("vowels in hiatus") << "AEREO" << 4 << false;
    QTest::newRow("ci before a vowel") << "CIABATTA" << 3 << true;
    QTest::newRow("sci before a vowel") << "SCIENZE" << 2 << false;
    QTest::newRow("gi before a vowel") << "GIOSTRA" << 2 << false;
    QTest::newRow("gli before a vowel") << "AGLIO" << 2 << false;
    QTest::newRow("gli before a consonant") << "gli gnomi" << 3 << false;
    QTest::newRow("qu") << "QUADRO" << 2 << true;
    QTest::newRow("gu") << "guerra" << 2 << false;
    QTest::newRow("cu is a syllable") << "CUORE" << 3 << true;
    QTest::newRow("digit said as a word") << "ALICE 1" << 5 << false;
    QTest::newRow("accented vowel, UTF-8") << "bàcio" << 2 << false;
    QTest::newRow("phrase with punctuation") << "Molto bene!" << 4 << false;
    QTest::newRow("p after a space") << " Perfetto!" << 3 << true;
    QTest::newRow("s before the stop") << "SCOPA" << 2 << false;
}

void TestVoce::sillabe()
{
    QFETCH(QString, testo);
    QFETCH(int, attese);
    QFETCH(bool, occlusiva);
    // Converted to UTF-8 so that "bàcio" reaches the analysis as multi-byte text.
    const QByteArray utf8 = testo.toUtf8();
    QCOMPARE(analisi::sillabe(utf8.toStdString()), attese);
    QCOMPARE(iniziaConOcclusiva(utf8.toStdString()), occlusiva);
}

// The active part runs from the first to the last sample within 39 dB of the peak.
void TestVoce::ritmo()
{
    // The -55 dB noise sits more than 39 dB below the voice, whose peak is above 0.25 (≈ -12
    // dBFS). Only the 0.6 s voice is therefore active: 600/2 = 300 ms and 600/3 = 200 ms per
    // syllable.
    const Suono s = Costruttore{}.silenzio(0.1).voce(0.6, 200, 200, -6).rumore(0.2, -55).silenzio(0.1).s;
    QVERIFY(std::abs(msPerSillaba(s, 2) - 300) < 2);
    QVERIFY(std::abs(msPerSillaba(s, 3) - 200) < 2);
}

void TestVoce::movimento_data()
{
    QTest::addColumn<Suono>("suono");
    QTest::addColumn<double>("semitoni");
    QTest::addColumn<double>("tolleranza");
    QTest::newRow("steady") << Costruttore{}.voce(0.8, 220, 220, -6).s << 0.0 << 0.2;
    // 90th minus 10th percentile of a steady glide over an octave: 0.8 of 12 semitones.
    QTest::newRow("octave glide") << Costruttore{}.voce(1.0, 180, 360, -6).s << 9.6 << 0.5;
    // 300→200 Hz spans 12·log2(1.5) ≈ 7.02 semitones; the 10th–90th percentile spread keeps 0.8 of
    // it, ≈ 5.6.
    QTest::newRow("falling glide") << Costruttore{}.voce(1.0, 300, 200, -6).s << 0.8 * 12 * std::log2(1.5) << 0.5;
    // Half of the sound sits on each note, so both percentiles fall on a steady pitch and the full
    // ≈ 7.02 semitones is expected.
    QTest::newRow("two notes a fifth apart") << Costruttore{}.voce(0.5, 200, 200, -6).voce(0.5, 300, 300, -6).s
                                             << 12 * std::log2(1.5) << 0.3;
    // Zero tolerance: noise must yield exactly no movement.
    QTest::newRow("noise has no pitch") << Costruttore{}.rumore(0.8, -6).s << 0.0 << 0.0;
}

void TestVoce::movimento()
{
    QFETCH(Suono, suono);
    QFETCH(double, semitoni);
    QFETCH(double, tolleranza);
    const double misurato = movimentoTonale(suono);
    QVERIFY2(std::abs(misurato - semitoni) <= tolleranza, qPrintable(QString::number(misurato)));
}

void TestVoce::mormorio_data()
{
    QTest::addColumn<Suono>("suono");
    QTest::addColumn<double>("ms");
    // Appends an 8 ms, -12 dB noise burst and then a loud 0.3 s vowel with 20 harmonics after
    // whatever the row put first. The builder is taken by value, so each row keeps its own prefix.
    const auto vocale = [](Costruttore c) { return c.rumore(0.008, -12).voce(0.3, 220, 220, 0, 20).s; };
    QTest::newRow("clean burst") << vocale(Costruttore{}.silenzio(0.05)) << 0.0;
    // A 40 ms single-harmonic 150 Hz hum before the burst should measure 40 ms, within the 5 ms
    // allowed below.
    QTest::newRow("soft murmur") << vocale(Costruttore{}.voce(0.04, 150, 150, -30, 1)) << 40.0;
    // As loud as a vowel's onset: still a murmur, not the burst.
    QTest::newRow("loud murmur") << vocale(Costruttore{}.voce(0.04, 150, 150, -14, 1)) << 40.0;
    // At -50 dB the hum no longer counts, so 0 ms is expected.
    QTest::newRow("murmur too faint to hear") << vocale(Costruttore{}.voce(0.04, 150, 150, -50, 1)) << 0.0;
    // Noise before the burst is not a murmur, however long it lasts.
    QTest::newRow("hiss before the burst") << vocale(Costruttore{}.rumore(0.04, -30, 3)) << 0.0;
}

void TestVoce::mormorio()
{
    QFETCH(Suono, suono);
    QFETCH(double, ms);
    const double misurato = analisi::mormorio(suono);
    QVERIFY2(std::abs(misurato - ms) <= 5, qPrintable(QString::number(misurato)));
}

// BS.1770: a full-scale 997 Hz sine reads -3.01 LUFS, at any sampling rate.
void TestVoce::sonorita_data()
{
    QTest::addColumn<int>("frequenza");
    QTest::addColumn<double>("ampiezza");
    QTest::addColumn<double>("lufs");
    QTest::newRow("48 kHz, full scale") << 48000 << 1.0 << -3.01;
    QTest::newRow("22.05 kHz, full scale") << 22050 << 1.0 << -3.01;
    // Amplitude 0.1 is -20 dB, so the expected reading is -3.01 - 20 = -23.01 LUFS.
    QTest::newRow("22.05 kHz, -20 dB") << 22050 << 0.1 << -23.01;
    QTest::newRow("16 kHz, -20 dB") << 16000 << 0.1 << -23.01;
}

void TestVoce::sonorita()
{
    QFETCH(int, frequenza);
    QFETCH(double, ampiezza);
    QFETCH(double, lufs);
    const double misurata = analisi::sonorita(seno(frequenza, 997, ampiezza, 1.0));
    QVERIFY2(std::abs(misurata - lufs) < 0.1, qPrintable(QString::number(misurata)));
}

void TestVoce::initTestCase()
{
    // Pairs of file name and text: a word is both, a phrase takes both from the table, and an
    // effect has no text.
    QList<QPair<QString, QString>> testi;
    for (const QString &parola : parole())
        testi.append({parola, parola});
    for (const auto &[nome, testo] : leggiTabella(ZIBALDO_FRASI))
        testi.append({QString::fromStdString(nome), QString::fromStdString(testo)});
    for (const char *effetto : {"pulsante", "male", "scream"})
        testi.append({QString::fromLatin1(effetto), QString()});
    // 168 distinct words, 11 phrase rows and 3 effects. A change to the lists or the table fails
    // here first.
    QVERIFY(testi.size() == 168 + 11 + 3);

    std::vector<double> sonorita;
    for (const auto &[nome, testo] : testi) {
        const auto suono = leggiWav(QDir(MediaSorgente).filePath(nome + QStringLiteral(".wav")).toStdString());
        // A failure in initTestCase stops the whole test case, so one missing or empty recording
        // skips every check.
        QVERIFY2(suono && !suono->campioni.empty(), qPrintable(nome));
        schede.insert(nome, misura(*suono, testo.toUtf8().toStdString()));
        // Only entries whose name equals their text, which are the words, feed the loudness
        // median.
        if (testo == nome)
            sonorita.push_back(schede[nome].sonorita);
    }
    sonoritaMediana = mediana(sonorita);
}

// Clean signal: no offset, room below full scale, sound from the first instant.
void TestVoce::igiene(const QString &nome)
{
    const Scheda m = scheda(nome);
    // The limits come from limiti, the same ones the report tool applies.
    QVERIFY2(std::abs(m.offset) < limiti::Offset, qPrintable(QStringLiteral("DC offset %1").arg(m.offset)));
    QVERIFY2(m.picco <= limiti::Picco, qPrintable(QStringLiteral("peak at %1 dBFS").arg(m.picco)));
    QVERIFY2(m.attacco < limiti::Attacco, qPrintable(QStringLiteral("%1 s before the sound").arg(m.attacco)));
    // Murmur is optional in Scheda and is checked only when it was measured.
    if (m.mormorio)
        QVERIFY2(*m.mormorio < limiti::Mormorio, qPrintable(QStringLiteral("%1 ms of murmur").arg(*m.mormorio)));
}

void TestVoce::parola_data()
{
    QTest::addColumn<QString>("nome");
    // One row per distinct word, from the same list initTestCase measured.
    for (const QString &parola : parole())
        QTest::newRow(qPrintable(parola)) << parola;
}

void TestVoce::parola()
{
    QFETCH(QString, nome);
    const Scheda m = scheda(nome);
    QVERIFY2(m.msPerSillaba >= limiti::MsPerSillabaMinimo,
             qPrintable(QStringLiteral("%1 ms per syllable").arg(m.msPerSillaba)));
    // Each word must lie within ScartoSonorita of the median word's loudness.
    QVERIFY2(std::abs(m.sonorita - sonoritaMediana) <= limiti::ScartoSonorita,
             qPrintable(QStringLiteral("%1 LUFS, the median word %2").arg(m.sonorita).arg(sonoritaMediana)));
    igiene(nome);
}

void TestVoce::paroleNelComplesso()
{
    std::vector<double> passi, movimenti;
    // Pace and pitch movement are judged over the whole word set, by their medians rather than one
    // by one.
    for (const QString &parola : parole()) {
        passi.push_back(scheda(parola).msPerSillaba);
        movimenti.push_back(scheda(parola).movimento);
    }
    const double passo = mediana(passi), movimento = mediana(movimenti);
    QVERIFY2(passo >= limiti::MsPerSillabaMedianoMin && passo <= limiti::MsPerSillabaMedianoMax,
             qPrintable(QStringLiteral("median %1 ms per syllable").arg(passo)));
    QVERIFY2(movimento >= limiti::MovimentoMediano, qPrintable(QStringLiteral("median %1 semitones").arg(movimento)));
}

void TestVoce::frase_data()
{
    QTest::addColumn<QString>("nome");
    // Rows are named after the table's first column, which initTestCase also used as the file name
    // and Scheda key.
    for (const auto &riga : leggiTabella(ZIBALDO_FRASI))
        QTest::newRow(riga.first.c_str()) << QString::fromStdString(riga.first);
}

// The praises and the welcome sound glad.
void TestVoce::frase()
{
    QFETCH(QString, nome);
    const Scheda m = scheda(nome);
    // Each phrase must move by at least MovimentoFrasi semitones.
    QVERIFY2(m.movimento >= limiti::MovimentoFrasi, qPrintable(QStringLiteral("%1 semitones").arg(m.movimento)));
    igiene(nome);
}

void TestVoce::effetto_data()
{
    QTest::addColumn<QString>("nome");
    for (const char *nome : {"pulsante", "male", "scream"})
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TestVoce::effetto()
{
    QFETCH(QString, nome);
    const Scheda m = scheda(nome);
    // An effect may be no louder than the median word.
    QVERIFY2(m.sonorita <= sonoritaMediana,
             qPrintable(QStringLiteral("%1 LUFS, the median word %2").arg(m.sonorita).arg(sonoritaMediana)));
    igiene(nome);
}

QTEST_GUILESS_MAIN(TestVoce)
#include "tst_voce.moc"
