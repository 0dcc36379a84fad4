// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts: its variables, its controls in their design
// state, and the welcome sound from the program's folder.

#include "Banco.h"
#include "Disegno.h"

#include <QtTest>

#include <numeric>
#include <span>
#include <vector>

class TestAvvio : public QObject
{
    Q_OBJECT

private slots:
    void avvioSenzaDecodificare();
    void figurePronteComeIFile_data();
    void figurePronteComeIFile();
    void pixelRilasciatiDopoIlPrimoFotogramma();
    void soloPagineInSolaLettura_data();
    void soloPagineInSolaLettura();
    void cambioDiLinguaSenzaRidisegno();
    void variabiliIniziali();
    void benvenutoDallaCartella();
    void benvenutoMancanteNonFermaNulla();
    void finestraIniziale();
    void pulsantiDiDisegno_data();
    void pulsantiDiDisegno();
    void altriControlliDiDisegno();
    void ordineDiTabulazione();
};

// Run first, before anything in this process reads a picture: the first frame needs no image
// plugin, so none is loaded or even asked.
void TestAvvio::avvioSenzaDecodificare()
{
    Banco b;
    Form1 &f = b.avvia();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QFile mappe(QStringLiteral("/proc/self/maps"));
    QVERIFY(mappe.open(QIODevice::ReadOnly));
    const QByteArray caricate = mappe.readAll();
    QVERIFY2(!caricate.contains("imageformats"), "an image plugin was loaded at start");
    QCOMPARE(f.Picture().size(), QSize(796, 596));
}

void TestAvvio::figurePronteComeIFile_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("the classroom") << QStringLiteral("aula");
    QTest::newRow("the raised hand") << QStringLiteral("mano");
}

// The pixels made at build time are the committed pictures, pixel for pixel.
void TestAvvio::figurePronteComeIFile()
{
    QFETCH(QString, nome);
    const QImage pronta = PixelPronti(RisorsaPronta(nome));
    const QImage file = QImage(QStringLiteral(":/immagini/%1.jpg").arg(nome)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!pronta.isNull());
    QCOMPARE(pronta, file);
}

