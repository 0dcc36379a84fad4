// SPDX-License-Identifier: GPL-3.0-or-later
// The rules alone, with no window: what each key, click, tick and answer does, told by what
// the rules return. Runs under QCoreApplication and links no Qt Gui or Widgets.

#include "Gioco.h"
#include "Registratori.h"

#include "DatiPrecedenti.h"
#include "ElenchiParole.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QString Click = QStringLiteral("pulsante.wav");
const QString Male = QStringLiteral("male.wav");
const QString Lode = QStringLiteral("0.wav");

// One outcome after another, as the window would carry them out.
void accumula(Esito &tutto, const Esito &esito)
{
    tutto.ridisegnaTesto |= esito.ridisegnaTesto;
    tutto.suoni += esito.suoni;
    if (esito.figura)
        tutto.figura = esito.figura;
    if (esito.sfondo)
        tutto.sfondo = esito.sfondo;
    if (esito.selStart)
        tutto.selStart = esito.selStart;
    tutto.fuoco |= esito.fuoco;
    if (esito.domanda)
        tutto.domanda = esito.domanda;
    tutto.fine |= esito.fine;
    tutto.eventi.insert(tutto.eventi.end(), esito.eventi.begin(), esito.eventi.end());
}

// An event in a few letters: "giusta C@0", "rifiutata X@1", "finita CANE", "fuga CANE".
QString descrivi(const Evento &e)
{
    switch (e.tipo) {
    case Evento::Tipo::LetteraGiusta:
        return QStringLiteral("giusta %1@%2").arg(e.lettera).arg(e.posizione);
    case Evento::Tipo::LetteraRifiutata:
        return QStringLiteral("rifiutata %1@%2").arg(e.lettera).arg(e.posizione);
    case Evento::Tipo::ParolaFinita:
        return QStringLiteral("finita ") + e.parola;
    case Evento::Tipo::InseguimentoFinito:
        return QStringLiteral("fuga ") + e.parola;
    }
    return QString();
}

// A game of the rules in a program folder of its own, with a text box that does what a
// line edit does with a key: a character goes at the end, Backspace takes the last away,
// Enter and Escape change nothing, and a locked box changes for no key.
struct Partita
{
    QTemporaryDir programma;
    QTemporaryDir casa;
    CasualeFisso casuale;
    CartellaFissa cartella{programma.path(), casa.filePath(QStringLiteral("zibaldo"))};
    std::unique_ptr<Gioco> g = std::make_unique<Gioco>(casuale, cartella);
    // The answers to the end-of-game question, Yes when none is left; and the questions asked.
    std::deque<int> risposte;
    QList<Domanda> domande;
    Esito tutto;

    const Variabili &v() const { return g->variabili(); }
    const Vista &vista() const { return g->vista(); }

    void fa(const Esito &esito)
    {
        accumula(tutto, esito);
        if (!esito.domanda)
            return;
        domande << *esito.domanda;
        int risposta = Dialoghi::Si;
        if (!risposte.empty()) {
            risposta = risposte.front();
            risposte.pop_front();
        }
        fa(g->Risposta(risposta));
    }

    void digita(const QString &tasti)
    {
        for (const QChar c : tasti) {
            fa(g->Tasto());
            QString nuovo = vista().testo;
            if (!vista().bloccata) {
                if (c == QLatin1Char('\b'))
                    nuovo.chop(1);
                else if (c != QLatin1Char('\r') && c != QLatin1Char('\x1b'))
                    nuovo += c;
            }
            if (nuovo != vista().testo)
                fa(g->Cambio(nuovo));
        }
    }

    // The drawer whose list resumes at the given position, and its word presented.
    void presenta(int lista, int posizione)
    {
        scrivi(DatiPrecedenti::NomeFile(lista), QByteArray::number(posizione) + "\r\n");
        fa(g->ScegliElenco(lista));
        fa(g->NuovaParola());
    }

    // Types the word, in capitals or not, then asks for the next one.
    void parolaIntera(bool minuscole)
    {
        digita(minuscole ? v().ParolaCorrente.toLower() : v().ParolaCorrente);
    }

    int passi() const { return qRound((vista().topo - Gioco::PartenzaTopo) / Gioco::PassoTopo); }

    void scrivi(const QString &nome, const QByteArray &contenuto) const
    {
        QFile file(programma.filePath(nome));
        if (file.open(QIODevice::WriteOnly))
            file.write(contenuto);
    }

