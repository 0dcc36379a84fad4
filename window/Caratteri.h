// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The window's fonts, built into the program so it looks the same everywhere:
// Liberation Sans (metric-compatible with Arial; renamed Zibaldo Sans since it
// is cut to Latin-1) in the text box, DejaVu Sans (the free face nearest to
// Verdana) on the buttons.
namespace Caratteri {

QFont Pulsanti(double punti);
QFont Casella(double punti);

} // namespace Caratteri
