// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Servizi.h"

#include <optional>

// Plays WAV files with the system's own PlaySoundW, which already starts a file at once,
// returns at once and cuts off the sound still playing.
class LettoreWindows : public Lettore
{
public:
    ~LettoreWindows() override;

    // Until the first frame is out, the newest sound asked for waits and plays here.
    void avvia();
    void suona(const QString &percorso) override;

private:
    static void riproduci(const QString &percorso);

    bool avviato = false;
    std::optional<QString> inAttesa;
};
