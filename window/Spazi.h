// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether a teacher's text fits where the classroom shows it, at the classroom's own fonts.
namespace Spazi {

// A word, typed whole into the text box.
bool StaNellaCasella(const QString &parola);
// A list's name, as a drawer's caption with its line breaks.
bool StaNelCassetto(const QString &nome);

} // namespace Spazi
