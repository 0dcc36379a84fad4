// SPDX-License-Identifier: GPL-3.0-or-later
// Children with profiles, through the real windows: "Chi gioca?" by the mouse and by the keys,
// then the classroom with the child's own positions and notebook; without profiles, the classroom
// straight away, writing nothing of a child's anywhere.

#include "Banco.h"
#include "ElenchiParole.h"
#include "Ingresso.h"
#include "Quaderno.h"

#include <QBuffer>
#include <QDirIterator>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

namespace {

// A picture as the corner draws it.
QByteArray Png(QColor colore)
{
    QImage figura(256, 256, QImage::Format_ARGB32);
    figura.fill(Qt::transparent);
    QPainter pittore(&figura);
    pittore.setBrush(colore);
    pittore.drawEllipse(20, 20, 216, 216);
    pittore.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "PNG");
    return png;
}

// One login: the program's folder, the user's data, the recorders, and a run of the program.
struct Login
{
    QTemporaryDir programma;
    QTemporaryDir casa;
    QString dati = casa.filePath(QStringLiteral("zibaldo"));
    LettoreRegistratore lettore;
    UscitaRegistratore uscita;
    DialoghiRegistratore dialoghi;
    CasualeFisso casuale;
    CartellaFissa cartella{programma.path(), dati};
    Liste liste{dati, {}};
    Bambini bambini{dati};
    int pronte = 0;
    std::unique_ptr<Ingresso> ingresso;

    Login() { lettore.cartella = programma.path(); }

    QString crea(const QString &nome, QColor colore)
    {
        QString errore;
        const std::optional<QString> id = bambini.crea(nome, Png(colore), QStringLiteral("una palla"), errore);
        if (!id)
            qWarning("%s", qPrintable(errore));
        return id.value_or(QString());
    }

    // The program starts again on the same login.
    bool avvia()
    {
        ingresso.reset();
        uscita.chiamate = 0;
        pronte = 0;
        ingresso = std::make_unique<Ingresso>(Servizi{lettore, uscita, dialoghi, casuale, cartella}, liste, [this] { ++pronte; });
        return ingresso->apri();
    }

    // Ends the run as the child does, by ESCI, and lets the notebook's last line be written.
    void esci()
    {
        QTest::mouseClick(&ingresso->aula()->command1(0), Qt::LeftButton);
        ingresso.reset();
    }

    QToolButton *tessera(const QString &nome) const
    {
        for (QToolButton *t : ingresso->domanda()->tessere()) {
            if (t->accessibleName() == nome)
                return t;
        }
        return nullptr;
    }