    QByteArray leggi(const QString &nome) const
    {
        QFile file(programma.filePath(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A new run of the program on the same folders.
    void riparti()
    {
        g = std::make_unique<Gioco>(casuale, cartella);
        tutto = {};
    }

    QStringList eventi() const
    {
        QStringList descritti;
        for (const Evento &e : tutto.eventi)
            descritti << descrivi(e);
        return descritti;
    }
};

} // namespace

class TestRegole : public QObject
{
    Q_OBJECT

private slots:
    void tasti_data();
    void tasti();
    void letteraRifiutata_data();
    void letteraRifiutata();
    void partita_data();
    void partita();
    void domandaFermaIlResto();
    void unaParolaFinitaUnaVolta();

    void sceltaDelCassetto();
    void cassettoDisabilitato();
    void cambioDiElencoSalvaLaPosizione();
    void primaSceltaNonSalva();
    void giroAllaFineDellElenco();
    void nessunElenco();
    void elencoVuoto();
    void elencoConCartellaPropria();
    void presentazione();
    void centra_data();
    void centra();
    void ripeti();
    void esci_data();
    void esci();

    void pulsazione();
    void lampeggio();
    void conteggioSiFermaA32767();
    void lodeCopreLeDieciCifre();
};

void TestRegole::tasti_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("conteggio");
    QTest::addColumn<QStringList>("suoni");
    QTest::addColumn<int>("passiTopo");
    QTest::addColumn<QStringList>("eventi");

    const QString c = Click, m = Male, l = Lode;
    const QStringList can{"giusta C@0", "giusta A@1", "giusta N@2"};
    QTest::newRow("right letter, lower case") << "c" << "C" << 1 << QStringList{c} << 0 << QStringList{"giusta C@0"};
    QTest::newRow("right letter, capital") << "C" << "C" << 1 << QStringList{c} << 0 << QStringList{"giusta C@0"};
    QTest::newRow("wrong letter, lower case: refused once")
        << "Cx" << "C" << 1 << QStringList{c, c, m} << 0 << QStringList{"giusta C@0", "rifiutata X@1"};
    QTest::newRow("wrong letter, capital") << "CX" << "C" << 1 << QStringList{c, c, m} << 0
                                           << QStringList{"giusta C@0", "rifiutata X@1"};
    QTest::newRow("last letter in lower case: rewarded twice, the mouse runs two steps")
        << "CANe" << "CANE" << 4 << QStringList{c, c, c, c, l, l} << 2
        << can + QStringList{"giusta E@3", "finita CANE"};
    QTest::newRow("last letter in capitals: rewarded once")
        << "CANE" << "CANE" << 4 << QStringList{c, c, c, c, l} << 1 << can + QStringList{"giusta E@3", "finita CANE"};
    QTest::newRow("Backspace counts: on CA it is refused")
        << "CA\b" << "CA" << 2 << QStringList{c, c, c, m} << 0 << QStringList{"giusta C@0", "giusta A@1", "rifiutata @1"};
    QTest::newRow("Backspace on C empties the box, the count runs ahead")
        << "C\b" << "" << 2 << QStringList{c, c} << 0 << QStringList{"giusta C@0"};
    QTest::newRow("then any key brings the next letter") << "C\bz" << "CA" << 2 << QStringList{c, c, c, m} << 0
                                                         << QStringList{"giusta C@0", "rifiutata Z@0"};
    QTest::newRow("Backspace in the empty box counts") << "\b" << "" << 1 << QStringList{c} << 0 << QStringList{};
    QTest::newRow("Enter counts and changes nothing") << "CAN\r" << "CAN" << 4 << QStringList{c, c, c, c} << 0 << can;
    QTest::newRow("Enter, then a wrong X: corrected to the word, rewarded twice")
        << "CAN\rX" << "CANE" << 4 << QStringList{c, c, c, c, c, m, l, l} << 2
        << can + QStringList{"rifiutata X@3", "finita CANE"};
    QTest::newRow("Enter, then a wrong x: rewarded three times")
        << "CAN\rx" << "CANE" << 4 << QStringList{c, c, c, c, c, m, l, l, l} << 3
        << can + QStringList{"rifiutata X@3", "finita CANE"};
    QTest::newRow("Enter, then a right E: rewarded once") << "CAN\rE" << "CANE" << 5
                                                           << QStringList{c, c, c, c, c, l} << 1
                                                           << can + QStringList{"giusta E@3", "finita CANE"};
    QTest::newRow("Escape counts like Enter") << "CAN\x1bX" << "CANE" << 4 << QStringList{c, c, c, c, c, m, l, l} << 2
                                              << can + QStringList{"rifiutata X@3", "finita CANE"};
    QTest::newRow("keys on the locked word count and change nothing")
        << "CANEXY\b" << "CANE" << 7 << QStringList{c, c, c, c, l, c, c, c} << 1
        << can + QStringList{"giusta E@3", "finita CANE"};
}

void TestRegole::tasti()
{
    QFETCH(QString, tasti);
    QFETCH(QString, testo);
    QFETCH(int, conteggio);
    QFETCH(QStringList, suoni);
    QFETCH(int, passiTopo);
    QFETCH(QStringList, eventi);

    Partita p;
    p.presenta(0, 8);
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("CANE"));
    p.tutto = {};

