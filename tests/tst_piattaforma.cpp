// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime the window stands on: a text box that reports only the child's edits, key presses
// that come first, control arrays, timers behind a modal box, and the dispatch that keeps every
// exception away from Qt and nothing running after the end.

#include "Banco.h"
#include "Controlli.h"
#include "Dispatch.h"
#include "Integer.h"
#include "Modulo.h"
#include "ServiziQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QtTest>

#include <functional>

// Each private slot is one test; a slot ending in _data feeds rows to the slot of the same name.
class TestPiattaforma : public QObject
{
    Q_OBJECT

private slots:
    void soloICambiDelBambino();
    void tastiPremuti_data();
    void tastiPremuti();
    void tastoPrimaDellEffettoAncheBloccata();
    void arrayConsegnaIndex();
    void timerDuranteLaFinestraModale_data();
    void timerDuranteLaFinestraModale();
    void eccezioneFermaIlProgramma();
    void domandaSenzaRisposta_data();
    void domandaSenzaRisposta();
    void integerA16Bit_data();
    void integerA16Bit();
    void immaginiDaFile();
    void pixelPronti_data();
    void pixelPronti();
    void suonaNonPropagaErrori();
    void cartellaDelProgramma_data();
    void cartellaDelProgramma();
    void pulsantiInItaliano_data();
    void pulsantiInItaliano();
    void dopoPrimoFotogramma_data();
    void dopoPrimoFotogramma();
    void facciaDelPulsanteAggiornata_data();
    void facciaDelPulsanteAggiornata();
    void puntatoreSulPulsante();
    void caretARiposo_data();
    void caretARiposo();
};

namespace {

// A box with no parent, made fresh by each test that needs one and destroyed with it.
struct Casella
{
    CasellaTesto box{nullptr};
};

// A player whose suona always throws, used to check that Modulo::Suona keeps the error from its
// caller.
class LettoreRotto : public Lettore
{
public:
    void suona(const QString &) override { throw std::runtime_error("device gone"); }
};

} // namespace

// The text the program sets is the rules' own: only what the child does to the box is reported.
void TestPiattaforma::soloICambiDelBambino()
{
    Casella c;
    QSignalSpy cambi(&c.box, &QLineEdit::textChanged);
    // setTesto with the same text twice, and later with the empty text, emits no textChanged. So
    // the program's own changes stay silent even when the text really differs.
    c.box.setTesto(QStringLiteral("CA"));
    c.box.setTesto(QStringLiteral("CA"));
    QCOMPARE(c.box.text(), QStringLiteral("CA"));
    QCOMPARE(cambi.count(), 0);

    // The cursor goes to the end first, so the typed letter lands after "CA" and the one signal
    // carries "CAn".
    c.box.setCursorPosition(2);
    QTest::keyClick(&c.box, 'n');
    QCOMPARE(cambi.count(), 1);
    QCOMPARE(cambi.first().first().toString(), QStringLiteral("CAn"));
    c.box.setTesto(QString());
    QCOMPARE(cambi.count(), 1);
}

void TestPiattaforma::tastiPremuti_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("premuto");

    // Letters, digits, space, Backspace, both Enter keys and Escape are reported as KeyPress.
    // Arrows, Delete, Home, End and function keys are not.
    QTest::newRow("lettera minuscola") << int(Qt::Key_C) << "c" << true;
    QTest::newRow("lettera maiuscola") << int(Qt::Key_C) << "C" << true;
    QTest::newRow("cifra") << int(Qt::Key_1) << "1" << true;
    QTest::newRow("spazio") << int(Qt::Key_Space) << " " << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "" << true;
    QTest::newRow("invio") << int(Qt::Key_Return) << "" << true;
    QTest::newRow("invio del tastierino") << int(Qt::Key_Enter) << "" << true;
    QTest::newRow("esc") << int(Qt::Key_Escape) << "" << true;
    QTest::newRow("freccia sinistra") << int(Qt::Key_Left) << "" << false;
    QTest::newRow("freccia su") << int(Qt::Key_Up) << "" << false;
    QTest::newRow("canc") << int(Qt::Key_Delete) << "" << false;
    QTest::newRow("inizio riga") << int(Qt::Key_Home) << "" << false;
    QTest::newRow("fine riga") << int(Qt::Key_End) << "" << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << "" << false;
}

