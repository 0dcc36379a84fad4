// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatiPrecedenti.h"
#include "Esito.h"
#include "Integer.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <functional>
#include <vector>

class Casuale;
class Cartella;

// The window's seven variables, as the game has always named them.
struct Variabili
{
    static constexpr int DimensioneParole = 71;

    std::array<QString, DimensioneParole> Parole;
    Integer NumeroParole;
    Integer PosizioneParola;
    QString ParolaCorrente;
    Integer TastiPremuti;
    Integer LivelloCorrente;
    Integer LivelloPrecedente;
};

// A drawer's words and, for a list that is not the game's own, the folder of its words' sounds and
// pictures and the name of its progress file.
struct Elenco
{
    Elenco(QStringList tutte = {}, QString media = {}, QString file = {}, QString titolo = {})
        : parole(std::move(tutte)), cartella(std::move(media)), filePosizione(std::move(file)), nome(std::move(titolo))
    {
    }

    QStringList parole;
    QString cartella;      // empty: the program's folder
    QString filePosizione; // empty: the drawer's own
    QString nome;          // the caption on its drawer; empty: the drawer's own
};

// The rules of the game, with no window: each call is what the child did, and returns what
// happened (Esito); vista() is what the controls show afterwards. The rules own the text being
// typed and the mouse's place, and never read a control.
//
// The text box runs its change handler again, nested, whenever a handler assigns it a different
// text; the rules keep that nesting, with its intended consequences: a lower-case last letter is
// rewarded twice (upper-casing it is a second change), and Enter, Escape and Backspace count as
// key presses. The end-of-game question stops the runs on the stack until Risposta.
class Gioco : private Variabili, private Vista
{
public:
    // The board of the classroom drawing, where a word's picture is centred.
    static constexpr QRectF Lavagna{29, 18, 435, 302};
    static constexpr float PartenzaTopo = -40;
    static constexpr float PassoTopo = 40;
    static constexpr float TraguardoTopo = 480;

    // The list in each drawer, 0 to 3, asked when the drawer is opened.
    using Elenchi = std::function<Elenco(int cassetto)>;

    // With the game's own four lists unless others are given. posizioni: a child's own folder for
    // the positions; empty, the shared ones.
    Gioco(Casuale &casuale, const Cartella &cartella, Elenchi elenchi = {}, QString posizioni = {});

    const Variabili &variabili() const { return *this; }
    const Vista &vista() const { return *this; }
    // A question waits for its answer: only Risposta and the timers go on.
    bool inAttesa() const;
    bool finito() const { return fine; }

    // Where a picture of that size lies, centred on the board, half units included.
    static QPointF Centra(QSizeF figura);

    Esito Carica();                       // the window is loaded: the welcome
    Esito ScegliElenco(Integer Index);    // a drawer
    Esito NuovaParola();                  // NUOVA PAROLA
    Esito Ripeti();                       // RIPETI LA PAROLA
    Esito Esci();                         // ESCI
    Esito Tasto();                        // a key reaches the text box, before it takes effect
    Esito Cambio(const QString &testo);   // the text box now holds this text
    Esito Risposta(int risposta);         // the answer to the end-of-game question
    Esito Pulsazione();                   // a tick of the pulse of NUOVA PAROLA
    Esito Lampeggio();                    // a tick of the blink of a finished word
    Esito Chiusura();                     // the window is closed

    // The progress of the lists, one file each in the program's folder, or in the user's data
    // folder when the program's cannot be written.
    void ScritturaDatiPrecedenti();
    void LetturaDatiPrecedenti();

private:
    // Where a run of the change handler stands: it waits there while a nested run goes on, or
    // while the question is open.
    enum class Passo { Inizio, DopoMaiuscole, DopoCorrezione, Completamento, Caret, Domanda };

    void presenta(Esito &esito);
    // Assigns the text; a different text runs the change handler at once, nested.
    void assegna(const QString &nuovo, Esito &esito);
    // Runs the change handlers on the stack down to the given depth, unless a question stops them.
    void corri(Esito &esito, std::size_t fondo);
    void passo(Esito &esito);
    // The reward, the mouse's step and the end of a game; true when the question is asked.
    bool completamento(Esito &esito);
    void rifiuto(Esito &esito);
    void salvaListaInUso();
    QString progresso(int cassetto) const;
    QString media(const QString &parola) const;

    Casuale &casuale;
    Progressi progressi;
    Elenchi elenchi;
    // The list of the drawer last opened.
    Elenco inUso;
    std::vector<Passo> corse;
    // What the child typed in the change being handled, and what the box showed before it.
    QString digitato;
    QString precedente;
    bool rifiutata = false;
    bool parolaFinita = false;
    bool fine = false;
};
