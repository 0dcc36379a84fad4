// SPDX-License-Identifier: GPL-3.0-or-later
#include "LettoreWindows.h"

#include <QDir>

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <utility>

LettoreWindows::~LettoreWindows()
{
    // A sound still playing would outlive the window by a moment.
    PlaySoundW(nullptr, nullptr, 0);
}

void LettoreWindows::avvia()
{
    avviato = true;
    if (inAttesa)
        riproduci(*std::exchange(inAttesa, std::nullopt));
}

void LettoreWindows::suona(const QString &percorso)
{
    if (avviato)
        riproduci(percorso);
    else
        inAttesa = percorso;
}

void LettoreWindows::riproduci(const QString &percorso)
{
    // SND_NODEFAULT: a missing file is silence, never the system's beep.
    const std::wstring nome = QDir::toNativeSeparators(percorso).toStdWString();
    PlaySoundW(nome.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}