    p.digita(tasti);

    QCOMPARE(p.vista().testo, testo);
    QCOMPARE(p.v().TastiPremuti, Integer(conteggio));
    QCOMPARE(p.tutto.suoni, suoni);
    QCOMPARE(p.passi(), passiTopo);
    QCOMPARE(p.eventi(), eventi);
    if (!testo.isEmpty())
        QCOMPARE(p.tutto.selStart, std::optional<int>(int(testo.size())));
    const bool completata = passiTopo > 0;
    QCOMPARE(p.vista().bloccata, completata);
    QCOMPARE(p.vista().lampeggio, completata);
    QCOMPARE(p.vista().nuovaParola, completata);
    QCOMPARE(p.vista().ripeti, !completata);
    QCOMPARE(p.vista().manoAlzata, completata);
    QVERIFY(p.domande.isEmpty());
}

void TestRegole::letteraRifiutata_data()
{
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("evento");

    // A change that no key preceded: text pasted, or cut through the box's own menu.
    QTest::newRow("the whole word pasted at once") << "" << "cane" << "" << "rifiutata CANE@0";
    QTest::newRow("text pasted after a letter: the count falls behind it") << "C" << "CANE" << "" << "rifiutata ANE@1";
    QTest::newRow("a letter cut from the middle") << "CAN" << "CN" << "CA" << "rifiutata N@1";
}

void TestRegole::letteraRifiutata()
{
    QFETCH(QString, prima);
    QFETCH(QString, cambio);
    QFETCH(QString, testo);
    QFETCH(QString, evento);

    Partita p;
    p.presenta(0, 8);
    p.digita(prima);
    const Integer conteggio = p.v().TastiPremuti;
    p.tutto = {};
    p.fa(p.g->Cambio(cambio));

    QCOMPARE(p.vista().testo, testo);
    QCOMPARE(p.tutto.suoni, QStringList{Male});
    QCOMPARE(p.eventi(), QStringList{evento});
    // The count never goes below 0, and a paste brings no letter.
    QCOMPARE(p.v().TastiPremuti, Integer(std::max(0, conteggio.valore() - 1)));
}

void TestRegole::partita_data()
{
    QTest::addColumn<int>("maiuscole");
    QTest::addColumn<bool>("ultimaMinuscola");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("parole");
    QTest::addColumn<int>("passiDopoNo");

    // Words typed in capitals first, then words in lower case; a game takes 14 steps.
    QTest::newRow("14 words in capitals, play again") << 14 << false << int(Dialoghi::Si) << 14 << 14;
    QTest::newRow("14 words in capitals, stop") << 14 << false << int(Dialoghi::No) << 14 << 14;
    QTest::newRow("7 words in lower case, play again") << 0 << true << int(Dialoghi::Si) << 7 << 14;
    QTest::newRow("7 words in lower case, stop") << 0 << true << int(Dialoghi::No) << 7 << 14;
    // The 14th step comes in the nested run: the run it was nested in gives no 15th.
    QTest::newRow("13 in capitals, the last in lower case, play again") << 13 << true << int(Dialoghi::Si) << 14 << 14;
    QTest::newRow("13 in capitals, the last in lower case, stop") << 13 << true << int(Dialoghi::No) << 14 << 14;
}

