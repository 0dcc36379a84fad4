// SPDX-License-Identifier: GPL-3.0-or-later
#include "LettorePulse.h"

#include <QCoreApplication>
#include <QFile>

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>
#include <sndfile.h>

#include "Simboli.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

// How far ahead the server mixes, so how soon a sound starts; lower only wakes the server more often.
constexpr pa_usec_t Latenza = 40000;
// An idle stream closes this long after its sound's end: the device may sleep, and no buffer holds a tail that long.
constexpr pa_usec_t Congedo = 3000000;
// A sound asked for while reaching the server plays if the server answers this soon; later it is out of place.
constexpr auto Freschezza = 1s;
// No new attempt to reach a missing server more often than this.
constexpr auto Riprova = 3s;
// Longest sound kept in memory; longer files play their beginning.
constexpr sf_count_t DurataMassima = 600;
// The first write's size; the server's queue holds 4 MiB at most, so the rest goes as the server asks.
constexpr qsizetype Anticipo = 2 * 1024 * 1024;

qint64 adesso()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

// The sound libraries, opened on the worker thread: libpulse alone brings libsndfile and
// seven codec libraries, which would otherwise load before the window's first frame. Start-up CPU
// 104.8 -> 95.5 ms and peak memory 33.0 -> 32.8 MiB, against linking them.
#define ZIBALDO_FUNZIONI_PULSE(X) \
    X(pa_mainloop_new) X(pa_mainloop_free) X(pa_mainloop_get_api) X(pa_mainloop_prepare) \
    X(pa_mainloop_poll) X(pa_mainloop_dispatch) X(pa_mainloop_wakeup) \
    X(pa_proplist_new) X(pa_proplist_sets) X(pa_proplist_free) \
    X(pa_context_new_with_proplist) X(pa_context_set_state_callback) X(pa_context_connect) \
    X(pa_context_get_state) X(pa_context_disconnect) X(pa_context_unref) \
    X(pa_context_rttime_new) X(pa_context_rttime_restart) \
    X(pa_stream_new_with_proplist) X(pa_stream_set_state_callback) X(pa_stream_set_write_callback) \
    X(pa_stream_connect_playback) X(pa_stream_get_state) X(pa_stream_get_sample_spec) \
    X(pa_stream_disconnect) X(pa_stream_unref) X(pa_stream_flush) X(pa_stream_write) \
    X(pa_stream_writable_size) X(pa_operation_unref) X(pa_sample_spec_equal) \
    X(pa_usec_to_bytes) X(pa_bytes_to_usec) X(pa_frame_size) X(pa_rtclock_now)
#define ZIBALDO_FUNZIONI_SNDFILE(X) X(sf_open) X(sf_readf_short) X(sf_close)

struct Librerie
{
    ZIBALDO_FUNZIONI_PULSE(ZIBALDO_PUNTATORE)
    ZIBALDO_FUNZIONI_SNDFILE(ZIBALDO_PUNTATORE)

    // Every function found, or nothing: then the player stays silent.
    bool apri()
    {
        Simboli pulse("libpulse.so.0");
        Simboli sndfile("libsndfile.so.1");
#define ZIBALDO_CERCA_PULSE(nome) pulse.cerca(nome, #nome);
#define ZIBALDO_CERCA_SNDFILE(nome) sndfile.cerca(nome, #nome);
        ZIBALDO_FUNZIONI_PULSE(ZIBALDO_CERCA_PULSE)
        ZIBALDO_FUNZIONI_SNDFILE(ZIBALDO_CERCA_SNDFILE)
#undef ZIBALDO_CERCA_SNDFILE
#undef ZIBALDO_CERCA_PULSE
        return pulse.tutte() && sndfile.tutte();
    }
};

struct Suono
{
    pa_sample_spec formato{PA_SAMPLE_S16NE, 0, 0};
    QByteArray campioni; // interleaved 16-bit, native order

    bool vuoto() const { return campioni.isEmpty(); }
};

