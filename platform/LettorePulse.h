// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Servizi.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct pa_mainloop;

// Plays WAV files through the sound server from a worker thread.
class LettorePulse : public Lettore
{
public:
    enum class Stato { Apertura, Attivo, Muto };

    LettorePulse();
    ~LettorePulse() override;

    // Opens the sound libraries and reaches the server, on the worker thread. Until then the
    // newest sound asked for waits, and plays if the server answers soon enough.
    void avvia();
    void suona(const QString &percorso) override;

    // Muto when no server answered; a later call tries again.
    Stato stato() const { return statoCorrente.load(); }
    bool attivo() const { return stato() == Stato::Attivo; }

private:
    struct Richiesta
    {
        QString percorso;
        qint64 istante = 0; // steady clock, ns
    };

    void lavora();

    std::mutex mutex;
    std::condition_variable partenza;
    bool avviato = false;
    std::optional<Richiesta> richiesta;
    bool fermo = false;
    std::atomic<Stato> statoCorrente = Stato::Apertura;
    const QByteArray nomeApplicazione;
    // The worker's loop while it runs, and the one call that may wake it from another thread.
    pa_mainloop *ciclo = nullptr;
    void (*sveglia)(pa_mainloop *) = nullptr;
    std::thread lavoratore;
};
