// SPDX-License-Identifier: GPL-3.0-or-later
// Play as a child meets it, in the real window: choosing a drawer, presenting words, typing them
// letter by letter, the reward and the chase, and the progress files.

#include "Archivio.h"
#include "Banco.h"
#include "DatiPrecedenti.h"
#include "ElenchiParole.h"
#include "ServiziQt.h"

#include <QClipboard>
#include <QMessageBox>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Names of the sounds as played: a click for each key, male for a refused key, and the praise
// whose digit comes from the random value.
const QString Click = QStringLiteral("pulsante.wav");
const QString Male = QStringLiteral("male.wav");
const QString Lode = QStringLiteral("0.wav");

// Chooses a drawer whose list resumes at the given position, and presents its word.
Form1 &presenta(Banco &b, int lista, int posizione)
{
    // The drawer's progress file is written as the game writes it, a number and CRLF, before
    // start, so opening the drawer resumes there.
    b.scrivi(DatiPrecedenti::NomeFile(lista), QByteArray::number(posizione) + "\r\n");
    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(lista), Qt::LeftButton);
    // Presenting moves to the next word. With position 8 the word is at index 8, and
    // PosizioneParola becomes 9.
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    return f;
}

// The word at list 0, position 8.
Form1 &presentaCane(Banco &b)
{
    Form1 &f = presenta(b, 0, 8);
    // Sounds from the start and the presentation are cleared, so each test sees only those of its
    // own keys.
    b.lettore.richieste.clear();
    return f;
}

} // namespace

class TestGioco : public QObject
{
    Q_OBJECT

private slots:
    void digitareCane_data();
    void digitareCane();
    void cassettoNonToccaParolaEConteggio();
    void cassettiAbilitati();
    void cambioCassettoSvuotaParole();
    void cassettoDuranteIlLampeggio();

    void centratura_data();
    void centratura();
    void giroAllaFineDellElenco();
    void ripetiLaParola();
    void fineDelProgramma_data();
    void fineDelProgramma();

    void partitaIntera_data();
    void partitaIntera();
    void finestraVeraEIlTimerCheBatte();
    void lodeCopreLeDieciCifre();

    void progressi_data();
    void progressi();
    void cinqueParoleDelLivello2();
    void elencoFinitoRiparteDaCapo();
    void primoCassettoNonSalva();
    void salvataggioFallitoNonDistrugge();
    void cartellaDeiProgressi_data();
    void cartellaDeiProgressi();
    void fileComeCartella();

    void figuraMancante();
    void sfondiMancanti();
    void nessunaParolaAncora();
    void incollaSubitoDopoLaParola();
    void listaDellaMaestra_data();
    void listaDellaMaestra();
    void cassettoDiUnaListaCambiata_data();
    void cassettoDiUnaListaCambiata();
    void letteraComposta_data();
    void letteraComposta();

    void nomiDeiFile();
    void suonoLettoACiascunUso();
    void voceDellaMaestra_data();
    void voceDellaMaestra();
    void senzaRegistrazioniComePrima();
};

void TestGioco::digitareCane_data()
{
    // In tasti, \b is Backspace, \r is Enter and \x1b is Escape. testo is the box afterwards,
    // conteggio is TastiPremuti, suoni are the names asked for in order, and passiTopo the chase
    // steps.
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("conteggio");
    QTest::addColumn<QStringList>("suoni");
    QTest::addColumn<int>("passiTopo");

    const QString c = Click, m = Male, l = Lode;
    QTest::newRow("(a) right letter, lower case") << "c" << "C" << 1 << QStringList{c} << 0;
    QTest::newRow("(b) right letter, upper case") << "C" << "C" << 1 << QStringList{c} << 0;
    // A wrong letter inserts nothing, so Cx gives the click for C, then the click and male for x.
    QTest::newRow("(c) wrong letter, lower case") << "Cx" << "C" << 1 << QStringList{c, c, m} << 0;
    QTest::newRow("(c) wrong letter, upper case") << "CX" << "C" << 1 << QStringList{c, c, m} << 0;
    // A lower-case last letter is praised twice and moves the chase two steps. An upper-case one
    // is praised once.
    QTest::newRow("(d) last letter lower case: two rewards") << "CANe" << "CANE" << 4 << QStringList{c, c, c, c, l, l} << 2;
    QTest::newRow("(d) last letter upper case: one reward") << "CANE" << "CANE" << 4 << QStringList{c, c, c, c, l} << 1;
    // Backspace after the second letter is refused with male and the text stays as it was.
    QTest::newRow("(e) backspace on CA is refused") << "CA\b" << "CA" << 2 << QStringList{c, c, c, m} << 0;
    QTest::newRow("(e) backspace on CAN is refused") << "CAN\b" << "CAN" << 3 << QStringList{c, c, c, c, m} << 0;
    // Backspace on a single letter empties the box but still counts, giving 2. The next key, right
    // or wrong, brings CA with male, and the count stays 2.
    QTest::newRow("(e) backspace on C empties the box") << "C\b" << "" << 2 << QStringList{c, c} << 0;
    QTest::newRow("(e) after emptying, a right key brings CA") << "C\bA" << "CA" << 2 << QStringList{c, c, c, m} << 0;
    QTest::newRow("(e) after emptying, a wrong key brings CA") << "C\bz" << "CA" << 2 << QStringList{c, c, c, m} << 0;
    // Backspace in the empty box counts 1 and clicks. The following C appears with male and does
    // not add to the count.
    QTest::newRow("(e) backspace in the empty box counts") << "\b" << "" << 1 << QStringList{c} << 0;
    QTest::newRow("(e) after it, the next key brings C") << "\bC" << "C" << 1 << QStringList{c, c, m} << 0;
    // Once the word is locked, each further key still counts and clicks but changes nothing.
    QTest::newRow("(f) backspace on the locked word") << "CANE\b" << "CANE" << 5 << QStringList{c, c, c, c, l, c} << 1;
    QTest::newRow("(f) keys on the locked word") << "CANEXY" << "CANE" << 6 << QStringList{c, c, c, c, l, c, c} << 1;
    // After Enter or Escape a wrong letter completes the word, twice for X and three times for x,
    // with the count left at 4. A right E or e counts as the fifth key and is praised once or
    // twice.
    QTest::newRow("enter, then a wrong X completes twice") << "CAN\rX" << "CANE" << 4 << QStringList{c, c, c, c, c, m, l, l} << 2;
    QTest::newRow("enter, then a wrong x completes three times") << "CAN\rx" << "CANE" << 4 << QStringList{c, c, c, c, c, m, l, l, l} << 3;
    QTest::newRow("enter, then a right E completes once") << "CAN\rE" << "CANE" << 5 << QStringList{c, c, c, c, c, l} << 1;
    QTest::newRow("enter, then a right e completes twice") << "CAN\re" << "CANE" << 5 << QStringList{c, c, c, c, c, l, l} << 2;
    QTest::newRow("escape, then a wrong X completes twice") << "CAN\x1bX" << "CANE" << 4 << QStringList{c, c, c, c, c, m, l, l} << 2;
    QTest::newRow("enter in the empty box") << "\r" << "" << 1 << QStringList{c} << 0;
}

