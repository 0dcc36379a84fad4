// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Takes of a voice built from known pieces, for the tests of the take and of the corner.

#include "analisi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

// A take put together piece by piece, over a room whose noise runs under everything.
class Take
{
public:
    explicit Take(int frequenza = 48000, double rumoreDb = -65) : s{frequenza, {}}, rumore(std::pow(10.0, rumoreDb / 20)) {}

    // Only the room.
    Take &pausa(double secondi) { return aggiungi(secondi, [](double) { return 0.0; }); }

    // A voiced vowel: a buzz at 180 Hz with its harmonics, its RMS at db dBFS, with 10 ms edges.
    Take &voce(double secondi, double db)
    {
        const double ampiezza = std::pow(10.0, db / 20) * 1.6;
        const double durata = secondi;
        double t = 0;
        return aggiungi(secondi, [&, ampiezza, durata](double dt) {
            t += dt;
            double x = 0;
            for (int k = 1; k <= 8; ++k)
                x += std::sin(2 * std::numbers::pi * 180 * k * t) / k;
            const double bordo = std::min({1.0, t / 0.01, (durata - t) / 0.01});
            return ampiezza * std::max(0.0, bordo) * x / 2;
        });
    }

    // Syllables: the vowel rising and falling five times a second, by 12 dB, as speech does.
    Take &sillabe(double secondi, double db)
    {
        const double ampiezza = std::pow(10.0, db / 20) * 1.6;
        double t = 0;
        return aggiungi(secondi, [&t, ampiezza](double dt) {
            t += dt;
            double x = 0;
            for (int k = 1; k <= 8; ++k)
                x += std::sin(2 * std::numbers::pi * 180 * k * t) / k;
            const double inviluppo = std::pow(10.0, -6 * (1 - std::cos(2 * std::numbers::pi * 5 * t)) / 20);
            return ampiezza * inviluppo * x / 2;
        });
    }

    // White noise at db dBFS RMS on top of the room.
    Take &soffio(double secondi, double db)
    {
        const double ampiezza = std::pow(10.0, db / 20) * std::sqrt(3.0);
        return aggiungi(secondi, [this, ampiezza](double) { return ampiezza * uniforme(caso); });
    }

    Take &ronzio(double secondi, double db)
    {
        const double ampiezza = std::pow(10.0, db / 20) * std::sqrt(2.0);
        double t = 0;
        return aggiungi(secondi, [&t, ampiezza](double dt) {
            t += dt;
            return ampiezza * std::sin(2 * std::numbers::pi * 50 * t);
        });
    }

    // Samples pinned at full scale, as a plosive's spike cut by the input.
    Take &schiacciata(std::size_t quanti)
    {
        s.campioni.insert(s.campioni.end(), quanti, 32767.0 / 32768);
        return *this;
    }

    // Everything so far plus an offset, or made louder and cut at full scale as an input stage would.
    Take &offset(double quanto)
    {
        for (double &x : s.campioni)
            x += quanto;
        return *this;
    }
    Take &tagliataA(double guadagnoDb)
    {
        for (double &x : s.campioni)
            x = std::clamp(x * std::pow(10.0, guadagnoDb / 20), -32767.0 / 32768, 32767.0 / 32768);
        return *this;
    }

    // As a 16-bit stream gives it.
    analisi::Suono suono() const
    {
        analisi::Suono q = s;
        for (double &x : q.campioni)
            x = std::round(std::clamp(x, -1.0, 32767.0 / 32768) * 32768) / 32768;
        return q;
    }

    // The same, as a microphone hands it over.
    std::vector<float> campioni() const
    {
        const analisi::Suono q = suono();
        return {q.campioni.begin(), q.campioni.end()};
    }

    double secondi() const { return s.secondi(s.campioni.size()); }

private:
    template<typename Sorgente>
    Take &aggiungi(double secondi, Sorgente &&sorgente)
    {
        const double dt = 1.0 / s.frequenza;
        for (auto n = std::size_t(secondi * s.frequenza); n > 0; --n)
            s.campioni.push_back(sorgente(dt) + rumore * uniforme(caso));
        return *this;
    }

    analisi::Suono s;
    double rumore;
    std::mt19937 caso{11};
    std::uniform_real_distribution<double> uniforme{-1, 1};
};
