// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ingresso.h"

#include "ServiziQt.h"

Ingresso::Ingresso(const Servizi &esterni, const Liste &tutte, std::function<void()> dopo)
    : servizi(esterni), liste(tutte), pronta(std::move(dopo))
{
}

bool Ingresso::apri()
{
    const Bambini bambini(servizi.cartella.datiUtente());
    QList<Bambini::Bambino> tutti = bambini.tutti();
    if (tutti.isEmpty())
        return entra(liste, {});
    chi = std::make_unique<ChiGioca>(bambini, std::move(tutti));
    QObject::connect(chi.get(), &ChiGioca::scelto, chi.get(), [this, bambini](const Bambini::Bambino &bambino) {
        if (form)
            return;
        delBambino.emplace(liste.perBambino(bambini.cartella(bambino.id)));
        if (!entra(*delBambino, {bambini.posizioni(bambino.id), bambini.quaderno(bambino.id)}))
            return;
        // Hidden once the classroom is shown, so that the program does not end with the last window.
        chi->hide();
        chi.release()->deleteLater();
    });
    QObject::connect(chi.get(), &ChiGioca::chiuso, chi.get(), [this] { servizi.uscita.termina(); });
    chi->show();
    return true;
}

bool Ingresso::entra(const Liste &cassetti, const Giocatore &giocatore)
{
    // The teacher's lists are read when their drawer is opened; before the first frame only
    // the drawers' file, when there is one.
    form = std::make_unique<Form1>(servizi, [&cassetti](int cassetto) { return cassetti.elenco(cassetto); }, giocatore);
    form->MostraCassetti(cassetti.cassetti());
    form->Load();
    if (form->terminato())
        return false;
    form->show();
    // The welcome that Form_Load asked for waits until the classroom is on screen.
    DopoPrimoFotogramma(*form, pronta);
    return true;
}