void TestGioco::digitareCane()
{
    QFETCH(QString, tasti);
    QFETCH(QString, testo);
    QFETCH(int, conteggio);
    QFETCH(QStringList, suoni);
    QFETCH(int, passiTopo);

    Banco b;
    Form1 &f = presentaCane(b);
    // List 0 at position 8 gives CANE.
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("CANE"));

    digita(f, tasti);

    QCOMPARE(f.Text1->text(), testo);
    QCOMPARE(variabili(f).TastiPremuti, Integer(conteggio));
    QCOMPARE(b.lettore.richieste, suoni);
    QCOMPARE(passi(f), passiTopo);
    // In every row the caret ends after the last character of the text.
    QCOMPARE(f.Text1->cursorPosition(), static_cast<int>(testo.length()));
    // Any chase step means the word was completed. The lock, the blink, NUOVA PAROLA, RIPETI and
    // the raised hand all follow from that.
    const bool completata = passiTopo > 0;
    QCOMPARE(f.Text1->Locked(), completata);
    QCOMPARE(f.Timer2->Enabled(), completata);
    QCOMPARE(f.Command3->isVisible(), completata);
    QCOMPARE(f.command1(1).isEnabled(), !completata);
    QCOMPARE(f.ImageManoAlzata->isVisible(), completata);
    QVERIFY(b.inGioco());
}

void TestGioco::cassettoNonToccaParolaEConteggio()
{
    Banco b;
    Form1 &f = presentaCane(b);
    digita(f, QStringLiteral("CA"));
    // Changing drawer mid-word empties the box and shows NUOVA PAROLA, but the current word and
    // the key count remain.
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);

    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("CANE"));
    QCOMPARE(variabili(f).TastiPremuti, Integer(2));
    QVERIFY(f.Text1->text().isEmpty());
    QCOMPARE(f.Text1->ForeColor(), Colore::Nero);
    QVERIFY(f.Command3->isVisible());
    QVERIFY(!f.command1(1).isEnabled());
    QVERIFY(!f.Image2->isVisible());
    QVERIFY(!f.Image2->haPicture());
}

void TestGioco::cassettiAbilitati()
{
    Banco b;
    Form1 &f = b.avvia();
    // The drawer clicked is disabled and all the others are enabled. LivelloCorrente takes the
    // drawer's index.
    QTest::mouseClick(&f.CmdCassetto(2), Qt::LeftButton);
    QCOMPARE(variabili(f).LivelloCorrente, Integer(2));
    QVERIFY(f.CmdCassetto(0).isEnabled() && f.CmdCassetto(1).isEnabled() && f.CmdCassetto(3).isEnabled());
    QVERIFY(!f.CmdCassetto(2).isEnabled());

    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    // The drawer left behind becomes LivelloPrecedente.
    QCOMPARE(variabili(f).LivelloPrecedente, Integer(2));
    QCOMPARE(variabili(f).LivelloCorrente, Integer(3));
    QVERIFY(f.CmdCassetto(2).isEnabled());
    QVERIFY(!f.CmdCassetto(3).isEnabled());

    // A disabled drawer ignores the click.
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    QCOMPARE(variabili(f).LivelloPrecedente, Integer(2));
}

void TestGioco::cambioCassettoSvuotaParole()
{
    Banco b;
    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    // LIVELLO 1 has 62 words, the last being ZUFOLO at index 61. Every slot of Parole past the
    // count must be empty.
    QCOMPARE(variabili(f).NumeroParole, Integer(62));
    QCOMPARE(variabili(f).Parole[61], QStringLiteral("ZUFOLO"));
    for (std::size_t i = 62; i < variabili(f).Parole.size(); ++i)
        QVERIFY(variabili(f).Parole[i].isEmpty());

    // AUTORI has only 20 names, so slots 20..61 from the longer list must be cleared, not left
    // behind the new words.
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    QCOMPARE(variabili(f).NumeroParole, Integer(20));
    const auto &autori = ElenchiParole::Elenco(3);
    for (std::size_t i = 0; i < autori.size(); ++i)
        QCOMPARE(variabili(f).Parole[i], QString::fromLatin1(autori[i].data(), static_cast<qsizetype>(autori[i].size())));
    for (std::size_t i = 20; i < variabili(f).Parole.size(); ++i)
        QVERIFY2(variabili(f).Parole[i].isEmpty(), qPrintable(variabili(f).Parole[i]));
}

void TestGioco::cassettoDuranteIlLampeggio()
{
    Banco b;
    Form1 &f = presentaCane(b);
    digita(f, QStringLiteral("CANE"));
    QVERIFY(f.Timer2->Enabled());
    // One blink step turns the word green.
    tic(*f.Timer2);
    QCOMPARE(f.Text1->ForeColor(), Colore::Verde);

    // Choosing a drawer during the blink stops Timer2, empties the box and puts the colour back to
    // Nero.
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    QVERIFY(!f.Timer2->Enabled());
    QVERIFY(f.Text1->text().isEmpty());
    QCOMPARE(f.Text1->ForeColor(), Colore::Nero);
    // The lock of a completed word stays until the next word.
    QVERIFY(f.Text1->Locked());
    QCOMPARE(passi(f), 1);
}

void TestGioco::centratura_data()
{
    QTest::addColumn<QSize>("dimensione");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    // The board is 435×302 at 29,18, and the picture is centred on it. For 100×80 that gives
    // 29+(435−100)/2=196.5 and 18+(302−80)/2=129. For 500×400 it gives −3.5 and −31.
    QTest::newRow("the board's size") << QSize(435, 302) << 29.0f << 18.0f;
    QTest::newRow("small, half pixel") << QSize(100, 80) << 196.5f << 129.0f;
    QTest::newRow("larger than the board") << QSize(500, 400) << -3.5f << -31.0f;
}

void TestGioco::centratura()
{
    QFETCH(QSize, dimensione);
    QFETCH(float, left);
    QFETCH(float, top);

    Banco b;
    b.figura(QStringLiteral("CANE.jpg"), dimensione);
    Form1 &f = presentaCane(b);

    QVERIFY(f.Image2->isVisible());
    QCOMPARE(f.Image2->size(), dimensione);
    QCOMPARE(f.Image2->Left(), left);
    QCOMPARE(f.Image2->Top(), top);
}

void TestGioco::giroAllaFineDellElenco()
{
    Banco b;
    // Resuming list 3 at 19 presents its 20th and last name, TOMMASO, and sets PosizioneParola to
    // 20.
    Form1 &f = presenta(b, 3, 19);
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("TOMMASO"));
    QCOMPARE(variabili(f).PosizioneParola, Integer(20));

    digita(f, QStringLiteral("TOMMASO"));
    // Past the end of the 20 names, presentation wraps to the first name, ALICE 1, at position 1.
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("ALICE 1"));
    QCOMPARE(variabili(f).PosizioneParola, Integer(1));
}