void TestRegole::partita()
{
    QFETCH(int, maiuscole);
    QFETCH(bool, ultimaMinuscola);
    QFETCH(int, risposta);
    QFETCH(int, parole);
    QFETCH(int, passiDopoNo);

    Partita p;
    p.risposte = {risposta};
    p.presenta(0, 0);
    for (int n = 1; n <= parole; ++n) {
        QVERIFY(p.domande.isEmpty());
        QCOMPARE(p.v().PosizioneParola, Integer(n));
        p.parolaIntera(n > maiuscole && ultimaMinuscola);
        if (n < parole) {
            QVERIFY(p.vista().bloccata);
            QVERIFY(p.vista().nuovaParola);
            p.fa(p.g->NuovaParola());
        }
    }

    QCOMPARE(p.domande.size(), 1);
    QCOMPARE(p.domande.first().titolo, QStringLiteral("ZIBALDO"));
    QCOMPARE(p.domande.first().testo,
             QStringLiteral("LA MAESTRA E' SCAPPATA, IL GIOCO E' FINITO.\r\n\r\nVUOI GIOCARE ANCORA?"));
    QCOMPARE(p.tutto.suoni.count(QStringLiteral("scream.wav")), 1);
    QCOMPARE(p.eventi().filter(QStringLiteral("finita ")).size(), parole);
    QCOMPARE(p.eventi().filter(QStringLiteral("fuga ")).size(), 1);
    QVERIFY(!p.vista().manoAlzata);
    if (risposta == Dialoghi::Si) {
        // The next word is presented at once, in a new chase, on the background for a new game.
        QCOMPARE(p.tutto.sfondo, std::optional<QString>(QStringLiteral("inizio.jpg")));
        QCOMPARE(p.passi(), 0);
        QCOMPARE(p.v().PosizioneParola, Integer(parole + 1));
        QCOMPARE(p.v().ParolaCorrente, p.v().Parole[std::size_t(parole)]);
        QVERIFY(p.vista().testo.isEmpty());
        QVERIFY(!p.vista().bloccata);
        QVERIFY(!p.tutto.fine);
        QVERIFY(!p.g->finito());
        // Yes plays on and writes nothing.
        QCOMPARE(p.leggi(QStringLiteral("0.txt")), QByteArray("0\r\n"));
    } else {
        QCOMPARE(p.tutto.sfondo, std::optional<QString>(QStringLiteral("fine.jpg")));
        QVERIFY(p.tutto.fine);
        QVERIFY(p.g->finito());
        QCOMPARE(p.passi(), passiDopoNo);
        // No keeps the list where it stands.
        QCOMPARE(p.leggi(QStringLiteral("0.txt")), QByteArray::number(parole) + "\r\n");
    }
}

void TestRegole::domandaFermaIlResto()
{
    Partita p;
    p.presenta(0, 0);
    for (int n = 1; n < 14; ++n) {
        p.parolaIntera(false);
        p.fa(p.g->NuovaParola());
    }
    const QString ultima = p.v().ParolaCorrente;
    for (const QChar lettera : ultima.chopped(1))
        p.digita(QString(lettera));
    p.fa(p.g->Tasto());
    const Esito domanda = p.g->Cambio(ultima);
    QVERIFY(domanda.domanda);
    QVERIFY(p.g->inAttesa());

    // Behind the box the child can do nothing; the pulse and the blink go on.
    const Variabili prima = p.v();
    const Vista vistaPrima = p.vista();
    QCOMPARE(p.g->Tasto(), Esito{});
    QCOMPARE(p.g->Cambio(QStringLiteral("X")), Esito{});
    QCOMPARE(p.g->ScegliElenco(1), Esito{});
    QCOMPARE(p.g->NuovaParola(), Esito{});
    QCOMPARE(p.g->Ripeti(), Esito{});
    QCOMPARE(p.g->Esci(), Esito{});
    QCOMPARE(p.v().TastiPremuti, prima.TastiPremuti);
    QCOMPARE(p.v().LivelloCorrente, prima.LivelloCorrente);
    QCOMPARE(p.vista().testo, vistaPrima.testo);
    p.g->Pulsazione();
    QVERIFY(p.vista().pulsazione != vistaPrima.pulsazione);

    p.fa(p.g->Risposta(Dialoghi::Si));
    QVERIFY(!p.g->inAttesa());
    QCOMPARE(p.passi(), 0);
    QCOMPARE(p.g->Risposta(Dialoghi::Si), Esito{});
}

void TestRegole::unaParolaFinitaUnaVolta()
{
    Partita p;
    p.presenta(0, 8);
    p.digita(QStringLiteral("CAN\rx"));
    QCOMPARE(p.passi(), 3);
    QCOMPARE(p.eventi().filter(QStringLiteral("finita")), QStringList{QStringLiteral("finita CANE")});
    p.fa(p.g->NuovaParola());
    p.digita(QStringLiteral("cono"));
    QCOMPARE(p.eventi().filter(QStringLiteral("finita")),
             (QStringList{QStringLiteral("finita CANE"), QStringLiteral("finita CONO")}));
}

