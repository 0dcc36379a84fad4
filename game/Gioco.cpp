// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gioco.h"

#include "ElenchiParole.h"
#include "ErroreRuntime.h"
#include "Servizi.h"

#include <algorithm>
#include <cmath>

namespace {

const QString Click = QStringLiteral("pulsante.wav");
const QString Male = QStringLiteral("male.wav");

constexpr char MessaggioFine[] = "LA MAESTRA E' SCAPPATA, IL GIOCO E' FINITO.\r\n\r\nVUOI GIOCARE ANCORA?";

QString Prefisso(const QString &parola, Integer n)
{
    return parola.left(n.valore());
}


} // namespace

Gioco::Gioco(Casuale &generatore, const Cartella &cartella, Elenchi altri, QString posizioni)
    : casuale(generatore), progressi(cartella, std::move(posizioni)),
      elenchi(altri ? std::move(altri) : Elenchi([](int cassetto) { return Elenco(ElenchiParole::Parole(cassetto)); }))
{
}

QString Gioco::progresso(int cassetto) const
{
    return inUso.filePosizione.isEmpty() ? DatiPrecedenti::NomeFile(cassetto) : inUso.filePosizione;
}

// A word's sound or picture without its extension, in the list's folder when it has one.
QString Gioco::media(const QString &parola) const
{
    return inUso.cartella.isEmpty() ? parola : inUso.cartella + QLatin1Char('/') + parola;
}

bool Gioco::inAttesa() const
{
    return !corse.empty() && corse.back() == Passo::Domanda;
}

QPointF Gioco::Centra(QSizeF figura)
{
    // In single precision, as the picture box moves: an odd difference gives half a unit.
    const float w = static_cast<float>(figura.width());
    const float h = static_cast<float>(figura.height());
    const float top = (static_cast<float>(Lavagna.height()) - h) / 2 + static_cast<float>(Lavagna.top());
    const float left = (static_cast<float>(Lavagna.width()) - w) / 2 + static_cast<float>(Lavagna.left());
    return {left, top};
}

Esito Gioco::Carica()
{
    Esito esito;
    esito.suoni << QStringLiteral("inizio.wav");
    return esito;
}

Esito Gioco::ScegliElenco(Integer Index)
{
    // A disabled drawer takes no click; nothing runs behind the question or after the end.
    if (fine || inAttesa() || Index == cassettoScelto)
        return {};
    Elenco scelto = elenchi(Index.valore());
    // The word array holds 71 words; a longer list is a run-time error before anything changes.
    if (scelto.parole.size() > DimensioneParole)
        throw ErroreRuntime("Subscript out of range");
    Esito esito;
    lampeggio = false;
    esito.suoni << Click;
    // Before the first choice no list is being left, and nothing must be saved.
    const bool listaInUso = NumeroParole > 0;
    LivelloPrecedente = LivelloCorrente;
    LivelloCorrente = Index;
    if (listaInUso)
        ScritturaDatiPrecedenti();
    inUso = std::move(scelto);
    LetturaDatiPrecedenti();
    cassettoScelto = Index.valore();
    assegna(QString(), esito);
    coloreTesto = Colore::Nero;
    esito.figura = QString();
    nuovaParola = true;
    ripeti = false;
    Parole.fill(QString());
    figura = false;

    NumeroParole = static_cast<int>(inUso.parole.size());
    std::copy(inUso.parole.begin(), inUso.parole.end(), Parole.begin());
    return esito;
}

Esito Gioco::NuovaParola()
{
    // The button is hidden while a word is typed; with no list chosen there is no word to present.
    if (fine || inAttesa() || !nuovaParola || NumeroParole == 0)
        return {};
    Esito esito;
    presenta(esito);
    return esito;
}