void TestGioco::ripetiLaParola()
{
    Banco b;
    Form1 &f = presentaCane(b);
    digita(f, QStringLiteral("CA"));
    b.lettore.richieste.clear();

    QTest::mouseClick(&f.command1(1), Qt::LeftButton);
    // Each click asks for the word's sound again. The position stays 9, and focus goes back to the
    // box.
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);

    // The same word twice is asked for twice; what was typed stays.
    QCOMPARE(b.lettore.richieste, (QStringList{QStringLiteral("CANE.wav"), QStringLiteral("CANE.wav")}));
    QCOMPARE(f.Text1->text(), QStringLiteral("CA"));
    QCOMPARE(variabili(f).TastiPremuti, Integer(2));
    QCOMPARE(variabili(f).PosizioneParola, Integer(9));
    QVERIFY(f.Text1->hasFocus());
}

void TestGioco::fineDelProgramma_data()
{
    QTest::addColumn<bool>("chiusura");
    QTest::addColumn<int>("parole");
    // parole: words presented after choosing LIVELLO 2; -1: no list chosen at all.
    QTest::newRow("ESCI after ten words") << false << 10;
    QTest::newRow("window closed after ten words") << true << 10;
    QTest::newRow("ESCI right after choosing") << false << 0;
    QTest::newRow("ESCI with no list chosen") << false << -1;
    QTest::newRow("window closed with no list chosen") << true << -1;
}

void TestGioco::fineDelProgramma()
{
    QFETCH(bool, chiusura);
    QFETCH(int, parole);

    Banco b;
    // LIVELLO 2 resumes at 3, so after n words its file should hold 3+n.
    b.scrivi(QStringLiteral("1.txt"), "3\r\n");
    Form1 &f = b.avvia();
    if (parole >= 0)
        QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    for (int i = 0; i < parole; ++i) {
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        digita(f, variabili(f).ParolaCorrente);
    }
    b.lettore.richieste.clear();

    if (chiusura) {
        f.close();
        // Processing events lets the close handling run before the checks.
        QCoreApplication::processEvents();
    } else {
        QTest::mouseClick(&f.command1(0), Qt::LeftButton);
        QCOMPARE(b.lettore.richieste, QStringList{Click});
        QCOMPARE(b.uscita.chiamate, 1);
        QVERIFY(f.terminato());
        // No handler runs after the end.
        QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
        // The drawer click after the end changes nothing, so LivelloCorrente is still 1, or 0 if
        // no list was ever chosen.
        QCOMPARE(variabili(f).LivelloCorrente, Integer(parole >= 0 ? 1 : 0));
    }

    // The list in use is kept; nothing is written for a list never chosen.
    const int attesa = 3 + std::max(parole, 0);
    // 1.txt is the only progress file in the folder, so no other drawer's file is written.
    QCOMPARE(QDir(b.dir.path()).entryList(QStringList{QStringLiteral("*.txt")}), QStringList{QStringLiteral("1.txt")});
    QCOMPARE(b.leggi(QStringLiteral("1.txt")), QByteArray::number(attesa) + "\r\n");

    // The next run goes on with the next word.
    Form1 &g = b.riavvia();
    QTest::mouseClick(&g.CmdCassetto(1), Qt::LeftButton);
    QTest::mouseClick(g.Command3, Qt::LeftButton);
    // Parole[attesa] is the word after the last one presented, for example index 13 after ten
    // words from position 3.
    QCOMPARE(variabili(g).ParolaCorrente, variabili(g).Parole[static_cast<std::size_t>(attesa)]);
}

void TestGioco::partitaIntera_data()
{
    QTest::addColumn<bool>("minuscole");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("parole");
    // The chase ends after 14 steps. In capitals that takes 14 words. In lower case each word
    // gives two steps, so it takes 7.
    QTest::newRow("capitals, play again") << false << int(Dialoghi::Si) << 14;
    QTest::newRow("capitals, stop") << false << int(Dialoghi::No) << 14;
    QTest::newRow("lower case, play again") << true << int(Dialoghi::Si) << 7;
    QTest::newRow("lower case, stop") << true << int(Dialoghi::No) << 7;
}

void TestGioco::partitaIntera()
{
    QFETCH(bool, minuscole);
    QFETCH(int, risposta);
    QFETCH(int, parole);

    Banco b;
    b.figura(QStringLiteral("fine.jpg"), QSize(796, 596), Qt::black);
    b.figura(QStringLiteral("inizio.jpg"), QSize(796, 596), Qt::blue);
    b.dialoghi.risposte = {risposta};
    // The drawer starts at position 0, so the n-th word has PosizioneParola n.
    Form1 &f = presenta(b, 0, 0);

    for (int n = 1; n <= parole; ++n) {
        QCOMPARE(variabili(f).PosizioneParola, Integer(n));
        QCOMPARE(b.dialoghi.domande.size(), 0);
        const QString parola = variabili(f).ParolaCorrente;
        digita(f, minuscole ? parola.toLower() : parola);
        if (n == parole)
            break;
        // The mouse picture moves 40 px a step from −40. After word 3 in lower case that is 6
        // steps and Left = 200.
        QCOMPARE(f.ImageTopo->Left(), -40.0f + 40.0f * (minuscole ? 2 * n : n));
        QVERIFY(f.Command3->isVisible());
        QVERIFY(f.Text1->Locked());
        QTest::mouseClick(f.Command3, Qt::LeftButton);
    }

    QCOMPARE(b.dialoghi.domande,
             QStringList{QStringLiteral("ZIBALDO|LA MAESTRA E' SCAPPATA, IL GIOCO E' FINITO.\r\n\r\nVUOI GIOCARE ANCORA?")});
    QVERIFY(b.lettore.richieste.contains(QStringLiteral("scream.wav")));
    QVERIFY(!f.ImageManoAlzata->isVisible());
    if (risposta == Dialoghi::Si) {
        // The next word is presented at once, from a fresh chase.
        QCOMPARE(f.ImageTopo->Left(), -40.0f);
        QCOMPARE(variabili(f).PosizioneParola, Integer(parole + 1));
        QCOMPARE(variabili(f).ParolaCorrente, variabili(f).Parole[static_cast<std::size_t>(parole)]);
        QVERIFY(f.Text1->text().isEmpty());
        QVERIFY(!f.Text1->Locked());
        QVERIFY(qBlue(f.Picture().toImage().pixel(400, 300)) > 200);
        QCOMPARE(b.uscita.chiamate, 0);
    } else {
        QCOMPARE(b.uscita.chiamate, 1);
        QVERIFY(f.terminato());
        QVERIFY(qGray(f.Picture().toImage().pixel(400, 300)) < 20);
        // The outer run of a lower-case letter never resumed: no second step.
        QCOMPARE(f.ImageTopo->Left(), 520.0f);
    }
    // No keeps the list where it is, also from inside a nested run; Yes plays on and writes nothing.
    QCOMPARE(b.leggi(QStringLiteral("0.txt")), QByteArray::number(risposta == Dialoghi::No ? parole : 0) + "\r\n");
    // The scream is asked for only once, even when the last word is praised twice.
    QCOMPARE(b.lettore.richieste.filter(QStringLiteral("scream.wav")).size(), 1);
}

