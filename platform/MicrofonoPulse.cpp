// SPDX-License-Identifier: GPL-3.0-or-later
#include "MicrofonoPulse.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include "Simboli.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// How much the server gathers before it hands it over: the meter's delay, and the wake-ups a second.
constexpr pa_usec_t Frammento = 20000;

// Every libpulse function the recorder calls, listed once and expanded twice: into one member per
// function in Librerie, and into one lookup per function in apri().
#define ZIBALDO_FUNZIONI_MICROFONO(X) \
    X(pa_mainloop_new) X(pa_mainloop_free) X(pa_mainloop_get_api) X(pa_mainloop_prepare) \
    X(pa_mainloop_poll) X(pa_mainloop_dispatch) X(pa_mainloop_wakeup) \
    X(pa_proplist_new) X(pa_proplist_sets) X(pa_proplist_free) \
    X(pa_context_new_with_proplist) X(pa_context_set_state_callback) X(pa_context_connect) \
    X(pa_context_get_state) X(pa_context_disconnect) X(pa_context_unref) X(pa_context_errno) \
    X(pa_stream_new_with_proplist) X(pa_stream_set_state_callback) X(pa_stream_set_read_callback) \
    X(pa_stream_connect_record) X(pa_stream_get_state) X(pa_stream_get_sample_spec) \
    X(pa_stream_disconnect) X(pa_stream_unref) X(pa_stream_peek) X(pa_stream_drop) X(pa_usec_to_bytes)

// libpulse, opened on the worker thread at the first take.
struct Librerie
{
    // Each listed function becomes a member with the function's own name, so the rest of the file
    // calls it as lib.pa_…
    ZIBALDO_FUNZIONI_MICROFONO(ZIBALDO_PUNTATORE)

    bool apri()
    {
        // Every name is looked up in libpulse.so.0. apri() returns what pulse.tutte() reports
        // after all the lookups, and lavora treats false as libpulse missing.
        Simboli pulse("libpulse.so.0");
#define ZIBALDO_CERCA(nome) pulse.cerca(nome, #nome);
        ZIBALDO_FUNZIONI_MICROFONO(ZIBALDO_CERCA)
#undef ZIBALDO_CERCA
        return pulse.tutte();
    }
};

// Used when the context cannot be made or connected, when it fails before ever becoming ready, and
// when the worker's loop ends with a take still open.
QString NessunServer()
{
    return QStringLiteral("Il server audio non risponde: il microfono non si può usare. Controllare che il suono "
                          "del computer funzioni, poi riprovare.");
}

QString ServerCaduto()
{
    return QStringLiteral("Il server audio si è fermato durante la registrazione: la registrazione è scartata, "
                          "la voce tenuta prima resta. Riprovare.");
}

QString NessunMicrofono()
{
    return QStringLiteral("Nessun microfono: collegarne uno, o sceglierlo nelle impostazioni audio del computer, "
                          "poi riprovare.");
}

QString MicrofonoSparito()
{
    return QStringLiteral("Il microfono si è scollegato durante la registrazione: la registrazione è scartata, "
                          "la voce tenuta prima resta. Ricollegarlo e riprovare.");
}

QString MicrofonoChiuso()
{
    return QStringLiteral("Il microfono non si apre: riprovare, o sceglierne un altro nelle impostazioni audio "
                          "del computer.");
}

} // namespace

// One context and at most one record stream, used only on the worker thread.
class RegistrazionePulse
{
public:
    // The API table is taken from the loop once. The loop must outlive this object, which lavora
    // keeps in a scope that closes before the loop is freed.
    RegistrazionePulse(const Librerie &librerie, pa_mainloop *ciclo, MicrofonoPulse &microfono)
        : lib(librerie), api(lib.pa_mainloop_get_api(ciclo)), m(microfono)
    {
    }

    // Closing clears the stream and context callbacks before unref, so none can fire later with
    // this object gone.
    ~RegistrazionePulse() { chiudiContesto(); }

