// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's corner used as she would: by the keyboard and by its controls' Italian names.

#include "Angolo.h"
#include "FiguraParola.h"
#include "FinestraBambini.h"
#include "Prese.h"
#include "RitaglioFigura.h"
#include "Registratori.h"
#include "VoceParola.h"
#include "livella.h"
#include "presa.h"

#include <QRadioButton>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Drives the teacher's corner window, Angolo, through its widgets, finding each by the name a
// screen reader would say, and checks both what the window shows and what lands on disk under a
// temporary home folder. Each test builds an Angolino, which owns the home folder, the lists,
// MicrofonoFinto (whose prese feed the takes) and LettoreRegistratore (whose percorsi and
// contenuti log what was played), and the window. Dialogs that run their own event loop are
// handled by polling timers (NellaFigura, NellaVoce, NelModale), which must be armed before the
// key or click that opens them. Kept recordings are measured from their WAV for loudness, peak and
// length, and the metatype declaration lets analisi::Rifiuto be a data column of preseRifiutate.
Q_DECLARE_METATYPE(analisi::Rifiuto)

namespace {

// The control the teacher's screen reader names so.
template <typename T>
T *chiamato(QWidget &finestra, const QString &nome)
{
    // Searches every descendant of the window of type T, not only direct children, and returns the
    // first whose accessible name matches exactly, so "Registra" never matches "Registra tutte".
    for (T *w : finestra.findChildren<T *>()) {
        if (w->accessibleName() == nome)
            return w;
    }
    // With no match, the warning names the missing control in the test log and nullptr goes back
    // to the caller.
    qWarning("no control named %s", qPrintable(nome));
    return nullptr;
}

// Answers the next file dialog as the teacher would: the path typed into its name field, then Enter.
void rispondiAlDialogo(const QString &percorso)
{
    // Must be called before the click that opens the dialog: that click returns only when the
    // dialog's own event loop ends, so the answer has to be queued first. If, after 200 ms, the
    // active modal widget is not a QFileDialog, nothing is done.
    QTimer::singleShot(200, [percorso] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        // fileNameEdit is the name field of Qt's widget-based file dialog; Enter accepts the typed
        // path, which may name a file that does not yet exist, as for Esporta.
        auto *campo = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        campo->setText(percorso);
        QTest::keyClick(campo, Qt::Key_Return);
    });
}

// The game's program folder, taken from the macro, is a read-only source of its pictures and
// voices (GATTO.jpg, GATTO.wav, the words' .jpg files); listeDelGioco checks at its end that no
// voci folder appeared in it.
const QString Programma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);

// Per-test fixture whose member order matters: casa is built before liste, which takes its path,
// and angolo is declared last so it is destroyed first, before the lists, player and microphone it
// was given.
struct Angolino
{
    QTemporaryDir casa;
    LettoreRegistratore lettore;
    MicrofonoFinto microfono;
    // The empty second argument gives no other folders of lists; listaDellaScuolaNonSiTocca
    // replaces liste with one that has a school folder, before apri.
    Liste liste{casa.path(), {}};
    std::unique_ptr<Angolo> angolo;

    // Builds a new corner on each call, dropping any earlier one, and shows it. Activation is
    // waited for because the keyboard tests send keys to QApplication::focusWidget(), which only
    // points into the corner once it is active.
    Angolo &apri()
    {
        angolo = std::make_unique<Angolo>(liste, lettore, nullptr, Programma, &microfono);
        angolo->show();
        angolo->activateWindow();
        if (!QTest::qWaitForWindowActive(angolo.get()))
            qWarning("the corner did not become active");
        return *angolo;
    }

    // The corner's notice line, where most of the tests read their outcomes.
    QString avviso() { return chiamato<QLabel>(*angolo, QStringLiteral("Avviso"))->text(); }
    // A left click on the named button; a click that opens a modal dialog returns only after that
    // dialog is closed.
    void clic(const QString &nome) { QTest::mouseClick(chiamato<QPushButton>(*angolo, nome), Qt::LeftButton); }
    void scrivi(const QString &campo, const QString &testo)
    {
        // Focus goes first, so that later keys sent to QApplication::focusWidget() reach the same
        // field.
        QLineEdit *c = chiamato<QLineEdit>(*angolo, campo);
        c->setFocus();
        digita(c, testo);
    }

    // Each character a key of its own, accented letters too.
    static void digita(QWidget *w, const QString &testo)
    {
        // The key code is the upper-case code point, so 'à' gives 'À', which is Qt::Key_Agrave,
        // while the text stays as typed. Lower-case text therefore reaches the field, which lets
        // the tests see the field itself turn it to capitals.
        for (const QChar c : testo)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
};

// The word picture's dialog, once it is open and has the focus; then the teacher's keys and clicks.
// chiuso turns true when the hands are done and the dialog is closed. The dialog is looked for
// by a timer, not waited for, since it runs its own event loop when it opens.
void NellaFigura(bool &chiuso, std::function<void(FiguraParola &)> mani)
{
    // Reset before arming, since a test reuses the same flag for each dialog; it is captured by
    // reference, so it must live until the hands have run.
    chiuso = false;
    // Parented to qApp rather than to any window, so it lasts until the dialog appears; it polls
    // every 20 ms and stops only once a match is found.
    auto *attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa, &chiuso, mani = std::move(mani)] {
        auto *dialogo = qobject_cast<FiguraParola *>(QApplication::activeModalWidget());
        // Both checks are needed: the dialog can be the active modal widget before its focus is
        // set, and keys sent at that point would go elsewhere.
        if (!dialogo || !dialogo->isAncestorOf(QApplication::focusWidget()))
            return;
        attesa->stop();
        // deleteLater rather than delete, because the timer is still inside its own timeout.
        attesa->deleteLater();
        // However the hands end, the dialog closes, so that a failure does not hang the test.
        const auto chiudi = qScopeGuard([&chiuso] {
            // Whatever modal dialog is active when the hands end gets rejected, whether the
            // picture dialog or one it opened; if the hands already closed it, nothing is
            // rejected.
            if (auto *aperto = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                aperto->reject();
            chiuso = true;
        });
        // A QVERIFY failure inside the hands returns from this lambda, so the guard still runs and
        // the failure is recorded instead of leaving the dialog blocking.
        mani(*dialogo);
    });
    attesa->start(20);
}

// The same for the dialog of the teacher's voice.
void NellaVoce(bool &chiuso, std::function<void(VoceParola &)> mani)
{
    chiuso = false;
    auto *attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa, &chiuso, mani = std::move(mani)] {
        // The same polling as NellaFigura, but only a VoceParola counts as a match.
        auto *dialogo = qobject_cast<VoceParola *>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isAncestorOf(QApplication::focusWidget()))
            return;
        attesa->stop();
        attesa->deleteLater();
        const auto chiudi = qScopeGuard([&chiuso] {
            if (auto *aperto = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                aperto->reject();
            chiuso = true;
        });
        mani(*dialogo);
    });
    attesa->start(20);
}

// Any modal box, once it has the focus; then the hands, as for the word's picture.
void NelModale(bool &chiuso, std::function<void(QWidget &)> mani)
{
    chiuso = false;
    auto *attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa, &chiuso, mani = std::move(mani)] {
        // Any active modal widget matches, a QMessageBox included; callers cast it when they need
        // its text.
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale || !modale->isAncestorOf(QApplication::focusWidget()))
            return;
        attesa->stop();
        attesa->deleteLater();
        const auto chiudi = qScopeGuard([&chiuso] {
            if (auto *aperto = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                aperto->reject();
            chiuso = true;
        });
        mani(*modale);
    });
    attesa->start(20);
}

// A word said at a teacher's level in a quiet room, and the silence after it.
std::vector<float> Detta(double secondi = 0.6)
{
    // At 48000 samples a second over a room at -70: 0.3 s of room, the word at -24 for secondi,
    // then 1.5 s of room, which is 2.4 s in all for the default 0.6 s.
    return Take(48000, -70).pausa(0.3).voce(secondi, -24).pausa(1.5).campioni();
}

