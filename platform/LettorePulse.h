#pragma once

#include "Servizi.h"

#include <QByteArray>

#include <atomic>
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
    std::optional<Richiesta> richiesta;
    bool fermo = false;
    std::atomic<Stato> statoCorrente = Stato::Apertura;
    const QByteArray nomeApplicazione;
    pa_mainloop *const ciclo;
    std::thread lavoratore;
};