    RegistrazionePulse(const RegistrazionePulse &) = delete;
    RegistrazionePulse &operator=(const RegistrazionePulse &) = delete;

    // Starts a take from a clean slate. If a context already exists and is ready, the stream opens
    // now; otherwise suStatoContesto opens it when the context becomes ready, because inAttesa is
    // set. If connetti fails, sbaglia has already set Errore.
    void avvia()
    {
        chiudiFlusso();
        {
            std::lock_guard blocco(m.mutex);
            m.arrivati.clear();
            m.messaggio.clear();
        }
        // While the rate is 0, leggi has no room (60 × 0 samples), so nothing is kept before
        // suStatoFlusso reads the stream's real rate.
        m.frequenzaCorrente = 0;
        m.picco = 0;
        m.statoCorrente = Microfono::Stato::Apertura;
        inAttesa = true;
        if (!contesto && !connetti())
            return;
        if (lib.pa_context_get_state(contesto) == PA_CONTEXT_READY)
            apriFlusso();
    }

    // The samples gathered so far stay for campioni(). Only a take in Apertura or Registra becomes
    // Finita, so an Errore keeps its message and a Fermo stays Fermo.
    void ferma()
    {
        inAttesa = false;
        chiudiFlusso();
        const auto stato = m.statoCorrente.load();
        if (stato == Microfono::Stato::Apertura || stato == Microfono::Stato::Registra)
            m.statoCorrente = Microfono::Stato::Finita;
    }

    // Unlike ferma, the samples are dropped. An Errore is left as it is, so its message stays
    // readable.
    void annulla()
    {
        inAttesa = false;
        chiudiFlusso();
        {
            std::lock_guard blocco(m.mutex);
            m.arrivati.clear();
        }
        if (m.statoCorrente != Microfono::Stato::Errore)
            m.statoCorrente = Microfono::Stato::Fermo;
    }

