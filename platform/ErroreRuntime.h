// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

// A run-time error of a handler: the dispatch shows it and ends the program.
class ErroreRuntime : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