    QByteArray posizione(const QString &id, int lista) const
    {
        QFile file(bambini.posizioni(id) + u'/' + DatiPrecedenti::NomeFile(lista));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<Quaderno::Riga> quaderno(const QString &id) const
    {
        const Quaderno::Letto letto = Quaderno::LeggiFile(bambini.quaderno(id));
        if (letto.scartate != 0)
            qWarning("%d damaged lines", letto.scartate);
        return letto.righe;
    }

    // Every file under a folder, relative to it.
    static QStringList File(const QString &radice)
    {
        QStringList tutti;
        QDirIterator giro(radice, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (giro.hasNext())
            tutti << QDir(radice).relativeFilePath(giro.next());
        tutti.sort();
        return tutti;
    }
};

// The classroom once it is on screen.
Form1 &Aula(Login &l)
{
    Form1 *f = l.ingresso->aula();
    if (!f || !QTest::qWaitForWindowExposed(f))
        qFatal("the classroom did not open");
    return *f;
}

// LIVELLO 1, then NUOVA PAROLA: the word presented.
QString Presenta(Form1 &f, int cassetto = 0)
{
    QTest::mouseClick(&f.CmdCassetto(cassetto), Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    return variabili(f).ParolaCorrente;
}

} // namespace

class TestChiGioca : public QObject
{
    Q_OBJECT

private slots:
    void dueBambiniSulloStessoLogin();
    void sceltaDallaTastiera_data();
    void sceltaDallaTastiera();
    void chiusaSenzaScegliere();
    void senzaBambini();
    void ilCassettoDelBambino();
    void incollataUnaRiga();
};

void TestChiGioca::dueBambiniSulloStessoLogin()
{
    Login l;
    const QString anna = l.crea(QStringLiteral("Anna"), Qt::red);
    const QString bruno = l.crea(QStringLiteral("Bruno"), Qt::blue);
    const QStringList parole = ElenchiParole::Parole(0);

    // Anna, by the mouse: a wrong letter, RIPETI LA PAROLA twice, the word.
    QVERIFY(l.avvia());
    QVERIFY(!l.ingresso->aula());
    QPointer<ChiGioca> chi = l.ingresso->domanda();
    QVERIFY(chi && chi->isVisible());
    QCOMPARE(chi->windowTitle(), QStringLiteral("Chi gioca?"));
    QVERIFY(QTest::qWaitForWindowExposed(chi));
    QCoreApplication::processEvents();
    // Nothing of the classroom yet: its welcome waits for it.
    QCOMPARE(l.pronte, 0);
    QVERIFY(!l.lettore.richieste.contains(QStringLiteral("inizio.wav")));
    QVERIFY(!l.tessera(QStringLiteral("Anna"))->icon().isNull());
    QTest::mouseClick(l.tessera(QStringLiteral("Anna")), Qt::LeftButton);
    Form1 &f = Aula(l);
    QVERIFY(f.isVisible());
    QVERIFY(!chi || !chi->isVisible());
    QTRY_COMPARE(l.pronte, 1);
    QCOMPARE(l.lettore.richieste.first(), QStringLiteral("inizio.wav"));
    const QDateTime prima = QDateTime::currentDateTime();
    QCOMPARE(Presenta(f), parole.at(0));
    QTest::keyClicks(f.Text1, QStringLiteral("Q") + parole.at(0).left(2));
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);
    QTest::mouseClick(&f.command1(1), Qt::LeftButton);
    QTest::keyClicks(f.Text1, parole.at(0).mid(2));
    QCOMPARE(f.Text1->text(), parole.at(0));
    const int tasti = variabili(f).TastiPremuti.valore();
    l.esci();
    QCOMPARE(l.posizione(anna, 0), QByteArray("1\r\n"));
    std::vector<Quaderno::Riga> righe = l.quaderno(anna);
    QCOMPARE(righe.size(), std::size_t(1));
    const Quaderno::Riga &riga = righe.front();
    QCOMPARE(riga.parola, parole.at(0));
    QCOMPARE(riga.lista, QStringLiteral("livello-1"));
    QCOMPARE(riga.titolo, QStringLiteral("LIVELLO 1"));
    QCOMPARE(riga.tasti, tasti);
    QCOMPARE(riga.rifiutate, (QList<Quaderno::Rifiuto>{{QStringLiteral("Q"), 0}}));
    QCOMPARE(riga.ripeti, 2);
    QVERIFY2(riga.secondi >= 0 && riga.secondi < 60, qPrintable(QString::number(riga.secondi)));
    QVERIFY(qAbs(riga.quando.secsTo(prima)) < 60);
    QVERIFY(l.quaderno(bruno).empty());

    // Bruno, from the keys: he starts at the first word, not where Anna stopped.
    QVERIFY(l.avvia());
    QVERIFY(QTest::qWaitForWindowActive(l.ingresso->domanda()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Bruno"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Form1 &g = Aula(l);
    QCOMPARE(Presenta(g), parole.at(0));
    QTest::keyClicks(g.Text1, parole.at(0));
    // The word's next presentation is the next word: his own position moved on.
    QTest::mouseClick(g.Command3, Qt::LeftButton);
    QCOMPARE(variabili(g).ParolaCorrente, parole.at(1));
    l.esci();
    QCOMPARE(l.posizione(bruno, 0), QByteArray("2\r\n"));
    QCOMPARE(l.posizione(anna, 0), QByteArray("1\r\n"));
    righe = l.quaderno(bruno);
    QCOMPARE(righe.size(), std::size_t(1));
    QCOMPARE(righe.front().parola, parole.at(0));
    QVERIFY(righe.front().rifiutate.isEmpty());
    QCOMPARE(righe.front().ripeti, 0);
    QCOMPARE(l.quaderno(anna).size(), std::size_t(1));

    // Anna again, by Space: her second word. Only words finished are written.
    QVERIFY(l.avvia());
    QVERIFY(QTest::qWaitForWindowActive(l.ingresso->domanda()));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Anna"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Form1 &h = Aula(l);
    QCOMPARE(Presenta(h), parole.at(1));
    QTest::keyClicks(h.Text1, parole.at(1));
    QTest::mouseClick(h.Command3, Qt::LeftButton);
    QTest::keyClicks(h.Text1, parole.at(2).left(1));
    l.esci();
    righe = l.quaderno(anna);
    QCOMPARE(righe.size(), std::size_t(2));
    QCOMPARE(righe.back().parola, parole.at(1));
    QCOMPARE(l.quaderno(bruno).size(), std::size_t(1));

    // No shared position was written or read: the program's folder and the data folder have none.
    QCOMPARE(Login::File(l.programma.path()), QStringList());
    QCOMPARE(Login::File(l.dati).filter(QRegularExpression(QStringLiteral("^[^/]*\\.txt$"))), QStringList());
}

void TestChiGioca::sceltaDallaTastiera_data()
{
    QTest::addColumn<QList<int>>("tasti");
    QTest::addColumn<QString>("scelto");

    QTest::newRow("Enter on the first") << QList<int>{Qt::Key_Return} << "Ada";
    QTest::newRow("the keypad's Enter") << QList<int>{Qt::Key_Enter} << "Ada";
    QTest::newRow("right, Space") << QList<int>{Qt::Key_Right, Qt::Key_Space} << "Bea";
    QTest::newRow("Tab, Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << "Carlo";
    QTest::newRow("right, right, left, Enter") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return} << "Bea";
    QTest::newRow("left at the edge stays") << QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Return} << "Ada";
}

void TestChiGioca::sceltaDallaTastiera()
{
    QFETCH(QList<int>, tasti);
    QFETCH(QString, scelto);
    Login l;
    const QStringList nomi{QStringLiteral("Ada"), QStringLiteral("Bea"), QStringLiteral("Carlo"), QStringLiteral("Dino"),
                           QStringLiteral("Ezio"), QStringLiteral("Fede"), QStringLiteral("Gino")};
    for (const QString &nome : nomi)
        l.crea(nome, Qt::green);
    QVERIFY(l.avvia());
    ChiGioca *chi = l.ingresso->domanda();
    QVERIFY(QTest::qWaitForWindowActive(chi));
    // Each tile a button named as the child, big enough for small hands, in the order of the names.
    QStringList visti;
    for (QToolButton *t : chi->tessere()) {
        visti << t->accessibleName();
        QVERIFY(t->width() >= 120 && t->height() >= 120);
        QVERIFY(t->font().pixelSize() >= 18);
        QVERIFY(t->focusPolicy() & Qt::TabFocus);
    }
    QCOMPARE(visti, nomi);
    // Down goes to the tile under it.
    QToolButton *primo = chi->tessere().first();
    QCOMPARE(QApplication::focusWidget(), primo);
    QTest::keyClick(primo, Qt::Key_Down);
    QWidget *sotto = QApplication::focusWidget();
    QCOMPARE(sotto->x(), primo->x());
    QVERIFY(sotto->y() > primo->y());
    QTest::keyClick(sotto, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), primo);

    for (const int tasto : tasti)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto));
    Form1 &f = Aula(l);
    Presenta(f);
    QTest::keyClicks(f.Text1, variabili(f).ParolaCorrente);
    l.esci();
    // Only the child chosen has played.
    for (const Bambini::Bambino &b : l.bambini.tutti())
        QCOMPARE(l.quaderno(b.id).size(), std::size_t(b.nome == scelto ? 1 : 0));
}