QString Avviso(QWidget &finestra, const QString &nome = QStringLiteral("Avviso sulla voce"))
{
    // Defaults to the voice dialog's notice; the corner's own notice is read through
    // Angolino::avviso instead.
    return chiamato<QLabel>(finestra, nome)->text();
}

bool Abilitato(QWidget &finestra, const QString &nome)
{
    // Used to follow the voice dialog's state, for example Tieni turning on once a take is ready.
    return chiamato<QPushButton>(finestra, nome)->isEnabled();
}

// The take over, and R ready for the next: the button is "Registra" again, and may be pressed.
bool Pronto(QWidget &finestra)
{
    // Searches all buttons rather than going through chiamato, so a missing button gives false
    // rather than a warning and nullptr.
    const QList<QPushButton *> bottoni = finestra.findChildren<QPushButton *>();
    return std::any_of(bottoni.begin(), bottoni.end(), [](QPushButton *b) {
        return b->accessibleName() == QStringLiteral("Registra") && b->isEnabled();
    });
}

// The loudness and the length of a WAV the game will play.
struct Misura
{
    // lufs and picco are as analisi computes them, and the tests compare picco with
    // analisi::limiti::Picco; secondi is the sample count turned into time by the sound's own
    // secondi.
    double lufs = 0, picco = 0, secondi = 0;
};

std::optional<Misura> Misurata(const QString &file)
{
    // The path is encoded for the file system before it reaches the std::string reader.
    const auto suono = analisi::leggiWav(QFile::encodeName(file).toStdString());
    // A WAV that is missing or unreadable gives no measure; callers check the optional before
    // using it.
    if (!suono)
        return std::nullopt;
    return Misura{analisi::sonorita(*suono), analisi::piccoDb(*suono), suono->secondi(suono->campioni.size())};
}

// A list of the teacher's with one word, chosen in the corner.
Angolo &ConUnaParola(Angolino &a, const QString &parola)
{
    // Saved under the id "animali", so the voice tests look for her recordings of its words in
    // voci/lista-animali under the home folder.
    Lista lista;
    lista.nome = QStringLiteral("ANIMALI");
    // One word, with its second field left empty.
    lista.parole = {{parola, {}}};
    QString errore;
    // A failed save is only logged here; it does not fail the test at this point.
    if (!a.liste.salva(QStringLiteral("animali"), lista, errore))
        qWarning("%s", qPrintable(errore));
    Angolo &angolo = a.apri();
    // Row 0 of both lists is taken to be this list and its only word; the corner's scelta()
    // follows the selection.
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    chiamato<QListWidget>(angolo, QStringLiteral("Parole"))->setCurrentRow(0);
    return angolo;
}

QSize Dimensione(const QString &file)
{
    // QImageReader reports the stored size, often from the header alone; an unreadable file gives
    // an invalid QSize, which fails the comparisons.
    return QImageReader(file).size();
}

} // namespace

// Each private slot is one test, run in declaration order by QTest; a slot ending in _data
// supplies rows, and its namesake runs once for each row.
class TestAngolo : public QObject
{
    Q_OBJECT

private slots:
    void tuttoDallaTastiera();
    void letteraRifiutataMentreSiScrive_data();
    void letteraRifiutataMentreSiScrive();
    void parolaDoppiaOListaPiena();
    void nomeTroppoLungoPerIlCassetto();
    void cassetti();
    void listaDellaScuolaNonSiTocca();
    void esportaEImporta();
    void figuraDallaTastiera_data();
    void figuraDallaTastiera();
    void senzaFigura();
    void figuraDaUnFileRotto();
    void nomiAccessibili();
    void registraUnaParola_data();
    void registraUnaParola();
    void ilMisuratore();
    void preseRifiutate_data();
    void preseRifiutate();
    void microfonoCheSiGuasta();
    void voceOriginale();
    void registraTutte();
    void listeDelGioco_data();
    void listeDelGioco();
    void frasiDelGioco();
    void bambini();
};

void TestAngolo::tuttoDallaTastiera()
{
    Angolino a;
    Angolo &angolo = a.apri();
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("gn e gl"));
    // Enter in the name field creates the list, with no click on "Nuova lista"; the name was typed
    // in lower case and is checked below as "GN E GL".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(a.avviso().contains(QStringLiteral("creata")), qPrintable(a.avviso()));
    // The word field takes the focus: words follow one another with Enter.
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Parola"));
    // Each word is typed into whatever has the focus and sent with Enter, so the focus must stay
    // on the word field after each one. The accent and the apostrophe in L'ÀNCORA and the digit in
    // ALICE 1 must all be kept.
    for (const QString &p : {QStringLiteral("gnomo"), QStringLiteral("l'àncora"), QStringLiteral("alice 1")}) {
        Angolino::digita(QApplication::focusWidget(), p);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QVERIFY(angolo.scelta());
    // Read back from the Liste object rather than from the window.
    const std::optional<Liste::Trovata> salvata = a.liste.trova(angolo.scelta()->id);
    QVERIFY(salvata);
    QCOMPARE(salvata->lista.nome, QStringLiteral("GN E GL"));
    QStringList parole;
    for (const VoceLista &v : salvata->lista.parole)
        parole << v.parola;
    QCOMPARE(parole, (QStringList{QStringLiteral("GNOMO"), QStringLiteral("L'ÀNCORA"), QStringLiteral("ALICE 1")}));

    // Into a drawer, with the arrows and Tab alone.
    QRadioButton *primo = chiamato<QRadioButton>(angolo, QStringLiteral("LIVELLO 1"));
    primo->setFocus();
    // Right moves the check within the group, from LIVELLO 1 to LIVELLO 2.
    QTest::keyClick(primo, Qt::Key_Right);
    QVERIFY(chiamato<QRadioButton>(angolo, QStringLiteral("LIVELLO 2"))->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Metti nel cassetto"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Drawers are counted from 0, so LIVELLO 2 is cassetti()[1].
    QCOMPARE(a.liste.cassetti()[1].id, angolo.scelta()->id);
    QCOMPARE(a.liste.cassetti()[1].nome, QStringLiteral("GN E GL"));
}

void TestAngolo::letteraRifiutataMentreSiScrive_data()
{
    // tasti are typed one key at a time into the word field; resta is the text the field must then
    // hold; perche is text the notice must contain, empty when nothing is refused, or "casella"
    // when the word is cut for length.
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("resta");
    QTest::addColumn<QString>("perche");

    QTest::newRow("a full stop") << "CANE." << "CANE" << "«.»";
    QTest::newRow("a letter of another language") << "NIÑO" << "NIO" << "«Ñ»";
    QTest::newRow("lower case becomes capitals") << "caffè" << "CAFFÈ" << "";
    QTest::newRow("a space between parts") << "ALICE 1" << "ALICE 1" << "";
    // 26 letters are typed; only the cut is checked, not its exact length.
    QTest::newRow("too long for the box") << "PRECIPITEVOLISSIMEVOLMENTE" << "PRECIPITEVOLISSIMEVO" << "casella";
}

void TestAngolo::letteraRifiutataMentreSiScrive()
{
    QFETCH(QString, tasti);
    QFETCH(QString, resta);
    QFETCH(QString, perche);
    Angolino a;
    a.apri();
    // PROVA is created first and is the list the word is typed into.
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("PROVA"));
    a.clic(QStringLiteral("Nuova lista"));
    a.scrivi(QStringLiteral("Parola"), tasti);
    const QString scritta = chiamato<QLineEdit>(*a.angolo, QStringLiteral("Parola"))->text();
    // For the cut, the field's first 10 letters must begin resta, and it must hold fewer letters
    // than the 26 typed. The exact limit is left open; only the dropped letters are checked.
    if (perche == QStringLiteral("casella"))
        QVERIFY2(resta.startsWith(scritta.left(10)) && scritta.size() < tasti.size(), qPrintable(scritta));
    else
        QCOMPARE(scritta, resta);
    // When nothing was refused, the notice still shows that PROVA was created, so no refusal
    // replaced it.
    if (perche.isEmpty())
        QVERIFY2(a.avviso().contains(QStringLiteral("creata")), qPrintable(a.avviso()));
    else
        QVERIFY2(a.avviso().contains(perche), qPrintable(a.avviso()));
}