// A file that cannot be read or decoded gives an empty sound.
Suono leggi(const Librerie &lib, const QString &percorso)
{
    SF_INFO informazioni{};
    SNDFILE *file = lib.sf_open(QFile::encodeName(percorso).constData(), SFM_READ, &informazioni);
    if (!file)
        return {};
    Suono suono;
    if (informazioni.channels > 0 && unsigned(informazioni.channels) <= PA_CHANNELS_MAX
        && informazioni.samplerate > 0 && unsigned(informazioni.samplerate) <= PA_RATE_MAX
        && informazioni.frames > 0) {
        const sf_count_t fotogrammi = std::min(informazioni.frames, DurataMassima * informazioni.samplerate);
        suono.formato.rate = uint32_t(informazioni.samplerate);
        suono.formato.channels = uint8_t(informazioni.channels);
        suono.campioni.resize(qsizetype(fotogrammi * informazioni.channels * 2));
        const sf_count_t letti =
                lib.sf_readf_short(file, reinterpret_cast<short *>(suono.campioni.data()), fotogrammi);
        suono.campioni.resize(qsizetype(std::max<sf_count_t>(0, letti) * informazioni.channels * 2));
    }
    lib.sf_close(file);
    return suono;
}

// One context and at most one playback stream, used only on the worker thread.
class Collegamento
{
public:
    Collegamento(const Librerie &librerie, pa_mainloop *ciclo, const QByteArray &applicazione,
                 std::atomic<LettorePulse::Stato> &condiviso)
        : lib(librerie), api(lib.pa_mainloop_get_api(ciclo)), nome(applicazione), stato(condiviso)
    {
        connetti();
    }

    ~Collegamento()
    {
        chiudiContesto();
    }

    Collegamento(const Collegamento &) = delete;
    Collegamento &operator=(const Collegamento &) = delete;

    // Cuts off the sound playing and starts this one; an empty sound only cuts.
    void suona(Suono suono, qint64 richiesto)
    {
        if (contesto && lib.pa_context_get_state(contesto) == PA_CONTEXT_READY) {
            avvia(std::move(suono));
            return;
        }
        if (!contesto) {
            if (adesso() - ultimoTentativo < std::chrono::nanoseconds(Riprova).count())
                return;
            connetti();
        }
        inAttesa = std::move(suono);
        richiestoInAttesa = richiesto;
    }