void TestChiGioca::chiusaSenzaScegliere()
{
    Login l;
    l.crea(QStringLiteral("Anna"), Qt::red);
    QVERIFY(l.avvia());
    QVERIFY(QTest::qWaitForWindowExposed(l.ingresso->domanda()));
    QCOMPARE(l.uscita.chiamate, 0);
    l.ingresso->domanda()->close();
    QCOMPARE(l.uscita.chiamate, 1);
    QVERIFY(!l.ingresso->aula());
    QCOMPARE(l.pronte, 0);
    QVERIFY(l.lettore.richieste.isEmpty());
}

void TestChiGioca::senzaBambini()
{
    Login l;
    QVERIFY(l.avvia());
    // The classroom at once, with its welcome.
    QVERIFY(!l.ingresso->domanda());
    Form1 &f = Aula(l);
    QCOMPARE(f.windowTitle(), QStringLiteral("Form1"));
    QTRY_COMPARE(l.pronte, 1);
    QCOMPARE(l.lettore.richieste, QStringList{QStringLiteral("inizio.wav")});
    const QString parola = Presenta(f);
    QTest::keyClicks(f.Text1, QStringLiteral("Q") + parola);
    l.esci();
    // The position where it always was, and nothing else written anywhere.
    QCOMPARE(Login::File(l.programma.path()), QStringList{DatiPrecedenti::NomeFile(0)});
    QVERIFY(!QFileInfo::exists(l.dati));
    QCOMPARE(Login::File(l.casa.path()), QStringList());

    // A folder of children with none left in it asks nothing either.
    QVERIFY(QDir().mkpath(l.bambini.radice()));
    QVERIFY(l.avvia());
    QVERIFY(!l.ingresso->domanda());
    QVERIFY(l.ingresso->aula());
    QCOMPARE(variabili(Aula(l)).PosizioneParola.valore(), 0);
    QCOMPARE(Presenta(Aula(l)), ElenchiParole::Parole(0).at(1));
}

