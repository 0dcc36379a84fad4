// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Lettore;

// The module that holds the game's one sound routine.
class Modulo
{
public:
    explicit Modulo(Lettore &suoni) : lettore(suoni) {}

    // Starts the WAV file and returns at once; a missing file plays nothing.
    void Suona(const QString &percorso);

private:
    Lettore &lettore;
};