void TestGioco::finestraVeraEIlTimerCheBatte()
{
    // A real message box is used, so digita is blocked inside its event loop until the timer below
    // answers it.
    DialoghiQt dialoghiVeri;
    Banco b(&dialoghiVeri);
    Form1 &f = presenta(b, 0, 0);
    // Six lower-case words give 12 steps. The seventh brings steps 13 and 14, which end the game.
    for (int n = 1; n < 7; ++n) {
        digita(f, variabili(f).ParolaCorrente.toLower());
        QTest::mouseClick(f.Command3, Qt::LeftButton);
    }

    // While the box is open, sample what the timers do to the button and the word.
    QSet<int> larghezze;
    QSet<int> colori;
    QTimer campione;
    connect(&campione, &QTimer::timeout, this, [&] {
        larghezze << f.Command3->width();
        colori << f.Text1->ForeColor();
    });
    QString testoDellaFinestra;
    // After 1 s the modal box is found, its text is kept, and Yes is clicked.
    QTimer::singleShot(1000, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        testoDellaFinestra = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    // The button width and the word colour are sampled every 50 ms, including while the box is
    // open.
    campione.start(50);
    // The 7th word in lower case: the first run shows NUOVA PAROLA and starts
    // the blinking, the second ends the game with the word blinking behind the box.
    digita(f, variabili(f).ParolaCorrente.toLower());
    campione.stop();

    QVERIFY(testoDellaFinestra.startsWith(QStringLiteral("LA MAESTRA E' SCAPPATA")));
    // Both widths and both colours are seen, so Timer1 and Timer2 keep firing under the modal box.
    QCOMPARE(larghezze, (QSet<int>{84, 92}));
    QCOMPARE(colori, (QSet<int>{Colore::Nero, Colore::Verde}));
    // Yes restarts the chase at −40 and presents the eighth word.
    QCOMPARE(f.ImageTopo->Left(), -40.0f);
    QCOMPARE(variabili(f).PosizioneParola, Integer(8));
}

void TestGioco::lodeCopreLeDieciCifre()
{
    Banco b;
    Form1 &f = presentaCane(b);
    // The values are used in order. The praise digit is the value times ten rounded down: 0.0 and
    // 0.099999 give 0, and 0.1 gives 1.
    b.casuale.valori = {0.0f, 0.099999f, 0.1f, 0.55f, 0.999f, std::nextafter(1.0f, 0.0f)};
    digita(f, QStringLiteral("CAN"));
    // Corrections after Enter complete the word several times in one key stroke.
    digita(f, QStringLiteral("\r\r\r\rx"));
    // Four Enters and a wrong x complete the word three times, using the first three values. semi
    // is 3, as many as the praises.
    QCOMPARE(b.lettore.richieste.filter(QRegularExpression(QStringLiteral("^\\d\\.wav$"))),
             (QStringList{QStringLiteral("0.wav"), QStringLiteral("0.wav"), QStringLiteral("1.wav")}));
    QCOMPARE(b.casuale.semi, 3);

    Banco c;
    Form1 &g = presentaCane(c);
    c.casuale.valori = {0.55f, std::nextafter(1.0f, 0.0f)};
    digita(g, QStringLiteral("CANe"));
    // mid(4) skips the four clicks of CANe. 0.55 gives 5.wav, and the largest float below 1 gives
    // 9.wav, never 10.
    QCOMPARE(c.lettore.richieste.mid(4), (QStringList{QStringLiteral("5.wav"), QStringLiteral("9.wav")}));
}

void TestGioco::progressi_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<int>("posizione");

    // Only a plain decimal first line from 0 to the list's length of 62 is accepted, with or
    // without CR or LF. A sign, a blank, a fraction, an exponent, a trailing letter, a value past
    // 62 or a value outside 16 bits all resume at 0.
    QTest::newRow("as saved") << QByteArray("7\r\n") << 7;
    QTest::newRow("no line end") << QByteArray("7") << 7;
    QTest::newRow("further lines") << QByteArray("7\r\n12\r\nx") << 7;
    QTest::newRow("line feed only") << QByteArray("7\n") << 7;
    QTest::newRow("the list's length") << QByteArray("62\r\n") << 62;
    QTest::newRow("zero") << QByteArray("0\r\n") << 0;
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("outside 16 bits") << QByteArray("40000\r\n") << 0;
    QTest::newRow("past the list") << QByteArray("63\r\n") << 0;
    QTest::newRow("negative") << QByteArray("-1\r\n") << 0;
    QTest::newRow("below 16 bits") << QByteArray("-40000\r\n") << 0;
    QTest::newRow("minus alone") << QByteArray("-\r\n") << 0;
    QTest::newRow("leading blank") << QByteArray(" 7\r\n") << 0;
    QTest::newRow("plus sign") << QByteArray("+7\r\n") << 0;
    QTest::newRow("fraction") << QByteArray("7.5\r\n") << 0;
    QTest::newRow("exponent") << QByteArray("7e1\r\n") << 0;
    QTest::newRow("letters") << QByteArray("sette\r\n") << 0;
    QTest::newRow("trailing letters") << QByteArray("7x\r\n") << 0;
    QTest::newRow("huge number") << QByteArray(200, '9') << 0;
    QTest::newRow("binary") << QByteArray("\x00\xff\x07", 3) << 0;
}

void TestGioco::progressi()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(int, posizione);

    Banco b;
    b.scrivi(QStringLiteral("0.txt"), contenuto);
    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QCOMPARE(variabili(f).PosizioneParola, Integer(posizione));

    // The next word is always one of the list's, and a later save writes a proper line.
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // Position 62 is past the last index, 61, so the next word wraps to index 0.
    const std::size_t attesa = posizione == 62 ? 0 : static_cast<std::size_t>(posizione);
    QCOMPARE(variabili(f).ParolaCorrente, variabili(f).Parole[attesa]);
    // Leaving the drawer saves the position of the word just presented, which is index+1.
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    QCOMPARE(b.leggi(QStringLiteral("0.txt")), QByteArray::number(static_cast<int>(attesa) + 1) + "\r\n");
}

void TestGioco::cinqueParoleDelLivello2()
{
    Banco b;
    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        digita(f, variabili(f).ParolaCorrente);
    }
    // Five words from the start leave LIVELLO 2 at 5 when AUTORI is chosen.
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    QCOMPARE(b.leggi(QStringLiteral("1.txt")), QByteArray("5\r\n"));

    // In the same run.
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // ERBA is the word at index 5, both in the same run and after a restart.
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("ERBA"));

    // And in a later run.
    Form1 &g = b.riavvia();
    QTest::mouseClick(&g.CmdCassetto(1), Qt::LeftButton);
    QTest::mouseClick(g.Command3, Qt::LeftButton);
    QCOMPARE(variabili(g).ParolaCorrente, QStringLiteral("ERBA"));
}

