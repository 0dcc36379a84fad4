// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dlfcn.h>

// A shared library opened when it is first needed rather than before the first frame, and the
// functions taken from it. Never closed: a library may leave thread-exit handlers behind, and a
// second open only counts a reference.
class Simboli
{
public:
    explicit Simboli(const char *soname) : libreria(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {}

    // Points the function at the library's symbol of that name; null when it is missing.
    template<typename Funzione>
    void cerca(Funzione *&funzione, const char *nome)
    {
        funzione = libreria ? reinterpret_cast<Funzione *>(dlsym(libreria, nome)) : nullptr;
        trovate = trovate && funzione;
    }

    // The library was there and had every function asked for.
    bool tutte() const { return libreria && trovate; }

private:
    void *libreria = nullptr;
    bool trovate = true;
};

// For a list of functions X(nome): a member pointer to each, typed as the library's header declares it.
#define ZIBALDO_PUNTATORE(nome) decltype(&::nome) nome = nullptr;