void TestPiattaforma::tastiPremuti()
{
    QFETCH(int, tasto);
    QFETCH(QString, testo);
    QFETCH(bool, premuto);

    Casella c;
    QSignalSpy pressioni(&c.box, &CasellaTesto::KeyPress);
    // The event is built by hand so its text is exactly the row's, empty for keys that type
    // nothing. sendEvent delivers it at once, so the count can be read straight away.
    QKeyEvent evento(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(&c.box, &evento);
    QCOMPARE(pressioni.count(), premuto ? 1 : 0);
}

void TestPiattaforma::tastoPrimaDellEffettoAncheBloccata()
{
    Casella c;
    c.box.setTesto(QStringLiteral("CA"));
    QStringList visti;
    // The handler records the box's text at the moment KeyPress is emitted.
    QObject::connect(&c.box, &CasellaTesto::KeyPress, &c.box, [&] { visti << c.box.text(); });

    QTest::keyClick(&c.box, 'N');
    // KeyPress comes before the key's effect: the handler saw "CA" while the box ends with "CAN".
    QCOMPARE(visti, QStringList{QStringLiteral("CA")});
    QCOMPARE(c.box.text(), QStringLiteral("CAN"));

    // A locked box still reports each key, so visti grows to three, but its text stays as it was
    // and no textChanged is emitted.
    c.box.setLocked(true);
    QSignalSpy cambi(&c.box, &QLineEdit::textChanged);
    QTest::keyClick(&c.box, 'E');
    QTest::keyClick(&c.box, Qt::Key_Backspace);
    QCOMPARE(visti.size(), 3);
    QCOMPARE(c.box.text(), QStringLiteral("CAN"));
    QCOMPARE(cambi.count(), 0);
}

void TestPiattaforma::arrayConsegnaIndex()
{
    QWidget finestra;
    // Three slots of Pulsante pointers. elemento(i) gives the slot for assignment, and calling the
    // group with an index gives the button itself.
    ArrayControlli<Pulsante, 3> gruppo;
    for (std::size_t i = 0; i < 3; ++i) {
        gruppo.elemento(i) = new Pulsante(QString::number(i), &finestra);
        gruppo.elemento(i)->setGeometry(static_cast<int>(i) * 50, 0, 40, 30);
    }
    QList<int> indici;
    // collega connects each element's clicked to the one handler, which receives that element's
    // index as an Integer.
    gruppo.collega(&QPushButton::clicked, &finestra, [&](Integer index) { indici << index.valore(); });
    finestra.show();

    // The buttons sit 50 px apart, so each click reaches only its own button; clicking 2 then 0
    // records {2, 0}.
    QTest::mouseClick(&gruppo(2), Qt::LeftButton);
    QTest::mouseClick(&gruppo(0), Qt::LeftButton);
    QCOMPARE(indici, (QList<int>{2, 0}));
}

void TestPiattaforma::timerDuranteLaFinestraModale_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("pulsante");
    QTest::addColumn<int>("risposta");
    // chiedi answers 6 for Sì and 7 for No, as these rows expect.
    QTest::newRow("si") << QMessageBox::Yes << 6;
    QTest::newRow("no") << QMessageBox::No << 7;
}

void TestPiattaforma::timerDuranteLaFinestraModale()
{
    QFETCH(QMessageBox::StandardButton, pulsante);
    QFETCH(int, risposta);

    QWidget finestra;
    finestra.show();
    // The program's own Timer, a child of the window, has to keep ticking while chiedi's modal box
    // runs its own event loop.
    Timer timer(50, true, &finestra);

    QString titolo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    auto rispondi = [&] {
        // With no modal box open, for instance when the fallback below fires after the answer,
        // nothing is done.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        titolo = box->windowTitle();
        icona = box->icon();
        box->button(pulsante)->click();
    };
    // Counted by ticks, not by the clock: a busy machine only makes the box stay open longer.
    int ticConLaFinestra = 0;
    QObject::connect(&timer, &QTimer::timeout, &finestra, [&] {
        // Ticks are counted only while a modal box is active, so reaching three proves the timer
        // ran behind the box; the third tick answers it.
        if (QApplication::activeModalWidget() && ++ticConLaFinestra == 3)
            rispondi();
    });
    // Ticks that never come while the box is open: answer anyway, and the count below tells.
    QTimer::singleShot(30000, &finestra, rispondi);

    DialoghiQt dialoghi;
    // chiedi shows the question with the given title and an Information icon, and returns the code
    // of the clicked button.
    QCOMPARE(dialoghi.chiedi(&finestra, QStringLiteral("VUOI GIOCARE ANCORA?"), QStringLiteral("ZIBALDO")), risposta);
    QCOMPARE(titolo, QStringLiteral("ZIBALDO"));
    QCOMPARE(icona, QMessageBox::Information);
    QCOMPARE(ticConLaFinestra, 3);
}