void TestRegole::sceltaDelCassetto()
{
    Partita p;
    p.presenta(0, 8);
    p.digita(QStringLiteral("CA"));
    p.tutto = {};
    p.fa(p.g->ScegliElenco(3));

    QCOMPARE(p.tutto.suoni, QStringList{Click});
    QCOMPARE(p.tutto.figura, std::optional<QString>(QString()));
    QCOMPARE(p.vista().cassettoScelto, 3);
    QCOMPARE(p.v().LivelloPrecedente, Integer(0));
    QCOMPARE(p.v().LivelloCorrente, Integer(3));
    // The word and its count stay until the next word.
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("CANE"));
    QCOMPARE(p.v().TastiPremuti, Integer(2));
    QVERIFY(p.vista().testo.isEmpty());
    QCOMPARE(p.vista().coloreTesto, Colore::Nero);
    QVERIFY(p.vista().nuovaParola);
    QVERIFY(!p.vista().ripeti);
    QVERIFY(!p.vista().figura);
    QCOMPARE(p.v().NumeroParole, Integer(20));
    const auto autori = ElenchiParole::Elenco(3);
    for (std::size_t i = 0; i < p.v().Parole.size(); ++i) {
        const QString attesa =
            i < autori.size() ? QString::fromLatin1(autori[i].data(), qsizetype(autori[i].size())) : QString();
        QCOMPARE(p.v().Parole[i], attesa);
    }
}

void TestRegole::cassettoDisabilitato()
{
    Partita p;
    p.fa(p.g->ScegliElenco(2));
    p.fa(p.g->NuovaParola());
    // The chosen drawer is disabled: choosing it again does nothing at all.
    QCOMPARE(p.g->ScegliElenco(2), Esito{});
    QCOMPARE(p.v().PosizioneParola, Integer(1));
    QVERIFY(!QFile::exists(p.programma.filePath(QStringLiteral("2.txt"))));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, p.g->ScegliElenco(4));
}

void TestRegole::cambioDiElencoSalvaLaPosizione()
{
    Partita p;
    p.fa(p.g->ScegliElenco(1));
    for (int i = 0; i < 5; ++i) {
        p.fa(p.g->NuovaParola());
        p.parolaIntera(false);
    }
    p.fa(p.g->ScegliElenco(3));
    QCOMPARE(p.leggi(QStringLiteral("1.txt")), QByteArray("5\r\n"));

    p.fa(p.g->ScegliElenco(1));
    p.fa(p.g->NuovaParola());
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("ERBA"));

    p.riparti();
    p.fa(p.g->ScegliElenco(1));
    p.fa(p.g->NuovaParola());
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("ERBA"));
}

void TestRegole::primaSceltaNonSalva()
{
    Partita p;
    p.scrivi(QStringLiteral("0.txt"), "5\r\n");
    p.fa(p.g->ScegliElenco(0));
    QCOMPARE(p.v().PosizioneParola, Integer(5));
    QCOMPARE(p.leggi(QStringLiteral("0.txt")), QByteArray("5\r\n"));
    p.fa(p.g->ScegliElenco(2));
    QCOMPARE(p.leggi(QStringLiteral("0.txt")), QByteArray("5\r\n"));
    QVERIFY(!QFile::exists(p.programma.filePath(QStringLiteral("2.txt"))));
}

void TestRegole::giroAllaFineDellElenco()
{
    Partita p;
    p.presenta(3, 19);
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("TOMMASO"));
    QCOMPARE(p.v().PosizioneParola, Integer(20));
    p.parolaIntera(false);
    p.fa(p.g->NuovaParola());
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("ALICE 1"));
    QCOMPARE(p.v().PosizioneParola, Integer(1));
    // The blank and the digit are typed like the letters.
    p.digita(QStringLiteral("alice"));
    QCOMPARE(p.passi(), 1);
    p.digita(QStringLiteral(" 1"));
    QCOMPARE(p.passi(), 2);
}

