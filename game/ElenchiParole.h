// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <span>
#include <string_view>

// The four built-in word lists, indexed by the drawer that chooses them.
// Order and length matter: a saved progress position is an index into one of them.
namespace ElenchiParole {

inline constexpr int NumeroElenchi = 4;

std::span<const std::string_view> Elenco(int indice);
// The same list as the game's strings.
QStringList Parole(int indice);

} // namespace ElenchiParole
