// SPDX-License-Identifier: GPL-3.0-or-later
// A take of the teacher's own voice made ready for the game, or refused with the reason in
// Italian: the silence around the word cut to a short margin, the offset taken away, the loudness
// and the peak ceiling of the built-in words (the same leveller, livella.h). Plain C++, no server
// and no window: the recorder gives the samples, this decides.
#pragma once

#include "analisi.h"

#include <cstddef>
#include <string>
#include <vector>

namespace analisi {

// The limits a take keeps, each with why.
namespace presa {
// Peak, dBFS: a voice at arm's length is 30 dB above this; a muted or unplugged input stays below.
constexpr double PiccoSilenzio = -60;
// The loudest 10 ms over the room's floor (its quietest tenth), dB: a word said in a quiet room
// stands 30 to 50 dB out; under 15 dB there is no word in it, or the room drowns it.
constexpr double SopraIlRumore = 15;
// Share of the word's samples flattened against full scale: a clipped vowel flattens a tenth of
// them and crackles; one in a thousand is a plosive's single spike, which the limiter takes.
constexpr double QuotaSaturata = 0.001;
// Loudness of the word as recorded, LUFS: bringing it to the game's -12 takes more than 30 dB of
// gain, which lifts the room and the microphone's own hiss to where a child hears it.
constexpr double SonoritaMinima = -42;
// The word's length, s: the shortest words (IO, SCI) last 0.3 s said slowly; below 0.15 s it is a
// click, a knock or a breath.
constexpr double DurataMinima = 0.15;
// A word said slowly for a child lasts under 2 s (the longest built-in one, 1.3 s); past 4 s more
// than a word was said.
constexpr double DurataParola = 4;
// A praise or the welcome (4.1 s in the game's voice) said by a person.
constexpr double DurataFrase = 10;
// Kept before and after the word, s: a soft first f or s and a fading last vowel lie under the
// threshold that finds the word; more would be a pause before the child hears it.
constexpr double MarginePrima = 0.05;
constexpr double MargineDopo = 0.10;
// Quiet within a word that still belongs to it, s: a stop's closure, or the breath between the
// parts of a name or a phrase; a longer gap leaves what is beyond it out.
constexpr double PausaInterna = 0.6;
} // namespace presa

enum class Rifiuto { Nessuno, Silenzio, SoloRumore, Saturata, TroppoCorta, TroppoLunga, TroppoPiano };

struct Presa
{
    Rifiuto rifiuto = Rifiuto::Nessuno;
    std::string motivo;         // UTF-8, Italian; empty when kept
    Suono suono;                // ready for the game, when kept
    double secondi = 0;         // the word as found in the take
    double sonoritaGrezza = -70; // LUFS of the word as recorded
    double rumore = -100;       // dBFS of the room's floor

    bool tenuta() const { return rifiuto == Rifiuto::Nessuno; }
};

// Why a take was refused, said to the teacher, with what to do.
std::string motivo(Rifiuto rifiuto);

// obiettivo in LUFS, as the built-in words; durataMassima presa::DurataParola or DurataFrase.
Presa preparaPresa(Suono grezzo, double obiettivo, double durataMassima = presa::DurataParola);

// Follows a take as it comes and tells when the word is over: something said, then quiet.
class FineParola
{
public:
    // Quiet this long after the word ends the take: longer than any pause within a word or phrase.
    static constexpr double Silenzio = 0.8;
    // Voice this long before a silence counts: a key's click heard by the microphone is shorter.
    static constexpr double VoceMinima = 0.1;

    explicit FineParola(int frequenza);

    // The next samples, full scale 1; true once the word is over.
    bool aggiungi(const float *campioni, std::size_t quanti);
    bool finita() const { return fine; }

private:
    void chiudiFinestra();

    std::size_t lunghezza; // samples of a 20 ms window
    std::size_t riempita = 0;
    double somma = 0;
    std::vector<double> storia; // RMS of each window so far
    double minimo = 0;
    double massimo = 0;
    bool fine = false;
};

} // namespace analisi
