// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded storm of what a child and a computer do to the game: clicks on every
// button, keys of every kind, pastes, answers to the end-of-game box, timer
// ticks, exits and restarts on the same folder. The window's invariants are
// checked after every event, the progress files after every exit.
// ZIBALDO_TEMPESTA_SEME and ZIBALDO_TEMPESTA_EVENTI set the seed and the length.

#include "Banco.h"
#include "DatiPrecedenti.h"
#include "ElenchiParole.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <random>

namespace {

// This seed is used whenever ZIBALDO_TEMPESTA_SEME is unset or not a positive integer.
constexpr quint32 SemeFisso = 20240611;
// This is the default number of events, used under the same rule for ZIBALDO_TEMPESTA_EVENTI.
constexpr int EventiMinimi = 20000;

// Returns the variable only when it parses as an integer above 0. Zero, a negative number or text
// all give the fallback.
int daAmbiente(const char *nome, int altrimenti)
{
    bool ok = false;
    const int valore = qEnvironmentVariableIntValue(nome, &ok);
    return ok && valore > 0 ? valore : altrimenti;
}

// These counters feed the closing report. The test fails unless games ended with both answers,
// exits happened and progress files were checked.
struct Conti
{
    int tasti = 0;
    int clic = 0;
    int incollati = 0;
    int tic = 0;
    int parolePresentate = 0;
    int partiteFinite = 0;
    int si = 0;
    int no = 0;
    int uscite = 0;
    int riavvii = 0;
    int salvataggiControllati = 0;
};

// Drives one Banco from one mt19937. Every random choice passes through tra, so a seed replays the
// same choices as long as the game reacts the same way.
class Tempesta
{
public:
    explicit Tempesta(quint32 seme) : caso(seme)
    {
        // The hook is set before the start, so each time it fires it answers through rispondi.
        b.dialoghi.mentreAperta = [this] { rispondi(); };
        b.avvia();
    }

    Conti conti;

    // One random event; a description of it, for the report of a failure.
    QString evento()
    {
        Form1 &f = *b.form;
        // Out of 1000: 450 right letters, 70 random letters, 20 digits, 15 spaces, 115 special
        // keys, 40 pastes, 140 NUOVA PAROLA, 40 drawers, 20 RIPETI, 60 ticks, 87 hovers, and 1
        // each for ESCI, closing the window and a restart.
        const int dado = tra(0, 999);
        if (dado < 450)
            return letteraGiusta(f);
        if (dado < 520)
            return tasto(f, lettera());
        if (dado < 540)
            return tasto(f, QChar(u'0' + tra(0, 9)));
        if (dado < 555)
            return tasto(f, QChar(u' '));
        if (dado < 670)
            return tastoSpeciale(f);
        if (dado < 710)
            return incolla(f);
        if (dado < 850)
            return clic(f.Command3, QStringLiteral("NUOVA PAROLA"));
        if (dado < 890) {
            // There are four drawers, indexes 0 to 3.
            const int i = tra(0, 3);
            return clic(&f.CmdCassetto(i), QStringLiteral("drawer %1").arg(i));
        }
        if (dado < 910)
            return clic(&f.command1(1), QStringLiteral("RIPETI"));
        if (dado < 970)
            return tic(f);
        if (dado < 997)
            return passaggio(f);
        if (dado < 998)
            return clic(&f.command1(0), QStringLiteral("ESCI"));
        if (dado < 999) {
            // The window is closed directly, with no button. dopoLUscita then finds it hidden and
            // treats it as an exit.
            f.close();
            return QStringLiteral("window closed");
        }
        riavvia();
        return QStringLiteral("program killed and started again");
    }

    // After an exit, the files and a new run; empty while the program runs.
    QString dopoLUscita()
    {
        // A hidden window counts as an exit even when terminato is false.
        const bool chiusa = !b.form->isVisible();
        if (!b.form->terminato() && !chiusa)
            return QString();
        ++conti.uscite;
        // The exit count is checked only when the program ended itself. A closed window skips this
        // check.
        if (b.form->terminato() && b.uscita.chiamate != 1)
            return QStringLiteral("the program ended %1 times").arg(b.uscita.chiamate);
        const QString errore = fileDiProgresso();
        // The restart happens before the file error is returned, so the next run starts on the
        // same folder.
        riavvia();
        return errore;
    }