namespace {

// Resident kB of the mapping that holds an address, from /proc/self/smaps.
qint64 residenti(const void *indirizzo)
{
    QFile mappe(QStringLiteral("/proc/self/smaps"));
    if (!mappe.open(QIODevice::ReadOnly))
        return -1;
    const auto dove = reinterpret_cast<quintptr>(indirizzo);
    bool dentro = false;
    // Read whole: the file says it is empty, so reading it line by line would stop at once.
    for (const QByteArray &riga : mappe.readAll().split('\n')) {
        const int trattino = riga.indexOf('-');
        const int spazio = riga.indexOf(' ');
        if (trattino > 0 && spazio > trattino && riga.at(0) != 'R') {
            bool ok1 = false;
            bool ok2 = false;
            const quintptr da = riga.left(trattino).toULongLong(&ok1, 16);
            const quintptr a = riga.mid(trattino + 1, spazio - trattino - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2)
                dentro = da <= dove && dove < a;
        } else if (dentro && riga.startsWith("Rss:")) {
            return riga.mid(4).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

} // namespace

// Once on screen, the classroom's pixels stay in the window's buffer: the program file's pages
// that held them leave the game's memory, and read again they are the same pixels.
void TestAvvio::pixelRilasciatiDopoIlPrimoFotogramma()
{
    const QImage aula = PixelPronti(RisorsaPronta(QStringLiteral("aula")));
    QVERIFY(!aula.isNull());
    const QImage copia = aula.copy();
    const qint64 prima = residenti(aula.constBits());
    QVERIFY2(prima >= 1800, qPrintable(QString::number(prima)));

    RilasciaPixelPronti();
    const qint64 dopo = residenti(aula.constBits());
    QVERIFY2(prima - dopo >= 1800, qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(prima).arg(dopo)));
    QCOMPARE(aula, copia);
}

void TestAvvio::soloPagineInSolaLettura_data()
{
    QTest::addColumn<bool>("delProgramma");
    QTest::newRow("memory allocated at run time") << false;
    QTest::newRow("the program's own writable data") << true;
}

// Memory other than the program files' read-only pages may hold the only copy of its data.
void TestAvvio::soloPagineInSolaLettura()
{
    QFETCH(bool, delProgramma);
    // Seventeen pages: at least sixteen whole ones inside, however they lie.
    static quint32 datiDelProgramma[17 * 1024] = {1};
    std::vector<quint32> allocati(std::size(datiDelProgramma));
    const std::span<quint32> dati = delProgramma ? std::span<quint32>(datiDelProgramma) : std::span<quint32>(allocati);
    std::iota(dati.begin(), dati.end(), 2u);

    RilasciaPagine(dati.data(), qint64(dati.size_bytes()));
    for (std::size_t i = 0; i < dati.size(); ++i)
        QCOMPARE(dati[i], quint32(i + 2));
}

// Qt's Italian texts come after the first frame; the game's own captions do not change with
// them, so the window is not painted again.
void TestAvvio::cambioDiLinguaSenzaRidisegno()
{
    Banco b;
    Form1 &f = b.avvia();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(50);
    const ContaEventi dipinture(f, QEvent::Paint);
    QEvent cambio(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &cambio);
    QTest::qWait(50);
    QCOMPARE(dipinture.volte, 0);
}

void TestAvvio::variabiliIniziali()
{
    Banco b;
    Form1 &f = b.avvia();
    QCOMPARE(variabili(f).NumeroParole, Integer(0));
    QCOMPARE(variabili(f).PosizioneParola, Integer(0));
    QCOMPARE(variabili(f).TastiPremuti, Integer(0));
    QCOMPARE(variabili(f).LivelloCorrente, Integer(0));
    QCOMPARE(variabili(f).LivelloPrecedente, Integer(0));
    QVERIFY(variabili(f).ParolaCorrente.isEmpty());
    QCOMPARE(variabili(f).Parole.size(), std::size_t(71));
    for (const QString &parola : variabili(f).Parole)
        QVERIFY(parola.isEmpty());
    QVERIFY(!f.Command3->isVisible());
}

void TestAvvio::benvenutoDallaCartella()
{
    Banco b;
    b.avvia();
    QCOMPARE(b.lettore.percorsi, QStringList{b.dir.path() + QStringLiteral("/inizio.wav")});
}

void TestAvvio::benvenutoMancanteNonFermaNulla()
{
    // The temporary folder holds no media at all.
    Banco b;
    Form1 &f = b.avvia();
    QVERIFY(f.isVisible());
    QVERIFY(!f.terminato());
    QVERIFY(b.dialoghi.errori.isEmpty());
}

void TestAvvio::finestraIniziale()
{
    Banco b;
    Form1 &f = b.avvia();
    QCOMPARE(f.size(), QSize(800, 600));
    // It opens at 800 x 600, and may be made smaller, larger or full screen.
    QVERIFY(f.minimumWidth() < 800 && f.minimumHeight() < 600);
    QCOMPARE(f.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(f.windowTitle(), QStringLiteral("Form1"));
    QVERIFY(!f.windowIcon().isNull());
    QCOMPARE(f.Picture().size(), QSize(796, 596));
}

void TestAvvio::pulsantiDiDisegno_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("pixelFont");
    QTest::addColumn<bool>("visibile");

    // At 96 dots per inch, 8.25 points are 11 pixels and 9.75 points 13.
    for (int i = 0; i < 4; ++i)
        QTest::addRow("CmdCassetto(%d)", i) << "CmdCassetto" << i << 11 << true;
    for (int i = 0; i < 2; ++i)
        QTest::addRow("command1(%d)", i) << "command1" << i << 11 << true;
    QTest::newRow("Command3") << "Command3" << 0 << 13 << false;
}

void TestAvvio::pulsantiDiDisegno()
{
    QFETCH(QString, nome);
    QFETCH(int, indice);
    QFETCH(int, pixelFont);
    QFETCH(bool, visibile);

    Banco b;
    Form1 &f = b.avvia();
    Pulsante *p = nome == QStringLiteral("CmdCassetto") ? &f.CmdCassetto(indice)
        : nome == QStringLiteral("command1")           ? &f.command1(indice)
                                                       : f.Command3;
    const Disegno::Pulsante &disegno = nome == QStringLiteral("CmdCassetto") ? Disegno::Cassetti[indice]
        : nome == QStringLiteral("command1")                                 ? Disegno::Comandi[indice]
                                                                             : Disegno::NuovaParola;
    QCOMPARE(p->text(), QString::fromLatin1(disegno.caption));
    QCOMPARE(p->geometry(), disegno.rettangolo.toRect());
    QCOMPARE(p->BackColor(), disegno.backColor);
    QCOMPARE(p->font().pixelSize(), pixelFont);
    QVERIFY(p->font().bold());
    QCOMPARE(p->isVisible(), visibile);
    QVERIFY(p->isEnabled());
}

void TestAvvio::altriControlliDiDisegno()
{
    Banco b;
    Form1 &f = b.avvia();

    QCOMPARE(f.Text1->geometry(), Disegno::Casella.toRect());
    QVERIFY(f.Text1->text().isEmpty());
    QVERIFY(!f.Text1->Locked());
    QCOMPARE(f.Text1->font().pixelSize(), 48);
    QVERIFY(f.Text1->font().bold());
    QCOMPARE(f.Text1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(f.Text1->palette().color(QPalette::Base), QColor(224, 224, 224));
    QCOMPARE(f.Text1->ForeColor(), Colore::TestoFinestra);

    QVERIFY(!f.Image2->isVisible());
    QCOMPARE(f.Image2->geometry(), Disegno::FiguraIniziale.toRect());
    QVERIFY(!f.ImageManoAlzata->isVisible());
    QCOMPARE(f.ImageManoAlzata->geometry(), QRect(623, 238, 176, 142));
    QVERIFY(f.ImageTopo->isVisible());
    QCOMPARE(f.ImageTopo->Left(), -40.0f);
    QCOMPARE(f.ImageTopo->geometry(), QRect(-40, 563, 32, 32));

    QVERIFY(f.Timer1->Enabled());
    QCOMPARE(f.Timer1->interval(), 200);
    QVERIFY(!f.Timer2->Enabled());
    QCOMPARE(f.Timer2->interval(), 200);
}

void TestAvvio::ordineDiTabulazione()
{
    Banco b;
    Form1 &f = b.avvia();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    // Command3 is hidden and Image2 is hidden at start, so Tab passes over them.
    const QList<QWidget *> atteso{&f.command1(0), &f.CmdCassetto(0), f.Text1, &f.CmdCassetto(3),
                                  &f.CmdCassetto(1), &f.CmdCassetto(2), &f.command1(1)};
    QCOMPARE(QApplication::focusWidget(), atteso.first());
    for (qsizetype i = 1; i < atteso.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), atteso.at(i));
    }
}

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
