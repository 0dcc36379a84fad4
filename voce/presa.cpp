// SPDX-License-Identifier: GPL-3.0-or-later
#include "presa.h"

#include "livella.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace analisi {

namespace {

constexpr double FinestraPresa = 0.010; // s
// Above the room's floor and within this of the loudest window, a window is part of the word.
constexpr double SopraIlFondo = 10;   // dB
constexpr double SottoIlPicco = 40;   // dB
// A stretch this far under the loudest is a breath or a rustle, not words.
constexpr double SottoIlPiu = 20;     // dB
// A sample this close to full scale, equal to its neighbours, is a flattened peak.
constexpr double Fondoscala = 0.99;
constexpr double UnPasso = 1.5 / 32768; // a 16-bit step and a half
constexpr std::size_t PassiPiatti = 3;

double db(double x)
{
    return 20 * std::log10(std::max(x, 1e-10));
}

double lineare(double decibel)
{
    return std::pow(10.0, decibel / 20);
}

// Samples in runs of three or more equal ones at full scale: what an input stage cut off.
std::vector<bool> saturati(const std::vector<double> &x)
{
    std::vector<bool> piatto(x.size(), false);
    std::size_t inizio = 0;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        const bool continua = i < x.size() && std::abs(x[i]) >= Fondoscala && std::abs(x[i] - x[inizio]) <= UnPasso;
        if (continua)
            continue;
        if (std::abs(x[inizio]) >= Fondoscala && i - inizio >= PassiPiatti)
            std::fill(piatto.begin() + std::ptrdiff_t(inizio), piatto.begin() + std::ptrdiff_t(i), true);
        inizio = i;
    }
    return piatto;
}

std::vector<double> finestre(const Suono &s, std::size_t lunghezza)
{
    std::vector<double> rms;
    for (std::size_t inizio = 0; inizio + lunghezza <= s.campioni.size(); inizio += lunghezza) {
        double somma = 0;
        for (std::size_t i = inizio; i < inizio + lunghezza; ++i)
            somma += s.campioni[i] * s.campioni[i];
        rms.push_back(std::sqrt(somma / double(lunghezza)));
    }
    return rms;
}

double quantile(std::vector<double> valori, double q)
{
    const auto k = std::size_t(q * double(valori.size() - 1));
    std::nth_element(valori.begin(), valori.begin() + std::ptrdiff_t(k), valori.end());
    return valori[k];
}

// Everything said, in windows [primo, ultimo]: the stretches over the threshold, joined over gaps
// shorter than a pause within a word, that last long enough and come near the loudest; a knock or a
// breath apart from them is left out. Empty when nothing lasts long enough.
std::optional<std::pair<std::size_t, std::size_t>> parola(const std::vector<double> &rms, double soglia,
                                                          std::size_t pausa, std::size_t minima)
{
    const double forte = *std::max_element(rms.begin(), rms.end());
    std::optional<std::pair<std::size_t, std::size_t>> detto;
    for (std::size_t i = 0; i < rms.size();) {
        if (rms[i] < soglia) {
            ++i;
            continue;
        }
        std::size_t ultimo = i;
        double massimo = rms[i];
        for (std::size_t j = i + 1; j < rms.size() && j - ultimo <= pausa; ++j) {
            if (rms[j] >= soglia) {
                ultimo = j;
                massimo = std::max(massimo, rms[j]);
            }
        }
        if (ultimo + 1 - i >= minima && massimo >= forte * lineare(-SottoIlPiu)) {
            if (!detto)
                detto = std::pair{i, ultimo};
            detto->second = ultimo;
        }
        i = ultimo + 1;
    }
    return detto;
}

// Raised-cosine edges over the margins, so that neither end starts or stops on a click.
void sfuma(Suono &s, std::size_t entrata, std::size_t uscita)
{
    const std::size_t n = s.campioni.size();
    entrata = std::min(entrata, n);
    uscita = std::min(uscita, n);
    for (std::size_t i = 0; i < entrata; ++i)
        s.campioni[i] *= 0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / double(entrata));
    for (std::size_t i = 0; i < uscita; ++i)
        s.campioni[n - 1 - i] *= 0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / double(uscita));
}

Presa rifiuta(Presa presa, Rifiuto perche)
{
    presa.rifiuto = perche;
    presa.motivo = motivo(perche);
    presa.suono = {};
    return presa;
}

} // namespace

std::string motivo(Rifiuto rifiuto)
{
    switch (rifiuto) {
    case Rifiuto::Nessuno:
        return {};
    case Rifiuto::Silenzio:
        return "Non si sente nulla: il microfono è spento, muto o scollegato? Controllarlo e rifare.";
    case Rifiuto::SoloRumore:
        return "Si sente solo rumore, nessuna parola: parlare più vicino al microfono, in una stanza più "
               "silenziosa, e rifare.";
    case Rifiuto::Saturata:
        return "La voce è troppo forte e gracchia: parlare un po' più lontano dal microfono, o abbassarne il "
               "volume, e rifare.";
    case Rifiuto::TroppoCorta:
        return "Troppo breve per una parola: forse un colpo o un respiro. Rifare, dicendo la parola.";
    case Rifiuto::TroppoLunga:
        return "Troppo lunga: si registra una parola alla volta. Rifare.";
    case Rifiuto::TroppoPiano:
        return "La voce è troppo debole: parlare più vicino al microfono, o alzarne il volume, e rifare.";
    }
    return {};
}

