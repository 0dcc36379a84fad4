// SPDX-License-Identifier: GPL-3.0-or-later
// Levels one synthesised sound for the game: cuts the voicing before the burst of a first
// voiceless stop, trims the silence around it, removes any offset, brings the whole sound to a
// common loudness, keeps the peaks below -1 dBFS and fades its edges. Plain C++: the media
// pipeline and the program's new words level with the same code.
#pragma once

#include "analisi.h"

#include <optional>
#include <utility>

namespace analisi {

constexpr double Tetto = 0.881; // -1.1 dBFS: below -1 dBFS after rounding to 16 bits

// Takes away the mean: an offset counts as loudness and eats into the headroom.
void togliOffset(Suono &suono);
// Brings the sound to obiettivo LUFS (BS.1770) with its peaks held below Tetto by a look-ahead
// limiter; a silent sound is left as it is.
void portaAllaSonorita(Suono &suono, double obiettivo);

// obiettivo in LUFS (BS.1770); occlusiva, in seconds, the stretch of a first voiceless stop.
// False, and the sound untouched, when it holds no sound at all.
bool livella(Suono &suono, double obiettivo, std::optional<std::pair<double, double>> occlusiva = std::nullopt);

} // namespace analisi
