#pragma once

#include <span>
#include <string_view>

// The four built-in word lists, indexed by the drawer that chooses them.
// Order and length matter: a saved progress position is an index into one of them.
namespace ElenchiParole {

inline constexpr int NumeroElenchi = 4;

std::span<const std::string_view> Elenco(int indice);

} // namespace ElenchiParole