void TestGioco::elencoFinitoRiparteDaCapo()
{
    Banco b;
    Form1 &f = presenta(b, 3, 19);
    // Leaving AUTORI just after TOMMASO saves 20.
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QCOMPARE(b.leggi(QStringLiteral("3.txt")), QByteArray("20\r\n"));

    // Leaving a list without presenting a word keeps its position.
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    // Choosing LIVELLO 1 again and leaving it without presenting a word writes the 0 it was opened
    // with.
    QCOMPARE(b.leggi(QStringLiteral("0.txt")), QByteArray("0\r\n"));
    QCOMPARE(variabili(f).PosizioneParola, Integer(20));
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // 20 is past the last name, so presentation wraps to ALICE 1.
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("ALICE 1"));
}

void TestGioco::primoCassettoNonSalva()
{
    Banco b;
    b.scrivi(QStringLiteral("0.txt"), "5\r\n");
    Form1 &f = b.avvia();
    // The first drawer chosen saves nothing, because no list was open before it.
    QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
    QCOMPARE(variabili(f).PosizioneParola, Integer(5));
    QCOMPARE(b.leggi(QStringLiteral("0.txt")), QByteArray("5\r\n"));

    Banco c;
    Form1 &g = c.avvia();
    QTest::mouseClick(&g.CmdCassetto(2), Qt::LeftButton);
    // Opening LIVELLO 3 first in a fresh bench writes no 0.txt at all.
    QVERIFY(!QFile::exists(c.percorso(QStringLiteral("0.txt"))));
}

void TestGioco::salvataggioFallitoNonDistrugge()
{
    Banco b;
    Form1 &f = presenta(b, 1, 3);
    b.scrivi(QStringLiteral("1.txt"), "3\r\n");

    // Every write fails as on a full disk, for root too.
    const auto vecchioSegnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit vecchio = limite;
    limite.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    // One line for whoever looks after the machine, and no other.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^zibaldo: .*/1\\.txt$")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QTest::mouseClick(&f.CmdCassetto(2), Qt::LeftButton);
    // The limit and the signal handler are restored before any check, so that later writes in the
    // test run succeed.
    setrlimit(RLIMIT_FSIZE, &vecchio);
    std::signal(SIGXFSZ, vecchioSegnale);

    // The old contents survive the failed save, the new drawer still opens, and no temporary file
    // is left, hidden ones included.
    QCOMPARE(b.leggi(QStringLiteral("1.txt")), QByteArray("3\r\n"));
    QCOMPARE(variabili(f).LivelloCorrente, Integer(2));
    QVERIFY(b.inGioco());
    QCOMPARE(QDir(b.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1.txt")});
}

void TestGioco::cartellaDeiProgressi_data()
{
    QTest::addColumn<bool>("scrivibile");
    // What "1.txt" holds in the program's folder and in the data folder, before and after; empty: no file.
    QTest::addColumn<QByteArray>("programma");
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<int>("ripresa");
    QTest::addColumn<QByteArray>("programmaDopo");
    QTest::addColumn<QByteArray>("datiDopo");

    // A writable program folder keeps the progress there and ignores the data folder. A read-only
    // one reads the data folder's file first, then its own old file, and writes only to the data
    // folder.
    QTest::newRow("portable folder") << true << QByteArray() << QByteArray() << 0 << QByteArray("2\r\n") << QByteArray();
    QTest::newRow("portable folder, data folder ignored")
        << true << QByteArray("4\r\n") << QByteArray("9\r\n") << 4 << QByteArray("6\r\n") << QByteArray("9\r\n");
    QTest::newRow("read-only folder") << false << QByteArray() << QByteArray() << 0 << QByteArray() << QByteArray("2\r\n");
    QTest::newRow("read-only folder keeps its old positions")
        << false << QByteArray("4\r\n") << QByteArray() << 4 << QByteArray("4\r\n") << QByteArray("6\r\n");
    QTest::newRow("read-only folder, the data folder's file first")
        << false << QByteArray("4\r\n") << QByteArray("9\r\n") << 9 << QByteArray("4\r\n") << QByteArray("11\r\n");
}

void TestGioco::cartellaDeiProgressi()
{
    QFETCH(bool, scrivibile);
    QFETCH(QByteArray, programma);
    QFETCH(QByteArray, dati);
    QFETCH(int, ripresa);
    QFETCH(QByteArray, programmaDopo);
    QFETCH(QByteArray, datiDopo);

    Banco b;
    b.cartella.programmaScrivibile = scrivibile;
    const QString uno = QStringLiteral("1.txt");
    const QDir cartellaDati(b.cartella.dati);
    if (!programma.isEmpty())
        b.scrivi(uno, programma);
    if (!dati.isEmpty()) {
        QVERIFY(cartellaDati.mkpath(QStringLiteral(".")));
        QFile file(cartellaDati.filePath(uno));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dati);
    }

    Form1 &f = b.avvia();
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    QCOMPARE(variabili(f).PosizioneParola, Integer(ripresa));
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // Two words are presented, so the saved position is ripresa+2, for example 9 becoming 11.
    digita(f, variabili(f).ParolaCorrente);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // ESCI saves the open list.
    QTest::mouseClick(&f.command1(0), Qt::LeftButton);

    // Only these files, with these contents: nothing else is written anywhere.
    const auto contenuti = [&](const QDir &cartella) {
        QByteArray tutto;
        for (const QString &nome : cartella.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(cartella.filePath(nome));
            tutto += nome.toLatin1() + '=' + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return tutto;
    };
    const auto atteso = [&](const QByteArray &contenuto) {
        return contenuto.isEmpty() ? QByteArray() : "1.txt=" + contenuto;
    };
    QCOMPARE(contenuti(QDir(b.dir.path())), atteso(programmaDopo));
    QCOMPARE(contenuti(cartellaDati), atteso(datiDopo));

    // The next run reads where this one wrote.
    Form1 &g = b.riavvia();
    QTest::mouseClick(&g.CmdCassetto(1), Qt::LeftButton);
    // The restart resumes at what this run wrote, from whichever folder it wrote to.
    QCOMPARE(variabili(g).PosizioneParola, Integer(ripresa + 2));
}

void TestGioco::fileComeCartella()
{
    Banco b;
    // A folder named 2.txt stands where the file would be.
    QVERIFY(QDir(b.dir.path()).mkdir(QStringLiteral("2.txt")));
    Form1 &f = presenta(b, 1, 4);
    // Leaving LIVELLO 2 saves 5 to 1.txt. Opening LIVELLO 3 cannot read 2.txt and resumes at 0.
    QTest::mouseClick(&f.CmdCassetto(2), Qt::LeftButton);
    QCOMPARE(variabili(f).PosizioneParola, Integer(0));
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    // LIVELLO 2 resumes at 5, and no error dialog is shown.
    QCOMPARE(variabili(f).PosizioneParola, Integer(5));
    QVERIFY(b.inGioco());
    QVERIFY(b.dialoghi.errori.isEmpty());
}

void TestGioco::figuraMancante()
{
    Banco b;
    b.figura(QStringLiteral("ABETE.jpg"), QSize(300, 220));
    Form1 &f = presenta(b, 0, 0);
    QVERIFY(f.Image2->isVisible());
    digita(f, QStringLiteral("ABETE"));
    b.lettore.richieste.clear();
    // ABITO.jpg exists but cannot be decoded.
    b.scrivi(QStringLiteral("ABITO.jpg"), "not a picture");

    QTest::mouseClick(f.Command3, Qt::LeftButton);

    // The word is still presented, its sound is played and typing is accepted, only without a
    // picture.
    QCOMPARE(b.lettore.richieste, QStringList{QStringLiteral("ABITO.wav")});
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("ABITO"));
    QCOMPARE(variabili(f).PosizioneParola, Integer(2));
    QVERIFY(!f.Image2->isVisible());
    QVERIFY(!f.Image2->haPicture());
    QVERIFY(!f.Text1->Locked());
    QVERIFY(f.Text1->hasFocus());
    QVERIFY(f.command1(1).isEnabled());
    digita(f, QStringLiteral("ABITO"));
    QCOMPARE(passi(f), 2);
    QVERIFY(b.inGioco());
}

void TestGioco::sfondiMancanti()
{
    Banco b;
    Form1 &f = presenta(b, 0, 0);
    const QImage prima = f.Picture().toImage();
    // Thirteen words, then the fourteenth, reach the end of the chase. No fine.jpg or inizio.jpg
    // exist, so the background stays as it was.
    for (int n = 0; n < 13; ++n) {
        digita(f, variabili(f).ParolaCorrente);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
    }
    digita(f, variabili(f).ParolaCorrente);
    QCOMPARE(b.dialoghi.domande.size(), 1);
    QCOMPARE(f.Picture().toImage(), prima);
    // One question is asked, and play goes on to index 14.
    QCOMPARE(variabili(f).ParolaCorrente, variabili(f).Parole[14]);
    QVERIFY(b.inGioco());
}

void TestGioco::nessunaParolaAncora()
{
    Banco b;
    Form1 &f = b.avvia();
    b.lettore.richieste.clear();

    // Before any word, a key is refused with a click and male, nothing is inserted and nothing is
    // counted.
    digita(f, QStringLiteral("c"));
    QCOMPARE(b.lettore.richieste, (QStringList{Click, Male}));
    QVERIFY(f.Text1->text().isEmpty());
    QCOMPARE(variabili(f).TastiPremuti, Integer(0));
    QCOMPARE(passi(f), 0);
    QVERIFY(!f.Command3->isVisible());
    QVERIFY(!f.ImageManoAlzata->isVisible());

    b.lettore.richieste.clear();
    // With no word, RIPETI LA PAROLA plays nothing and only returns focus to the box.
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);
    QVERIFY(b.lettore.richieste.isEmpty());
    QVERIFY(f.Text1->hasFocus());

    // NUOVA PAROLA stays hidden: there is no word to present.
    QVERIFY(!f.Command3->isVisible());
    QVERIFY(variabili(f).ParolaCorrente.isEmpty());
    QCOMPARE(variabili(f).PosizioneParola, Integer(0));
    QVERIFY(b.inGioco());
}

