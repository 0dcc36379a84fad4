// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours as the game writes them: red in the lowest byte, then green, then blue.
namespace Colore {

inline constexpr int Nero = 0;
inline constexpr int Verde = 0x00FF00;
inline constexpr int Giallo = 0x00FFFF;
// The system's window-text colour, as the runtime numbers system colours.
inline constexpr int TestoFinestra = static_cast<int>(0x80000008u);

inline constexpr int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

} // namespace Colore