    // The window's invariants; empty when they hold.
    QString violazione()
    {
        Form1 &f = *b.form;
        // Run-time errors recorded by the dialog helper are reported even after the game has
        // ended.
        if (!b.dialoghi.errori.isEmpty())
            return QStringLiteral("run-time error: ") + b.dialoghi.errori.join(QLatin1Char('|'));
        // Once terminated, the window's state is not checked.
        if (f.terminato())
            return QString();
        const QString testo = f.Text1->text();
        // Whatever is typed must be the start of the current word. An empty box always passes.
        if (!testo.isEmpty() && !variabili(f).ParolaCorrente.startsWith(testo))
            return QStringLiteral("Text1 \"%1\" is not a prefix of \"%2\"").arg(testo, variabili(f).ParolaCorrente);
        if (variabili(f).TastiPremuti < 0)
            return QStringLiteral("TastiPremuti %1").arg(variabili(f).TastiPremuti.valore());
        // The step (Left + 40) / 40 must be a whole number from 0 to 13. Step 0 matches a Left of
        // -40 and step 13 a Left of 480.
        const float passi = (f.ImageTopo->Left() + 40) / 40;
        if (passi != std::floor(passi) || passi < 0 || passi > 13)
            return QStringLiteral("ImageTopo.Left %1").arg(f.ImageTopo->Left());
        // With a list chosen, only the drawer of LivelloCorrente is disabled. For example, list 2
        // leaves drawers 0, 1 and 3 enabled. With no list chosen, every drawer is enabled.
        const bool scelta = variabili(f).NumeroParole > 0;
        for (int i = 0; i < f.CmdCassetto.numero(); ++i)
            if (f.CmdCassetto(i).isEnabled() != !(scelta && variabili(f).LivelloCorrente == i))
                return QStringLiteral("drawer %1 enabled %2 with list %3 chosen")
                    .arg(i)
                    .arg(f.CmdCassetto(i).isEnabled())
                    .arg(scelta ? variabili(f).LivelloCorrente.valore() : -1);
        // The position may equal NumeroParole, the count of words, but never exceed it.
        if (variabili(f).PosizioneParola < 0 || variabili(f).PosizioneParola > variabili(f).NumeroParole)
            return QStringLiteral("PosizioneParola %1 of %2").arg(variabili(f).PosizioneParola.valore()).arg(variabili(f).NumeroParole.valore());
        return QString();
    }

private:
    // Both ends are included: tra(0, 999) takes caso() modulo 1000. massimo must not be below
    // minimo.
    int tra(int minimo, int massimo) { return minimo + static_cast<int>(caso() % static_cast<quint32>(massimo - minimo + 1)); }

    QChar lettera()
    {
        // A letter from A to Z, lower-case half of the time.
        const QChar c(u'A' + tra(0, 25));
        return tra(0, 1) ? c.toLower() : c;
    }

    // The key goes where the focus is: a space on a focused button presses it.
    QWidget *destinatario(Form1 &f)
    {
        QWidget *fuoco = QApplication::focusWidget();
        // One key in five goes to the focused widget, and only when that widget is inside the
        // form. Every other key goes to Text1.
        return tra(0, 4) == 0 && fuoco && f.isAncestorOf(fuoco) ? fuoco : f.Text1;
    }

    QString tasto(Form1 &f, QChar c)
    {
        ++conti.tasti;
        QWidget *w = destinatario(f);
        // toLatin1 is enough because only letters, digits and the space reach this method.
        QTest::keyClick(w, c.toLatin1());
        return QStringLiteral("key '%1' to %2").arg(c).arg(w->metaObject()->className());
    }

    // Most keys continue the word, in either case, so that games reach their end.
    QString letteraGiusta(Form1 &f)
    {
        const QString testo = f.Text1->text();
        // Only while the box still holds a prefix of an unfinished word is the next letter sent,
        // in lower case one time in four. Otherwise a random letter is sent.
        if (variabili(f).ParolaCorrente.startsWith(testo) && testo.size() < variabili(f).ParolaCorrente.size()) {
            const QChar c = variabili(f).ParolaCorrente.at(testo.size());
            return tasto(f, tra(0, 3) == 0 ? c.toLower() : c);
        }
        return tasto(f, lettera());
    }