void TestRegole::nessunElenco()
{
    Partita p;
    p.fa(p.g->Carica());
    QCOMPARE(p.tutto.suoni, QStringList{QStringLiteral("inizio.wav")});
    QVERIFY(!p.vista().nuovaParola);
    QCOMPARE(p.v().NumeroParole, Integer(0));
    p.tutto = {};

    // NUOVA PAROLA is hidden, and there would be no word to present.
    QCOMPARE(p.g->NuovaParola(), Esito{});
    // RIPETI LA PAROLA has nothing to say again; the focus goes to the box.
    const Esito ripeti = p.g->Ripeti();
    QVERIFY(ripeti.suoni.isEmpty());
    QVERIFY(ripeti.fuoco);
    // A letter typed before any word: refused, and the empty word is never complete.
    p.digita(QStringLiteral("c"));
    QCOMPARE(p.tutto.suoni, (QStringList{Click, Male}));
    QVERIFY(p.vista().testo.isEmpty());
    QCOMPARE(p.v().TastiPremuti, Integer(0));
    QCOMPARE(p.passi(), 0);
    QVERIFY(!p.vista().nuovaParola);
    QVERIFY(!p.vista().manoAlzata);
}

void TestRegole::elencoConCartellaPropria()
{
    Partita p;
    bool dellaMaestra = true;
    p.g = std::make_unique<Gioco>(p.casuale, p.cartella, [&](int cassetto) {
        if (cassetto == 0 && dellaMaestra)
            return Elenco({QStringLiteral("GNOMO"), QStringLiteral("GNU")}, QStringLiteral("/liste/gn"),
                          QStringLiteral("lista-gn.txt"));
        return Elenco(ElenchiParole::Parole(cassetto));
    });
    p.scrivi(QStringLiteral("0.txt"), "5\r\n");

    // The list's own progress file, not the drawer's.
    p.fa(p.g->ScegliElenco(0));
    QCOMPARE(p.v().PosizioneParola, Integer(0));
    p.tutto = {};
    p.fa(p.g->NuovaParola());
    p.fa(p.g->Ripeti());
    QCOMPARE(p.tutto.suoni, (QStringList{QStringLiteral("/liste/gn/GNOMO.wav"), QStringLiteral("/liste/gn/GNOMO.wav")}));
    QCOMPARE(p.tutto.figura, std::optional<QString>(QStringLiteral("/liste/gn/GNOMO")));
    p.parolaIntera(false);
    QCOMPARE(p.passi(), 1);

    p.fa(p.g->ScegliElenco(1));
    QCOMPARE(p.leggi(QStringLiteral("lista-gn.txt")), QByteArray("1\r\n"));
    QCOMPARE(p.leggi(QStringLiteral("0.txt")), QByteArray("5\r\n"));

    // The game's own list back in the drawer resumes where it stood.
    dellaMaestra = false;
    p.fa(p.g->ScegliElenco(0));
    QCOMPARE(p.v().PosizioneParola, Integer(5));
    p.tutto = {};
    p.fa(p.g->NuovaParola());
    QCOMPARE(p.tutto.suoni, QStringList{ElenchiParole::Parole(0).at(5) + QStringLiteral(".wav")});
    QCOMPARE(p.tutto.figura, std::optional<QString>(ElenchiParole::Parole(0).at(5)));

    p.fa(p.g->ScegliElenco(1));
    QCOMPARE(p.leggi(QStringLiteral("0.txt")), QByteArray("6\r\n"));
    dellaMaestra = true;
    p.fa(p.g->ScegliElenco(0));
    QCOMPARE(p.v().PosizioneParola, Integer(1));
    p.tutto = {};
    p.fa(p.g->NuovaParola());
    QCOMPARE(p.tutto.suoni, QStringList{QStringLiteral("/liste/gn/GNU.wav")});
}

void TestRegole::elencoVuoto()
{
    Partita p;
    p.g = std::make_unique<Gioco>(p.casuale, p.cartella, [](int cassetto) {
        return cassetto == 2 ? QStringList() : ElenchiParole::Parole(cassetto);
    });
    p.scrivi(QStringLiteral("2.txt"), "3\r\n");
    p.fa(p.g->ScegliElenco(2));
    // A stored position beyond an empty list is no position; there is no word to present or repeat.
    QCOMPARE(p.v().NumeroParole, Integer(0));
    QCOMPARE(p.v().PosizioneParola, Integer(0));
    QVERIFY(p.vista().nuovaParola);
    QCOMPARE(p.g->NuovaParola(), Esito{});
    QVERIFY(p.g->Ripeti().suoni.isEmpty());
    p.digita(QStringLiteral("a"));
    QCOMPARE(p.passi(), 0);
    // Another drawer works as ever, and the empty one stores nothing.
    p.fa(p.g->ScegliElenco(0));
    p.fa(p.g->NuovaParola());
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("ABETE"));
    QCOMPARE(p.leggi(QStringLiteral("2.txt")), QByteArray("3\r\n"));

    // The word array's 71 places hold any list the teacher may make; one word more is refused.
    p.g = std::make_unique<Gioco>(p.casuale, p.cartella, [](int) {
        return QStringList(Variabili::DimensioneParole + 1, QStringLiteral("CANE"));
    });
    QVERIFY_THROWS_EXCEPTION(ErroreRuntime, p.g->ScegliElenco(0));
    QCOMPARE(p.v().NumeroParole, Integer(0));
}