void TestPiattaforma::eccezioneFermaIlProgramma()
{
    UscitaRegistratore uscita;
    DialoghiRegistratore dialoghi;
    // Dispatch runs each handler and sends its failures to the recorders, which count exit calls
    // and keep error texts.
    Dispatch dispatch(uscita, dialoghi);

    bool dopo = false;
    // Adding 1 to Integer::Massimo throws an overflow. Dispatch shows it once, exits once and
    // marks itself ended, so the next handler is skipped.
    dispatch.esegui([] { Integer(Integer::Massimo) + 1; });
    dispatch.esegui([&] { dopo = true; });

    QCOMPARE(dialoghi.errori.size(), 1);
    QVERIFY(dialoghi.errori.first().contains(QStringLiteral("Overflow")));
    QCOMPARE(uscita.chiamate, 1);
    QVERIFY(dispatch.terminato());
    QVERIFY2(!dopo, "a handler ran after the program had ended");
}

void TestPiattaforma::domandaSenzaRisposta_data()
{
    QTest::addColumn<int>("dietro");
    // std::optional<int>: an empty value is a question that got no answer.
    QTest::addColumn<std::optional<int>>("risposta");
    // What a tick does behind the open box: nothing, a run-time error, the end of the program.
    QTest::newRow("answered") << 0 << std::optional<int>(Dialoghi::No);
    QTest::newRow("run-time error behind the box") << 1 << std::optional<int>();
    QTest::newRow("end of the program behind the box") << 2 << std::optional<int>();
}

// The box runs handlers while it waits; once one of them ends the program, the question gives
// no answer, and its caller cannot go on as if it had one.
void TestPiattaforma::domandaSenzaRisposta()
{
    QFETCH(int, dietro);
    QFETCH(std::optional<int>, risposta);

    UscitaRegistratore uscita;
    DialoghiRegistratore dialoghi;
    Dispatch dispatch(uscita, dialoghi);
    // The recorder gives canned answers and runs mentreAperta while its box counts as open, the
    // way a tick arrives behind a real modal box. The nested esegui stands for that tick's
    // handler.
    dialoghi.risposte = {Dialoghi::No};
    dialoghi.mentreAperta = [&] {
        dispatch.esegui([&] {
            if (dietro == 1)
                throw std::out_of_range("Subscript out of range");
            if (dietro == 2)
                dispatch.termina();
        });
    };

    std::optional<int> data;
    // Once the program ends during the wait, chiedi returns an empty optional even though an
    // answer was queued.
    dispatch.esegui([&] { data = dispatch.chiedi(QStringLiteral("VUOI GIOCARE ANCORA?"), QStringLiteral("ZIBALDO")); });
    QCOMPARE(data, risposta);
    // Both the error and termina exit once; only the error shows a message.
    QCOMPARE(uscita.chiamate, dietro ? 1 : 0);
    QCOMPARE(dialoghi.errori.size(), dietro == 1 ? 1 : 0);
    if (dietro == 1)
        QVERIFY(dialoghi.errori.first().contains(QStringLiteral("Subscript out of range")));
}

void TestPiattaforma::integerA16Bit_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("trabocca");
    // Integer is 16-bit: 32766 + 1 fits; 32767 + 1 throws; -32767 - 1 gives -32768, which fits;
    // -32768 - 1 throws.
    QTest::newRow("in range") << 32766 << 1 << false;
    QTest::newRow("above the top") << 32767 << 1 << true;
    QTest::newRow("to the bottom") << -32767 << -1 << false;
    QTest::newRow("below the bottom") << -32768 << -1 << true;
}

void TestPiattaforma::integerA16Bit()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, trabocca);
    bool errore = false;
    int somma = 0;
    try {
        // Overflow is reported by throwing ErroreRuntime, not by wrapping.
        somma = (Integer(a) + Integer(b)).valore();
    } catch (const ErroreRuntime &) {
        errore = true;
    }
    QCOMPARE(errore, trabocca);
    if (!trabocca)
        QCOMPARE(somma, a + b);
}

