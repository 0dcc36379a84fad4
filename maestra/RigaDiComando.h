// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Liste.h"
#include "Servizi.h"

#include <QStringList>
#include <QTextStream>

// The program's work with no window, for a script or the file manager:
// zibaldo --importa FILE [--cassetto N].
namespace RigaDiComando {

// Whether the arguments ask for work without a window: then no QApplication is ever made, and no
// display is needed.
bool SenzaFinestra(int argc, const char *const *argv);

// The arguments (the program's name first) carried out: one line on out when done, the reason
// on errori otherwise. The exit code: 0 done, 1 refused, 2 wrong arguments.
int Esegui(const QStringList &argomenti, const Liste &liste, QTextStream &uscita, QTextStream &errori);

} // namespace RigaDiComando
