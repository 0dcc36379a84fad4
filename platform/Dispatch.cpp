#include "Dispatch.h"

#include "ErroreRuntime.h"
#include "Servizi.h"

#include <QString>

void Dispatch::esegui(const std::function<void()> &gestore) noexcept
{
    if (fine)
        return;
    ++livello;
    try {
        gestore();
    } catch (const FineProgramma &) {
        sospesa = std::current_exception();
    } catch (const std::exception &e) {
        erroreRuntime(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        erroreRuntime(QStringLiteral("errore sconosciuto"));
    }
    --livello;
    if (livello == 0)
        sospesa = nullptr;
}

void Dispatch::rilanciaSospesa()
{
    if (sospesa)
        std::rethrow_exception(sospesa);
}

void Dispatch::termina()
{
    if (!fine) {
        fine = true;
        uscita.termina();
    }
    throw FineProgramma{};
}

void Dispatch::erroreRuntime(const QString &messaggio) noexcept
{
    // No timer tick may run a handler behind the error box.
    const bool giaTerminato = fine;
    fine = true;
    try {
        dialoghi.segnalaErrore(finestra, QStringLiteral("Errore di run-time: %1").arg(messaggio));
    } catch (...) {
        // The program ends anyway.
    }
    if (!giaTerminato) {
        try {
            uscita.termina();
        } catch (...) {
        }
    }
    sospesa = std::make_exception_ptr(FineProgramma{});
}
