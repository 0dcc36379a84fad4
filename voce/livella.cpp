// SPDX-License-Identifier: GPL-3.0-or-later
#include "livella.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace analisi {

namespace {

constexpr double SogliaSilenzio = 0.015; // RMS of the peak: -36 dB, below the quietest consonant
constexpr double SogliaScoppio = 0.018;  // of the loudest 5 ms: -35 dB, below the softest burst

double picco(const std::vector<double> &x)
{
    double p = 0;
    for (const double v : x)
        p = std::max(p, std::abs(v));
    return p;
}

// Keeps from a little before the first sound to the end of the last one. Sound is a 5 ms
// stretch loud enough: the breath before a stop consonant's burst is not.
void taglia(Suono &s)
{
    const double soglia = SogliaSilenzio * picco(s.campioni);
    const std::size_t finestra = std::max(1, s.frequenza / 200);
    const auto forte = [&](std::size_t inizio) {
        const std::size_t fine = std::min(s.campioni.size(), inizio + finestra);
        double somma = 0;
        for (std::size_t i = inizio; i < fine; ++i)
            somma += s.campioni[i] * s.campioni[i];
        return std::sqrt(somma / double(finestra)) >= soglia;
    };
    std::size_t primo = 0;
    while (primo < s.campioni.size() && !forte(primo))
        primo += finestra / 2;
    std::size_t ultimo = s.campioni.size();
    while (ultimo > primo && !forte(ultimo > finestra ? ultimo - finestra : 0))
        ultimo = ultimo > finestra / 2 ? ultimo - finestra / 2 : 0;
    if (primo >= ultimo)
        return;
    primo -= std::min<std::size_t>(std::size_t(s.frequenza / 500), primo); // 2 ms
    s.campioni = std::vector<double>(s.campioni.begin() + std::ptrdiff_t(primo),
                                     s.campioni.begin() + std::ptrdiff_t(ultimo));
}

// Drops what comes before the burst of a first voiceless stop [da, a) (seconds): the closure
// is silent in speech, and voicing in it makes "topo" sound like "dopo". The diphones join in
// the middle of the stop, and the burst is in the second half: the first window there that is
// loud enough and not mostly low.
void togliMormorio(Suono &s, double da, double a)
{
    const Finestre f = finestre(s);
    const double soglia = SogliaScoppio * f.massimo();
    const auto inizio = std::size_t(std::max(0.0, (da + a) / 2 - 0.005) * s.frequenza) / f.passo;
    const std::size_t fine = std::min(f.tutto.size(), std::size_t(a * s.frequenza) / f.passo);
    for (std::size_t i = inizio; i < fine; ++i) {
        if (f.tutto[i] >= soglia && !f.bassa(i)) {
            s.campioni.erase(s.campioni.begin(), s.campioni.begin() + std::ptrdiff_t(i * f.passo));
            return;
        }
    }
}

// Look-ahead limiter: a gain curve that never lets a sample past the ceiling and moves smoothly.
void limita(Suono &s)
{
    const std::size_t n = s.campioni.size();
    std::vector<double> guadagno(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::abs(s.campioni[i]);
        guadagno[i] = a > Tetto ? Tetto / a : 1.0;
    }
    const std::size_t anticipo = std::size_t(s.frequenza * 0.002);
    // The least gain within the look-ahead on either side, by a window that slides in one pass:
    // a microphone's take at 48 kHz is far longer than a synthesised word.
    std::vector<double> minimo(n);
    std::deque<std::size_t> finestra; // indices of rising gains, the least in front
    std::size_t entrato = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (const std::size_t a = std::min(n, i + anticipo + 1); entrato < a; ++entrato) {
            while (!finestra.empty() && guadagno[finestra.back()] >= guadagno[entrato])
                finestra.pop_back();
            finestra.push_back(entrato);
        }
        while (finestra.front() + anticipo < i)
            finestra.pop_front();
        minimo[i] = guadagno[finestra.front()];
    }
    const double rilascio = 1.0 - std::exp(-1.0 / (s.frequenza * 0.04));
    const double attacco = 1.0 - std::exp(-1.0 / (s.frequenza * 0.003));
    for (std::size_t i = 1; i < n; ++i)
        minimo[i] = std::min(minimo[i], minimo[i - 1] + (1.0 - minimo[i - 1]) * rilascio);
    for (std::size_t i = n - 1; i-- > 0;)
        minimo[i] = std::min(minimo[i], minimo[i + 1] + (1.0 - minimo[i + 1]) * attacco);
    for (std::size_t i = 0; i < n; ++i)
        s.campioni[i] *= minimo[i];
}

void sfuma(Suono &s)
{
    const std::size_t entrata = std::min(s.campioni.size(), std::size_t(s.frequenza * 0.001));
    const std::size_t uscita = std::min(s.campioni.size(), std::size_t(s.frequenza * 0.008));
    for (std::size_t i = 0; i < entrata; ++i)
        s.campioni[i] *= double(i) / double(entrata);
    for (std::size_t i = 0; i < uscita; ++i)
        s.campioni[s.campioni.size() - 1 - i] *= double(i) / double(uscita);
}

} // namespace

void togliOffset(Suono &suono)
{
    if (suono.campioni.empty())
        return;
    double media = 0;
    for (const double x : suono.campioni)
        media += x;
    media /= double(suono.campioni.size());
    for (double &x : suono.campioni)
        x -= media;
}

void portaAllaSonorita(Suono &suono, double obiettivo)
{
    if (suono.campioni.empty() || picco(suono.campioni) == 0)
        return;
    const Suono originale = suono;
    // The limiter takes back part of the gain, so aim again until the loudness is reached.
    double guadagno = std::pow(10.0, (obiettivo - sonorita(originale)) / 20);
    for (int prova = 0; prova < 12; ++prova) {
        suono = originale;
        for (double &x : suono.campioni)
            x *= guadagno;
        limita(suono);
        const double scarto = obiettivo - sonorita(suono);
        if (std::abs(scarto) < 0.05)
            break;
        guadagno *= std::pow(10.0, scarto / 20);
    }
}

bool livella(Suono &suono, double obiettivo, std::optional<std::pair<double, double>> occlusiva)
{
    if (suono.campioni.empty() || picco(suono.campioni) == 0)
        return false;
    if (occlusiva)
        togliMormorio(suono, occlusiva->first, occlusiva->second);
    taglia(suono);
    togliOffset(suono);
    portaAllaSonorita(suono, obiettivo);
    sfuma(suono);
    return true;
}

} // namespace analisi
