// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each control is on screen:
//   CmdCassetto(0)..(2)  LIVELLO 1, 2, 3 on the desk's drawers; CmdCassetto(3) AUTORI, top right
//   command1(0)          ESCI, top right corner
//   command1(1)          RIPETI LA PAROLA, top
//   Command3             NUOVA PAROLA, on the board; pulses, hidden while a word is typed
//   Text1                the box the child types in
//   Image2               the word's picture, centred on the board
//   ImageManoAlzata      the teacher's raised hand
//   ImageTopo            the mouse running along the floor toward the teacher
//   Timer1               the pulse of NUOVA PAROLA, always on
//   Timer2               the blink of a completed word
//   Picture              the classroom behind them all

#include "Controlli.h"
#include "Cursori.h"
#include "Diario.h"
#include "Dispatch.h"
#include "Finestra.h"
#include "Gioco.h"
#include "Liste.h"
#include "Modulo.h"
#include "Registrazioni.h"
#include "Servizi.h"

#include <memory>
#include <optional>

// Who plays, when the children have profiles: their own positions and notebook. Empty, the
// classroom keeps its shared positions and writes no notebook.
struct Giocatore
{
    QString posizioni; // the folder of their position files
    QString quaderno;  // the notebook's file
};

// The game's one window: its controls and the handlers of their events. Each handler hands the
// event to the rules (Gioco) and shows what they return; the window decides no rule.
class Form1 : public Finestra
{
    Q_OBJECT

public:
    // With the game's own four lists unless others are given.
    explicit Form1(const Servizi &esterni, Gioco::Elenchi elenchi = {}, const Giocatore &giocatore = {},
                   QWidget *genitore = nullptr);

    // Loads the window: runs Form_Load. Show the window afterwards.
    void Load();
    // The captions of the drawers that hold a list of the teacher's.
    void MostraCassetti(const std::array<Liste::Cassetto, Liste::Cassetti> &cassetti);

    const Gioco &gioco() const { return regole; }
    // The program has ended: no handler runs any more.
    bool terminato() const { return d.terminato(); }

    // The controls; the window owns them.
    ArrayControlli<Pulsante, 4> CmdCassetto;
    ArrayControlli<Pulsante, 2> command1;
    Pulsante *Command3 = nullptr;
    CasellaTesto *Text1 = nullptr;
    Immagine *Image2 = nullptr;
    Immagine *ImageManoAlzata = nullptr;
    Immagine *ImageTopo = nullptr;
    Timer *Timer1 = nullptr;
    Timer *Timer2 = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void CreaControlli();
    void CollegaEventi();

    // Event handlers.
    void Form_Load();
    void CmdCassetto_Click(Integer Index);
    void CmdCassetto_MouseMove(Integer Index);
    void CmdCassetto_MouseDown(Integer Index);
    void command1_Click(Integer Index);
    void command1_MouseMove(Integer Index);
    void command1_MouseDown(Integer Index);
    void Command3_Click();
    void Command3_MouseMove();
    void Command3_MouseDown();
    void Text1_KeyPress(int KeyAscii);
    void Text1_Change();
    void Timer1_Timer();
    void Timer2_Timer();

    // Shows what the rules decided, then asks their question and shows the answer's outcome.
    void Mostra(Esito esito);
    // The controls as the rules left them; only what changed since the last time is touched.
    void MostraVista(const Vista &vista);
    void MostraFigura(const QString &parola);
    // The drawer shows the name of the list it opened: renamed since, or gone (the game's own words).
    Gioco::Elenchi ConDidascalie(Gioco::Elenchi elenchi);
    void MostraCassetto(int cassetto, const QString &nome);
    QString File(const QString &nome) const;
    // A sound to play: the teacher's recording of that word or phrase when she made one.
    QString Suono(const QString &nome);

    Servizi servizi;
    // Where the teacher's recordings are, found at the first sound.
    std::optional<Registrazioni> registrazioni;
    Dispatch d;
    Modulo modulo;
    Cursori cursori;
    Gioco regole;
    Vista mostrata;
    // The child's notebook, when a child plays.
    std::unique_ptr<Diario> diario;
};
