#pragma once

#include <stdexcept>

// A run-time error of a handler: the dispatch shows it and ends the program.
class ErroreRuntime : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Thrown once the program has been ended, to unwind every handler still on
// the stack; the dispatch swallows it.
struct FineProgramma
{
};