void TestGioco::incollaSubitoDopoLaParola()
{
    Banco b;
    Form1 &f = presentaCane(b);
    QGuiApplication::clipboard()->setText(QStringLiteral("CANE"));
    // Pasting the whole word is refused with male alone, and nothing reaches the box.
    QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(b.lettore.richieste, QStringList{Male});
    QVERIFY(f.Text1->text().isEmpty());
    QCOMPARE(variabili(f).TastiPremuti, Integer(0));
    QCOMPARE(passi(f), 0);
    QVERIFY(b.inGioco());
}

// Where a list of the teacher's comes from.
enum class Provenienza { Angolo, File, Scuola };
// Registered so that data rows can carry the enum.
Q_DECLARE_METATYPE(Provenienza)

void TestGioco::listaDellaMaestra_data()
{
    QTest::addColumn<Provenienza>("provenienza");
    QTest::newRow("made in the corner") << Provenienza::Angolo;
    QTest::newRow("imported from another teacher's file") << Provenienza::File;
    QTest::newRow("installed for the whole school") << Provenienza::Scuola;
}

void TestGioco::listaDellaMaestra()
{
    QFETCH(Provenienza, provenienza);
    Banco b;
    QTemporaryDir altrove;
    const QString scuola = altrove.filePath(QStringLiteral("scuola"));
    // Lists are looked up in the user's data folder and in the school folder, which does not exist
    // yet.
    const Liste liste(b.cartella.datiUtente(), {scuola});
    Lista lista;
    lista.nome = QStringLiteral("GN E GL");
    for (const char *parola : {"GNOMO", "AGLIO", "L'ÀNCORA"})
        lista.parole.append({QString::fromUtf8(parola), {}});
    QImage figura(300, 220, QImage::Format_RGB32);
    figura.fill(Qt::green);
    // Where the list is written first: the user's own folder, another teacher's, the school's.
    const Liste prima(provenienza == Provenienza::File ? altrove.filePath(QStringLiteral("collega")) : b.cartella.datiUtente(), {});
    QString errore;
    QVERIFY2(prima.salva(QStringLiteral("gn"), lista, errore), qPrintable(errore));
    QVERIFY(figura.save(prima.cartellaUtente() + QStringLiteral("/gn/GNOMO.jpg")));
    QString id = QStringLiteral("gn");
    if (provenienza == Provenienza::File) {
        const QString file = altrove.filePath(QStringLiteral("gn.zibaldo"));
        QVERIFY2(Archivio::Esporta(*prima.trova(id), file, errore), qPrintable(errore));
        const std::optional<QString> importata = Importa(file, liste, errore);
        QVERIFY2(importata, qPrintable(errore));
        // The import returns the id the list got, which is used from here on.
        id = *importata;
    } else if (provenienza == Provenienza::Scuola) {
        QVERIFY(QDir().mkpath(scuola));
        // Moving the list's folder into the school folder makes it a system list under the same
        // id.
        QVERIFY(QDir().rename(prima.cartellaUtente() + QStringLiteral("/gn"), scuola + QStringLiteral("/gn")));
        QVERIFY(liste.trova(id) && liste.trova(id)->diSistema);
    }
    // The list is put in drawer 2, which is LIVELLO 3's place.
    QVERIFY2(liste.metti(2, id, errore), qPrintable(errore));
    const QString cartella = liste.trova(id)->cartella;
    // Her own voice for AGLIO, in her data folder, whoever made the list.
    const Registrazioni registrazioni(b.cartella.datiUtente());
    QVERIFY2(registrazioni.salva(Registrazioni::ChiaveLista(id), QStringLiteral("AGLIO"), "RIFF", errore), qPrintable(errore));
    b.dialoghi.risposte = {Dialoghi::No};
    // The bench reads each drawer's words through Liste, and the captions come from
    // liste.cassetti().
    b.elenchi = [&liste](int cassetto) { return liste.elenco(cassetto); };
    b.crea();
    b.form->MostraCassetti(liste.cassetti());
    Form1 &f = b.avvia();

    QCOMPARE(f.CmdCassetto(2).text(), QStringLiteral("GN E GL"));
    QCOMPARE(f.CmdCassetto(0).text(), QStringLiteral("LIVELLO 1"));
    QCOMPARE(f.CmdCassetto(3).text(), QStringLiteral("AUTORI"));

    QTest::mouseClick(&f.CmdCassetto(2), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // The word's sound is taken from the list's own folder.
    QCOMPARE(b.lettore.percorsi.last(), cartella + QStringLiteral("/GNOMO.wav"));
    QVERIFY(f.Image2->isVisible());
    QCOMPARE(f.Image2->size(), QSize(300, 220));

    // Every rule of the game's own lists: refused letters, the reward, the chase to its end.
    for (int n = 1; n <= 14; ++n) {
        const QString parola = variabili(f).ParolaCorrente;
        // Fourteen words cycle through the three of the list in order.
        QCOMPARE(parola, lista.parole.at((n - 1) % 3).parola);
        QCOMPARE(b.lettore.percorsi.last(), parola == QStringLiteral("AGLIO")
                                                ? registrazioni.file(Registrazioni::ChiaveLista(id), parola)
                                                : cartella + u'/' + parola + QStringLiteral(".wav"));
        // A word without its picture shows the plain board.
        QCOMPARE(f.Image2->isVisible(), parola == QStringLiteral("GNOMO"));
        // A wrong X is refused before the word is typed right.
        digita(f, QStringLiteral("X"));
        QVERIFY(f.Text1->text().isEmpty());
        digita(f, parola);
        if (n == 14)
            break;
        QCOMPARE(passi(f), n);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
    }
    QCOMPARE(b.dialoghi.domande.size(), 1);
    QVERIFY(f.terminato());
    // No keeps the list's own place; the drawer's file of the game's own list is never written.
    QCOMPARE(b.leggi(QStringLiteral("lista-%1.txt").arg(id)), QByteArray("2\r\n"));
    QVERIFY(!QFileInfo::exists(b.percorso(QStringLiteral("2.txt"))));
}

void TestGioco::cassettoDiUnaListaCambiata_data()
{
    QTest::addColumn<bool>("tolta");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("primaParola");

    // The drawers' file keeps a copy of the name; the list itself is read when its drawer opens.
    QTest::newRow("renamed since") << false << "GN E GL 2" << "GNOMO";
    // If the list is gone, the drawer falls back to its caption and words from the game's own
    // list.
    QTest::newRow("gone since: the game's own words") << true << "LIVELLO 2" << "";
}

void TestGioco::cassettoDiUnaListaCambiata()
{
    QFETCH(bool, tolta);
    QFETCH(QString, didascalia);
    QFETCH(QString, primaParola);
    Banco b;
    const Liste liste(b.cartella.datiUtente(), {});
    Lista lista;
    lista.nome = QStringLiteral("GN E GL");
    lista.parole = {{QStringLiteral("GNOMO"), {}}};
    QString errore;
    // The list is saved and put in drawer 1 before the window starts, so the drawer shows its
    // name.
    QVERIFY(liste.salva(QStringLiteral("gn"), lista, errore));
    QVERIFY(liste.metti(1, QStringLiteral("gn"), errore));
    b.dialoghi.risposte = {Dialoghi::No};
    b.elenchi = [&liste](int cassetto) { return liste.elenco(cassetto); };
    b.crea();
    b.form->MostraCassetti(liste.cassetti());
    Form1 &f = b.avvia();
    QCOMPARE(f.CmdCassetto(1).text(), QStringLiteral("GN E GL"));

    // The list is changed only after start, so the drawer must pick up the change when it is
    // opened.
    if (tolta) {
        QVERIFY(QDir(liste.cartellaUtente() + QStringLiteral("/gn")).removeRecursively());
    } else {
        lista.nome = QStringLiteral("GN E GL 2");
        QVERIFY(liste.salva(QStringLiteral("gn"), lista, errore));
    }
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QCOMPARE(f.CmdCassetto(1).text(), didascalia);
    if (!primaParola.isEmpty())
        QCOMPARE(variabili(f).ParolaCorrente, primaParola);
    else
        QVERIFY(ElenchiParole::Parole(1).contains(variabili(f).ParolaCorrente));
}

// How a letter reaches the box: a key of its own, or a commit of a dead key or an input method.
enum class Via { Tasto, Commit };
Q_DECLARE_METATYPE(Via)

void TestGioco::letteraComposta_data()
{
    QTest::addColumn<QString>("prima");
    QTest::addColumn<Via>("via");
    QTest::addColumn<QString>("arriva");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("conteggio");
    QTest::addColumn<int>("suoniMale");
    QTest::addColumn<int>("passiTopo");

    // A single key with its text and an input-method commit are checked alike. Several committed
    // characters count as several keys, and a wrong one among them is refused without stopping the
    // rest.
    QTest::newRow("a key of its own, lower case: two rewards") << "CAFF" << Via::Tasto << "è" << "CAFFÈ" << 5 << 0 << 2;
    QTest::newRow("a key of its own, upper case") << "CAFF" << Via::Tasto << "È" << "CAFFÈ" << 5 << 0 << 1;
    QTest::newRow("a committed letter, lower case: two rewards") << "CAFF" << Via::Commit << "è" << "CAFFÈ" << 5 << 0 << 2;
    QTest::newRow("a committed letter, upper case") << "CAFF" << Via::Commit << "È" << "CAFFÈ" << 5 << 0 << 1;
    QTest::newRow("a committed wrong letter is refused") << "CAFF" << Via::Commit << "é" << "CAFF" << 4 << 1 << 0;
    QTest::newRow("a committed letter inside the word") << "" << Via::Commit << "c" << "C" << 1 << 0 << 0;
    QTest::newRow("two letters committed at once: two keys") << "CAF" << Via::Commit << "FÈ" << "CAFFÈ" << 5 << 0 << 1;
    QTest::newRow("a wrong letter first in a commit") << "CAF" << Via::Commit << "XF" << "CAFF" << 4 << 1 << 0;
}

void TestGioco::letteraComposta()
{
    QFETCH(QString, prima);
    QFETCH(Via, via);
    QFETCH(QString, arriva);
    QFETCH(QString, testo);
    QFETCH(int, conteggio);
    QFETCH(int, suoniMale);
    QFETCH(int, passiTopo);

    Banco b;
    // presentaSola presents CAFFÈ alone.
    Form1 &f = b.presentaSola(QStringLiteral("CAFFÈ"));
    digita(f, prima);
    b.lettore.richieste.clear();

    if (via == Via::Tasto) {
        // The key code is always Egrave, so only the text carried with the event decides the
        // letter.
        QTest::sendKeyEvent(QTest::Click, f.Text1, Qt::Key_Egrave, arriva, Qt::NoModifier);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(arriva);
        QCoreApplication::sendEvent(f.Text1, &commit);
    }

    QCOMPARE(f.Text1->text(), testo);
    QCOMPARE(variabili(f).TastiPremuti, Integer(conteggio));
    // One click is played for each character that arrives.
    QCOMPARE(b.lettore.richieste.count(Click), int(arriva.size()));
    QCOMPARE(b.lettore.richieste.count(Male), suoniMale);
    QCOMPARE(passi(f), passiTopo);
    QVERIFY(b.inGioco());
}

void TestGioco::nomiDeiFile()
{
    Banco b;
    b.figura(QStringLiteral("ABITO.jpg"), QSize(300, 220));
    b.figura(QStringLiteral("ELENA 2.jpg"), QSize(300, 220));

    // LIVELLO 1 at position 1 presents ABITO.
    Form1 &f = presenta(b, 0, 1);
    b.scrivi(QStringLiteral("1.txt"), "20\r\n");
    QTest::mouseClick(&f.CmdCassetto(1), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("ABITO"));
    QVERIFY(f.Image2->isVisible());
    // LIVELLO 2 at 20 presents an ABITO too. Both lists take the same ABITO.wav from the program
    // folder.
    QCOMPARE(b.lettore.percorsi.filter(QStringLiteral("ABITO")),
             (QStringList{b.percorso(QStringLiteral("ABITO.wav")), b.percorso(QStringLiteral("ABITO.wav"))}));

    // AUTORI at 7 gives ELENA 2, whose picture and sound names carry the blank.
    b.scrivi(QStringLiteral("3.txt"), "7\r\n");
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QCOMPARE(variabili(f).ParolaCorrente, QStringLiteral("ELENA 2"));
    QCOMPARE(b.lettore.percorsi.last(), b.percorso(QStringLiteral("ELENA 2.wav")));
    QVERIFY(f.Image2->isVisible());
    QCOMPARE(f.Image2->size(), QSize(300, 220));

    // The blank and the digit are part of the word to type.
    digita(f, QStringLiteral("elena"));
    // Typing elena alone does not complete the word.
    QCOMPARE(passi(f), 0);
    digita(f, QStringLiteral(" 2"));
    QCOMPARE(f.Text1->text(), QStringLiteral("ELENA 2"));
    QCOMPARE(passi(f), 1);
}

void TestGioco::suonoLettoACiascunUso()
{
    Banco b;
    b.scrivi(QStringLiteral("CANE.wav"), "prima");
    Form1 &f = presentaCane(b);
    b.scrivi(QStringLiteral("CANE.wav"), "dopo");
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);
    QFile::remove(b.percorso(QStringLiteral("CANE.wav")));
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);

    // The last three reads are the presentation, the first repeat after the file changed, and the
    // second repeat after it was removed, which reads empty.
    const QList<QByteArray> contenuti = b.lettore.contenuti.mid(b.lettore.contenuti.size() - 3);
    QCOMPARE(contenuti, (QList<QByteArray>{"prima", "dopo", QByteArray()}));
    QVERIFY(b.inGioco());
}

