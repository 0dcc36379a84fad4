// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Esito.h"
#include "Quaderno.h"

#include <QElapsedTimer>
#include <QString>
#include <QThreadPool>

#include <optional>

class Gioco;

// The classroom's side of a child's notebook: what happens to each word presented, as the rules
// tell it, gathered into the word's line; the line is handed, when the word is first finished, to
// a thread of its own that appends it, so the key that finishes a word waits for no disk. Lines
// are written in the order the words were finished; the last ones are written before this goes.
class Diario
{
public:
    explicit Diario(QString quaderno);
    ~Diario();

    Diario(const Diario &) = delete;
    Diario &operator=(const Diario &) = delete;

    // What one call of the rules did: a word presented (with the caption of the drawer it came
    // from), letters refused, the word finished.
    void segui(const Esito &esito, const Gioco &regole, const QString &titolo);
    // RIPETI LA PAROLA, taken by the rules.
    void ripetuta();
    // Waits until every line handed over is written.
    void attendi();

private:
    struct InCorso
    {
        Quaderno::Riga riga;
        QElapsedTimer orologio; // monotonic, from the presentation
    };

    void presentata(const QString &media, const Gioco &regole, const QString &titolo);
    void finita(const Gioco &regole);

    const QString percorso;
    std::optional<InCorso> parola;
    // One thread, so the lines keep their order.
    QThreadPool scrittore;
};