void TestAngolo::parolaDoppiaOListaPiena()
{
    Angolino a;
    Lista lista;
    lista.nome = QStringLiteral("PIENA");
    // One short of the limit: P0 up to P(MassimoParole - 2).
    for (int i = 0; i < Lista::MassimoParole - 1; ++i)
        lista.parole.append({QStringLiteral("P%1").arg(i), {}});
    QString errore;
    QVERIFY(a.liste.salva(QStringLiteral("piena"), lista, errore));
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);

    // P3 is already among them, so it is refused as a duplicate.
    a.scrivi(QStringLiteral("Parola"), QStringLiteral("P3"));
    a.clic(QStringLiteral("Nuova parola"));
    QVERIFY2(a.avviso().contains(QStringLiteral("già nella lista")), qPrintable(a.avviso()));

    // Cleared so that ULTIMA is not typed after the refused P3.
    chiamato<QLineEdit>(angolo, QStringLiteral("Parola"))->clear();
    a.scrivi(QStringLiteral("Parola"), QStringLiteral("ULTIMA"));
    a.clic(QStringLiteral("Nuova parola"));
    // ULTIMA is the word that brings the list to MassimoParole, and the notice says the list is
    // now full.
    QVERIFY2(a.avviso().contains(QStringLiteral("ora è piena")), qPrintable(a.avviso()));
    a.scrivi(QStringLiteral("Parola"), QStringLiteral("ANCORA"));
    a.clic(QStringLiteral("Nuova parola"));
    // A word past the limit is refused, with the count 71 in the notice; the next check ties the
    // saved size to Lista::MassimoParole.
    QVERIFY2(a.avviso().contains(QStringLiteral("piena: ha già 71")), qPrintable(a.avviso()));
    QCOMPARE(a.liste.trova(QStringLiteral("piena"))->lista.parole.size(), Lista::MassimoParole);
}

void TestAngolo::nomeTroppoLungoPerIlCassetto()
{
    Angolino a;
    a.apri();
    // The warning comes while the name is being typed, before any click.
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("PRECIPITEVOLISSIMEVOLMENTE"));
    QVERIFY2(a.avviso().contains(QStringLiteral("cassetto")), qPrintable(a.avviso()));
    a.clic(QStringLiteral("Nuova lista"));
    // What was kept fits the drawer, and the list bears it.
    const QList<Liste::Trovata> tutte = a.liste.tutte();
    QCOMPARE(tutte.size(), 1);
    // 26 letters were typed, so fewer than 26 means the name was cut to fit, and the list was
    // still created.
    QVERIFY(tutte.first().lista.nome.size() < 26);
}

void TestAngolo::cassetti()
{
    Angolino a;
    Lista lista;
    lista.nome = QStringLiteral("ORTO");
    QString errore;
    QVERIFY(a.liste.salva(QStringLiteral("orto"), lista, errore));
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    // LIVELLO 3 is drawer index 2.
    QTest::mouseClick(chiamato<QRadioButton>(angolo, QStringLiteral("LIVELLO 3")), Qt::LeftButton);
    a.clic(QStringLiteral("Metti nel cassetto"));
    QCOMPARE(a.liste.cassetti()[2].id, QStringLiteral("orto"));
    QVERIFY(chiamato<QLabel>(angolo, QStringLiteral("Cassetti"))->text().contains(QStringLiteral("LIVELLO 3: ORTO")));

    // Renaming shows on the drawer too.
    QLineEdit *nome = chiamato<QLineEdit>(angolo, QStringLiteral("Nome della lista"));
    // Cleared first, since scrivi adds keys to whatever text is already there.
    nome->clear();
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("ORTO 2"));
    a.clic(QStringLiteral("Rinomina"));
    QCOMPARE(a.liste.cassetti()[2].nome, QStringLiteral("ORTO 2"));

    a.clic(QStringLiteral("Togli dal cassetto"));
    // An emptied drawer has an empty id, and its label falls back to the game's words.
    QVERIFY(a.liste.cassetti()[2].id.isEmpty());
    QVERIFY(chiamato<QLabel>(angolo, QStringLiteral("Cassetti"))->text().contains(QStringLiteral("LIVELLO 3: le parole del gioco")));
}

