// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sound player, the microphone and the program's folder of the system built for; CMake
// compiles only that system's side.
#ifdef _WIN32
#include "CartellaWindows.h"
#include "LettoreWindows.h"
#include "MicrofonoAssente.h"
using LettoreSistema = LettoreWindows;
using MicrofonoSistema = MicrofonoAssente;
using CartellaSistema = CartellaWindows;
#else
#include "LettorePulse.h"
#include "MicrofonoPulse.h"
#include "ServiziQt.h"
using LettoreSistema = LettorePulse;
using MicrofonoSistema = MicrofonoPulse;
using CartellaSistema = CartellaProgramma;
#endif