void TestGioco::voceDellaMaestra_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("registrata");
    QTest::addColumn<int>("cassetto");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<QString>("sentita"); // the sound the recording stands for; empty: none

    // Keys name the set of recordings: frasi for the welcome and praises, and one per list for its
    // words.
    QTest::newRow("the welcome") << "frasi" << "inizio" << 0 << 8 << "inizio.wav";
    QTest::newRow("a praise") << "frasi" << "5" << 0 << 8 << "5.wav";
    QTest::newRow("a word of LIVELLO 2") << "livello-2" << "ABITO" << 1 << 20 << "ABITO.wav";
    QTest::newRow("a name of AUTORI") << "autori" << "ALICE 1" << 3 << 0 << "ALICE 1.wav";
    // LIVELLO 1 has its ABITO too: a recording is for one list's word.
    QTest::newRow("the same word of another list") << "livello-1" << "ABITO" << 1 << 20 << "";
    QTest::newRow("not the clicks nor the wrong letter") << "livello-1" << "pulsante" << 0 << 8 << "";
}

// The classroom plays the teacher's recording in place of the game's sound, and every other sound as ever.
void TestGioco::voceDellaMaestra()
{
    QFETCH(QString, chiave);
    QFETCH(QString, registrata);
    QFETCH(int, cassetto);
    QFETCH(int, posizione);
    QFETCH(QString, sentita);
    Banco b;
    const Registrazioni registrazioni(b.cartella.datiUtente());
    QString errore;
    QVERIFY2(registrazioni.salva(chiave, registrata, "RIFF della maestra", errore), qPrintable(errore));
    const QString suaVoce = registrazioni.file(chiave, registrata);
    // 0.55 makes the praise 5.wav, the one the praise row records.
    b.casuale.valori = {0.55f};

    Form1 &f = presenta(b, cassetto, posizione);
    const QString parola = variabili(f).ParolaCorrente;
    digita(f, parola);
    // The word is typed and then repeated, so its sound is asked for twice.
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);
    QCOMPARE(passi(f), 1);

    QStringList attese;
    // Every path played is expected from the program folder, except the recorded name, which comes
    // from her voice.
    for (const QString &percorso : std::as_const(b.lettore.percorsi)) {
        const QString nome = QFileInfo(percorso).fileName();
        attese << (nome == sentita ? suaVoce : b.percorso(nome));
    }
    QCOMPARE(b.lettore.percorsi, attese);
    if (!sentita.isEmpty()) {
        QVERIFY2(b.lettore.percorsi.contains(suaVoce), qPrintable(b.lettore.percorsi.join(u',')));
        QCOMPARE(b.lettore.contenuti.at(b.lettore.percorsi.indexOf(suaVoce)), QByteArray("RIFF della maestra"));
    }
}

// No recording: every sound from the program's folder as before, and nothing written for them.
void TestGioco::senzaRegistrazioniComePrima()
{
    Banco b;
    Form1 &f = b.avvia();
    QStringList attese{b.percorso(QStringLiteral("inizio.wav"))};
    // Drawers are visited in the order 1, 2, 3, 0. Each visit adds a click, the word at
    // presentation and the word again on repeat.
    for (int cassetto : {1, 2, 3, 0}) {
        QTest::mouseClick(&f.CmdCassetto(cassetto), Qt::LeftButton);
        attese << b.percorso(Click);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        const QString parola = variabili(f).ParolaCorrente;
        attese << b.percorso(parola + QStringLiteral(".wav"));
        QTest::mouseClick(&f.command1(1), Qt::LeftButton);
        attese << b.percorso(parola + QStringLiteral(".wav"));
    }
    QCOMPARE(b.lettore.percorsi, attese);
    // With no recording, no voci folder is created in the user's data folder.
    QVERIFY(!QFileInfo::exists(b.cartella.datiUtente() + QStringLiteral("/voci")));
    QVERIFY(b.inGioco());
}

QTEST_MAIN(TestGioco)
#include "tst_gioco.moc"