    // Drops what failed in the last loop pass, outside the library's callbacks.
    void riordina()
    {
        // The context failed. Whether a take was under way and whether the context had been ready
        // are read before chiudiContesto clears raggiunto and flusso. Without a take in progress,
        // the failure is dropped silently and the next avvia reconnects.
        if (contesto && !PA_CONTEXT_IS_GOOD(lib.pa_context_get_state(contesto))) {
            const bool inCorso = inAttesa || flusso;
            const bool eraPronto = raggiunto;
            chiudiContesto();
            if (inCorso)
                sbaglia(eraPronto ? ServerCaduto() : NessunServer());
            return;
        }
        if (flusso && !PA_STREAM_IS_GOOD(lib.pa_stream_get_state(flusso))) {
            // The error code is read before the stream is closed. PA_ERR_NOENTITY before the
            // stream was ready means no source; a failure after ready means the source went away;
            // anything else is a source that would not open.
            const int codice = lib.pa_context_errno(contesto);
            const bool eraAperto = aperto;
            chiudiFlusso();
            sbaglia(codice == PA_ERR_NOENTITY && !eraAperto ? NessunMicrofono()
                    : eraAperto                              ? MicrofonoSparito()
                                                             : MicrofonoChiuso());
        }
    }

private:
    // On failure, returns false with the error already reported and no context kept. On success,
    // the context only starts connecting: readiness arrives later in suStatoContesto.
    bool connetti()
    {
        raggiunto = false;
        pa_proplist *proprieta = lib.pa_proplist_new();
        lib.pa_proplist_sets(proprieta, PA_PROP_MEDIA_ROLE, "production");
        // An empty application name falls back to "zibaldo".
        contesto = lib.pa_context_new_with_proplist(api, m.nomeApplicazione.isEmpty() ? "zibaldo" : m.nomeApplicazione.constData(),
                                                    proprieta);
        lib.pa_proplist_free(proprieta);
        if (!contesto) {
            sbaglia(NessunServer());
            return false;
        }
        lib.pa_context_set_state_callback(contesto, &RegistrazionePulse::suStatoContesto, this);
        // Never start a server of our own.
        if (lib.pa_context_connect(contesto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            chiudiContesto();
            sbaglia(NessunServer());
            return false;
        }
        return true;
    }

    // The stream belongs to the context, so it is closed first.
    void chiudiContesto()
    {
        chiudiFlusso();
        if (contesto) {
            lib.pa_context_set_state_callback(contesto, nullptr, nullptr);
            lib.pa_context_disconnect(contesto);
            lib.pa_context_unref(contesto);
            contesto = nullptr;
        }
        raggiunto = false;
    }

    // Callbacks are cleared before the disconnect so it cannot re-enter this object. Disconnect
    // only applies to a stream still in a good state. aperto is cleared even when there is no
    // stream.
    void chiudiFlusso()
    {
        aperto = false;
        if (!flusso)
            return;
        lib.pa_stream_set_state_callback(flusso, nullptr, nullptr);
        lib.pa_stream_set_read_callback(flusso, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(lib.pa_stream_get_state(flusso)))
            lib.pa_stream_disconnect(flusso);
        lib.pa_stream_unref(flusso);
        flusso = nullptr;
    }

    // The take is lost: what came of it is dropped, and the reason told.
    void sbaglia(const QString &perche)
    {
        // Clearing inAttesa stops a context that becomes ready later from opening a stream for the
        // lost take.
        inAttesa = false;
        {
            std::lock_guard blocco(m.mutex);
            m.arrivati.clear();
            m.messaggio = perche;
        }
        m.statoCorrente = Microfono::Stato::Errore;
    }

    // inAttesa is cleared first: whatever happens here answers the pending take.
    void apriFlusso()
    {
        inAttesa = false;
        // Mono, at the source's own rate: resampling would round off a clipped peak the take check must see.
        const pa_sample_spec formato{PA_SAMPLE_S16NE, 48000, 1};
        pa_proplist *proprieta = lib.pa_proplist_new();
        lib.pa_proplist_sets(proprieta, PA_PROP_MEDIA_ROLE, "production");
        flusso = lib.pa_stream_new_with_proplist(contesto, "voce della maestra", &formato, nullptr, proprieta);
        lib.pa_proplist_free(proprieta);
        if (!flusso) {
            sbaglia(MicrofonoChiuso());
            return;
        }
        lib.pa_stream_set_state_callback(flusso, &RegistrazionePulse::suStatoFlusso, this);
        lib.pa_stream_set_read_callback(flusso, &RegistrazionePulse::suLettura, this);
        pa_buffer_attr attributi;
        // (uint32_t)-1 leaves these fields to the server's defaults. Only fragsize is set: 20000
        // µs of mono S16 at 48000 Hz is 960 frames × 2 bytes = 1920 bytes.
        attributi.maxlength = uint32_t(-1);
        attributi.tlength = uint32_t(-1);
        attributi.prebuf = uint32_t(-1);
        attributi.minreq = uint32_t(-1);
        attributi.fragsize = uint32_t(lib.pa_usec_to_bytes(Frammento, &formato));
        // A microphone that goes away ends the take, rather than another one carrying on unheard.
        const auto bandiere = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_FIX_RATE | PA_STREAM_DONT_MOVE);
        // A failed connect leaves no stream behind, and the take ends with an error.
        if (lib.pa_stream_connect_record(flusso, nullptr, &attributi, bandiere) < 0) {
            chiudiFlusso();
            sbaglia(MicrofonoChiuso());
        }
    }