void TestPiattaforma::immaginiDaFile()
{
    QTemporaryDir dir;
    QImage quadro(30, 20, QImage::Format_RGB32);
    quadro.fill(Qt::red);
    // A real 30 × 20 JPEG, next to a file that holds only a few bytes of text.
    QVERIFY(quadro.save(dir.filePath(QStringLiteral("rosso.jpg")), "JPEG"));
    QFile rotto(dir.filePath(QStringLiteral("rotto.jpg")));
    QVERIFY(rotto.open(QIODevice::WriteOnly));
    rotto.write("\xFF\xD8 not really a picture");
    rotto.close();

    // CaricaImmagine gives an empty result both for a missing file and for one that cannot be
    // decoded, with no error thrown.
    const auto buona = CaricaImmagine(dir.filePath(QStringLiteral("rosso.jpg")));
    QVERIFY(buona);
    QCOMPARE(buona->size(), QSize(30, 20));
    QVERIFY(!CaricaImmagine(dir.filePath(QStringLiteral("assente.jpg"))));
    QVERIFY(!CaricaImmagine(dir.filePath(QStringLiteral("rotto.jpg"))));
}

namespace {

// Width, height, then the rows of 32-bit pixels, counting from 1 so that no pixel is black.
QByteArray datiPronti(quint32 larghezza, quint32 altezza, qint64 pixel)
{
    // The header is two 32-bit sides in host byte order, so a 3 × 2 picture of 6 pixels takes 8 +
    // 24 = 32 bytes.
    QByteArray dati(reinterpret_cast<const char *>(&larghezza), sizeof larghezza);
    dati.append(reinterpret_cast<const char *>(&altezza), sizeof altezza);
    for (quint32 i = 1; i <= pixel; ++i) {
        // Pixel i is opaque with i in its low bits, so the pixels' order can be checked one by
        // one.
        const quint32 colore = 0xFF000000u | i;
        dati.append(reinterpret_cast<const char *>(&colore), sizeof colore);
    }
    return dati;
}

} // namespace

void TestPiattaforma::pixelPronti_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QSize>("attesa");
    QTest::newRow("3 x 2, whole") << datiPronti(3, 2, 6) << QSize(3, 2);
    // One pixel short or one too many is refused: the size must be exact.
    QTest::newRow("a pixel short") << datiPronti(3, 2, 5) << QSize();
    QTest::newRow("a pixel too many") << datiPronti(3, 2, 7) << QSize();
    QTest::newRow("no width") << datiPronti(0, 2, 0) << QSize();
    QTest::newRow("no height") << datiPronti(3, 0, 0) << QSize();
    // Six bytes do not even hold the 8-byte header.
    QTest::newRow("only half a header") << datiPronti(3, 2, 0).left(6) << QSize();
    QTest::newRow("nothing") << QByteArray() << QSize();
    // 65536 x 65536 pixels would wrap a 32-bit byte count to 0.
    QTest::newRow("sides that overflow") << datiPronti(65536, 65536, 0) << QSize();
}

// The start-up pictures come as raw pixels read in place: only data of exactly the size its header
// gives is a picture, with its pixels in order.
void TestPiattaforma::pixelPronti()
{
    QFETCH(QByteArray, dati);
    QFETCH(QSize, attesa);
    // Read both where 32-bit pixels are aligned and where they are not.
    for (const int spostamento : {0, 1}) {
        // With spostamento 1, the data start one byte into the buffer, so the header and pixels
        // are read from unaligned addresses.
        QByteArray memoria(spostamento, '\0');
        memoria.append(dati);
        const auto *inizio = reinterpret_cast<const uchar *>(memoria.constData()) + spostamento;
        // An empty QByteArray is passed as a null pointer with size 0.
        const QImage immagine = PixelPronti(dati.isNull() ? nullptr : inizio, dati.size());
        // Refused data give a null image, of size 0 × 0.
        QCOMPARE(immagine.size(), attesa.isValid() ? attesa : QSize(0, 0));
        for (int y = 0; y < immagine.height(); ++y) {
            for (int x = 0; x < immagine.width(); ++x)
                QCOMPARE(immagine.pixel(x, y), 0xFF000000u | quint32(1 + y * immagine.width() + x));
        }
    }
}