void TestAngolo::listaDellaScuolaNonSiTocca()
{
    QTemporaryDir scuola;
    Angolino a;
    // Rebuilt with the school folder as a second source before apri, so the corner is made with
    // it.
    a.liste = Liste(a.casa.path(), {scuola.path()});
    Lista lista;
    lista.nome = QStringLiteral("SCUOLA");
    lista.parole = {{QStringLiteral("BANCO"), {}}};
    // The list is written by hand as scuola/lista.json in the school folder; the drawer check
    // below expects the folder's name, scuola, as the id.
    QDir().mkpath(scuola.filePath(QStringLiteral("scuola")));
    QFile file(scuola.filePath(QStringLiteral("scuola/lista.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lista.json());
    file.close();

    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    QVERIFY(angolo.scelta() && angolo.scelta()->diSistema);
    // A list from the school folder is marked diSistema, and its words cannot be edited.
    QVERIFY(!chiamato<QLineEdit>(angolo, QStringLiteral("Parola"))->isEnabled());
    // It can still go in a drawer.
    a.clic(QStringLiteral("Metti nel cassetto"));
    // No level was picked, so it goes into the first drawer, index 0.
    QCOMPARE(a.liste.cassetti()[0].id, QStringLiteral("scuola"));
}

void TestAngolo::esportaEImporta()
{
    Angolino a;
    Lista lista;
    lista.nome = QStringLiteral("ORTO");
    // The second word's second field differs from its text, so the round trip must keep both
    // fields.
    lista.parole = {{QStringLiteral("ZUCCA"), {}}, {QStringLiteral("CAROTA"), QStringLiteral("caròta")}};
    QString errore;
    QVERIFY(a.liste.salva(QStringLiteral("orto"), lista, errore));
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    QTemporaryDir fuori;
    const QString file = fuori.filePath(QStringLiteral("orto.zibaldo"));

    // Armed before the click, because the save dialog holds the click until it closes; the same
    // path then answers the open dialog below.
    rispondiAlDialogo(file);
    a.clic(QStringLiteral("Esporta"));
    QVERIFY2(a.avviso().contains(QStringLiteral("esportata")), qPrintable(a.avviso()));
    QVERIFY(QFileInfo(file).size() > 0);

    rispondiAlDialogo(file);
    a.clic(QStringLiteral("Importa"));
    QVERIFY2(a.avviso().contains(QStringLiteral("importata")), qPrintable(a.avviso()));
    // Imported next to the list it came from: the id "orto" is taken, so the new one is "orto-2",
    // and its content compares equal.
    QCOMPARE(angolo.scelta()->id, QStringLiteral("orto-2"));
    QCOMPARE(angolo.scelta()->lista, lista);

    // A file that is no list is refused with its reason, and nothing is added.
    const QString rotto = fuori.filePath(QStringLiteral("rotto.zibaldo"));
    QFile f(rotto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Plain text under a .zibaldo name, so the name alone cannot get it imported.
    f.write("non è un archivio");
    f.close();
    rispondiAlDialogo(rotto);
    a.clic(QStringLiteral("Importa"));
    QVERIFY(!a.avviso().contains(QStringLiteral("importata")));
    QVERIFY(!a.avviso().isEmpty());
    // Still two lists: the first one and the one imported.
    QCOMPARE(a.liste.tutte().size(), 2);
}

void TestAngolo::figuraDallaTastiera_data()
{
    // Each row lists keys sent in order to the picture dialog's focused widget; messa tells
    // whether both picture files must exist afterwards.
    QTest::addColumn<QList<int>>("tasti");
    QTest::addColumn<bool>("messa");

    // The search starts from the word: Enter takes the first drawing found, Enter again puts it.
    QTest::newRow("Enter on the first drawing, Enter to put it") << QList<int>{Qt::Key_Return, Qt::Key_Return} << true;
    QTest::newRow("down to the grid, the next one, Enter, Enter")
        << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return} << true;
    QTest::newRow("the frame moved by the arrows, then Enter")
        << QList<int>{Qt::Key_Return, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Return} << true;
    // Escape, whether or not a drawing was chosen, must leave no file behind.
    QTest::newRow("Escape at once") << QList<int>{Qt::Key_Escape} << false;
    QTest::newRow("chosen, then Escape") << QList<int>{Qt::Key_Return, Qt::Key_Escape} << false;
}

void TestAngolo::figuraDallaTastiera()
{
    QFETCH(QList<int>, tasti);
    QFETCH(bool, messa);
    Angolino a;
    Angolo &angolo = ConUnaParola(a, QStringLiteral("GATTO"));
    const QString cartella = angolo.scelta()->cartella;

    bool chiuso = false;
    // Armed before Alt+F, since the dialog opens with its own event loop. Each key goes to
    // whatever the dialog has focused at that moment, as the focus moves between search, grid and
    // frame.
    NellaFigura(chiuso, [&tasti](FiguraParola &) {
        for (const int tasto : tasti)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto));
    });
    QListWidget *parole = chiamato<QListWidget>(angolo, QStringLiteral("Parole"));
    parole->setFocus();
    // Alt+F presses "Figura" the way a mnemonic does: a moment later.
    QTest::keyClick(parole, Qt::Key_F, Qt::AltModifier);
    // QTRY because the mnemonic presses the button after this call returns; a click, as in
    // senzaFigura, would return only after the dialog closed.
    QTRY_VERIFY(chiuso);

    QCOMPARE(QFile::exists(cartella + QStringLiteral("/GATTO.jpg")), messa);
    QCOMPARE(QFile::exists(cartella + QStringLiteral("/GATTO@2x.jpg")), messa);
    if (!messa)
        return;
    // The board's sizes, which the list's reader and an import demand.
    QCOMPARE(Dimensione(cartella + QStringLiteral("/GATTO.jpg")), QSize(300, 220));
    QCOMPARE(Dimensione(cartella + QStringLiteral("/GATTO@2x.jpg")), QSize(600, 440));
    QVERIFY2(a.avviso().contains(QStringLiteral("salvata")), qPrintable(a.avviso()));
    // The word now shows its picture in the corner's list.
    QVERIFY(!chiamato<QListWidget>(angolo, QStringLiteral("Parole"))->item(0)->icon().isNull());
    // Drawn, not white: the drawing reached the board.
    const QImage lavagna(cartella + QStringLiteral("/GATTO.jpg"));
    int colorati = 0;
    // Every fourth pixel in both directions: on 300 by 220 that is 75 by 55, or 4125 samples, of
    // which more than 200 must be darker than gray 200.
    for (int y = 0; y < lavagna.height(); y += 4)
        for (int x = 0; x < lavagna.width(); x += 4)
            colorati += qGray(lavagna.pixel(x, y)) < 200;
    QVERIFY2(colorati > 200, qPrintable(QString::number(colorati)));
}

void TestAngolo::senzaFigura()
{
    Angolino a;
    Angolo &angolo = ConUnaParola(a, QStringLiteral("GATTO"));
    const QString cartella = angolo.scelta()->cartella;
    bool chiuso = false;
    // Enter twice: take the first drawing found for the word, then put it, as in the first row of
    // figuraDallaTastiera.
    NellaFigura(chiuso, [](FiguraParola &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    a.clic(QStringLiteral("Figura"));
    // No QTRY here: the click returns only once the dialog has closed, so chiuso is already set.
    QVERIFY(chiuso);
    QVERIFY(QFile::exists(cartella + QStringLiteral("/GATTO.jpg")));

    // The picture the word has is where the dialog starts; "Senza figura" takes it away, both sizes.
    NellaFigura(chiuso, [](FiguraParola &dialogo) {
        // The dialog opens on the word's saved picture, so its preview is not empty.
        QVERIFY(!dialogo.ritaglio()->anteprima().isNull());
        QTest::mouseClick(chiamato<QPushButton>(dialogo, QStringLiteral("Senza figura")), Qt::LeftButton);
    });
    a.clic(QStringLiteral("Figura"));
    QVERIFY(chiuso);
    QVERIFY(!QFile::exists(cartella + QStringLiteral("/GATTO.jpg")));
    QVERIFY(!QFile::exists(cartella + QStringLiteral("/GATTO@2x.jpg")));
    QVERIFY2(a.avviso().contains(QStringLiteral("senza figura")), qPrintable(a.avviso()));
    QVERIFY(chiamato<QListWidget>(angolo, QStringLiteral("Parole"))->item(0)->icon().isNull());
}

void TestAngolo::figuraDaUnFileRotto()
{
    Angolino a;
    Angolo &angolo = ConUnaParola(a, QStringLiteral("GATTO"));
    const QString cartella = angolo.scelta()->cartella;
    QTemporaryDir fuori;
    const QString rotto = fuori.filePath(QStringLiteral("gatto.png"));
    QFile f(rotto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The PNG signature followed by text: by its first bytes it looks like a PNG, but it cannot be
    // read as one.
    f.write("\x89PNG\r\n\x1a\n non è una figura");
    f.close();

    QString detto;
    bool chiuso = false;
    NellaFigura(chiuso, [&](FiguraParola &dialogo) {
        // Armed inside the hands, just before the click that opens a file dialog over the picture
        // dialog.
        rispondiAlDialogo(rotto);
        QTest::mouseClick(chiamato<QPushButton>(dialogo, QStringLiteral("Apri un file")), Qt::LeftButton);
        detto = chiamato<QLabel>(dialogo, QStringLiteral("Avviso sulla figura"))->text();
        // Nothing was taken, so nothing can be put.
        QVERIFY(dialogo.ritaglio()->cornice()->immagine().isNull());
        // Pressed anyway, to check that putting with no image writes nothing.
        QTest::mouseClick(chiamato<QPushButton>(dialogo, QStringLiteral("Metti la figura")), Qt::LeftButton);
    });
    a.clic(QStringLiteral("Figura"));
    QVERIFY(chiuso);
    QVERIFY2(!detto.isEmpty(), "the refused file was not said");
    QVERIFY(!QFile::exists(cartella + QStringLiteral("/GATTO.jpg")));
    QVERIFY(!QFile::exists(cartella + QStringLiteral("/GATTO@2x.jpg")));
}

void TestAngolo::nomiAccessibili()
{
    Angolino a;
    Angolo &angolo = a.apri();
    // Every button that the tests look for by name must exist in the corner.
    for (const QString &nome : {QStringLiteral("Nuova lista"), QStringLiteral("Nuova parola"), QStringLiteral("Ascolta"),
                                QStringLiteral("Figura"), QStringLiteral("Registra"), QStringLiteral("Registra tutte"),
                                QStringLiteral("Metti nel cassetto"), QStringLiteral("Togli dal cassetto"),
                                QStringLiteral("Esporta"), QStringLiteral("Importa"), QStringLiteral("Bambini")})
        QVERIFY2(chiamato<QPushButton>(angolo, nome), qPrintable(nome));
    // Every control the keyboard reaches has a name a screen reader can say, in the dialog of her voice too.
    for (QWidget *w : angolo.findChildren<QWidget *>()) {
        // Only widgets that Tab reaches and that are shown in the corner are checked.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&angolo))
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    }
    Registrazioni registrazioni(a.casa.path());
    // Built directly and shown, not opened from the corner, so no polling timer is needed to reach
    // its controls.
    VoceParola voce(a.microfono, a.lettore, registrazioni, DelGioco(0, Programma), 0, true, &angolo);
    voce.show();
    for (const QString &nome : {QStringLiteral("Registra"), QStringLiteral("Ascolta"), QStringLiteral("Tieni"),
                                QStringLiteral("Rifai"), QStringLiteral("Voce originale"), QStringLiteral("Salta"),
                                QStringLiteral("Chiudi")})
        QVERIFY2(chiamato<QPushButton>(voce, nome), qPrintable(nome));
    QVERIFY(chiamato<QProgressBar>(voce, QStringLiteral("Livello del microfono")));
    // Here every visible widget must have a name, not only the ones Tab reaches.
    for (QWidget *w : voce.findChildren<QWidget *>()) {
        if (w->isVisibleTo(&voce))
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    }
}

void TestAngolo::registraUnaParola_data()
{
    QTest::addColumn<QString>("ferma"); // how the take ends: "" by itself, else the key or the button
    QTest::newRow("stops by itself after the word") << "";
    QTest::newRow("stopped by R") << "R";
    QTest::newRow("stopped by the button") << "Ferma";
}

// Alt+G in the word list: the dialog opens recording, with the word's picture and a live meter; the
// take stops, is made ready, heard, and kept, all by the keyboard.
void TestAngolo::registraUnaParola()
{
    QFETCH(QString, ferma);
    Angolino a;
    // A single take: the word of Detta, 2.4 s long.
    a.microfono.prese = {Detta()};
    // Slow enough to stop it by hand after the word, before the silence would.
    a.microfono.velocita = ferma.isEmpty() ? 4 : 1;
    Angolo &angolo = ConUnaParola(a, QStringLiteral("GATTO"));
    const QString cartella = angolo.scelta()->cartella;
    // A picture for the word, so the dialog has one to show while she speaks.
    QVERIFY(QFile::copy(Programma + QStringLiteral("/GATTO.jpg"), cartella + QStringLiteral("/GATTO.jpg")));
    // Where the kept take must land: the list id animali becomes the folder lista-animali under
    // voci.
    const QString sua = a.casa.filePath(QStringLiteral("voci/lista-animali/GATTO.wav"));

    QString pronta;
    QByteArray ascoltata;
    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        QVERIFY(dialogo.windowTitle().contains(QStringLiteral("GATTO")));
        // The word's picture while she speaks.
        QVERIFY(!chiamato<QLabel>(dialogo, QStringLiteral("Figura della parola"))->pixmap().isNull());
        if (ferma.isEmpty()) {
            // Left alone, the take ends on the silence after the word and becomes ready to keep.
            QTRY_VERIFY_WITH_TIMEOUT(Abilitato(dialogo, QStringLiteral("Tieni")), 5000);
        } else {
            // After the word, before the silence after it is long enough.
            QTest::qWait(1200);
            // After 1.2 s the take is still running, so there is nothing to keep yet.
            QVERIFY(!Abilitato(dialogo, QStringLiteral("Tieni")));
            if (ferma == QStringLiteral("R"))
                QTest::keyClick(&dialogo, Qt::Key_R);
            else
                QTest::mouseClick(chiamato<QPushButton>(dialogo, QStringLiteral("Ferma")), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(Abilitato(dialogo, QStringLiteral("Tieni")), 2000);
        }
        pronta = Avviso(dialogo);
        // Counted before Alt+A, so this play can be told apart from any earlier one.
        const qsizetype prima = a.lettore.percorsi.size();
        // A mnemonic presses its button a moment later, as a click would look.
        QTest::keyClick(&dialogo, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(a.lettore.percorsi.size(), prima + 1);
        ascoltata = a.lettore.contenuti.last();
        // Heard but not yet kept: no file exists until Tieni.
        QVERIFY(!QFileInfo::exists(sua));
        QTest::keyClick(&dialogo, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY2(Avviso(dialogo).contains(QStringLiteral("ora ha la tua voce")), qPrintable(Avviso(dialogo)));
        // Once the take is kept, Tieni turns off and Voce originale turns on, since there is now a
        // voice of hers to take away.
        QVERIFY(!Abilitato(dialogo, QStringLiteral("Tieni")));
        QVERIFY(Abilitato(dialogo, QStringLiteral("Voce originale")));
        QTest::keyClick(&dialogo, Qt::Key_Escape);
    });
    QListWidget *parole = chiamato<QListWidget>(angolo, QStringLiteral("Parole"));
    parole->setFocus();
    QTest::keyClick(parole, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(chiuso);

    // Read before Ascolta and Tieni changed the notice.
    QVERIFY2(pronta.contains(QStringLiteral("Pronta")), qPrintable(pronta));
    // One start and one stop, however the take ended.
    QCOMPARE(a.microfono.avvii, 1);
    QCOMPARE(a.microfono.fermate, 1);
    if (ferma.isEmpty()) {
        // Stopped by the silence after the word: 0.3 + 0.6 + 0.8 s of it, give or take a read.
        QVERIFY2(std::abs(double(a.microfono.dati) / 48000 - 1.7) < 0.2, qPrintable(QString::number(a.microfono.dati)));
    } else {
        // Stopped by hand at about 1.2 s, the microphone gave less than the 1.7 s that waiting for
        // the silence would have taken.
        QVERIFY2(double(a.microfono.dati) / 48000 < 1.6, qPrintable(QString::number(a.microfono.dati)));
    }
    // What "Ascolta" played is what was kept: trimmed, at the game's loudness, under its ceiling.
    QFile tenuta(sua);
    QVERIFY(tenuta.open(QIODevice::ReadOnly));
    QVERIFY(ascoltata.startsWith("RIFF"));
    // What was played before keeping is, byte for byte, the file that was kept.
    QCOMPARE(ascoltata, tenuta.readAll());
    const std::optional<Misura> m = Misurata(sua);
    QVERIFY(m);
    qInfo("kept: %.2f LUFS, peak %.2f dBFS, %.3f s", m->lufs, m->picco, m->secondi);
    // -12 LUFS within half a unit; the length is the 0.6 s word plus the margins before and after
    // it, within 50 ms.
    QVERIFY2(std::abs(m->lufs + 12) <= 0.5, qPrintable(QString::number(m->lufs)));
    QVERIFY(m->picco <= analisi::limiti::Picco);
    QVERIFY2(std::abs(m->secondi - (0.6 + analisi::presa::MarginePrima + analisi::presa::MargineDopo)) < 0.05,
             qPrintable(QString::number(m->secondi)));
    // The corner's "Ascolta" now plays her voice.
    a.clic(QStringLiteral("Ascolta"));
    QCOMPARE(a.lettore.percorsi.last(), sua);
}

// The meter follows her voice as she speaks, in real time, at least 20 times a second.
void TestAngolo::ilMisuratore()
{
    Angolino a;
    // Three syllables at -20 after 0.2 s of room at -70, at velocita 1 so that the meter's updates
    // can be timed.
    a.microfono.prese = {Take(48000, -70).pausa(0.2).sillabe(3, -20).pausa(1.5).campioni()};
    a.microfono.velocita = 1;
    ConUnaParola(a, QStringLiteral("GATTO"));
    QList<qint64> letture;
    QList<int> valori;
    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        QProgressBar *misuratore = chiamato<QProgressBar>(dialogo, QStringLiteral("Livello del microfono"));
        QElapsedTimer orologio;
        orologio.start();
        // The dialog is the connection's context, so the counting ends when the dialog goes.
        QObject::connect(misuratore, &QProgressBar::valueChanged, &dialogo, [&](int valore) {
            letture << orologio.elapsed();
            valori << valore;
        });
        // Times are counted from when the hands start; R after 2 s stops the take and lets the
        // dialog be closed.
        QTest::qWait(2000);
        QTest::keyClick(&dialogo, Qt::Key_R);
    });
    a.clic(QStringLiteral("Registra"));
    QTRY_VERIFY(chiuso);
    // From 0.5 s to 2 s she is speaking: the meter moves at each read.
    const auto parlando = std::count_if(letture.begin(), letture.end(), [](qint64 t) { return t >= 500 && t < 2000; });
    qInfo("%lld meter changes in 1.5 s of speech, between %d and %d", qint64(parlando),
          *std::min_element(valori.begin(), valori.end()), *std::max_element(valori.begin(), valori.end()));
    // 1.5 s at 20 updates a second makes 30.
    QVERIFY2(parlando >= 30, qPrintable(QString::number(parlando)));
    // Speech at -20 dBFS shows in the meter's upper half, the room's -70 at its floor.
    QVERIFY(*std::max_element(valori.begin(), valori.end()) > 350);
}

void TestAngolo::preseRifiutate_data()
{
    // Each row is a take's samples and the reason it must be refused.
    QTest::addColumn<std::vector<float>>("presa");
    QTest::addColumn<analisi::Rifiuto>("perche");
    QTest::newRow("silence") << Take(48000, -90).pausa(1).campioni() << analisi::Rifiuto::Silenzio;
    QTest::newRow("a fan") << Take(48000, -70).soffio(7, -30).campioni() << analisi::Rifiuto::SoloRumore;
    QTest::newRow("clipped")
        << Take().pausa(0.3).voce(0.6, -6).pausa(1.5).tagliataA(6).campioni() << analisi::Rifiuto::Saturata;
    // Three 2 s stretches of voice with short pauses between them: too long for one word.
    QTest::newRow("talking on")
        << Take().pausa(0.3).voce(2, -20).pausa(0.3).voce(2, -20).pausa(0.3).voce(2, -20).pausa(1.5).campioni()
        << analisi::Rifiuto::TroppoLunga;
    // A voice at -44 over a room at -90.
    QTest::newRow("too far from the microphone")
        << Take(48000, -90).pausa(0.3).voce(0.6, -44).pausa(1.5).campioni() << analisi::Rifiuto::TroppoPiano;
}

// A bad take is refused with its reason; nothing is kept, and "Rifai" records again.
void TestAngolo::preseRifiutate()
{
    QFETCH(std::vector<float>, presa);
    QFETCH(analisi::Rifiuto, perche);
    Angolino a;
    // The bad take comes first, then a good one for the retake after Rifai.
    a.microfono.prese = {presa, Detta()};
    a.microfono.velocita = 8;
    ConUnaParola(a, QStringLiteral("GATTO"));
    QString detto;
    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        QTRY_VERIFY_WITH_TIMEOUT(Abilitato(dialogo, QStringLiteral("Rifai")), 5000);
        detto = Avviso(dialogo);
        QVERIFY(!Abilitato(dialogo, QStringLiteral("Tieni")));
        // In this dialog Alt+F is the mnemonic of Rifai, which starts the second take.
        QTest::keyClick(&dialogo, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(a.microfono.avvii, 2);
        // The retake is a good one.
        QTRY_VERIFY_WITH_TIMEOUT(Abilitato(dialogo, QStringLiteral("Tieni")), 5000);
    });
    a.clic(QStringLiteral("Registra"));
    QTRY_VERIFY(chiuso);
    // The notice must be exactly the reason's text from analisi::motivo, not merely contain it.
    QCOMPARE(detto, QString::fromStdString(analisi::motivo(perche)));
    // Closed without "Tieni": nothing of hers is kept.
    QVERIFY(!QFileInfo::exists(a.casa.filePath(QStringLiteral("voci"))) || QDir(a.casa.filePath(QStringLiteral("voci/lista-animali"))).isEmpty());
}

// The server goes away in the middle of a take: it is dropped, said why, and her last voice stays.
void TestAngolo::microfonoCheSiGuasta()
{
    Angolino a;
    // Her earlier recording for GATTO, the bytes "la sua", saved beforehand; the failed take must
    // leave it as it is.
    const Registrazioni registrazioni(a.casa.path());
    QString errore;
    QVERIFY(registrazioni.salva(Registrazioni::ChiaveLista(QStringLiteral("animali")), QStringLiteral("GATTO"), "la sua", errore));
    a.microfono.prese = {Detta()};
    // The microphone fails partway, at the point set by guastoDopo, with this message.
    a.microfono.guastoDopo = 30000;
    a.microfono.guasto = QStringLiteral("Il server audio si è fermato durante la registrazione.");
    ConUnaParola(a, QStringLiteral("GATTO"));
    QString detto;
    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        // The notice shows the microphone's message unchanged, and the dialog is back to idle:
        // nothing to keep, Registra available, meter at 0.
        QTRY_COMPARE_WITH_TIMEOUT(Avviso(dialogo), a.microfono.guasto, 5000);
        QVERIFY(!Abilitato(dialogo, QStringLiteral("Tieni")));
        QVERIFY(Abilitato(dialogo, QStringLiteral("Registra")));
        QCOMPARE(chiamato<QProgressBar>(dialogo, QStringLiteral("Livello del microfono"))->value(), 0);
    });
    // The hands leave the dialog open, and the scope guard in NellaVoce rejects it.
    a.clic(QStringLiteral("Registra"));
    QTRY_VERIFY(chiuso);
    QFile sua(registrazioni.file(Registrazioni::ChiaveLista(QStringLiteral("animali")), QStringLiteral("GATTO")));
    QVERIFY(sua.open(QIODevice::ReadOnly));
    // Still the bytes saved before the take.
    QCOMPARE(sua.readAll(), QByteArray("la sua"));
}

// "Voce originale" takes her recording away: the word has the game's voice again.
void TestAngolo::voceOriginale()
{
    Angolino a;
    const Registrazioni registrazioni(a.casa.path());
    QString errore;
    const QString chiave = Registrazioni::ChiaveLista(QStringLiteral("animali"));
    // Her recording exists before the dialog opens, so the corner's Ascolta plays it rather than
    // the game's file copied below.
    QVERIFY(registrazioni.salva(chiave, QStringLiteral("GATTO"), "la sua", errore));
    // Half a second at -90, which the dialog refuses.
    a.microfono.prese = {Take(48000, -90).pausa(0.5).campioni()};
    Angolo &angolo = ConUnaParola(a, QStringLiteral("GATTO"));
    const QString originale = angolo.scelta()->cartella + QStringLiteral("/GATTO.wav");
    QVERIFY(QFile::copy(Programma + QStringLiteral("/GATTO.wav"), originale));
    a.clic(QStringLiteral("Ascolta"));
    QCOMPARE(a.lettore.percorsi.last(), registrazioni.file(chiave, QStringLiteral("GATTO")));

    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        // The take started at once is stopped with R: nothing heard, nothing kept.
        QTRY_VERIFY_WITH_TIMEOUT(Avviso(dialogo).startsWith(QStringLiteral("Registro")), 5000);
        QTest::keyClick(&dialogo, Qt::Key_R);
        QTRY_VERIFY_WITH_TIMEOUT(Abilitato(dialogo, QStringLiteral("Rifai")), 5000);
        // Voce originale is available even after a refused take, because an earlier recording of
        // hers exists.
        QVERIFY(Abilitato(dialogo, QStringLiteral("Voce originale")));
        QTest::keyClick(&dialogo, Qt::Key_V, Qt::AltModifier);
        // The notice now says the game's voice is back and the button turns off; Alt+A then plays
        // once more.
        QTRY_VERIFY2(Avviso(dialogo).contains(QStringLiteral("voce del gioco")), qPrintable(Avviso(dialogo)));
        QVERIFY(!Abilitato(dialogo, QStringLiteral("Voce originale")));
        const qsizetype prima = a.lettore.percorsi.size();
        QTest::keyClick(&dialogo, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(a.lettore.percorsi.size(), prima + 1);
    });
    a.clic(QStringLiteral("Registra"));
    QTRY_VERIFY(chiuso);
    // Her recording is gone from Registrazioni, and the corner plays the game's file.
    QVERIFY(!registrazioni.trova(chiave, QStringLiteral("GATTO")));
    QCOMPARE(a.lettore.percorsi.last(), originale);
}