void TestRegole::presentazione()
{
    Partita p;
    p.presenta(0, 8);
    p.digita(QStringLiteral("CANE"));
    p.fa(p.g->Lampeggio());
    QCOMPARE(p.vista().coloreTesto, Colore::Verde);
    p.tutto = {};

    p.fa(p.g->NuovaParola());
    QCOMPARE(p.tutto.suoni, QStringList{QStringLiteral("CONO.wav")});
    QCOMPARE(p.tutto.figura, std::optional<QString>(QStringLiteral("CONO")));
    QVERIFY(p.tutto.ridisegnaTesto);
    QVERIFY(p.tutto.fuoco);
    QCOMPARE(p.v().ParolaCorrente, QStringLiteral("CONO"));
    // The position advances when a word is presented, not when it is finished.
    QCOMPARE(p.v().PosizioneParola, Integer(10));
    QCOMPARE(p.v().TastiPremuti, Integer(0));
    QVERIFY(p.vista().testo.isEmpty());
    QCOMPARE(p.vista().coloreTesto, Colore::Nero);
    QVERIFY(!p.vista().bloccata);
    QVERIFY(!p.vista().lampeggio);
    QVERIFY(!p.vista().nuovaParola);
    QVERIFY(p.vista().ripeti);
    QVERIFY(!p.vista().manoAlzata);
    QVERIFY(p.vista().figura);
    // Clicked once: it is hidden until the word is done.
    QCOMPARE(p.g->NuovaParola(), Esito{});
}

void TestRegole::centra_data()
{
    QTest::addColumn<QSizeF>("dimensione");
    QTest::addColumn<QPointF>("posto");
    QTest::newRow("the board's size") << QSizeF(435, 302) << QPointF(29, 18);
    QTest::newRow("small, half a unit") << QSizeF(100, 80) << QPointF(196.5, 129);
    QTest::newRow("larger than the board") << QSizeF(500, 400) << QPointF(-3.5, -31);
    QTest::newRow("the game's own pictures") << QSizeF(300, 220) << QPointF(96.5, 59);
}

void TestRegole::centra()
{
    QFETCH(QSizeF, dimensione);
    QFETCH(QPointF, posto);
    QCOMPARE(Gioco::Centra(dimensione), posto);
}

void TestRegole::ripeti()
{
    Partita p;
    p.presenta(0, 8);
    p.digita(QStringLiteral("CA"));
    p.tutto = {};
    p.fa(p.g->Ripeti());
    p.fa(p.g->Ripeti());
    QCOMPARE(p.tutto.suoni, (QStringList{QStringLiteral("CANE.wav"), QStringLiteral("CANE.wav")}));
    QVERIFY(p.tutto.fuoco);
    QCOMPARE(p.vista().testo, QStringLiteral("CA"));
    QCOMPARE(p.v().TastiPremuti, Integer(2));
    QCOMPARE(p.v().PosizioneParola, Integer(9));
    // A finished word disables the button until the next one.
    p.digita(QStringLiteral("NE"));
    QCOMPARE(p.g->Ripeti(), Esito{});
}

void TestRegole::esci_data()
{
    QTest::addColumn<bool>("chiusura");
    QTest::addColumn<int>("parole");
    // parole: words presented after choosing LIVELLO 2; -1: no list chosen at all.
    QTest::newRow("ESCI after ten words") << false << 10;
    QTest::newRow("window closed after ten words") << true << 10;
    QTest::newRow("ESCI with no list chosen") << false << -1;
    QTest::newRow("window closed with no list chosen") << true << -1;
}