void TestPiattaforma::suonaNonPropagaErrori()
{
    LettoreRotto rotto;
    Modulo modulo(rotto);
    bool propagato = false;
    try {
        // A missing file and a player that throws: Suona must return normally anyway.
        modulo.Suona(QStringLiteral("/nowhere/inizio.wav"));
    } catch (...) {
        propagato = true;
    }
    QVERIFY(!propagato);
}

void TestPiattaforma::cartellaDelProgramma_data()
{
    QTest::addColumn<QString>("eseguibile");
    QTest::addColumn<QString>("programma");
    QTest::addColumn<bool>("scrivibile");
    // Paths below a temporary folder, except those that start with "/".
    QTest::newRow("portable folder") << "zibaldo" << "zibaldo" << true;
    // Installed: the executable in usr/bin finds its folder in usr/share/zibaldo. Although that
    // folder sits in a writable temporary folder here, it is reported as not writable.
    QTest::newRow("installed copy") << "usr/bin" << "usr/share/zibaldo" << false;
    // Root may write anywhere else; nobody may make a file here.
    QTest::newRow("a folder nobody can write") << "/proc" << "/proc" << false;
}

void TestPiattaforma::cartellaDelProgramma()
{
    QFETCH(QString, eseguibile);
    QFETCH(QString, programma);
    QFETCH(bool, scrivibile);

    QTemporaryDir radice;
    const QDir base(radice.path());
    const auto percorso = [&](const QString &p) { return p.startsWith(QLatin1Char('/')) ? p : base.filePath(p); };
    // mkpath succeeds for a folder that already exists, such as /proc.
    QVERIFY(base.mkpath(percorso(eseguibile)));
    QVERIFY(base.mkpath(percorso(programma)));

    const CartellaProgramma cartella(percorso(eseguibile));
    QCOMPARE(cartella.percorso(), percorso(programma));
    QCOMPARE(cartella.scrivibile(), scrivibile);
    // The probe leaves nothing behind.
    if (scrivibile)
        QCOMPARE(QDir(percorso(programma)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestPiattaforma::pulsantiInItaliano_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("risposta");
    QTest::newRow("Return answers Sì") << int(Qt::Key_Return) << Dialoghi::Si;
    QTest::newRow("Escape answers No") << int(Qt::Key_Escape) << Dialoghi::No;
}

void TestPiattaforma::pulsantiInItaliano()
{
    QFETCH(int, tasto);
    QFETCH(int, risposta);
    // The suite runs this under LANG=C and LANGUAGE=en.
    if (QLocale::system().language() == QLocale::Italian)
        QSKIP("the system already speaks Italian");

    // While it exists, TraduzioniQt gives Qt's own buttons their Italian texts.
    const TraduzioniQt traduzioni;
    DialoghiQt dialoghi;
    QStringList testi;
    // A zero timer fires once the modal box's loop is running. It reads the button texts, dropping
    // the '&' shortcut marks, then presses the key.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (const QAbstractButton *pulsante : box->buttons())
            testi << pulsante->text().remove(QLatin1Char('&'));
        QTest::keyClick(box, static_cast<Qt::Key>(tasto));
    });
    // Return answers Sì, the default button, and Escape answers No.
    QCOMPARE(dialoghi.chiedi(nullptr, QStringLiteral("VUOI GIOCARE ANCORA?"), QStringLiteral("ZIBALDO")), risposta);
    testi.sort();
    QCOMPARE(testi, (QStringList{QStringLiteral("No"), QStringLiteral("Sì")}));
}

namespace {

// Counts its paint events and draws nothing.
class Tela : public QWidget
{
public:
    int dipinture = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++dipinture; }
};

} // namespace

void TestPiattaforma::dopoPrimoFotogramma_data()
{
    QTest::addColumn<bool>("mostrata");
    QTest::newRow("shown: after its first paint") << true;
    QTest::newRow("never exposed: a second later") << false;
}

void TestPiattaforma::dopoPrimoFotogramma()
{
    QFETCH(bool, mostrata);
    Tela tela;
    tela.resize(80, 60);
    if (mostrata)
        tela.show();
    int volte = 0;
    int dipintePrima = -1;
    QElapsedTimer cronometro;
    cronometro.start();
    // The callback must not run during the call itself.
    DopoPrimoFotogramma(tela, [&] {
        ++volte;
        dipintePrima = tela.dipinture;
    });
    QCOMPARE(volte, 0);
    QTRY_COMPARE_WITH_TIMEOUT(volte, 1, 5000);
    if (mostrata) {
        // For a shown widget, the callback waits until at least one paint has happened.
        QVERIFY(dipintePrima > 0);
    } else {
        QCOMPARE(dipintePrima, 0);
        // A widget that is never shown gets no paint, so the callback runs after about a second
        // anyway; 900 ms leaves room for timer slack.
        QVERIFY2(cronometro.elapsed() >= 900, qPrintable(QString::number(cronometro.elapsed())));
    }

    // Once only: neither a new exposure nor the late timer runs it again.
    tela.hide();
    tela.show();
    // The wait runs past the one-second fallback, so a second call from it or from the new
    // exposure would show in volte.
    QTest::qWait(1300);
    QCOMPARE(volte, 1);
}