// "Registra tutte": one key a word, each with its picture; a good take is kept and the next word
// comes, a bad one stays with its reason until the same key records it again.
void TestAngolo::registraTutte()
{
    Angolino a;
    Lista lista;
    lista.nome = QStringLiteral("ANIMALI");
    const QStringList parole{QStringLiteral("GATTO"), QStringLiteral("CANE"), QStringLiteral("TOPO")};
    for (const QString &p : parole)
        lista.parole.append({p, {}});
    QString errore;
    QVERIFY(a.liste.salva(QStringLiteral("animali"), lista, errore));
    for (const QString &p : parole)
        QVERIFY(QFile::copy(Programma + u'/' + p + QStringLiteral(".jpg"), a.liste.cartellaUtente() + QStringLiteral("/animali/") + p + QStringLiteral(".jpg")));
    // Four takes for three words: the second is noise and is refused, so CANE is recorded twice,
    // and the last three takes are kept.
    a.microfono.prese = {Detta(0.5), Take(48000, -70).soffio(7, -30).campioni(), Detta(0.7), Detta(0.4)};
    a.microfono.velocita = 8;
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);

    QStringList titoli, figure;
    QString fine;
    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        QLabel *figura = chiamato<QLabel>(dialogo, QStringLiteral("Figura della parola"));
        // Four presses of R, traced: GATTO kept, on to CANE; CANE refused, stays; CANE kept, on to
        // TOPO; TOPO kept, end of the list.
        for (int tasto = 0; tasto < 4; ++tasto) {
            titoli << dialogo.windowTitle();
            figure << figura->accessibleDescription();
            QVERIFY(!figura->pixmap().isNull());
            const int avvii = a.microfono.avvii;
            QTest::keyClick(&dialogo, Qt::Key_R);
            // R starts the take within the key press itself.
            QCOMPARE(a.microfono.avvii, avvii + 1);
            // Kept and on to the next word, or refused: either way R is ready again.
            QTRY_VERIFY_WITH_TIMEOUT(Pronto(dialogo), 5000);
        }
        fine = Avviso(dialogo);
    });
    a.clic(QStringLiteral("Registra tutte"));
    QTRY_VERIFY(chiuso);
    qInfo() << titoli;
    // At each press, the picture's description names the word being recorded, so CANE appears
    // twice.
    QCOMPARE(figure, (QStringList{"GATTO", "CANE", "CANE", "TOPO"}));
    // The titles count the words: CANE is the second of three at both of its presses.
    QVERIFY2(titoli.at(1).contains(QStringLiteral("2 di 3")) && titoli.at(2).contains(QStringLiteral("2 di 3")),
             qPrintable(titoli.join(u',')));
    QVERIFY2(fine.contains(QStringLiteral("Fine della lista: 3 voci tenute")), qPrintable(fine));
    const QList<double> lunghezze{0.5, 0.7, 0.4};
    for (qsizetype i = 0; i < parole.size(); ++i) {
        const std::optional<Misura> m = Misurata(a.casa.filePath(QStringLiteral("voci/lista-animali/%1.wav").arg(parole[i])));
        QVERIFY2(m, qPrintable(parole[i]));
        // Each kept file is its take plus 0.15 s of margins, for example CANE at 0.7 + 0.15 = 0.85
        // s, within 50 ms.
        QVERIFY2(std::abs(m->secondi - lunghezze[i] - 0.15) < 0.05, qPrintable(QString::number(m->secondi)));
        QVERIFY2(std::abs(m->lufs + 12) <= 0.5, qPrintable(QString::number(m->lufs)));
    }
    // After the dialog has closed, the corner's own notice gives the count too.
    QVERIFY2(a.avviso().contains(QStringLiteral("Voci tenute: 3")), qPrintable(a.avviso()));
}