void Gioco::presenta(Esito &esito)
{
    nuovaParola = false;
    ripeti = true;
    lampeggio = false;
    assegna(QString(), esito);
    coloreTesto = Colore::Nero;
    esito.ridisegnaTesto = true;
    TastiPremuti = 0;
    if (PosizioneParola == NumeroParole)
        PosizioneParola = 0;
    bloccata = false;
    ParolaCorrente = Parole.at(static_cast<std::size_t>(PosizioneParola.valore()));
    esito.suoni << media(ParolaCorrente) + QStringLiteral(".wav");
    esito.figura = media(ParolaCorrente);
    // The position names the next word to present: it advances now, not when the word is done.
    PosizioneParola += 1;
    esito.fuoco = true;
    manoAlzata = false;
    figura = true;
    parolaFinita = false;
}

Esito Gioco::Ripeti()
{
    if (fine || inAttesa() || !ripeti)
        return {};
    Esito esito;
    // Before the first word there is nothing to say again.
    if (PosizioneParola >= 1)
        esito.suoni << media(Parole.at(static_cast<std::size_t>((PosizioneParola - 1).valore()))) + QStringLiteral(".wav");
    esito.fuoco = true;
    return esito;
}

Esito Gioco::Esci()
{
    if (fine || inAttesa())
        return {};
    Esito esito;
    esito.suoni << Click;
    salvaListaInUso();
    fine = true;
    esito.fine = true;
    return esito;
}

Esito Gioco::Chiusura()
{
    if (!fine) {
        salvaListaInUso();
        fine = true;
        corse.clear();
    }
    return {};
}

Esito Gioco::Tasto()
{
    if (fine || inAttesa())
        return {};
    Esito esito;
    esito.suoni << Click;
    // A child leaning on a key in a locked box must not crash the game.
    if (TastiPremuti < Integer::Massimo)
        TastiPremuti += 1;
    return esito;
}

Esito Gioco::Cambio(const QString &nuovo)
{
    // A locked box keeps its text against the child; the window shows the rules' text again.
    if (fine || inAttesa() || bloccata || nuovo == testo)
        return {};
    Esito esito;
    precedente = testo;
    digitato = nuovo.toUpper();
    rifiutata = false;
    testo = nuovo;
    corse.push_back(Passo::Inizio);
    corri(esito, 0);

    // A right letter is one that the word kept, with nothing refused on the way.
    if (!rifiutata && testo.size() > precedente.size() && testo.startsWith(precedente)
        && ParolaCorrente.startsWith(testo)) {
        esito.eventi.insert(esito.eventi.begin(), Evento{Evento::Tipo::LetteraGiusta, ParolaCorrente,
                                                         testo.mid(precedente.size()), int(precedente.size())});
    }
    return esito;
}

Esito Gioco::Risposta(int risposta)
{
    if (fine || !inAttesa())
        return {};
    Esito esito;
    if (risposta == Dialoghi::Si) {
        esito.sfondo = QStringLiteral("inizio.jpg");
        topo = PartenzaTopo;
        presenta(esito);
        // The run that asked leaves the change handler; the runs it was nested in go on.
        corse.pop_back();
        corri(esito, 0);
    } else {
        salvaListaInUso();
        fine = true;
        corse.clear();
        esito.fine = true;
    }
    return esito;
}

Esito Gioco::Pulsazione()
{
    if (fine)
        return {};
    pulsazione = pulsazione == Vista::Pulsazione::Grande ? Vista::Pulsazione::Piccola : Vista::Pulsazione::Grande;
    return {};
}

Esito Gioco::Lampeggio()
{
    if (fine)
        return {};
    coloreTesto = coloreTesto == Colore::Nero ? Colore::Verde : Colore::Nero;
    return {};
}

void Gioco::assegna(const QString &nuovo, Esito &esito)
{
    if (nuovo == testo)
        return;
    testo = nuovo;
    corse.push_back(Passo::Inizio);
    corri(esito, corse.size() - 1);
}

void Gioco::corri(Esito &esito, std::size_t fondo)
{
    while (corse.size() > fondo && !inAttesa())
        passo(esito);
}

