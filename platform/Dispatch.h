#pragma once

#include <exception>
#include <functional>

class Dialoghi;
class QString;
class QWidget;
class Uscita;

// Every handler of the window runs through here. Qt never sees an
// exception: a run-time error is shown in a message box and ends the
// program, and once the program has ended no further handler runs.
//
// Handlers nest (a text assignment delivers the change event inside it, a
// modal box runs timer ticks). An exception caught in a nested run is kept
// and thrown again in the outer handler as soon as the Qt call that nested
// returns (rilanciaSospesa), so the outer handler never resumes.
class Dispatch
{
public:
    Dispatch(Uscita &esci, Dialoghi &domande) : uscita(esci), dialoghi(domande) {}

    void setFinestra(QWidget *nuova) { finestra = nuova; }

    void esegui(const std::function<void()> &gestore) noexcept;

    // Called after every Qt call that may run handlers nested inside it.
    void rilanciaSospesa();

    // The runtime's immediate end of the program: never returns.
    [[noreturn]] void termina();

    bool terminato() const { return fine; }

private:
    void erroreRuntime(const QString &messaggio) noexcept;

    Uscita &uscita;
    Dialoghi &dialoghi;
    QWidget *finestra = nullptr;
    bool fine = false;
    int livello = 0;
    std::exception_ptr sospesa;
};