    // Drops what failed in the last loop pass, outside the library's callbacks.
    void riordina()
    {
        if (contesto && !PA_CONTEXT_IS_GOOD(lib.pa_context_get_state(contesto))) {
            chiudiContesto();
            stato = LettorePulse::Stato::Muto;
            return;
        }
        if (flusso && !PA_STREAM_IS_GOOD(lib.pa_stream_get_state(flusso)))
            chiudiFlusso();
    }

private:
    void connetti()
    {
        ultimoTentativo = adesso();
        pa_proplist *proprieta = lib.pa_proplist_new();
        lib.pa_proplist_sets(proprieta, PA_PROP_MEDIA_ROLE, "game");
        contesto = lib.pa_context_new_with_proplist(api, nome.isEmpty() ? "zibaldo" : nome.constData(), proprieta);
        lib.pa_proplist_free(proprieta);
        if (!contesto) {
            stato = LettorePulse::Stato::Muto;
            return;
        }
        lib.pa_context_set_state_callback(contesto, &Collegamento::suStatoContesto, this);
        // Never start a server of our own: without one the game is silent.
        if (lib.pa_context_connect(contesto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            chiudiContesto();
            stato = LettorePulse::Stato::Muto;
            return;
        }
        stato = LettorePulse::Stato::Apertura;
    }

    void chiudiContesto()
    {
        inAttesa.reset();
        chiudiFlusso();
        if (congedo) {
            api->time_free(congedo);
            congedo = nullptr;
        }
        if (contesto) {
            lib.pa_context_set_state_callback(contesto, nullptr, nullptr);
            lib.pa_context_disconnect(contesto);
            lib.pa_context_unref(contesto);
            contesto = nullptr;
        }
    }

    void chiudiFlusso()
    {
        if (!flusso)
            return;
        lib.pa_stream_set_state_callback(flusso, nullptr, nullptr);
        lib.pa_stream_set_write_callback(flusso, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(lib.pa_stream_get_state(flusso)))
            lib.pa_stream_disconnect(flusso);
        lib.pa_stream_unref(flusso);
        flusso = nullptr;
        corrente = {};
        scritti = 0;
    }

    void avvia(Suono suono)
    {
        const bool stessoFormato = flusso && lib.pa_sample_spec_equal(&suono.formato, lib.pa_stream_get_sample_spec(flusso));
        if (suono.vuoto() || !stessoFormato) {
            // Closing the stream cuts the sound: the server drops what it holds of it.
            chiudiFlusso();
            if (suono.vuoto())
                return;
        }
        corrente = std::move(suono);
        scritti = 0;
        if (flusso) {
            if (lib.pa_stream_get_state(flusso) == PA_STREAM_READY) {
                // The flush drops the rest of the old sound on the server.
                if (pa_operation *operazione = lib.pa_stream_flush(flusso, nullptr, nullptr))
                    lib.pa_operation_unref(operazione);
                scrivi();
            }
            // A stream still opening writes the newest sound once ready.
            return;
        }
        apriFlusso();
    }

    void apriFlusso()
    {
        pa_proplist *proprieta = lib.pa_proplist_new();
        lib.pa_proplist_sets(proprieta, PA_PROP_MEDIA_ROLE, "game");
        flusso = lib.pa_stream_new_with_proplist(contesto, "suono", &corrente.formato, nullptr, proprieta);
        lib.pa_proplist_free(proprieta);
        if (!flusso) {
            corrente = {};
            return;
        }
        lib.pa_stream_set_state_callback(flusso, &Collegamento::suStatoFlusso, this);
        lib.pa_stream_set_write_callback(flusso, &Collegamento::suRichiesta, this);
        pa_buffer_attr attributi;
        attributi.maxlength = uint32_t(-1);
        attributi.tlength = uint32_t(lib.pa_usec_to_bytes(Latenza, &corrente.formato));
        // Start on the first frame: no sound is too short to begin.
        attributi.prebuf = uint32_t(lib.pa_frame_size(&corrente.formato));
        attributi.minreq = uint32_t(-1);
        attributi.fragsize = uint32_t(-1);
        if (lib.pa_stream_connect_playback(flusso, nullptr, &attributi, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            chiudiFlusso();
    }

    // The whole sound at once, so no stall of ours can starve it mid-sound.
    void scrivi()
    {
        const qsizetype resto = corrente.campioni.size() - scritti;
        if (resto <= 0)
            return;
        qsizetype quanto = scritti == 0 ? std::min(resto, Anticipo) : qsizetype(lib.pa_stream_writable_size(flusso));
        quanto = std::min(resto, quanto - quanto % qsizetype(lib.pa_frame_size(&corrente.formato)));
        if (quanto <= 0)
            return;
        if (lib.pa_stream_write(flusso, corrente.campioni.constData() + scritti, size_t(quanto), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0)
            return;
        if (scritti == 0)
            armaCongedo();
        scritti += quanto;
    }

    void armaCongedo()
    {
        const pa_usec_t durata = lib.pa_bytes_to_usec(uint64_t(corrente.campioni.size()), &corrente.formato);
        const pa_usec_t fine = lib.pa_rtclock_now() + durata + Congedo;
        if (congedo)
            lib.pa_context_rttime_restart(contesto, congedo, fine);
        else
            congedo = lib.pa_context_rttime_new(contesto, fine, &Collegamento::suCongedo, this);
    }

    static void suStatoContesto(pa_context *contesto, void *dati)
    {
        auto *questo = static_cast<Collegamento *>(dati);
        if (questo->lib.pa_context_get_state(contesto) != PA_CONTEXT_READY)
            return;
        questo->stato = LettorePulse::Stato::Attivo;
        if (questo->inAttesa) {
            Suono suono = std::move(*questo->inAttesa);
            questo->inAttesa.reset();
            if (adesso() - questo->richiestoInAttesa <= std::chrono::nanoseconds(Freschezza).count())
                questo->avvia(std::move(suono));
        }
    }

    static void suStatoFlusso(pa_stream *flusso, void *dati)
    {
        auto *questo = static_cast<Collegamento *>(dati);
        if (questo->lib.pa_stream_get_state(flusso) == PA_STREAM_READY)
            questo->scrivi();
    }

    static void suRichiesta(pa_stream *, size_t, void *dati)
    {
        auto *questo = static_cast<Collegamento *>(dati);
        if (questo->scritti > 0)
            questo->scrivi();
    }

    static void suCongedo(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *dati)
    {
        static_cast<Collegamento *>(dati)->chiudiFlusso();
    }

    const Librerie &lib;
    pa_mainloop_api *api;
    const QByteArray nome;
    std::atomic<LettorePulse::Stato> &stato;
    pa_context *contesto = nullptr;
    pa_stream *flusso = nullptr;
    pa_time_event *congedo = nullptr;
    Suono corrente; // the sound of flusso
    qsizetype scritti = 0;
    std::optional<Suono> inAttesa;
    qint64 richiestoInAttesa = 0;
    qint64 ultimoTentativo = 0;
};

} // namespace

LettorePulse::LettorePulse()
    : nomeApplicazione(QCoreApplication::applicationName().toUtf8()), lavoratore(&LettorePulse::lavora, this)
{
}

LettorePulse::~LettorePulse()
{
    {
        std::lock_guard blocco(mutex);
        fermo = true;
        if (ciclo)
            sveglia(ciclo);
    }
    partenza.notify_one();
    lavoratore.join();
}

void LettorePulse::avvia()
{
    {
        std::lock_guard blocco(mutex);
        avviato = true;
    }
    partenza.notify_one();
}

void LettorePulse::suona(const QString &percorso)
{
    std::lock_guard blocco(mutex);
    // Only the newest request matters: it would cut off any older one at once.
    richiesta = Richiesta{percorso, adesso()};
    if (ciclo)
        sveglia(ciclo);
}

void LettorePulse::lavora()
{
    {
        std::unique_lock blocco(mutex);
        partenza.wait(blocco, [this] { return avviato || fermo; });
        if (fermo)
            return;
    }
    Librerie lib;
    pa_mainloop *const proprio = lib.apri() ? lib.pa_mainloop_new() : nullptr;
    if (!proprio) {
        statoCorrente = Stato::Muto;
        return;
    }
    {
        std::lock_guard blocco(mutex);
        ciclo = proprio;
        sveglia = lib.pa_mainloop_wakeup;
    }
    {
        Collegamento collegamento(lib, proprio, nomeApplicazione, statoCorrente);
        for (;;) {
            // Preparing clears the wake-ups: one that came before it would be lost.
            if (lib.pa_mainloop_prepare(proprio, -1) < 0)
                break;
            {
                std::lock_guard blocco(mutex);
                if (fermo || richiesta)
                    lib.pa_mainloop_wakeup(proprio);
            }
            // Sleeps until the server or suona() has something.
            if (lib.pa_mainloop_poll(proprio) < 0 || lib.pa_mainloop_dispatch(proprio) < 0) {
                statoCorrente = Stato::Muto;
                break;
            }
            collegamento.riordina();
            std::optional<Richiesta> nuova;
            {
                std::lock_guard blocco(mutex);
                if (fermo)
                    break;
                nuova.swap(richiesta);
            }
            // Read anew at each use, so a file replaced meanwhile plays as it is now.
            if (nuova)
                collegamento.suona(leggi(lib, nuova->percorso), nuova->istante);
        }
    }
    {
        // No call wakes the loop once it is gone.
        std::lock_guard blocco(mutex);
        ciclo = nullptr;
    }
    lib.pa_mainloop_free(proprio);
}
