// SPDX-License-Identifier: GPL-3.0-or-later
// Levels one synthesised sound for the game with the program's own leveller (voce/livella.h).
// Input: a mono 32-bit float WAV (as sox writes it with -e floating-point -b 32).

#include "livella.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

int main(int argc, char *argv[])
{
    // livella IN.wav OUT.wav LUFS [START END]: START END is the stretch of a first voiceless stop.
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: livella in.wav out.wav loudness-LUFS [stop-start stop-end]\n");
        return 2;
    }
    auto suono = analisi::leggiWav(argv[1]);
    std::optional<std::pair<double, double>> occlusiva;
    if (argc == 6)
        occlusiva = {std::atof(argv[4]), std::atof(argv[5])};
    if (!suono || !analisi::livella(*suono, std::atof(argv[3]), occlusiva)) {
        std::fprintf(stderr, "livella: %s is not a mono WAV with sound in it\n", argv[1]);
        return 1;
    }
    if (!analisi::scriviWav16(argv[2], *suono)) {
        std::fprintf(stderr, "livella: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%.1f LUFS, peak %.1f dBFS\n", analisi::sonorita(*suono), analisi::piccoDb(*suono));
    return 0;
}
