// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

class Dialoghi;
class QString;
class QWidget;
class Uscita;

// Every handler of the window runs through here, and Qt never sees an exception: a run-time
// error is shown in a message box and ends the program. Once the program has ended no further
// handler runs.
//
// Qt nests handlers in one place only, the modal question, whose box runs the timers' ticks:
// chiedi gives no answer when the program ended while it was open, so its caller cannot go on.
class Dispatch
{
public:
    Dispatch(Uscita &esci, Dialoghi &domande) : uscita(esci), dialoghi(domande) {}

    void setFinestra(QWidget *nuova) { finestra = nuova; }

    void esegui(const std::function<void()> &gestore) noexcept;

    // The modal Yes/No box: Dialoghi::Si or Dialoghi::No, or nothing once the program has ended.
    std::optional<int> chiedi(const QString &testo, const QString &titolo);

    // The runtime's immediate end of the program: no handler runs after it.
    void termina();

    bool terminato() const { return fine; }

private:
    void erroreRuntime(const QString &messaggio) noexcept;

    Uscita &uscita;
    Dialoghi &dialoghi;
    QWidget *finestra = nullptr;
    bool fine = false;
};