    // Each fragment the server holds is peeked, converted and dropped, holes included, until none
    // is left or the stream is gone.
    void leggi()
    {
        const void *dati = nullptr;
        size_t quanti = 0;
        while (flusso && lib.pa_stream_peek(flusso, &dati, &quanti) == 0 && quanti > 0) {
            // A hole (no data with a length) is skipped: it is not sound.
            if (dati) {
                const auto *campioni = static_cast<const int16_t *>(dati);
                const size_t n = quanti / sizeof(int16_t);
                float massimo = 0;
                {
                    std::lock_guard blocco(m.mutex);
                    // Room is capped at SecondiMassimi of sound. At 48000 Hz that is 2,880,000
                    // samples: with 2,879,500 stored and a 960-sample fragment, presi is 500 and
                    // the rest is discarded.
                    const size_t posto = size_t(MicrofonoPulse::SecondiMassimi) * size_t(m.frequenzaCorrente.load());
                    const size_t presi = std::min(n, posto > m.arrivati.size() ? posto - m.arrivati.size() : 0);
                    for (size_t i = 0; i < n; ++i) {
                        // Dividing by 32768 maps −32768 to −1.0 and 32767 to just under 1.0. The
                        // peak covers every sample, even those past the cap, so the meter still
                        // moves.
                        const float x = float(campioni[i]) / 32768.0f;
                        massimo = std::max(massimo, std::abs(x));
                        if (i < presi)
                            m.arrivati.push_back(x);
                    }
                }
                // Raises picco only while the new peak is larger. livello() swaps it back to 0, so
                // each read gives the peak since the previous read.
                float prima = m.picco.load();
                while (massimo > prima && !m.picco.compare_exchange_weak(prima, massimo)) {
                }
            }
            lib.pa_stream_drop(flusso);
        }
    }

    // Runs inside pa_mainloop_dispatch on the worker thread. raggiunto makes a later failure read
    // as the server stopping rather than never answering.
    static void suStatoContesto(pa_context *contesto, void *dati)
    {
        auto *questo = static_cast<RegistrazionePulse *>(dati);
        if (questo->lib.pa_context_get_state(contesto) != PA_CONTEXT_READY)
            return;
        questo->raggiunto = true;
        if (questo->inAttesa)
            questo->apriFlusso();
    }

    static void suStatoFlusso(pa_stream *flusso, void *dati)
    {
        auto *questo = static_cast<RegistrazionePulse *>(dati);
        if (questo->lib.pa_stream_get_state(flusso) != PA_STREAM_READY)
            return;
        questo->aperto = true;
        // The rate is read back from the stream, since PA_STREAM_FIX_RATE can replace the 48000
        // asked for with the source's own.
        questo->m.frequenzaCorrente = int(questo->lib.pa_stream_get_sample_spec(flusso)->rate);
        questo->m.statoCorrente = Microfono::Stato::Registra;
    }

    static void suLettura(pa_stream *, size_t, void *dati)
    {
        static_cast<RegistrazionePulse *>(dati)->leggi();
    }

    const Librerie &lib;
    pa_mainloop_api *api;
    MicrofonoPulse &m;
    pa_context *contesto = nullptr;
    pa_stream *flusso = nullptr;
    bool inAttesa = false;  // a take asked for while the server is being reached
    bool raggiunto = false; // the context was ready: its failure is the server's end
    bool aperto = false;    // the stream was ready: its failure is the source's end
};

// The worker starts in the initializer list. lavoratore is declared last, so every other member is
// built before lavora runs.
MicrofonoPulse::MicrofonoPulse()
    : nomeApplicazione(QCoreApplication::applicationName().toUtf8()), lavoratore(&MicrofonoPulse::lavora, this)
{
}

MicrofonoPulse::~MicrofonoPulse()
{
    {
        // Stopping and waking happen under the mutex: lavora clears ciclo under the same mutex
        // before freeing it, so the loop cannot vanish between the check and the wake-up. The
        // notify covers a worker still waiting for its first command.
        std::lock_guard blocco(mutex);
        fermo = true;
        if (ciclo)
            sveglia(ciclo);
    }
    partenza.notify_one();
    lavoratore.join();
}

// Only the newest command is kept; one not yet taken by the worker is overwritten.
void MicrofonoPulse::comanda(Comando nuovo)
{
    {
        std::lock_guard blocco(mutex);
        comando = nuovo;
        if (ciclo)
            sveglia(ciclo);
    }
    partenza.notify_one();
}