// One step of the run on top of the stack. A step that assigns the text does so last, so the
// nested run it starts may stop at the question with nothing of this run left undone.
void Gioco::passo(Esito &esito)
{
    const std::size_t corsa = corse.size() - 1;
    switch (corse[corsa]) {
    case Passo::Inizio:
        if (testo.isEmpty()) {
            corse.pop_back();
            return;
        }
        corse[corsa] = Passo::DopoMaiuscole;
        assegna(testo.toUpper(), esito);
        return;
    case Passo::DopoMaiuscole:
        if (Prefisso(ParolaCorrente, TastiPremuti) != testo) {
            rifiuto(esito);
            esito.suoni << Male;
            // Text that no counted key brought (a paste) must not take the count below 0.
            if (TastiPremuti > 0)
                TastiPremuti -= 1;
            corse[corsa] = Passo::DopoCorrezione;
            assegna(Prefisso(ParolaCorrente, TastiPremuti), esito);
            return;
        }
        corse[corsa] = Passo::Completamento;
        return;
    case Passo::DopoCorrezione:
        lampeggio = false;
        corse[corsa] = Passo::Completamento;
        return;
    case Passo::Completamento:
        // Before the first word there is nothing to complete.
        if (!ParolaCorrente.isEmpty() && ParolaCorrente == testo && completamento(esito)) {
            corse[corsa] = Passo::Domanda;
            return;
        }
        corse[corsa] = Passo::Caret;
        return;
    case Passo::Caret:
        esito.selStart = static_cast<int>(testo.size());
        corse.pop_back();
        return;
    case Passo::Domanda:
        return;
    }
}

bool Gioco::completamento(Esito &esito)
{
    manoAlzata = true;
    casuale.Randomize();
    const float r = casuale.Rnd();
    const Integer lode = std::clamp(static_cast<int>(std::floor(static_cast<double>(r) * 10.0)), 0, 9);
    topo += PassoTopo;
    esito.suoni << QString::number(lode.valore()) + QStringLiteral(".wav");
    if (!parolaFinita) {
        parolaFinita = true;
        esito.eventi.push_back({Evento::Tipo::ParolaFinita, ParolaCorrente, QString(), -1});
    }

    if (topo > TraguardoTopo) {
        esito.suoni << QStringLiteral("scream.wav");
        manoAlzata = false;
        esito.sfondo = QStringLiteral("fine.jpg");
        esito.domanda = Domanda{QString::fromLatin1(MessaggioFine), QStringLiteral("ZIBALDO")};
        esito.eventi.push_back({Evento::Tipo::InseguimentoFinito, ParolaCorrente, QString(), -1});
        return true;
    }

    lampeggio = true;
    esito.selStart = static_cast<int>(testo.size());
    bloccata = true;
    nuovaParola = true;
    ripeti = false;
    return false;
}

// The first refusal of a change: which letter the child typed, and where in the word.
void Gioco::rifiuto(Esito &esito)
{
    if (rifiutata)
        return;
    rifiutata = true;
    const QString atteso = Prefisso(ParolaCorrente, TastiPremuti);
    const qsizetype comune = std::min(digitato.size(), atteso.size());
    qsizetype i = 0;
    while (i < comune && digitato.at(i) == atteso.at(i))
        ++i;
    // A letter in place of the word's, text beyond what was counted (a paste), or a deletion.
    QString lettera;
    if (i < comune)
        lettera = digitato.at(i);
    else if (digitato.size() > atteso.size())
        lettera = digitato.mid(atteso.size());
    esito.eventi.push_back({Evento::Tipo::LetteraRifiutata, ParolaCorrente, lettera, int(i)});
}

void Gioco::ScritturaDatiPrecedenti()
{
    // The list being left is still the one in use.
    progressi.scrivi(progresso(LivelloPrecedente.valore()), PosizioneParola.valore());
}

void Gioco::LetturaDatiPrecedenti()
{
    // Read before the list is loaded: the list's own length bounds the stored position.
    const int lunghezza = static_cast<int>(inUso.parole.size());
    PosizioneParola = progressi.leggi(progresso(LivelloCorrente.valore()), lunghezza).value_or(0);
}

void Gioco::salvaListaInUso()
{
    // Before the first choice there is no list in use.
    if (NumeroParole > 0)
        progressi.scrivi(progresso(LivelloCorrente.valore()), PosizioneParola.valore());
}
