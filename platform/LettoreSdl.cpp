#include "LettoreSdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr int Canale = 0;

bool apriAudio()
{
    // Only a sound server: never grab an ALSA device behind its back.
    for (const char *driver : {"pulseaudio", "pipewire"}) {
        if (SDL_AudioInit(driver) == 0)
            return true;
    }
    return false;
}

} // namespace

LettoreSdl::LettoreSdl()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioQuit();
    if (!apriAudio()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // 256 frames at 44.1 kHz: about 6 ms a period, well inside the latency budget.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 256) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(1);
    aperto = true;
    lavoratore = std::thread(&LettoreSdl::lavora, this);
}

LettoreSdl::~LettoreSdl()
{
    if (!aperto)
        return;
    {
        std::lock_guard blocco(mutex);
        fermo = true;
    }
    condizione.notify_one();
    lavoratore.join();
    Mix_HaltChannel(Canale);
    if (inCorso)
        Mix_FreeChunk(inCorso);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LettoreSdl::suona(const QString &percorso)
{
    if (!aperto)
        return;
    {
        std::lock_guard blocco(mutex);
        // Only the newest request matters: it would cut off any older one at once.
        richiesta = percorso;
    }
    condizione.notify_one();
}

void LettoreSdl::lavora()
{
    for (;;) {
        QString percorso;
        {
            std::unique_lock blocco(mutex);
            condizione.wait(blocco, [this] { return fermo || richiesta.has_value(); });
            if (fermo)
                return;
            percorso = *richiesta;
            richiesta.reset();
        }
        Mix_Chunk *nuovo = Mix_LoadWAV(percorso.toLocal8Bit().constData());
        Mix_HaltChannel(Canale);
        if (inCorso)
            Mix_FreeChunk(inCorso);
        inCorso = nuovo;
        if (inCorso)
            Mix_PlayChannel(Canale, inCorso, 0);
    }
}
