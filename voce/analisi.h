// SPDX-License-Identifier: GPL-3.0-or-later
// Measures of a spoken sound that tell whether a child can follow it: pace, pitch movement,
// voicing before a stop's burst, loudness and the signal's hygiene. Plain C++: the media
// pipeline and the program level with it, and the media tests check every sound with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace analisi {

struct Suono
{
    int frequenza = 0;
    std::vector<double> campioni; // full scale is 1

    double secondi(std::size_t n) const { return double(n) / frequenza; }
};

// The limits every sound of the game keeps.
namespace limiti {
constexpr double MsPerSillabaMinimo = 200;       // every word
constexpr double MsPerSillabaMedianoMin = 260;   // the median word
constexpr double MsPerSillabaMedianoMax = 340;
constexpr double MovimentoMediano = 5;           // semitones, the median word
constexpr double MovimentoFrasi = 6;             // semitones, every praise and the welcome
constexpr double Mormorio = 10;                  // ms of voicing before the first burst, below
constexpr double ScartoSonorita = 1.5;           // dB from the median word, at most
constexpr double Offset = 0.001;                 // of full scale, below
constexpr double Picco = -1;                     // dBFS, at most
constexpr double Attacco = 0.020;                // s before the sound reaches -40 dBFS, below
} // namespace limiti

// 16-bit PCM or 32-bit float, mono.
std::optional<Suono> leggiWav(const std::string &percorso);
bool scriviWav16(const std::string &percorso, const Suono &s);
// The bytes of a 16-bit mono PCM WAV file.
std::string wav16(const Suono &s);

// Italian vowel nuclei of a UTF-8 text; digits count as their number words ("1" is "uno").
// The i of ci, gi, sci, gli and the u of qu, gu before a vowel only mark the consonant.
int sillabe(std::string_view testo);
// Whether the text starts with p, t, c or q: a burst that voicing before it would blur.
bool iniziaConOcclusiva(std::string_view testo);

struct Tratto
{
    std::size_t inizio = 0, fine = 0; // [inizio, fine)
};
// First to last sample within 39 dB of the peak.
Tratto attivo(const Suono &s);

double msPerSillaba(const Suono &s, int sillabe);
// F0 by autocorrelation in 40 ms frames every 10 ms; 90th minus 10th percentile of the
// voiced frames, in semitones; 0 with fewer than two voiced frames.
double movimentoTonale(const Suono &s);
// Energy of 5 ms windows, 1 ms apart: the whole band and the part below 400 Hz (RMS).
struct Finestre
{
    std::size_t lunghezza = 0, passo = 0; // in samples
    std::vector<double> tutto, sotto;

    bool bassa(std::size_t i) const { return sotto[i] >= 0.7 * tutto[i]; } // mostly below 400 Hz
    double massimo() const;
};
Finestre finestre(const Suono &s);

// ms of low, voiced murmur just before the first loud window (5 ms windows, 1 ms apart).
double mormorio(const Suono &s);
// BS.1770 K-weighted loudness of the active part, in LUFS.
double sonorita(const Suono &s);
// Mean sample, as a fraction of full scale (signed).
double offset(const Suono &s);
double piccoDb(const Suono &s);
// Seconds before the first sample at -40 dBFS or louder.
double attacco(const Suono &s);

double mediana(std::vector<double> valori);

// Everything measured of one sound; the murmur only where the text starts with a stop.
struct Scheda
{
    int sillabe = 0;
    double msPerSillaba = 0, movimento = 0, sonorita = 0, offset = 0, picco = 0, attacco = 0;
    std::optional<double> mormorio;
};
Scheda misura(const Suono &s, std::string_view testo);

// Rows KEY<TAB>TEXT of a table, without comments and blank lines.
std::vector<std::pair<std::string, std::string>> leggiTabella(const std::string &percorso);

} // namespace analisi
