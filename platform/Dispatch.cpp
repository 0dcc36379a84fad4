// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dispatch.h"

#include "Servizi.h"

#include <QString>

#include <exception>

void Dispatch::esegui(const std::function<void()> &gestore) noexcept
{
    // Once the program has ended, every handler is dropped without running, including timer ticks
    // that the error box or the question box deliver.
    if (fine)
        return;
    try {
        gestore();
    } catch (const std::exception &e) {
        erroreRuntime(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        erroreRuntime(QStringLiteral("errore sconosciuto"));
    }
}

std::optional<int> Dispatch::chiedi(const QString &testo, const QString &titolo)
{
    // The box runs its own event loop, and a handler run inside it may have ended the program, so
    // the flag is checked only after it returns.
    const int risposta = dialoghi.chiedi(finestra, testo, titolo);
    if (fine)
        return std::nullopt;
    return risposta;
}

void Dispatch::termina()
{
    if (fine)
        return;
    // Set before calling uscita, so any handler reached while the program is ending is already
    // refused.
    fine = true;
    uscita.termina();
}

void Dispatch::erroreRuntime(const QString &messaggio) noexcept
{
    // No timer tick may run a handler behind the error box.
    const bool giaTerminato = fine;
    // Set before the box opens: the box's event loop would otherwise run further handlers behind
    // it.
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
}
