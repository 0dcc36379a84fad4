// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"

#include "Aula.h"
#include "Caratteri.h"
#include "Disegno.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace {

// Builds one button from its design entry: the caption is read as Latin-1, and the rectangle,
// colour and point size come straight from Disegno. The parent widget takes ownership, so nothing
// here deletes it.
Pulsante *CreaPulsante(const Disegno::Pulsante &disegno, QWidget *genitore)
{
    auto *pulsante = new Pulsante(QString::fromLatin1(disegno.caption), genitore);
    pulsante->Move(disegno.rettangolo);
    pulsante->setBackColor(disegno.backColor);
    pulsante->setFont(Caratteri::Pulsanti(disegno.punti));
    return pulsante;
}

} // namespace

// The order of the initialisers matters. regole is given the lists wrapped by ConDidascalie, and
// mostrata starts as the rules' first view, so that MostraVista later touches only what differs
// from it. A notebook is kept only when the player has a non-empty notebook path.
Form1::Form1(const Servizi &esterni, Gioco::Elenchi elenchi, const Giocatore &giocatore, QWidget *genitore)
    : Finestra(genitore), servizi(esterni), d(esterni.uscita, esterni.dialoghi), modulo(esterni.lettore),
      regole(esterni.casuale, esterni.cartella, ConDidascalie(std::move(elenchi)), giocatore.posizioni),
      mostrata(regole.vista())
{
    if (!giocatore.quaderno.isEmpty())
        diario = std::make_unique<Diario>(giocatore.quaderno);
    d.setFinestra(this);
    CreaControlli();
    // Controls must exist before their signals are connected, and both happen before Load can run
    // Form_Load.
    CollegaEventi();
}

void Form1::CreaControlli()
{
    setWindowTitle(QStringLiteral("Form1"));
    const Figura topo = Aula::Topo();
    setWindowIcon(QIcon(topo.pixmap()));
    setPicture(Aula::Sfondo());
    setContorno(Qt::white, Aula::Margini());

    QWidget *superficie = area();
    // The image controls lie beneath every other control, so they come first.
    ImageTopo = new Immagine(superficie);
    ImageTopo->setPicture(topo);
    // The mouse starts where the rules' first view puts it, which matches mostrata.topo, so
    // MostraVista will not move it until the rules do.
    ImageTopo->Move(mostrata.topo, Disegno::TopoTop);

    ImageManoAlzata = new Immagine(superficie);
    ImageManoAlzata->setPicture(Aula::ManoAlzata());
    ImageManoAlzata->Move(Disegno::ManoAlzata.x(), Disegno::ManoAlzata.y());
    ImageManoAlzata->setVisible(false);

    // Created in tab order: ESCI takes the focus first.
    command1.elemento(0) = CreaPulsante(Disegno::Comandi[0], superficie);
    CmdCassetto.elemento(0) = CreaPulsante(Disegno::Cassetti[0], superficie);

    Text1 = new CasellaTesto(superficie);
    Text1->Move(Disegno::Casella);
    Text1->setCarattere(Caratteri::Casella(Disegno::PuntiCasella));
    Text1->setAlignment(Qt::AlignCenter);
    QPalette tavolozza = Text1->palette();
    tavolozza.setColor(QPalette::Base, Colore::Qt(Disegno::SfondoCasella));
    Text1->setPalette(tavolozza);

    CmdCassetto.elemento(3) = CreaPulsante(Disegno::Cassetti[3], superficie);

    // Image2 is created before Command3, which must lie above it on the board.
    Image2 = new Immagine(superficie);
    Image2->setAutoFillBackground(true);
    QPalette bianco = Image2->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    Image2->setPalette(bianco);
    Image2->Move(Disegno::FiguraIniziale);
    Image2->setFocusPolicy(Qt::TabFocus);
    Image2->setVisible(false);

    Command3 = CreaPulsante(Disegno::NuovaParola, superficie);
    Command3->setVisible(false);

    CmdCassetto.elemento(1) = CreaPulsante(Disegno::Cassetti[1], superficie);
    CmdCassetto.elemento(2) = CreaPulsante(Disegno::Cassetti[2], superficie);
    command1.elemento(1) = CreaPulsante(Disegno::Comandi[1], superficie);

    // Each adjacent pair is chained with setTabOrder: nine widgets give eight calls, from ESCI to
    // Image2.
    QWidget *ordine[] = {&command1(0), &CmdCassetto(0), Text1, &CmdCassetto(3), Command3,
                         &CmdCassetto(1), &CmdCassetto(2), &command1(1), Image2};
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // Timer1 starts enabled and Timer2 disabled. Timer2 is switched only by MostraVista, following
    // vista.lampeggio.
    Timer1 = new Timer(200, true, this);
    Timer2 = new Timer(200, false, this);
}

