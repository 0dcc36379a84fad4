// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChiGioca.h"
#include "Form1.h"
#include "Liste.h"
#include "Servizi.h"

#include <functional>
#include <memory>
#include <optional>

// How the classroom opens: at once, as it always has, or, when children have profiles, after "Chi
// gioca?", with the child's own drawers, positions and notebook. Closing "Chi gioca?" ends the program.
class Ingresso
{
public:
    // pronta runs once, when the classroom's first frame is on screen: what can wait for it.
    Ingresso(const Servizi &servizi, const Liste &liste, std::function<void()> pronta);

    // Shows the first window; false when the program has already ended.
    bool apri();

    Form1 *aula() const { return form.get(); }
    ChiGioca *domanda() const { return chi.get(); }

private:
    bool entra(const Liste &cassetti, const Giocatore &giocatore);

    Servizi servizi;
    const Liste &liste;
    std::function<void()> pronta;
    // The chosen child's drawers, read as long as the classroom is open.
    std::optional<Liste> delBambino;
    std::unique_ptr<ChiGioca> chi;
    std::unique_ptr<Form1> form;
};
