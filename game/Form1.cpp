/*
 * Runs the game window's event handlers, each routed through the dispatch object d as a lambda.
 * Choosing a drawer saves progress in the list being left, reads the stored position for the new
 * one and refills Parole from the built-in lists. NUOVA PAROLA plays the next word and centres its
 * picture on the board. Each key press raises TastiPremuti, and the change handler keeps only text
 * equal to that many leading letters of the word. Each completed word moves the mouse one step,
 * and past the finish line the end question is asked.
 */
#include "Form1.h"

#include "ElenchiParole.h"

#include <QCloseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr char MessaggioFine[] = "LA MAESTRA E' SCAPPATA, IL GIOCO E' FINITO.\r\n\r\nVUOI GIOCARE ANCORA?";

// The board's inner rectangle in the classroom drawing.
constexpr float LavagnaLeft = 29;
constexpr float LavagnaTop = 18;
constexpr float LavagnaWidth = 435;
constexpr float LavagnaHeight = 302;

// Starting from PartenzaTopo, the mouse is at -40 + 40n after n rewards: the 13th leaves it at
// exactly 480, still not past the finish, and the 14th at 520 ends the game.
constexpr float PassoTopo = 40;
constexpr float TraguardoTopo = 480;
constexpr float PartenzaTopo = -40;

// left() returns the whole word when n exceeds its length, so a count past the end compares
// against the full word.
QString Prefisso(const QString &parola, Integer n)
{
    return parola.left(n.valore());
}

} // namespace

// CreaControlli must run before CollegaEventi, because the control pointers stay null until it
// assigns them.
Form1::Form1(const Servizi &esterni, QWidget *genitore)
    : Finestra(genitore), servizi(esterni), d(esterni.uscita, esterni.dialoghi), modulo(esterni.lettore)
{
    d.setFinestra(this);
    CreaControlli();
    CollegaEventi();
}

void Form1::Load()
{
    d.esegui([this] { Form_Load(); });
}