void TestChiGioca::ilCassettoDelBambino()
{
    Login l;
    const QString anna = l.crea(QStringLiteral("Anna"), Qt::red);
    l.crea(QStringLiteral("Bruno"), Qt::blue);
    Lista orto;
    orto.nome = QStringLiteral("ORTO");
    orto.parole = {{QStringLiteral("ZUCCA"), {}}, {QStringLiteral("CAVOLO"), {}}};
    QString errore;
    QVERIFY(l.liste.salva(QStringLiteral("orto"), orto, errore));
    QVERIFY2(l.liste.perBambino(l.bambini.cartella(anna)).metti(1, QStringLiteral("orto"), errore), qPrintable(errore));

    // Anna's second drawer holds her list, named on it, and her notebook names the list.
    QVERIFY(l.avvia());
    QTest::mouseClick(l.tessera(QStringLiteral("Anna")), Qt::LeftButton);
    Form1 &f = Aula(l);
    QCOMPARE(f.CmdCassetto(1).text(), QStringLiteral("ORTO"));
    QCOMPARE(Presenta(f, 1), QStringLiteral("ZUCCA"));
    QTest::keyClicks(f.Text1, QStringLiteral("ZUCA"));
    QTest::keyClicks(f.Text1, QStringLiteral("CA"));
    l.esci();
    const std::vector<Quaderno::Riga> righe = l.quaderno(anna);
    QCOMPARE(righe.size(), std::size_t(1));
    QCOMPARE(righe.front().lista, QStringLiteral("lista-orto"));
    QCOMPARE(righe.front().titolo, QStringLiteral("ORTO"));
    QCOMPARE(righe.front().rifiutate, (QList<Quaderno::Rifiuto>{{QStringLiteral("A"), 3}}));
    QCOMPARE(l.posizione(anna, 1), QByteArray());
    QFile posizione(l.bambini.posizioni(anna) + u'/' + Liste::FilePosizione(QStringLiteral("orto")));
    QVERIFY(posizione.open(QIODevice::ReadOnly));
    QCOMPARE(posizione.readAll(), QByteArray("1\r\n"));

    // Bruno's second drawer is the shared one: LIVELLO 2.
    QVERIFY(l.avvia());
    QTest::mouseClick(l.tessera(QStringLiteral("Bruno")), Qt::LeftButton);
    Form1 &g = Aula(l);
    QCOMPARE(g.CmdCassetto(1).text(), QStringLiteral("LIVELLO 2"));
    QCOMPARE(Presenta(g, 1), ElenchiParole::Parole(1).at(0));
    l.esci();
}

void TestChiGioca::incollataUnaRiga()
{
    Login l;
    const QString anna = l.crea(QStringLiteral("Anna"), Qt::red);
    QVERIFY(l.avvia());
    QTest::mouseClick(l.tessera(QStringLiteral("Anna")), Qt::LeftButton);
    Form1 &f = Aula(l);
    const QString parola = Presenta(f);
    // A long text pasted into the box, many times over: refused each time.
    for (int i = 0; i < 300; ++i)
        f.Text1->insert(QString(200, u'X'));
    QTest::keyClicks(f.Text1, parola);
    l.esci();
    const std::vector<Quaderno::Riga> righe = l.quaderno(anna);
    QCOMPARE(righe.size(), std::size_t(1));
    QCOMPARE(righe.front().parola, parola);
    // What a line can hold of it: the start of each paste.
    QVERIFY(!righe.front().rifiutate.isEmpty());
    QVERIFY(righe.front().rifiutate.size() <= Quaderno::MassimiRifiuti);
    for (const Quaderno::Rifiuto &r : righe.front().rifiutate) {
        QVERIFY(r.lettera.size() <= Quaderno::MassimoTesto);
        QVERIFY(r.lettera.startsWith(QStringLiteral("XXXX")));
    }
}

QTEST_MAIN(TestChiGioca)
#include "tst_chigioca.moc"