using Cambio = std::function<void(Pulsante &)>;
// Registers the std::function type so it can be a test column and be read with QFETCH.
Q_DECLARE_METATYPE(Cambio)

void TestPiattaforma::facciaDelPulsanteAggiornata_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::newRow("back colour") << Cambio([](Pulsante &p) { p.setBackColor(Colore::Giallo); });
    QTest::newRow("size") << Cambio([](Pulsante &p) { p.Move(QRectF(198, 132, 92, 62)); });
    QTest::newRow("caption") << Cambio([](Pulsante &p) { p.setText(QStringLiteral("ESCI")); });
    QTest::newRow("font") << Cambio([](Pulsante &p) {
        QFont piu = p.font();
        piu.setPixelSize(20);
        p.setFont(piu);
    });
    QTest::newRow("disabled") << Cambio([](Pulsante &p) { p.setEnabled(false); });
    QTest::newRow("pressed") << Cambio([](Pulsante &p) { p.setDown(true); });
    QTest::newRow("caption colour") << Cambio([](Pulsante &p) {
        QPalette rossa = p.palette();
        rossa.setColor(QPalette::ButtonText, Qt::red);
        p.setPalette(rossa);
    });
}

// A face once drawn is kept; whatever it is drawn from changes it, as a button made that way shows it.
void TestPiattaforma::facciaDelPulsanteAggiornata()
{
    QFETCH(Cambio, cambio);
    // Both buttons are built the same way with the same caption, geometry and colour, so their
    // faces start identical.
    auto pulsante = [](QWidget &genitore) {
        auto *p = new Pulsante(QStringLiteral(" NUOVA PAROLA"), &genitore);
        p->Move(QRectF(202, 136, 84, 54));
        p->setBackColor(Colore::Verde);
        return p;
    };
    QWidget finestra;
    Pulsante *usato = pulsante(finestra);
    Pulsante *nuovo = pulsante(finestra);
    const QImage prima = usato->grab().toImage();
    // A second grab matches the first: an unchanged face stays as it was drawn.
    QCOMPARE(usato->grab().toImage(), prima);

    cambio(*usato);
    cambio(*nuovo);
    const QImage dopo = usato->grab().toImage();
    // The change must reach the kept face, and the result must match a button that was given the
    // same change.
    QVERIFY(dopo != prima);
    QCOMPARE(dopo, nuovo->grab().toImage());
}

// The pointer crossing a button: the button hears each move, the window below hears none of
// them, and the face, which never shows the pointer over it, is not repainted.
void TestPiattaforma::puntatoreSulPulsante()
{
    QWidget finestra;
    finestra.resize(200, 100);
    // Moves the button let through would reach it.
    finestra.setMouseTracking(true);
    auto *pulsante = new Pulsante(QStringLiteral("LIVELLO 2"), &finestra);
    // The pointer enters the button's 50–130 × 20–60 area and leaves it again.
    pulsante->setGeometry(50, 20, 80, 40);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    // The pointer starts outside the button, so the moves below all begin from the window.
    QTest::mouseMove(&finestra, QPoint(10, 10));
    QTest::qWait(20);

    QSignalSpy mosse(pulsante, &Pulsante::MouseMove);
    // ContaEventi counts the events of one type that reach a widget, in volte.
    const ContaEventi mosseSotto(finestra, QEvent::MouseMove);
    const ContaEventi dipinture(*pulsante, QEvent::Paint);
    // Three points fall inside the button and the last is back outside it. The window hears only
    // that last move, and the button emits MouseMove three times without repainting.
    for (const QPoint &punto : {QPoint(60, 30), QPoint(70, 31), QPoint(80, 32), QPoint(10, 10)})
        QTest::mouseMove(&finestra, punto);
    QTest::qWait(50);
    QCOMPARE(mosse.count(), 3);
    QCOMPARE(mosseSotto.volte, 1);
    QCOMPARE(dipinture.volte, 0);
}

