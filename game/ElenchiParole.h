#pragma once

#include <array>
#include <string_view>
#include <vector>

// The four built-in word lists, indexed by the drawer that chooses them.
// Order and length matter: a saved progress position is an index into one of them.
namespace ElenchiParole {

inline constexpr int NumeroElenchi = 4;

const std::vector<std::string_view> &Elenco(int indice);

} // namespace ElenchiParole
