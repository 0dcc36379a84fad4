// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErroreRuntime.h"

#include <compare>
#include <cstdint>
#include <limits>

// A 16-bit signed integer whose arithmetic fails with an overflow error
// instead of wrapping.
class Integer
{
public:
    static constexpr int Minimo = std::numeric_limits<std::int16_t>::min();
    static constexpr int Massimo = std::numeric_limits<std::int16_t>::max();

    constexpr Integer() = default;
    // Implicit from int. A value outside the 16-bit range throws ErroreRuntime("Overflow"), which
    // the dispatch shows as a run-time error.
    constexpr Integer(int valore) : v(controlla(valore)) {}

    constexpr int valore() const { return v; }

    // The sum is taken in int, where two 16-bit values cannot overflow, and checked only then:
    // 30000 + 10000 = 40000 throws.
    friend constexpr Integer operator+(Integer a, Integer b) { return Integer(a.v + b.v); }
    friend constexpr Integer operator-(Integer a, Integer b) { return Integer(a.v - b.v); }
    constexpr Integer &operator+=(Integer b) { return *this = *this + b; }
    constexpr Integer &operator-=(Integer b) { return *this = *this - b; }

    friend constexpr bool operator==(Integer a, Integer b) = default;
    friend constexpr auto operator<=>(Integer a, Integer b) = default;

    // Takes long long, so wider results can be tested before they are narrowed.
    static constexpr bool entra(long long valore) { return valore >= Minimo && valore <= Massimo; }

private:
    static constexpr std::int16_t controlla(int valore)
    {
        if (!entra(valore))
            throw ErroreRuntime("Overflow");
        return static_cast<std::int16_t>(valore);
    }

    std::int16_t v = 0;
};