void Form1::CollegaEventi()
{
    // The arrays pass the element's index; each inner lambda captures it by value, so the handler
    // gets the index of the control that fired.
    CmdCassetto.collega(&QPushButton::clicked, this, [this](Integer i) { d.esegui([=, this] { CmdCassetto_Click(i); }); });
    CmdCassetto.collega(&Pulsante::MouseMove, this, [this](Integer i) { d.esegui([=, this] { CmdCassetto_MouseMove(i); }); });
    CmdCassetto.collega(&Pulsante::MouseDown, this, [this](Integer i) { d.esegui([=, this] { CmdCassetto_MouseDown(i); }); });
    command1.collega(&QPushButton::clicked, this, [this](Integer i) { d.esegui([=, this] { command1_Click(i); }); });
    command1.collega(&Pulsante::MouseMove, this, [this](Integer i) { d.esegui([=, this] { command1_MouseMove(i); }); });
    command1.collega(&Pulsante::MouseDown, this, [this](Integer i) { d.esegui([=, this] { command1_MouseDown(i); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { d.esegui([this] { Command3_Click(); }); });
    connect(Command3, &Pulsante::MouseMove, this, [this] { d.esegui([this] { Command3_MouseMove(); }); });
    connect(Command3, &Pulsante::MouseDown, this, [this] { d.esegui([this] { Command3_MouseDown(); }); });
    connect(Text1, &CasellaTesto::KeyPress, this, [this](int tasto) { d.esegui([=, this] { Text1_KeyPress(tasto); }); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { d.esegui([this] { Text1_Change(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { d.esegui([this] { Timer1_Timer(); }); });
    connect(Timer2, &QTimer::timeout, this, [this] { d.esegui([this] { Timer2_Timer(); }); });
}

QString Form1::File(const QString &nome) const
{
    // One separator on every path: a backslash would be part of the name here.
    return servizi.cartella.percorso() + QLatin1Char('/') + nome;
}

// The position is saved through the dispatch before the base class handles the close.
void Form1::closeEvent(QCloseEvent *evento)
{
    d.esegui([this] { SalvaListaInUso(); });
    Finestra::closeEvent(evento);
}

void Form1::End()
{
    // The program ends inside termina(): the child's place must be kept first.
    SalvaListaInUso();
    d.termina();
}

void Form1::Suona(const QString &nome)
{
    modulo.Suona(File(nome));
}

void Form1::Form_Load()
{
    Suona(QStringLiteral("inizio.wav"));
}

// The levels are updated before the progress is written and read, so both calls see the list being
// left and the one being chosen.
void Form1::CmdCassetto_Click(Integer Index)
{
    Timer2->setEnabled(false);
    Suona(QStringLiteral("pulsante.wav"));
    // Before the first choice no list is being left, and nothing must be saved.
    const bool listaInUso = NumeroParole > 0;
    LivelloPrecedente = LivelloCorrente;
    LivelloCorrente = Index;
    if (listaInUso)
        ScritturaDatiPrecedenti();
    LetturaDatiPrecedenti();
    for (int i = 0; i < CmdCassetto.numero(); ++i)
        CmdCassetto(i).setEnabled(true);
    // The chosen drawer is disabled, so the same list cannot be chosen twice in a row.
    CmdCassetto(Index).setEnabled(false);
    Text1->setTesto(QString());
    Text1->setForeColor(Colore::Nero);
    Image2->setPicture(QPixmap());
    Command3->setVisible(true);
    command1(1).setEnabled(false);
    Parole.fill(QString());
    Image2->setVisible(false);

    // The list's entries are byte strings, decoded as Latin-1; Parole.at throws for a list longer
    // than the array's 71 places.
    const auto &elenco = ElenchiParole::Elenco(Index.valore());
    NumeroParole = static_cast<int>(elenco.size());
    for (std::size_t i = 0; i < elenco.size(); ++i)
        Parole.at(i) = QString::fromLatin1(elenco[i].data(), static_cast<qsizetype>(elenco[i].size()));
}

void Form1::Command3_Click()
{
    // With no list chosen there is no word to present.
    if (NumeroParole == 0)
        return;
    Command3->setVisible(false);
    command1(1).setEnabled(true);
    Timer2->setEnabled(false);
    Text1->setTesto(QString());
    Text1->setForeColor(Colore::Nero);
    Text1->repaint();
    TastiPremuti = 0;
    Image2->setPicture(QPixmap());
    // PosizioneParola names the next word, so with 20 words it reaches 20 after the last and the
    // next click starts over at 0.
    if (PosizioneParola == NumeroParole)
        PosizioneParola = 0;
    Text1->setLocked(false);
    const QString parola = Parole.at(static_cast<std::size_t>(PosizioneParola.valore()));
    ParolaCorrente = parola;
    Suona(parola + QStringLiteral(".wav"));
    const std::optional<Figura> figura = CaricaImmagine(File(parola + QStringLiteral(".jpg")));
    if (figura) {
        Image2->setPicture(*figura);
        const float w = Image2->Width();
        const float h = Image2->Height();
        // Centring in float keeps half units: a 200-wide picture lands at (435 - 200) / 2 + 29 =
        // 146.5.
        const float top = (LavagnaHeight - h) / 2 + LavagnaTop;
        const float left = (LavagnaWidth - w) / 2 + LavagnaLeft;
        Image2->Move(left, top);
    }
    PosizioneParola += 1;
    Text1->setFocus();
    ImageManoAlzata->setVisible(false);
    // A word without its picture is still played, on an empty board.
    Image2->setVisible(figura.has_value());
}

// End does not return, so exiting never reaches the second test.
void Form1::command1_Click(Integer Index)
{
    if (Index == 0) {
        Suona(QStringLiteral("pulsante.wav"));
        End();
    }
    if (Index == 1) {
        // The word last presented sits one place behind PosizioneParola.
        if (PosizioneParola >= 1)
            Suona(Parole.at(static_cast<std::size_t>((PosizioneParola - 1).valore())) + QStringLiteral(".wav"));
        Text1->setFocus();
    }
}

// The count is raised before the text changes, and Text1_Change takes it as the number of letters
// the child may have.
void Form1::Text1_KeyPress(int)
{
    Suona(QStringLiteral("pulsante.wav"));
    // A child leaning on a key in a locked box must not crash the game.
    if (TastiPremuti < Integer::Massimo)
        TastiPremuti += 1;
}

void Form1::Text1_Change()
{
    if (Text1->text().isEmpty())
        return;
    // Upper-casing lets lower-case keys match the upper-case words.
    Text1->setTesto(Text1->text().toUpper());
    if (Prefisso(ParolaCorrente, TastiPremuti) != Text1->text()) {
        Suona(QStringLiteral("male.wav"));
        // Text that no counted key brought (a paste) must not take the count below 0.
        if (TastiPremuti > 0)
            TastiPremuti -= 1;
        Text1->setTesto(Prefisso(ParolaCorrente, TastiPremuti));
        Timer2->setEnabled(false);
    }
    // Before the first word there is nothing to complete.
    if (!ParolaCorrente.isEmpty() && ParolaCorrente == Text1->text()) {
        if (Completamento())
            return;
    }
    Text1->setSelStart(static_cast<int>(Text1->text().length()));
}

bool Form1::Completamento()
{
    ImageManoAlzata->setVisible(true);
    servizi.casuale.Randomize();
    const float r = servizi.casuale.Rnd();
    // Rnd is taken as lying in [0, 1), so floor(r * 10) is 0 to 9; the clamp keeps a returned 1 on
    // 9.wav. For example, r = 0.37 gives 3.wav.
    const Integer lode = std::clamp(static_cast<int>(std::floor(static_cast<double>(r) * 10.0)), 0, 9);
    ImageTopo->setLeft(ImageTopo->Left() + PassoTopo);
    Suona(QString::number(lode.valore()) + QStringLiteral(".wav"));

    if (ImageTopo->Left() > TraguardoTopo) {
        Suona(QStringLiteral("scream.wav"));
        ImageManoAlzata->setVisible(false);
        // A missing background leaves the current one.
        if (const auto fine = CaricaImmagine(File(QStringLiteral("fine.jpg"))))
            setPicture(*fine);
        const int risposta = servizi.dialoghi.chiedi(this, QString::fromLatin1(MessaggioFine), QStringLiteral("ZIBALDO"));
        d.rilanciaSospesa();
        // Yes restores the start picture, puts the mouse back and presents the next word at once.
        // No ends the program, and any other answer leaves the end picture.
        if (risposta == Dialoghi::Si) {
            if (const auto inizio = CaricaImmagine(File(QStringLiteral("inizio.jpg"))))
                setPicture(*inizio);
            ImageTopo->setLeft(PartenzaTopo);
            Command3_Click();
        } else if (risposta == Dialoghi::No) {
            End();
        }
        // True makes Text1_Change return without moving the caret.
        return true;
    }

    // Otherwise the word blinks under Timer2 and the box locks until NUOVA PAROLA, which is shown
    // again while repeating is disabled.
    Timer2->setEnabled(true);
    Text1->setSelStart(static_cast<int>(Text1->text().length()));
    Text1->setLocked(true);
    Command3->setVisible(true);
    command1(1).setEnabled(false);
    return false;
}
