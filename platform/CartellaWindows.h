// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Servizi.h"

// The program's folder on Windows is the executable's own, media beside it. An installed
// copy (its uninstaller beside it, or anywhere under Program Files) keeps the progress files
// in the user's %APPDATA%\zibaldo; a portable one beside the program while it can write there.
class CartellaWindows : public Cartella
{
public:
    // The uninstaller that the installer leaves in the program's folder.
    static constexpr const char *Disinstallatore = "disinstalla.exe";

    CartellaWindows();
    explicit CartellaWindows(const QString &cartellaEseguibile);

    QString percorso() const override { return cartella; }
    bool scrivibile() const override;
    QString datiUtente() const override;
    bool installata() const { return installato; }

private:
    QString cartella;
    bool installato = false;
};
