// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Servizi.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct pa_mainloop;

// Records the default source of the sound server with libpulse's record stream, on a thread of its
// own. libpulse is opened there at the first take, so the program loads it only when recording.
class MicrofonoPulse : public Microfono
{
public:
    // Beyond any take: a take is cut here, and the corner refuses it as too long anyway.
    static constexpr int SecondiMassimi = 60;

    MicrofonoPulse();
    ~MicrofonoPulse() override;

    void avvia() override;
    void ferma() override;
    void annulla() override;
    Stato stato() const override { return statoCorrente.load(); }
    float livello() override { return picco.exchange(0); }
    std::vector<float> campioni() override;
    int frequenza() const override { return frequenzaCorrente.load(); }
    QString errore() const override;

private:
    // The worker's connection to the server: it hands over the samples and the state.
    friend class RegistrazionePulse;

    enum class Comando { Nessuno, Avvia, Ferma, Annulla };

    void comanda(Comando comando);
    void lavora();

    mutable std::mutex mutex;
    std::condition_variable partenza;
    Comando comando = Comando::Nessuno;
    bool fermo = false;
    std::vector<float> arrivati;
    QString messaggio;
    std::atomic<Stato> statoCorrente = Stato::Fermo;
    std::atomic<float> picco = 0;
    std::atomic<int> frequenzaCorrente = 0;
    const QByteArray nomeApplicazione;
    // The worker's loop while it runs, and the one call that may wake it from another thread.
    pa_mainloop *ciclo = nullptr;
    void (*sveglia)(pa_mainloop *) = nullptr;
    std::thread lavoratore;
};