namespace {

// The caret: a dark line across the middle of a centred, empty box.
bool caretAcceso(const QImage &casella)
{
    // Samples the middle row within 10 px either side of the centre; any pixel of grey level below
    // 100 counts as the caret.
    for (int x = casella.width() / 2 - 10; x <= casella.width() / 2 + 10; ++x) {
        if (qGray(casella.pixel(x, casella.height() / 2)) < 100)
            return true;
    }
    return false;
}

} // namespace

using Risveglio = std::function<void(CasellaTesto &, QWidget &)>;
Q_DECLARE_METATYPE(Risveglio)

void TestPiattaforma::caretARiposo_data()
{
    QTest::addColumn<Risveglio>("risveglio");
    // Each row is a way to wake a resting caret: a key, a click, or the focus going to the other
    // button and coming back.
    QTest::newRow("a key") << Risveglio([](CasellaTesto &box, QWidget &) { QTest::keyClick(&box, Qt::Key_A); });
    QTest::newRow("a click") << Risveglio([](CasellaTesto &box, QWidget &) { QTest::mouseClick(&box, Qt::LeftButton); });
    QTest::newRow("the focus back") << Risveglio([](CasellaTesto &box, QWidget &altro) {
        altro.setFocus();
        box.setFocus();
    });
}

// A box left alone stops blinking with its caret lit, so an idle game repaints only
// the pulse; a key, a click or the focus coming back sets it blinking again.
void TestPiattaforma::caretARiposo()
{
    QFETCH(Risveglio, risveglio);
    QStyleHints *suggerimenti = QGuiApplication::styleHints();
    const int desktop = suggerimenti->cursorFlashTime();
    // The test needs a desktop whose caret blinks, so the flash time must start above zero.
    QVERIFY(desktop > 0);

    QWidget finestra;
    auto *box = new CasellaTesto(&finestra);
    box->setGeometry(10, 10, 200, 40);
    box->setAlignment(Qt::AlignCenter);
    auto *altro = new QPushButton(QStringLiteral("ESCI"), &finestra);
    altro->setGeometry(10, 60, 80, 30);
    // The box owns a timer named "riposoCaret", set to CasellaTesto::RiposoCaret.
    auto *riposo = box->findChild<QTimer *>(QStringLiteral("riposoCaret"));
    QVERIFY(riposo);
    QCOMPARE(riposo->interval(), CasellaTesto::RiposoCaret);
    // Shortened, so the test need not wait ten seconds.
    riposo->setInterval(1500);
    ContaEventi dipinture(*box, QEvent::Paint);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());

    dipinture.volte = 0;
    QTest::qWait(1200);
    // Two paints or more within 1.2 s show that the caret is blinking.
    QVERIFY2(dipinture.volte >= 2, "the caret blinks at first");
    // When the rest timer fires, the box sets the application-wide flash time to 0, which stops
    // the blinking.
    QTRY_COMPARE_WITH_TIMEOUT(suggerimenti->cursorFlashTime(), 0, 3000);

    QTest::qWait(100);
    dipinture.volte = 0;
    QTest::qWait(1200);
    // At rest the box is not repainted at all, and its caret is drawn lit.
    QCOMPARE(dipinture.volte, 0);
    QVERIFY2(caretAcceso(box->grab().toImage()), "a resting caret stays lit");

    risveglio(*box, *altro);
    // Waking the box restores the desktop's flash time at once.
    QCOMPARE(suggerimenti->cursorFlashTime(), desktop);
    dipinture.volte = 0;
    QTest::qWait(1200);
    QVERIFY2(dipinture.volte >= 2, "the caret blinks again");

    // The focus gone, the box rests nothing; gone itself, it leaves the desktop's hint.
    altro->setFocus();
    QTest::qWait(2000);
    // Without the focus, the box's rest timer never sets the flash time to 0.
    QCOMPARE(suggerimenti->cursorFlashTime(), desktop);
    box->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(suggerimenti->cursorFlashTime(), 0, 3000);
    delete box;
    // Deleting a resting box restores the desktop's flash time.
    QCOMPARE(suggerimenti->cursorFlashTime(), desktop);
}

// These tests create widgets, so they need a full QApplication.
QTEST_MAIN(TestPiattaforma)
#include "tst_piattaforma.moc"