void MicrofonoPulse::avvia()
{
    // Seen at once by the window, which must not take the last take's end for this one's.
    statoCorrente = Stato::Apertura;
    comanda(Comando::Avvia);
}

void MicrofonoPulse::ferma()
{
    comanda(Comando::Ferma);
}

void MicrofonoPulse::annulla()
{
    comanda(Comando::Annulla);
}

// Swapping hands over everything gathered and leaves the buffer empty, so each call returns only
// the samples that arrived since the last one.
std::vector<float> MicrofonoPulse::campioni()
{
    std::lock_guard blocco(mutex);
    std::vector<float> presi;
    presi.swap(arrivati);
    return presi;
}

QString MicrofonoPulse::errore() const
{
    std::lock_guard blocco(mutex);
    return messaggio;
}

// Waits for the first command before opening libpulse. Destroying the object before any command
// returns without loading the library at all.
void MicrofonoPulse::lavora()
{
    {
        std::unique_lock blocco(mutex);
        partenza.wait(blocco, [this] { return comando != Comando::Nessuno || fermo; });
        if (fermo)
            return;
    }
    Librerie lib;
    // proprio is null when either the library or the loop could not be made.
    pa_mainloop *const proprio = lib.apri() ? lib.pa_mainloop_new() : nullptr;
    if (!proprio) {
        // Every take then ends here, with the reason.
        std::unique_lock blocco(mutex);
        // With no library, each Avvia is answered at once with Errore and the reason. Other
        // commands are simply cleared.
        for (;;) {
            if (comando == Comando::Avvia) {
                messaggio = QStringLiteral("Manca la libreria del suono (libpulse): reinstallare zibaldo.");
                statoCorrente = Stato::Errore;
            }
            comando = Comando::Nessuno;
            partenza.wait(blocco, [this] { return comando != Comando::Nessuno || fermo; });
            if (fermo)
                return;
        }
    }
    {
        // Publishing the loop lets comanda and the destructor wake it from here on.
        std::lock_guard blocco(mutex);
        ciclo = proprio;
        sveglia = lib.pa_mainloop_wakeup;
    }
    {
        // This scope closes before ciclo is cleared and the loop freed, so the context and stream
        // are torn down while the loop still exists.
        RegistrazionePulse registrazione(lib, proprio, *this);
        for (;;) {
            Comando nuovo;
            {
                std::lock_guard blocco(mutex);
                if (fermo)
                    break;
                nuovo = comando;
                comando = Comando::Nessuno;
            }
            if (nuovo == Comando::Avvia)
                registrazione.avvia();
            else if (nuovo == Comando::Ferma)
                registrazione.ferma();
            else if (nuovo == Comando::Annulla)
                registrazione.annulla();
            // Preparing clears the wake-ups: one that came before it would be lost.
            if (lib.pa_mainloop_prepare(proprio, -1) < 0)
                break;
            {
                // Poll waits with no timeout, so a command or stop that arrived after the take
                // above gets a fresh wake-up here, after prepare.
                std::lock_guard blocco(mutex);
                if (fermo || comando != Comando::Nessuno)
                    lib.pa_mainloop_wakeup(proprio);
            }
            // Any loop failure ends the worker for good. Later commands are then stored but never
            // carried out.
            if (lib.pa_mainloop_poll(proprio) < 0 || lib.pa_mainloop_dispatch(proprio) < 0)
                break;
            registrazione.riordina();
        }
    }
    // A take left open when the loop ends is reported as the server's loss, and its samples are
    // dropped.
    if (statoCorrente == Stato::Apertura || statoCorrente == Stato::Registra) {
        std::lock_guard blocco(mutex);
        arrivati.clear();
        messaggio = NessunServer();
        statoCorrente = Stato::Errore;
    }
    {
        // No call wakes the loop once it is gone.
        std::lock_guard blocco(mutex);
        ciclo = nullptr;
    }
    // Freed only after ciclo is null, so no wake-up can reach it.
    lib.pa_mainloop_free(proprio);
}
