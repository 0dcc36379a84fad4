#pragma once

#include "Servizi.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct Mix_Chunk;

// Plays WAV files through the system's sound server with SDL2_mixer on one
// channel: a new sound replaces the one playing. Files are read and decoded
// on a worker thread, so suona() only hands over the name.
class LettoreSdl : public Lettore
{
public:
    LettoreSdl();
    ~LettoreSdl() override;

    void suona(const QString &percorso) override;

    // False when no sound server was reached; the game then runs silently.
    bool attivo() const { return aperto; }

private:
    void lavora();

    bool aperto = false;
    std::mutex mutex;
    std::condition_variable condizione;
    std::optional<QString> richiesta;
    bool fermo = false;
    Mix_Chunk *inCorso = nullptr;
    std::thread lavoratore;
};