void Form1::CollegaEventi()
{
    // Every event reaches its handler only through d.esegui, the same path that Load and
    // closeEvent use, so Dispatch decides whether any handler runs. The index and key are captured
    // by value into the deferred call.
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

void Form1::Load()
{
    d.esegui([this] { Form_Load(); });
}

void Form1::MostraCassetti(const std::array<Liste::Cassetto, Liste::Cassetti> &cassetti)
{
    for (int i = 0; i < Liste::Cassetti; ++i) {
        const Liste::Cassetto &cassetto = cassetti[std::size_t(i)];
        // A drawer without an id gets an empty name, which MostraCassetto turns back into the
        // design caption (for example "LIVELLO 2").
        MostraCassetto(i, cassetto.id.isEmpty() ? QString() : cassetto.nome);
    }
}

void Form1::MostraCassetto(int cassetto, const QString &nome)
{
    // Indices outside the lists' drawers are ignored, so AUTORI's caption is never replaced here.
    if (cassetto < 0 || cassetto >= Liste::Cassetti)
        return;
    CmdCassetto(cassetto).setText(nome.isEmpty() ? QString::fromLatin1(Disegno::Cassetti[std::size_t(cassetto)].caption)
                                                 : nome);
}

Gioco::Elenchi Form1::ConDidascalie(Gioco::Elenchi elenchi)
{
    // An empty callback stays empty, so the rules keep their own lists. Otherwise every list the
    // rules read also relabels its drawer, and a list with no name restores the design caption.
    if (!elenchi)
        return {};
    return [this, elenchi = std::move(elenchi)](int cassetto) {
        Elenco elenco = elenchi(cassetto);
        MostraCassetto(cassetto, elenco.nome);
        return elenco;
    };
}

void Form1::closeEvent(QCloseEvent *evento)
{
    // The rules' closing outcome is shown through the dispatcher before the base class handles the
    // close.
    d.esegui([this] { Mostra(regole.Chiusura()); });
    Finestra::closeEvent(evento);
}

void Form1::Form_Load()
{
    Mostra(regole.Carica());
}

void Form1::CmdCassetto_Click(Integer Index)
{
    Mostra(regole.ScegliElenco(Index));
}

void Form1::Command3_Click()
{
    Mostra(regole.NuovaParola());
}

void Form1::command1_Click(Integer Index)
{
    // Index 0 is ESCI; any other index is RIPETI LA PAROLA.
    Esito esito = Index == 0 ? regole.Esci() : regole.Ripeti();
    // RIPETI LA PAROLA taken: the word said again puts the focus back in the box.
    if (diario && Index == 1 && esito.fuoco)
        diario->ripetuta();
    Mostra(std::move(esito));
}

void Form1::Text1_KeyPress(int)
{
    // The key's code is unused: the rules decide from their own state.
    Mostra(regole.Tasto());
}

void Form1::Text1_Change()
{
    Mostra(regole.Cambio(Text1->text()));
}

void Form1::Timer1_Timer()
{
    Mostra(regole.Pulsazione());
}

void Form1::Timer2_Timer()
{
    Mostra(regole.Lampeggio());
}

void Form1::CmdCassetto_MouseMove(Integer Index)
{
    CmdCassetto(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoIndice));
}

void Form1::CmdCassetto_MouseDown(Integer Index)
{
    CmdCassetto(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoChiusa));
}

void Form1::command1_MouseMove(Integer Index)
{
    command1(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoIndice));
}

void Form1::command1_MouseDown(Integer Index)
{
    command1(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoChiusa));
}

void Form1::Command3_MouseMove()
{
    Command3->setMouseIcon(cursori.LoadResPicture(Cursori::ManoIndice));
}

void Form1::Command3_MouseDown()
{
    Command3->setMouseIcon(cursori.LoadResPicture(Cursori::ManoChiusa));
}

// A relative name is resolved in the game's folder, for example "aula.jpg" becomes the folder path
// followed by "/aula.jpg".
QString Form1::File(const QString &nome) const
{
    // A list of the teacher's names its own folder.
    if (QDir::isAbsolutePath(nome))
        return nome;
    // One separator on every path: a backslash would be part of the name here.
    return servizi.cartella.percorso() + QLatin1Char('/') + nome;
}

QString Form1::Suono(const QString &nome)
{
    const QString fine = QStringLiteral(".wav");
    // The effects are the game's alone; the words, the praises and the welcome may be hers.
    if (!nome.endsWith(fine) || nome == QStringLiteral("pulsante.wav") || nome == QStringLiteral("male.wav")
        || nome == QStringLiteral("scream.wav"))
        return File(nome);
    // The directory and extension are stripped, so "liste/gatto.wav" gives "gatto".
    const QString parola = nome.mid(nome.lastIndexOf(u'/') + 1).chopped(fine.size());
    QString chiave;
    // An absolute path names its list by its folder. "inizio.wav" and single-digit names such as
    // "3.wav" are phrases. Anything else belongs to the chosen drawer, and an empty key falls back
    // to the game's file.
    if (QDir::isAbsolutePath(nome))
        chiave = Registrazioni::ChiaveLista(QFileInfo(nome).dir().dirName());
    else if (parola == QStringLiteral("inizio") || (parola.size() == 1 && parola.front().isDigit()))
        chiave = Registrazioni::ChiaveFrasi();
    else
        chiave = Registrazioni::ChiaveCassetto(regole.vista().cassettoScelto);
    if (chiave.isEmpty())
        return File(nome);
    // The recordings are opened lazily, at the first sound that has a key. A recording that is not
    // found falls back to the game's own file.
    if (!registrazioni)
        registrazioni.emplace(servizi.cartella.datiUtente());
    return registrazioni->trova(chiave, parola).value_or(File(nome));
}

