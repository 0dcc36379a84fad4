// SPDX-License-Identifier: GPL-3.0-or-later
#include "Modulo.h"

#include "Servizi.h"

void Modulo::Suona(const QString &percorso)
{
    try {
        lettore.suona(percorso);
    } catch (...) {
        // A sound never reaches the game as an error.
    }
}
