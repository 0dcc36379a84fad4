// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colore.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the child sees on the controls the rules drive; the window shows it after every call.
struct Vista
{
    // NUOVA PAROLA's two states in its pulse; it starts where the window was designed.
    enum class Pulsazione { Disegno, Grande, Piccola };

    QString testo;                         // Text1.Text
    int coloreTesto = Colore::TestoFinestra; // Text1.ForeColor
    bool bloccata = false;                 // Text1.Locked
    bool nuovaParola = false;              // Command3.Visible
    Pulsazione pulsazione = Pulsazione::Disegno;
    bool ripeti = true;                    // command1(1).Enabled
    int cassettoScelto = -1;               // the one disabled drawer, -1 before the first choice
    bool figura = false;                   // Image2.Visible, when its picture could be shown
    bool manoAlzata = false;               // ImageManoAlzata.Visible
    float topo = -40;                      // ImageTopo.Left
    bool lampeggio = false;                // Timer2.Enabled

    bool operator==(const Vista &) const = default;
};

// What happened at one call, in the terms the next layers need.
struct Evento
{
    enum class Tipo {
        LetteraGiusta,      // the word went on by lettera, at posizione
        LetteraRifiutata,   // lettera was typed at posizione and taken away (empty: a deletion)
        ParolaFinita,       // the presented word was typed whole, the first time
        InseguimentoFinito, // the mouse passed its mark: the teacher flees
    };

    Tipo tipo;
    QString parola;
    QString lettera;
    int posizione = -1;

    bool operator==(const Evento &) const = default;
};

// The end-of-game question, as the message box shows it.
struct Domanda
{
    QString testo;
    QString titolo;

    bool operator==(const Domanda &) const = default;
};

// The effects of one call of the rules, beyond what the controls show (Vista), in the order the
// window carries them out: repaint the text box, play the sounds, show the pictures, put the caret
// and the focus, then ask the question or end the program.
struct Esito
{
    bool ridisegnaTesto = false;           // Text1.Refresh
    // Files of the program's folder, each cutting the one before short.
    QStringList suoni;
    // The word whose picture goes on the board; empty: the board is cleared.
    std::optional<QString> figura;
    // A background picture from the program's folder.
    std::optional<QString> sfondo;
    std::optional<int> selStart;           // Text1.SelStart
    bool fuoco = false;                    // Text1.SetFocus
    std::optional<Domanda> domanda;
    bool fine = false;                     // the program ends
    std::vector<Evento> eventi;

    bool operator==(const Esito &) const = default;
};
