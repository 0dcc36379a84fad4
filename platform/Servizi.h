// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

class QWidget;

// The side effects the game and its window reach through. Production wires the real
// ones (ServiziQt.h); tests wire recorders.

// Plays a WAV file: starts it, returns at once, cuts off the sound still
// playing, and never reports a failure.
class Lettore
{
public:
    virtual ~Lettore() = default;
    virtual void suona(const QString &percorso) = 0;
};

// Ends the program. After it returns the dispatch runs no further handler.
class Uscita
{
public:
    virtual ~Uscita() = default;
    virtual void termina() = 0;
};

// The modal boxes: the Yes/No question (6 = Yes, 7 = No) and the
// message of a run-time error.
class Dialoghi
{
public:
    static constexpr int Si = 6;
    static constexpr int No = 7;

    virtual ~Dialoghi() = default;
    virtual int chiedi(QWidget *genitore, const QString &testo, const QString &titolo) = 0;
    virtual void segnalaErrore(QWidget *genitore, const QString &testo) = 0;
};

// The random numbers of the runtime: reseed from the clock, then values in [0, 1).
class Casuale
{
public:
    virtual ~Casuale() = default;
    virtual void Randomize() = 0;
    virtual float Rnd() = 0;
};

// Where the program's files lie.
class Cartella
{
public:
    virtual ~Cartella() = default;
    // The program's folder, with the media, without a trailing separator.
    virtual QString percorso() const = 0;
    // Whether the progress files may be kept in the program's folder.
    virtual bool scrivibile() const = 0;
    // The user's own data folder, for the progress files otherwise.
    virtual QString datiUtente() const = 0;
};

// The microphone, through the system's sound server, one take at a time. Every call returns at
// once: the server is reached from a thread of the recorder's own. The teacher's corner alone
// records; the classroom never opens it.
class Microfono
{
public:
    enum class Stato { Fermo, Apertura, Registra, Finita, Errore };

    virtual ~Microfono() = default;
    // Starts a take, dropping any other.
    virtual void avvia() = 0;
    // Ends the take: Finita once the last samples are in.
    virtual void ferma() = 0;
    // Drops the take and lets the microphone go.
    virtual void annulla() = 0;
    virtual Stato stato() const = 0;
    // The loudest sample since the last call, full scale 1: the meter.
    virtual float livello() = 0;
    // The samples come since the last call, mono, full scale 1, at frequenza(); those of a take
    // that ended in Errore never come.
    virtual std::vector<float> campioni() = 0;
    // Samples a second of the take; 0 until the server has said.
    virtual int frequenza() const = 0;
    // In Errore, what went wrong and what to do, in Italian.
    virtual QString errore() const = 0;
};

struct Servizi
{
    Lettore &lettore;
    Uscita &uscita;
    Dialoghi &dialoghi;
    Casuale &casuale;
    Cartella &cartella;
};