    QString tastoSpeciale(Form1 &f)
    {
        struct Speciale
        {
            Qt::Key tasto;
            Qt::KeyboardModifiers modificatori;
            const char *nome;
        };
        // Backspace is listed twice, so it is picked 2 times in 18.
        static constexpr Speciale speciali[] = {
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"}, {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Return, Qt::NoModifier, "Enter"},         {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
            {Qt::Key_Escape, Qt::NoModifier, "Escape"},        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},   {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},        {Qt::Key_Space, Qt::NoModifier, "Space"},
        };
        const Speciale &s = speciali[tra(0, static_cast<int>(std::size(speciali)) - 1)];
        ++conti.tasti;
        QWidget *w = destinatario(f);
        QTest::keyClick(w, s.tasto, s.modificatori);
        return QStringLiteral("%1 to %2").arg(QLatin1String(s.nome), QLatin1String(w->metaObject()->className()));
    }

    QString testoDaIncollare(const Form1 &f)
    {
        const QString &parola = variabili(f).ParolaCorrente;
        // Five kinds of paste: the whole word, a lower-cased prefix of random length that may be
        // empty, the current text plus one letter, nothing at all, or 1 to 12 characters with
        // codes from 1 to 0x17F.
        switch (tra(0, 4)) {
        case 0:
            return parola;
        case 1:
            return parola.left(tra(0, static_cast<int>(parola.size()))).toLower();
        case 2:
            return f.Text1->text() + lettera();
        case 3:
            return QString();
        default: {
            QString s;
            for (int i = tra(1, 12); i > 0; --i)
                s += QChar(tra(1, 0x17F));
            return s;
        }
        }
    }

    QString incolla(Form1 &f)
    {
        ++conti.incollati;
        const QString testo = testoDaIncollare(f);
        // Half of the pastes go through the clipboard and Ctrl+V. The other half set the text
        // directly, with no key at all.
        if (tra(0, 1)) {
            QGuiApplication::clipboard()->setText(testo);
            QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);
            return QStringLiteral("Ctrl+V \"%1\"").arg(testo);
        }
        f.Text1->setText(testo);
        return QStringLiteral("text set to \"%1\"").arg(testo);
    }

    QString clic(QWidget *w, const QString &nome)
    {
        // A hidden widget is not clicked, and the event is not counted as a click.
        if (!w->isVisible())
            return QStringLiteral("(%1 hidden)").arg(nome);
        ++conti.clic;
        // Now and then the other button, which a push button ignores.
        const bool sinistro = tra(0, 9) != 0;
        // A word counts as presented only for a left click on Command3 while a list is chosen,
        // judged before the click.
        if (sinistro && w == b.form->Command3 && variabili(*b.form).NumeroParole > 0)
            ++conti.parolePresentate;
        QTest::mouseClick(w, sinistro ? Qt::LeftButton : Qt::RightButton);
        return QStringLiteral("%1 click on %2").arg(sinistro ? QStringLiteral("left") : QStringLiteral("right"), nome);
    }

    QString tic(Form1 &f)
    {
        ++conti.tic;
        // Timer2 ticks only when it is enabled and a coin toss picks it; otherwise Timer1 ticks.
        // The "::" reaches the free function tic, which the member of the same name hides.
        if (tra(0, 1) && f.Timer2->Enabled()) {
            ::tic(*f.Timer2);
            return QStringLiteral("Timer2 tick");
        }
        ::tic(*f.Timer1);
        return QStringLiteral("Timer1 tick");
    }

    QString passaggio(Form1 &f)
    {
        const int i = tra(0, 6);
        // Index 0 to 3 picks a drawer, 4 and 5 pick command1(0) and command1(1), and 6 picks
        // Command3.
        QWidget *w = i < 4 ? static_cast<QWidget *>(&f.CmdCassetto(i)) : i < 6 ? &f.command1(i - 4) : f.Command3;
        QTest::mouseMove(w, QPoint(tra(0, w->width() - 1), tra(0, w->height() - 1)));
        return QStringLiteral("mouse over button %1").arg(i);
    }

    // The end-of-game box: timers tick behind it, then the child answers.
    void rispondi()
    {
        ++conti.partiteFinite;
        Form1 &f = *b.form;
        // Before the answer, 0 to 3 rounds of ticks run behind the open box.
        for (int i = tra(0, 3); i > 0; --i) {
            if (f.Timer2->Enabled())
                ::tic(*f.Timer2);
            ::tic(*f.Timer1);
        }
        // The answer is yes in 7 cases out of 10.
        const bool si = tra(0, 9) < 7;
        ++(si ? conti.si : conti.no);
        b.dialoghi.risposte.push_back(si ? Dialoghi::Si : Dialoghi::No);
    }

    // Every progress file absent or one line as a save writes it, and nothing else in the folder.
    QString fileDiProgresso()
    {
        // A file must be one unsigned integer with no leading zero, followed by CRLF. "12\r\n"
        // passes; "012\r\n" and "12\n" fail.
        static const QRegularExpression riga(QStringLiteral("^(0|[1-9][0-9]*)\r\n$"));
        for (int lista = 0; lista < ElenchiParole::NumeroElenchi; ++lista) {
            const QString nome = DatiPrecedenti::NomeFile(lista);
            // A missing file is allowed. Only files that exist are checked.
            if (!QFileInfo::exists(b.percorso(nome)))
                continue;
            ++conti.salvataggiControllati;
            const int lunghezza = static_cast<int>(ElenchiParole::Elenco(lista).size());
            const QByteArray contenuto = b.leggi(nome);
            // The file must also pass DatiPrecedenti::Leggi for its list's length. The message
            // percent-encodes the content so that control bytes stay visible.
            if (!riga.match(QString::fromLatin1(contenuto)).hasMatch() || !DatiPrecedenti::Leggi(b.percorso(nome), lunghezza))
                return QStringLiteral("%1 holds \"%2\"").arg(nome, QString::fromLatin1(contenuto.toPercentEncoding()));
        }
        // The negative lookahead keeps every name other than 0.txt to 3.txt, including hidden and
        // system entries. Any name kept fails the check.
        const QStringList estranei = QDir(b.dir.path())
                                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                                         .filter(QRegularExpression(QStringLiteral("^(?![0-3]\\.txt$)")));
        if (!estranei.isEmpty())
            return QStringLiteral("left in the folder: ") + estranei.join(QLatin1Char(' '));
        return QString();
    }

    void riavvia()
    {
        ++conti.riavvii;
        // Clearing the exit count lets the next exit be held to exactly one call again. The
        // recorded questions and sounds are cleared in the same way, so they start empty in each
        // run.
        b.uscita.chiamate = 0;
        b.dialoghi.domande.clear();
        b.lettore.percorsi.clear();
        b.lettore.richieste.clear();
        b.lettore.contenuti.clear();
        b.riavvia();
    }

    std::mt19937 caso;
    Banco b;
};

} // namespace