void TestRegole::esci()
{
    QFETCH(bool, chiusura);
    QFETCH(int, parole);

    Partita p;
    p.scrivi(QStringLiteral("1.txt"), "3\r\n");
    if (parole >= 0)
        p.fa(p.g->ScegliElenco(1));
    for (int i = 0; i < parole; ++i) {
        p.fa(p.g->NuovaParola());
        p.parolaIntera(false);
    }
    const Esito fine = chiusura ? p.g->Chiusura() : p.g->Esci();
    QCOMPARE(fine.suoni, chiusura ? QStringList() : QStringList{Click});
    QCOMPARE(fine.fine, !chiusura);
    QVERIFY(p.g->finito());

    // The list in use is kept; nothing is written for a list never chosen.
    QCOMPARE(QDir(p.programma.path()).entryList({QStringLiteral("*.txt")}), QStringList{QStringLiteral("1.txt")});
    QCOMPARE(p.leggi(QStringLiteral("1.txt")), QByteArray::number(3 + std::max(parole, 0)) + "\r\n");
    // Nothing runs after the end.
    QCOMPARE(p.g->ScegliElenco(0), Esito{});
    QCOMPARE(p.g->Tasto(), Esito{});
    QCOMPARE(p.g->Esci(), Esito{});
    QCOMPARE(p.g->Pulsazione(), Esito{});
    QCOMPARE(p.vista().pulsazione, Vista::Pulsazione::Disegno);
}

void TestRegole::pulsazione()
{
    Partita p;
    QCOMPARE(p.vista().pulsazione, Vista::Pulsazione::Disegno);
    // It pulses from the start, while NUOVA PAROLA is still hidden.
    const Vista::Pulsazione attese[] = {Vista::Pulsazione::Grande, Vista::Pulsazione::Piccola,
                                        Vista::Pulsazione::Grande, Vista::Pulsazione::Piccola};
    for (const Vista::Pulsazione attesa : attese) {
        p.fa(p.g->Pulsazione());
        QCOMPARE(p.vista().pulsazione, attesa);
    }
}

void TestRegole::lampeggio()
{
    Partita p;
    // The box starts in the system's text colour: a tick makes it black first.
    QCOMPARE(p.vista().coloreTesto, Colore::TestoFinestra);
    p.fa(p.g->Lampeggio());
    QCOMPARE(p.vista().coloreTesto, Colore::Nero);

    p.presenta(0, 8);
    QVERIFY(!p.vista().lampeggio);
    p.digita(QStringLiteral("CANE"));
    QVERIFY(p.vista().lampeggio);
    QList<int> colori;
    for (int i = 0; i < 4; ++i) {
        p.fa(p.g->Lampeggio());
        colori << p.vista().coloreTesto;
    }
    QCOMPARE(colori, (QList<int>{Colore::Verde, Colore::Nero, Colore::Verde, Colore::Nero}));
    // A drawer stops it and leaves the empty box black; the lock stays until the next word.
    p.fa(p.g->Lampeggio());
    p.fa(p.g->ScegliElenco(1));
    QVERIFY(!p.vista().lampeggio);
    QCOMPARE(p.vista().coloreTesto, Colore::Nero);
    QVERIFY(p.vista().bloccata);
    QCOMPARE(p.passi(), 1);
}

void TestRegole::conteggioSiFermaA32767()
{
    Partita p;
    p.presenta(0, 8);
    p.digita(QStringLiteral("CANE"));
    // A child leaning on a key of the locked box.
    for (int i = 0; i < Integer::Massimo + 10; ++i)
        p.g->Tasto();
    QCOMPARE(p.v().TastiPremuti, Integer(Integer::Massimo));
}

void TestRegole::lodeCopreLeDieciCifre()
{
    Partita p;
    p.presenta(0, 8);
    p.casuale.valori = {0.0f, 0.099999f, 0.1f, 0.55f, 0.999f, std::nextafter(1.0f, 0.0f)};
    p.digita(QStringLiteral("CAN"));
    p.tutto = {};
    // Corrections after Enter complete the word several times in one key stroke.
    p.digita(QStringLiteral("\r\r\r\rx"));
    QCOMPARE(p.tutto.suoni.filter(QRegularExpression(QStringLiteral("^\\d\\.wav$"))),
             (QStringList{QStringLiteral("0.wav"), QStringLiteral("0.wav"), QStringLiteral("1.wav")}));
    QCOMPARE(p.casuale.semi, 3);

    Partita q;
    q.presenta(0, 8);
    q.casuale.valori = {0.55f, std::nextafter(1.0f, 0.0f)};
    q.tutto = {};
    q.digita(QStringLiteral("CANe"));
    QCOMPARE(q.tutto.suoni.mid(4), (QStringList{QStringLiteral("5.wav"), QStringLiteral("9.wav")}));
}

QTEST_GUILESS_MAIN(TestRegole)
#include "tst_regole.moc"
