// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Figura.h"
#include "Finestra.h"

#include <vector>

// The pictures built into the window, each with its larger renders for larger windows.
namespace Aula {

// The classroom drawing, the window's background.
Figura Sfondo();
// The teacher's raised hand, drawn to lie over her arm.
Figura ManoAlzata();
// The mouse: pixel art, enlarged block by block.
Figura Topo();
// The wall and floor around the classroom in a window wider or taller than 4:3.
std::vector<Finestra::Pezzo> Margini();

} // namespace Aula