class TestTempesta : public QObject
{
    Q_OBJECT

private slots:
    void tempesta();
};

void TestTempesta::tempesta()
{
    const quint32 seme = static_cast<quint32>(daAmbiente("ZIBALDO_TEMPESTA_SEME", SemeFisso));
    const int eventi = daAmbiente("ZIBALDO_TEMPESTA_EVENTI", EventiMinimi);

    QElapsedTimer tempo;
    tempo.start();
    Tempesta t(seme);
    QStringList ultimi;
    // Invariants are checked after every event. Exits are handled only when the invariants hold,
    // so at most one error is reported.
    for (int n = 1; n <= eventi; ++n) {
        ultimi << t.evento();
        // Only the last 12 event descriptions are kept for the failure report.
        if (ultimi.size() > 12)
            ultimi.removeFirst();
        QString errore = t.violazione();
        if (errore.isEmpty())
            errore = t.dopoLUscita();
        if (!errore.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, event %2: %3\nlast events:\n  %4")
                                 .arg(seme)
                                 .arg(n)
                                 .arg(errore, ultimi.join(QStringLiteral("\n  ")))));
    }

    const Conti &c = t.conti;
    qInfo().noquote() << QStringLiteral("storm: seed %1, %2 events in %3 ms: %4 keys, %5 clicks, %6 pastes, %7 ticks, "
                                        "%8 words presented, %9 games ended (%10 yes, %11 no), %12 exits, %13 restarts, "
                                        "%14 progress files checked")
                             .arg(seme)
                             .arg(eventi)
                             .arg(tempo.elapsed())
                             .arg(c.tasti)
                             .arg(c.clic)
                             .arg(c.incollati)
                             .arg(c.tic)
                             .arg(c.parolePresentate)
                             .arg(c.partiteFinite)
                             .arg(c.si)
                             .arg(c.no)
                             .arg(c.uscite)
                             .arg(c.riavvii)
                             .arg(c.salvataggiControllati);
    // A storm that never reaches the end of a game or an exit has not tested them.
    QVERIFY(c.partiteFinite > 0 && c.si > 0 && c.no > 0);
    // At least one exit must occur, and at least one progress file must be checked.
    QVERIFY(c.uscite > 0 && c.salvataggiControllati > 0);
}

QTEST_MAIN(TestTempesta)
#include "tst_tempesta.moc"
