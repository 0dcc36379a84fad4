// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Servizi.h"

// Where the program has no recorder of its own: every take ends at once, saying so.
class MicrofonoAssente : public Microfono
{
public:
    void avvia() override { statoCorrente = Stato::Errore; }
    void ferma() override {}
    void annulla() override {}
    Stato stato() const override { return statoCorrente; }
    float livello() override { return 0; }
    std::vector<float> campioni() override { return {}; }
    int frequenza() const override { return 0; }
    QString errore() const override
    {
        return QStringLiteral("Su questo computer zibaldo non sa ancora registrare la voce.");
    }

private:
    Stato statoCorrente = Stato::Fermo;
};
