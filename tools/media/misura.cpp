// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, for every sound of the game, what a child hears of it: pace, pitch movement, murmur
// before the first stop, loudness, and the signal's hygiene; fails when a sound breaks a limit.
//   misura MEDIA-FOLDER frasi.tsv

#include "ElenchiParole.h"
#include "analisi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace analisi;

// Genere chooses which limits a sound is checked against. Words are checked for pace and for
// distance from the median loudness, phrases for pitch movement, and effects only for being louder
// than the median word.
enum class Genere { Parola, Frase, Effetto };

// nome is the WAV's file stem. testo is what misura is given: the word itself for words, the
// table's text for phrases, and empty for effects. scheda stays default until the sound is read
// and measured.
struct Voce
{
    std::string nome, testo;
    Genere genere;
    Scheda scheda;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: misura media-folder frasi.tsv\n");
        return 2;
    }
    const std::string cartella = argv[1];
    std::vector<Voce> voci;
    // Every list is walked, and a word that is already present is skipped by a linear search on
    // nome. Each word therefore appears once, in first-seen order.
    for (int elenco = 0; elenco < ElenchiParole::NumeroElenchi; ++elenco) {
        for (const std::string_view parola : ElenchiParole::Elenco(elenco)) {
            if (std::none_of(voci.begin(), voci.end(), [&](const Voce &v) { return v.nome == parola; }))
                voci.push_back({std::string(parola), std::string(parola), Genere::Parola, {}});
        }
    }
    for (const auto &[nome, testo] : leggiTabella(argv[2]))
        voci.push_back({nome, testo, Genere::Frase, {}});
    for (const char *nome : {"pulsante", "male", "scream"})
        voci.push_back({nome, "", Genere::Effetto, {}});

    std::vector<std::string> difetti;
    const auto difetto = [&](const std::string &nome, const char *formato, double valore) {
        char riga[160];
        std::snprintf(riga, sizeof riga, formato, valore);
        difetti.push_back(nome + ": " + riga);
    };
    for (Voce &v : voci) {
        const auto suono = leggiWav(cartella + "/" + v.nome + ".wav");
        // A missing file and a file with no samples fail the same way. Every bad sound is gathered
        // before the run stops, because the table and the medians need every sound measured.
        if (!suono || suono->campioni.empty()) {
            difetti.push_back(v.nome + ": not a readable 16-bit mono WAV");
            continue;
        }
        v.scheda = misura(*suono, v.testo);
    }
    if (!difetti.empty()) {
        for (const std::string &d : difetti)
            std::fprintf(stderr, "%s\n", d.c_str());
        return 1;
    }

    // Only words feed the medians, so phrases and effects are also compared with the median word's
    // loudness.
    std::vector<double> passi, movimenti, sonorita;
    for (const Voce &v : voci) {
        if (v.genere == Genere::Parola) {
            passi.push_back(v.scheda.msPerSillaba);
            movimenti.push_back(v.scheda.movimento);
            sonorita.push_back(v.scheda.sonorita);
        }
    }
    const double sonoritaMediana = mediana(sonorita);

    std::printf("%-14s %3s %7s %6s %7s %7s %6s %7s %6s %6s\n", "sound", "syl", "ms/syl", "st", "murmur",
                "LUFS", "dLU", "DC%", "peak", "lead");
    for (const Voce &v : voci) {
        const Scheda &m = v.scheda;
        // For example, a sound at -20.5 LUFS against a median of -22.0 gives +1.5 LU.
        const double scarto = m.sonorita - sonoritaMediana;
        // The column keeps "-" when misura found no stop to measure the murmur of.
        char mormorio[16] = "-";
        if (m.mormorio)
            std::snprintf(mormorio, sizeof mormorio, "%.0f", *m.mormorio);
        std::printf("%-14s %3d %7.0f %6.1f %7s %7.1f %+6.1f %7.3f %6.1f %6.1f\n", v.nome.c_str(), m.sillabe,
                    m.msPerSillaba, m.movimento, mormorio, m.sonorita, scarto, 100 * m.offset, m.picco,
                    1000 * m.attacco);

        if (v.genere == Genere::Parola) {
            if (m.msPerSillaba < limiti::MsPerSillabaMinimo)
                difetto(v.nome, "%.0f ms per syllable", m.msPerSillaba);
            if (std::abs(scarto) > limiti::ScartoSonorita)
                difetto(v.nome, "%+.1f LU from the median word", scarto);
        } else if (v.genere == Genere::Frase && m.movimento < limiti::MovimentoFrasi) {
            difetto(v.nome, "pitch moves %.1f semitones", m.movimento);
        } else if (v.genere == Genere::Effetto && scarto > 0) {
            difetto(v.nome, "%+.1f LU louder than the median word", scarto);
        }
        // These checks apply to every kind of sound.
        if (m.mormorio && *m.mormorio >= limiti::Mormorio)
            difetto(v.nome, "%.0f ms of murmur before the burst", *m.mormorio);
        if (std::abs(m.offset) >= limiti::Offset)
            difetto(v.nome, "DC offset %.3f %% of full scale", 100 * m.offset);
        if (m.picco > limiti::Picco)
            difetto(v.nome, "peak at %.2f dBFS", m.picco);
        if (m.attacco >= limiti::Attacco)
            difetto(v.nome, "%.1f ms before the sound starts", 1000 * m.attacco);
    }

    const double passoMediano = mediana(passi), movimentoMediano = mediana(movimenti);
    std::printf("\n%zu words: ms per syllable median %.0f (%.0f to %.0f); pitch movement median %.1f st"
                " (%.1f to %.1f); loudness median %.1f LUFS (%.1f to %.1f)\n",
                passi.size(), passoMediano, *std::min_element(passi.begin(), passi.end()),
                *std::max_element(passi.begin(), passi.end()), movimentoMediano,
                *std::min_element(movimenti.begin(), movimenti.end()),
                *std::max_element(movimenti.begin(), movimenti.end()), sonoritaMediana,
                *std::min_element(sonorita.begin(), sonorita.end()), *std::max_element(sonorita.begin(), sonorita.end()));
    // The median pace must fall inside a band, so the words as a whole can be neither too quick
    // nor too slow, even when every word passes its own minimum.
    if (passoMediano < limiti::MsPerSillabaMedianoMin || passoMediano > limiti::MsPerSillabaMedianoMax)
        difetto("words", "median %.0f ms per syllable", passoMediano);
    if (movimentoMediano < limiti::MovimentoMediano)
        difetto("words", "median pitch movement %.1f semitones", movimentoMediano);

    for (const std::string &d : difetti)
        std::printf("FAIL %s\n", d.c_str());
    std::printf("%s\n", difetti.empty() ? "All sounds within the limits." : "Some sounds break the limits.");
    // The exit code is 1 as soon as any limit is broken, even though the whole table is still
    // printed.
    return difetti.empty() ? 0 : 1;
}