Presa preparaPresa(Suono grezzo, double obiettivo, double durataMassima)
{
    Presa presa;
    const auto lunghezza = std::size_t(std::max(1.0, FinestraPresa * grezzo.frequenza));
    if (grezzo.frequenza <= 0 || grezzo.campioni.size() < 2 * lunghezza || piccoDb(grezzo) < presa::PiccoSilenzio)
        return rifiuta(presa, Rifiuto::Silenzio);
    const std::vector<bool> piatti = saturati(grezzo.campioni);

    togliOffset(grezzo);
    const std::vector<double> rms = finestre(grezzo, lunghezza);
    const double fondo = quantile(rms, 0.1);
    const double forte = *std::max_element(rms.begin(), rms.end());
    presa.rumore = db(fondo);
    if (db(forte) - db(fondo) < presa::SopraIlRumore)
        return rifiuta(presa, Rifiuto::SoloRumore);

    const double soglia = std::max(fondo * lineare(SopraIlFondo), forte * lineare(-SottoIlPicco));
    const auto trovato = parola(rms, soglia, std::size_t(presa::PausaInterna / FinestraPresa),
                              std::size_t(std::ceil(presa::DurataMinima / FinestraPresa)));
    if (!trovato)
        return rifiuta(presa, Rifiuto::TroppoCorta);
    const std::size_t inizio = trovato->first * lunghezza, fine = (trovato->second + 1) * lunghezza;
    presa.secondi = grezzo.secondi(fine - inizio);
    Suono detto{grezzo.frequenza, {grezzo.campioni.begin() + std::ptrdiff_t(inizio), grezzo.campioni.begin() + std::ptrdiff_t(fine)}};
    presa.sonoritaGrezza = sonorita(detto);

    const auto schiacciati = std::count(piatti.begin() + std::ptrdiff_t(inizio), piatti.begin() + std::ptrdiff_t(fine), true);
    if (double(schiacciati) > presa::QuotaSaturata * double(fine - inizio))
        return rifiuta(presa, Rifiuto::Saturata);
    if (presa.secondi > durataMassima)
        return rifiuta(presa, Rifiuto::TroppoLunga);
    if (presa.sonoritaGrezza < presa::SonoritaMinima)
        return rifiuta(presa, Rifiuto::TroppoPiano);

    const auto prima = std::size_t(presa::MarginePrima * grezzo.frequenza);
    const auto dopo = std::size_t(presa::MargineDopo * grezzo.frequenza);
    const std::size_t da = inizio > prima ? inizio - prima : 0;
    const std::size_t a = std::min(grezzo.campioni.size(), fine + dopo);
    presa.suono = Suono{grezzo.frequenza, {grezzo.campioni.begin() + std::ptrdiff_t(da), grezzo.campioni.begin() + std::ptrdiff_t(a)}};
    togliOffset(presa.suono);
    // Faded first, so that the loudness is measured on what the child hears.
    sfuma(presa.suono, inizio - da, a - fine);
    portaAllaSonorita(presa.suono, obiettivo);
    return presa;
}

FineParola::FineParola(int frequenza) : lunghezza(std::max<std::size_t>(1, std::size_t(frequenza) / 50)) {}

bool FineParola::aggiungi(const float *campioni, std::size_t quanti)
{
    for (std::size_t i = 0; i < quanti && !fine; ++i) {
        somma += double(campioni[i]) * campioni[i];
        if (++riempita == lunghezza)
            chiudiFinestra();
    }
    return fine;
}

void FineParola::chiudiFinestra()
{
    const double rms = std::sqrt(somma / double(lunghezza));
    somma = 0;
    riempita = 0;
    storia.push_back(rms);
    // The quietest window yet is the room, the loudest the word. Both may change with each window,
    // so the windows are judged again each time: a word said at once shows the room only after it.
    minimo = storia.size() == 1 ? rms : std::min(minimo, rms);
    massimo = std::max(massimo, rms);
    // Quiet: 30 dB under the loudest, or near the room.
    const double quieto = std::max(massimo * lineare(-30), minimo * 2);
    const auto ultimoForte = std::find_if(storia.rbegin(), storia.rend(), [&](double x) { return x >= quieto; });
    const auto quiete = std::size_t(ultimoForte - storia.rbegin());
    if (quiete < std::size_t(Silenzio * 50))
        return;
    // Voice: 20 dB over the room.
    const double parlato = std::max(minimo * 10, lineare(-55));
    const auto voce = std::count_if(storia.begin(), storia.end() - std::ptrdiff_t(quiete), [&](double x) { return x >= parlato; });
    fine = std::size_t(voce) >= std::size_t(VoceMinima * 50);
}

} // namespace analisi
