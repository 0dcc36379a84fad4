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
//
// Where the handlers live:
//   game/Form1.cpp           Form_Load, the clicks, Text1_KeyPress, Text1_Change and the reward
//   game/DatiPrecedenti.cpp  LetturaDatiPrecedenti, ScritturaDatiPrecedenti: the progress files
//   game/ElenchiParole.cpp   the four word lists
//   window/Disegno.cpp       the controls in their design state
//   window/Effetti.cpp       Timer1_Timer, Timer2_Timer
//   window/Cursori.cpp       the MouseMove and MouseDown handlers: the glove cursors

#include "Controlli.h"
#include "Cursori.h"
#include "Dispatch.h"
#include "Finestra.h"
#include "Integer.h"
#include "Modulo.h"
#include "Servizi.h"

#include <array>

// The game's one window: its seven variables, its nine controls (thirteen elements) and the
// handlers of their events. Every handler runs through the dispatch.
class Form1 : public Finestra
{
    Q_OBJECT

public:
    static constexpr int DimensioneParole = 71;

    explicit Form1(const Servizi &esterni, QWidget *genitore = nullptr);

    // Loads the window: runs Form_Load. Show the window afterwards.
    void Load();

    // The window's variables.
    std::array<QString, DimensioneParole> Parole;
    Integer NumeroParole;
    Integer PosizioneParola;
    QString ParolaCorrente;
    Integer TastiPremuti;
    Integer LivelloCorrente;
    Integer LivelloPrecedente;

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

    Dispatch &dispatch() { return d; }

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

    // The progress of the lists, one file each in the program's folder, or
    // in the user's data folder when the program's cannot be written.
    void ScritturaDatiPrecedenti();
    void LetturaDatiPrecedenti();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void CreaControlli();
    void CollegaEventi();

    // The completed word: reward, mouse step, and the end of a game.
    // True when the change handler must leave at once.
    bool Completamento();

    void Suona(const QString &nome);
    QString File(const QString &nome) const;
    [[noreturn]] void End();

    void SalvaPosizione(Integer lista);
    void SalvaListaInUso();
    QString CartellaDati();

    Servizi servizi;
    Dispatch d;
    Modulo modulo;
    Cursori cursori;
    QString cartellaDati;
};