void TestAngolo::listeDelGioco_data()
{
    // elenco is the exact text of a game list in the corner, riga the row among its words,
    // mostrata the text that row shows, file the voice's path under voci, and secondi the length
    // of voice in the take.
    QTest::addColumn<QString>("elenco");
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("mostrata");
    QTest::addColumn<QString>("file"); // under voci/
    QTest::addColumn<double>("secondi");
    QTest::newRow("a word of LIVELLO 1") << "LIVELLO 1 (del gioco)" << 8 << "CANE" << "livello-1/CANE.wav" << 0.6;
    QTest::newRow("a name of AUTORI") << "AUTORI (del gioco)" << 0 << "ALICE 1" << "autori/ALICE 1.wav" << 0.8;
    // The welcome is a phrase: longer than a word may be.
    QTest::newRow("the welcome") << "Benvenuto e lodi (del gioco)" << 0 << "Ciao! Apri un cassetto per cominciare."
                                 << "frasi/inizio.wav" << 5.0;
    QTest::newRow("a praise") << "Benvenuto e lodi (del gioco)" << 4 << "Esatto!" << "frasi/3.wav" << 0.7;
}

// The game's own lists are there to be given her voice, and for nothing else.
void TestAngolo::listeDelGioco()
{
    QFETCH(QString, elenco);
    QFETCH(int, riga);
    QFETCH(QString, mostrata);
    QFETCH(QString, file);
    QFETCH(double, secondi);
    Angolino a;
    // A take built the way Detta builds one, with the row's length of voice.
    a.microfono.prese = {Take(48000, -70).pausa(0.3).voce(secondi, -24).pausa(1.5).campioni()};
    a.microfono.velocita = 8;
    Angolo &angolo = a.apri();
    QListWidget *liste = chiamato<QListWidget>(angolo, QStringLiteral("Liste"));
    const QList<QListWidgetItem *> trovate = liste->findItems(elenco, Qt::MatchExactly);
    // Exactly one list must bear that name.
    QCOMPARE(trovate.size(), 1);
    liste->setCurrentItem(trovate.first());
    QListWidget *parole = chiamato<QListWidget>(angolo, QStringLiteral("Parole"));
    parole->setCurrentRow(riga);
    QCOMPARE(parole->currentItem()->text(), mostrata);
    // Read only.
    for (const QString &nome : {QStringLiteral("Nuova parola"), QStringLiteral("Togli parola"), QStringLiteral("Figura"),
                                QStringLiteral("Esporta"), QStringLiteral("Metti nel cassetto")})
        QVERIFY2(!Abilitato(angolo, nome), qPrintable(nome));
    QVERIFY(!chiamato<QLineEdit>(angolo, QStringLiteral("Parola"))->isEnabled());
    a.clic(QStringLiteral("Ascolta"));
    // Before her take, the game's own file plays; it is compared by file name only, since it lives
    // in the program folder.
    QCOMPARE(QFileInfo(a.lettore.percorsi.last()).fileName(), QFileInfo(file).fileName());

    bool chiuso = false;
    NellaVoce(chiuso, [&](VoceParola &dialogo) {
        // Up to 8 s, enough for the 5 s welcome.
        QTRY_VERIFY_WITH_TIMEOUT(Abilitato(dialogo, QStringLiteral("Tieni")), 8000);
        // The dialog shows the text to say, the same as the row in the corner.
        QCOMPARE(chiamato<QLabel>(dialogo, QStringLiteral("Da dire"))->text(), mostrata);
        QTest::keyClick(&dialogo, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(!Abilitato(dialogo, QStringLiteral("Tieni")));
    });
    parole->setFocus();
    QTest::keyClick(parole, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(chiuso);
    // Kept under the home folder's voci at the row's path, for example frasi/inizio.wav for the
    // welcome.
    const QString sua = a.casa.filePath(QStringLiteral("voci/") + file);
    QVERIFY2(QFileInfo(sua).isFile(), qPrintable(sua));
    a.clic(QStringLiteral("Ascolta"));
    QCOMPARE(a.lettore.percorsi.last(), sua);
    // The game's own files are never touched.
    QVERIFY(!QFileInfo(Programma + QStringLiteral("/voci")).exists());
}

// The welcome and the praises are shown as the game's voice says them.
void TestAngolo::frasiDelGioco()
{
    QStringList attese;
    // The table named by ZIBALDO_FRASI: one entry per line, blank lines and lines starting with #
    // skipped, each compared as a whole trimmed line.
    QFile tabella(QStringLiteral(ZIBALDO_FRASI));
    QVERIFY(tabella.open(QIODevice::ReadOnly));
    while (!tabella.atEnd()) {
        const QString riga = QString::fromUtf8(tabella.readLine()).trimmed();
        if (!riga.isEmpty() && !riga.startsWith(u'#'))
            attese << riga;
    }
    QStringList mostrate;
    for (const DaDire &d : DelGioco(Frasi, Programma)) {
        // Joined with a tab, so each line of the table must be the name, a tab, then the text.
        mostrate << d.nome + u'\t' + d.testo;
        // Each phrase must also have the game's own voice file.
        QVERIFY2(QFileInfo(d.originale).isFile(), qPrintable(d.originale));
    }
    // Both are sorted, so only which lines appear and how often matters, not their order.
    std::sort(attese.begin(), attese.end());
    std::sort(mostrate.begin(), mostrate.end());
    QCOMPARE(mostrate, attese);
}

void TestAngolo::bambini()
{
    Angolino a;
    Angolo &angolo = a.apri();
    // A second Bambini on the same home folder reads what the window saved; nomi() asks it afresh
    // on each call.
    const Bambini bambini(a.casa.path());
    const auto nomi = [&bambini] {
        QStringList tutti;
        for (const Bambini::Bambino &b : bambini.tutti())
            tutti << b.nome;
        return tutti;
    };
    // Alt+B opens the children's window, where every control has a name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    FinestraBambini *f = nullptr;
    // The window is found as a child of the corner, and waited for because the mnemonic acts a
    // moment later.
    QTRY_VERIFY((f = angolo.findChild<FinestraBambini *>()) && f->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(f));
    for (QWidget *w : f->findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(f))
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    }
    QListWidget *elenco = chiamato<QListWidget>(*f, QStringLiteral("Bambini"));
    QLineEdit *nome = chiamato<QLineEdit>(*f, QStringLiteral("Nome del bambino"));
    const auto avviso = [f] { return chiamato<QLabel>(*f, QStringLiteral("Avviso"))->text(); };
    const auto clic = [f](const QString &bottone) { QTest::mouseClick(chiamato<QPushButton>(*f, bottone), Qt::LeftButton); };

    // A name first.
    clic(QStringLiteral("Nuovo bambino"));
    // An empty name is refused, and no child is made.
    QVERIFY2(avviso().contains(QStringLiteral("Scrivi il nome")), qPrintable(avviso()));
    QVERIFY(nomi().isEmpty());

    // A new child, and at once a picture from the library: a word searched, Enter.
    nome->setFocus();
    Angolino::digita(nome, QStringLiteral("Anna"));
    bool chiuso = false;
    // Armed before the click: creating a child opens the picture dialog at once, and the click
    // returns only once it has closed.
    NelModale(chiuso, [](QWidget &dialogo) {
        QLineEdit *cerca = chiamato<QLineEdit>(dialogo, QStringLiteral("Cerca una figura"));
        Angolino::digita(cerca, QStringLiteral("gatto"));
        QTest::keyClick(cerca, Qt::Key_Return);
    });
    clic(QStringLiteral("Nuovo bambino"));
    QVERIFY(chiuso);
    QCOMPARE(nomi(), QStringList{QStringLiteral("Anna")});
    const Bambini::Bambino anna = bambini.tutti().first();
    QVERIFY(!anna.figura.isEmpty());
    const QImage figura(bambini.figura(anna.id));
    // Saved at 256 by 256; every fourth pixel in both directions gives 64 by 64, or 4096 samples,
    // of which more than 500 must be mostly opaque.
    QCOMPARE(figura.size(), QSize(256, 256));
    int disegnati = 0;
    for (int y = 0; y < figura.height(); y += 4)
        for (int x = 0; x < figura.width(); x += 4)
            disegnati += qAlpha(figura.pixel(x, y)) > 128;
    QVERIFY2(disegnati > 500, qPrintable(QString::number(disegnati)));
    QCOMPARE(elenco->count(), 1);
    QVERIFY(!elenco->item(0)->icon().isNull());
    QVERIFY2(avviso().contains(QStringLiteral("figura")), qPrintable(avviso()));

    // Another with the same name's start, whose picture is left for later: Escape.
    nome->clear();
    nome->setFocus();
    Angolino::digita(nome, QStringLiteral("Bruno"));
    NelModale(chiuso, [](QWidget &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    clic(QStringLiteral("Nuovo bambino"));
    QVERIFY(chiuso);
    QCOMPARE(nomi(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bruno")}));
    QVERIFY2(avviso().contains(QStringLiteral("non ha ancora una figura")), qPrintable(avviso()));
    // Escape made the child without a picture file; the check looks under the id bruno.
    QVERIFY(!QFileInfo::exists(bambini.figura(QStringLiteral("bruno"))));

    // Renamed: chosen in the list, the name typed over.
    elenco->setCurrentRow(0);
    // Choosing a row fills the name field with that child's name.
    QCOMPARE(nome->text(), QStringLiteral("Anna"));
    nome->selectAll();
    Angolino::digita(nome, QStringLiteral("Anna B."));
    clic(QStringLiteral("Rinomina"));
    QCOMPARE(nomi(), (QStringList{QStringLiteral("Anna B."), QStringLiteral("Bruno")}));
    // The id does not change with the name.
    QCOMPARE(bambini.tutti().first().id, anna.id);

    // Bruno's picture, by the keyboard: Alt+F, a word, Enter.
    elenco->setCurrentRow(1);
    NelModale(chiuso, [](QWidget &dialogo) {
        QLineEdit *cerca = chiamato<QLineEdit>(dialogo, QStringLiteral("Cerca una figura"));
        Angolino::digita(cerca, QStringLiteral("cane"));
        QTest::keyClick(cerca, Qt::Key_Return);
    });
    // The window manager gives the window back its activation when a dialog over it closes.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    elenco->setFocus();
    // Alt+F opens the picture dialog for the chosen child; the file appears a moment later, hence
    // QTRY.
    QTest::keyClick(elenco, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(chiuso);
    QTRY_VERIFY(QFileInfo::exists(bambini.figura(QStringLiteral("bruno"))));
    QVERIFY(!bambini.tutti().at(1).figura.isEmpty());

    // Taken away: asked first, and "Annulla" keeps her.
    const QByteArray quaderno = "{\"parola\":\"CANE\"}\n";
    QFile file(bambini.quaderno(anna.id));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quaderno);
    file.close();
    elenco->setCurrentRow(0);
    // Annulla in the confirmation keeps both children.
    NelModale(chiuso, [](QWidget &box) { QTest::mouseClick(chiamato<QPushButton>(box, QStringLiteral("Annulla")), Qt::LeftButton); });
    clic(QStringLiteral("Togli"));
    QVERIFY(chiuso);
    QCOMPARE(nomi().size(), 2);
    QString domanda;
    NelModale(chiuso, [&domanda](QWidget &box) {
        // The box is a QMessageBox; its question must say she is set aside.
        domanda = qobject_cast<QMessageBox *>(&box)->text();
        QTest::mouseClick(chiamato<QPushButton>(box, QStringLiteral("Togli")), Qt::LeftButton);
    });
    clic(QStringLiteral("Togli"));
    QVERIFY(chiuso);
    QVERIFY2(domanda.contains(QStringLiteral("da parte")), qPrintable(domanda));
    QCOMPARE(nomi(), QStringList{QStringLiteral("Bruno")});
    QListWidget *tolti = chiamato<QListWidget>(*f, QStringLiteral("Bambini tolti"));
    QCOMPARE(tolti->count(), 1);
    QVERIFY(tolti->item(0)->text().startsWith(QStringLiteral("Anna B.")));
    // Riporta starts off; it is used below only after a removed child has been chosen.
    QVERIFY(!chiamato<QPushButton>(*f, QStringLiteral("Riporta"))->isEnabled());

    // Brought back, with her notebook.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    tolti->setFocus();
    tolti->setCurrentRow(0);
    // Alt+P presses Riporta for the chosen row.
    QTest::keyClick(tolti, Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(nomi(), (QStringList{QStringLiteral("Anna B."), QStringLiteral("Bruno")}));
    QCOMPARE(tolti->count(), 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The notebook holds the same bytes as before.
    QCOMPARE(file.readAll(), quaderno);
    QVERIFY2(avviso().contains(QStringLiteral("di nuovo")), qPrintable(avviso()));
}

// Builds the application object for the widgets and runs every test slot; the .moc include is
// needed because the Q_OBJECT class lives in this file.
QTEST_MAIN(TestAngolo)
#include "tst_angolo.moc"