void Form1::Mostra(Esito esito)
{
    // Each pass shows one outcome. If that outcome asks a question and it is answered, the rules'
    // reply becomes the next pass. An unanswered question, or an outcome with no question, ends
    // the loop.
    for (;;) {
        // The notebook follows every outcome, answers included. It gets the chosen drawer's
        // current caption, or an empty caption when no drawer in range is chosen.
        if (diario) {
            const int cassetto = regole.vista().cassettoScelto;
            diario->segui(esito, regole, cassetto >= 0 && cassetto < CmdCassetto.numero() ? CmdCassetto(cassetto).text() : QString());
        }
        MostraVista(regole.vista());
        if (esito.ridisegnaTesto)
            Text1->repaint();
        for (const QString &suono : esito.suoni)
            modulo.Suona(Suono(suono));
        if (esito.figura)
            MostraFigura(*esito.figura);
        // A word without its picture is still played, on an empty board.
        Image2->setVisible(regole.vista().figura && Image2->haPicture());
        // A missing background leaves the current one.
        if (esito.sfondo) {
            if (const auto figura = CaricaImmagine(File(*esito.sfondo)))
                setPicture(*figura);
        }
        if (esito.selStart)
            Text1->setSelStart(*esito.selStart);
        if (esito.fuoco)
            Text1->setFocus();
        // The end is checked before the question, so a question carried by the final outcome is
        // never asked.
        if (esito.fine) {
            d.termina();
            return;
        }
        if (!esito.domanda)
            return;
        const std::optional<int> risposta = d.chiedi(esito.domanda->testo, esito.domanda->titolo);
        if (!risposta)
            return;
        esito = regole.Risposta(*risposta);
    }
}

void Form1::MostraVista(const Vista &vista)
{
    // mostrata holds the last view applied, so unchanged fields cost nothing. The text is the one
    // field set on every call.
    if (vista.cassettoScelto != mostrata.cassettoScelto) {
        // Every drawer except the chosen one is enabled, AUTORI included. A choice outside the
        // range enables them all.
        for (int i = 0; i < CmdCassetto.numero(); ++i)
            CmdCassetto(i).setEnabled(i != vista.cassettoScelto);
    }
    Text1->setTesto(vista.testo);
    if (vista.coloreTesto != mostrata.coloreTesto)
        Text1->setForeColor(vista.coloreTesto);
    if (vista.bloccata != mostrata.bloccata)
        Text1->setLocked(vista.bloccata);
    if (vista.nuovaParola != mostrata.nuovaParola)
        Command3->setVisible(vista.nuovaParola);
    if (vista.pulsazione != mostrata.pulsazione) {
        // The large state uses the rectangle 4 units larger on every side, in yellow; the small
        // state is green.
        const bool grande = vista.pulsazione == Vista::Pulsazione::Grande;
        Command3->Move(grande ? Disegno::NuovaParolaGrande : Disegno::NuovaParolaPiccola);
        Command3->setBackColor(grande ? Colore::Giallo : Colore::Verde);
    }
    if (vista.ripeti != mostrata.ripeti)
        command1(1).setEnabled(vista.ripeti);
    if (vista.manoAlzata != mostrata.manoAlzata)
        ImageManoAlzata->setVisible(vista.manoAlzata);
    if (vista.topo != mostrata.topo)
        ImageTopo->setLeft(vista.topo);
    if (vista.lampeggio != mostrata.lampeggio)
        Timer2->setEnabled(vista.lampeggio);
    // This must come last: the comparisons above rely on the previous view.
    mostrata = vista;
}

void Form1::MostraFigura(const QString &parola)
{
    // The old picture is cleared first, so an empty word or a failed load leaves no picture, and
    // Mostra then hides Image2.
    Image2->setPicture(QPixmap());
    if (parola.isEmpty())
        return;
    if (const std::optional<Figura> figura = CaricaImmagine(File(parola + QStringLiteral(".jpg")))) {
        Image2->setPicture(*figura);
        // The picture's own size, known only after setPicture, is centred by the rules, so the
        // picture and the board share one centre.
        const QPointF posto = Gioco::Centra(QSizeF(Image2->Width(), Image2->Height()));
        Image2->Move(static_cast<float>(posto.x()), static_cast<float>(posto.y()));
    }
}
