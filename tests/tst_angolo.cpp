// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's corner used as she would: by the keyboard and by its controls' Italian names.

#include "Angolo.h"
#include "FiguraParola.h"
#include "RitaglioFigura.h"
#include "Registratori.h"

#include <QRadioButton>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The control the teacher's screen reader names so.
template <typename T>
T *chiamato(QWidget &finestra, const QString &nome)
{
    for (T *w : finestra.findChildren<T *>()) {
        if (w->accessibleName() == nome)
            return w;
    }
    qWarning("no control named %s", qPrintable(nome));
    return nullptr;
}

// Answers the next file dialog as the teacher would: the path typed into its name field, then Enter.
void rispondiAlDialogo(const QString &percorso)
{
    QTimer::singleShot(200, [percorso] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        auto *campo = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        campo->setText(percorso);
        QTest::keyClick(campo, Qt::Key_Return);
    });
}

struct Angolino
{
    QTemporaryDir casa;
    LettoreRegistratore lettore;
    Liste liste{casa.path(), {}};
    std::unique_ptr<Angolo> angolo;

    Angolo &apri()
    {
        angolo = std::make_unique<Angolo>(liste, lettore, nullptr, QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA));
        angolo->show();
        angolo->activateWindow();
        if (!QTest::qWaitForWindowActive(angolo.get()))
            qWarning("the corner did not become active");
        return *angolo;
    }

    QString avviso() { return chiamato<QLabel>(*angolo, QStringLiteral("Avviso"))->text(); }
    void clic(const QString &nome) { QTest::mouseClick(chiamato<QPushButton>(*angolo, nome), Qt::LeftButton); }
    void scrivi(const QString &campo, const QString &testo)
    {
        QLineEdit *c = chiamato<QLineEdit>(*angolo, campo);
        c->setFocus();
        digita(c, testo);
    }

    // Each character a key of its own, accented letters too.
    static void digita(QWidget *w, const QString &testo)
    {
        for (const QChar c : testo)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
};

// The word picture's dialog, once it is open and has the focus; then the teacher's keys and clicks.
// chiuso turns true when the hands are done and the dialog is closed. The dialog is looked for
// by a timer, not waited for, since it runs its own event loop when it opens.
void NellaFigura(bool &chiuso, std::function<void(FiguraParola &)> mani)
{
    chiuso = false;
    auto *attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa, &chiuso, mani = std::move(mani)] {
        auto *dialogo = qobject_cast<FiguraParola *>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isAncestorOf(QApplication::focusWidget()))
            return;
        attesa->stop();
        attesa->deleteLater();
        // However the hands end, the dialog closes, so that a failure does not hang the test.
        const auto chiudi = qScopeGuard([&chiuso] {
            if (auto *aperto = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                aperto->reject();
            chiuso = true;
        });
        mani(*dialogo);
    });
    attesa->start(20);
}

// A list of the teacher's with one word, chosen in the corner.
Angolo &ConUnaParola(Angolino &a, const QString &parola)
{
    Lista lista;
    lista.nome = QStringLiteral("ANIMALI");
    lista.parole = {{parola, {}}};
    QString errore;
    if (!a.liste.salva(QStringLiteral("animali"), lista, errore))
        qWarning("%s", qPrintable(errore));
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    chiamato<QListWidget>(angolo, QStringLiteral("Parole"))->setCurrentRow(0);
    return angolo;
}

QSize Dimensione(const QString &file)
{
    return QImageReader(file).size();
}

} // namespace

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
};

void TestAngolo::tuttoDallaTastiera()
{
    Angolino a;
    Angolo &angolo = a.apri();
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("gn e gl"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(a.avviso().contains(QStringLiteral("creata")), qPrintable(a.avviso()));
    // The word field takes the focus: words follow one another with Enter.
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Parola"));
    for (const QString &p : {QStringLiteral("gnomo"), QStringLiteral("l'àncora"), QStringLiteral("alice 1")}) {
        Angolino::digita(QApplication::focusWidget(), p);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QVERIFY(angolo.scelta());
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
    QTest::keyClick(primo, Qt::Key_Right);
    QVERIFY(chiamato<QRadioButton>(angolo, QStringLiteral("LIVELLO 2"))->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Metti nel cassetto"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(a.liste.cassetti()[1].id, angolo.scelta()->id);
    QCOMPARE(a.liste.cassetti()[1].nome, QStringLiteral("GN E GL"));
}

void TestAngolo::letteraRifiutataMentreSiScrive_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("resta");
    QTest::addColumn<QString>("perche");

    QTest::newRow("a full stop") << "CANE." << "CANE" << "«.»";
    QTest::newRow("a letter of another language") << "NIÑO" << "NIO" << "«Ñ»";
    QTest::newRow("lower case becomes capitals") << "caffè" << "CAFFÈ" << "";
    QTest::newRow("a space between parts") << "ALICE 1" << "ALICE 1" << "";
    QTest::newRow("too long for the box") << "PRECIPITEVOLISSIMEVOLMENTE" << "PRECIPITEVOLISSIMEVO" << "casella";
}

void TestAngolo::letteraRifiutataMentreSiScrive()
{
    QFETCH(QString, tasti);
    QFETCH(QString, resta);
    QFETCH(QString, perche);
    Angolino a;
    a.apri();
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("PROVA"));
    a.clic(QStringLiteral("Nuova lista"));
    a.scrivi(QStringLiteral("Parola"), tasti);
    const QString scritta = chiamato<QLineEdit>(*a.angolo, QStringLiteral("Parola"))->text();
    if (perche == QStringLiteral("casella"))
        QVERIFY2(resta.startsWith(scritta.left(10)) && scritta.size() < tasti.size(), qPrintable(scritta));
    else
        QCOMPARE(scritta, resta);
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
    for (int i = 0; i < Lista::MassimoParole - 1; ++i)
        lista.parole.append({QStringLiteral("P%1").arg(i), {}});
    QString errore;
    QVERIFY(a.liste.salva(QStringLiteral("piena"), lista, errore));
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);

    a.scrivi(QStringLiteral("Parola"), QStringLiteral("P3"));
    a.clic(QStringLiteral("Nuova parola"));
    QVERIFY2(a.avviso().contains(QStringLiteral("già nella lista")), qPrintable(a.avviso()));

    chiamato<QLineEdit>(angolo, QStringLiteral("Parola"))->clear();
    a.scrivi(QStringLiteral("Parola"), QStringLiteral("ULTIMA"));
    a.clic(QStringLiteral("Nuova parola"));
    QVERIFY2(a.avviso().contains(QStringLiteral("ora è piena")), qPrintable(a.avviso()));
    a.scrivi(QStringLiteral("Parola"), QStringLiteral("ANCORA"));
    a.clic(QStringLiteral("Nuova parola"));
    QVERIFY2(a.avviso().contains(QStringLiteral("piena: ha già 71")), qPrintable(a.avviso()));
    QCOMPARE(a.liste.trova(QStringLiteral("piena"))->lista.parole.size(), Lista::MassimoParole);
}

void TestAngolo::nomeTroppoLungoPerIlCassetto()
{
    Angolino a;
    a.apri();
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("PRECIPITEVOLISSIMEVOLMENTE"));
    QVERIFY2(a.avviso().contains(QStringLiteral("cassetto")), qPrintable(a.avviso()));
    a.clic(QStringLiteral("Nuova lista"));
    // What was kept fits the drawer, and the list bears it.
    const QList<Liste::Trovata> tutte = a.liste.tutte();
    QCOMPARE(tutte.size(), 1);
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
    QTest::mouseClick(chiamato<QRadioButton>(angolo, QStringLiteral("LIVELLO 3")), Qt::LeftButton);
    a.clic(QStringLiteral("Metti nel cassetto"));
    QCOMPARE(a.liste.cassetti()[2].id, QStringLiteral("orto"));
    QVERIFY(chiamato<QLabel>(angolo, QStringLiteral("Cassetti"))->text().contains(QStringLiteral("LIVELLO 3: ORTO")));

    // Renaming shows on the drawer too.
    QLineEdit *nome = chiamato<QLineEdit>(angolo, QStringLiteral("Nome della lista"));
    nome->clear();
    a.scrivi(QStringLiteral("Nome della lista"), QStringLiteral("ORTO 2"));
    a.clic(QStringLiteral("Rinomina"));
    QCOMPARE(a.liste.cassetti()[2].nome, QStringLiteral("ORTO 2"));

    a.clic(QStringLiteral("Togli dal cassetto"));
    QVERIFY(a.liste.cassetti()[2].id.isEmpty());
    QVERIFY(chiamato<QLabel>(angolo, QStringLiteral("Cassetti"))->text().contains(QStringLiteral("LIVELLO 3: le parole del gioco")));
}

void TestAngolo::listaDellaScuolaNonSiTocca()
{
    QTemporaryDir scuola;
    Angolino a;
    a.liste = Liste(a.casa.path(), {scuola.path()});
    Lista lista;
    lista.nome = QStringLiteral("SCUOLA");
    lista.parole = {{QStringLiteral("BANCO"), {}}};
    QDir().mkpath(scuola.filePath(QStringLiteral("scuola")));
    QFile file(scuola.filePath(QStringLiteral("scuola/lista.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lista.json());
    file.close();

    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    QVERIFY(angolo.scelta() && angolo.scelta()->diSistema);
    QVERIFY(!chiamato<QLineEdit>(angolo, QStringLiteral("Parola"))->isEnabled());
    // It can still go in a drawer.
    a.clic(QStringLiteral("Metti nel cassetto"));
    QCOMPARE(a.liste.cassetti()[0].id, QStringLiteral("scuola"));
}

void TestAngolo::esportaEImporta()
{
    Angolino a;
    Lista lista;
    lista.nome = QStringLiteral("ORTO");
    lista.parole = {{QStringLiteral("ZUCCA"), {}}, {QStringLiteral("CAROTA"), QStringLiteral("caròta")}};
    QString errore;
    QVERIFY(a.liste.salva(QStringLiteral("orto"), lista, errore));
    Angolo &angolo = a.apri();
    chiamato<QListWidget>(angolo, QStringLiteral("Liste"))->setCurrentRow(0);
    QTemporaryDir fuori;
    const QString file = fuori.filePath(QStringLiteral("orto.zibaldo"));

    rispondiAlDialogo(file);
    a.clic(QStringLiteral("Esporta"));
    QVERIFY2(a.avviso().contains(QStringLiteral("esportata")), qPrintable(a.avviso()));
    QVERIFY(QFileInfo(file).size() > 0);

    rispondiAlDialogo(file);
    a.clic(QStringLiteral("Importa"));
    QVERIFY2(a.avviso().contains(QStringLiteral("importata")), qPrintable(a.avviso()));
    QCOMPARE(angolo.scelta()->id, QStringLiteral("orto-2"));
    QCOMPARE(angolo.scelta()->lista, lista);

    // A file that is no list is refused with its reason, and nothing is added.
    const QString rotto = fuori.filePath(QStringLiteral("rotto.zibaldo"));
    QFile f(rotto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("non è un archivio");
    f.close();
    rispondiAlDialogo(rotto);
    a.clic(QStringLiteral("Importa"));
    QVERIFY(!a.avviso().contains(QStringLiteral("importata")));
    QVERIFY(!a.avviso().isEmpty());
    QCOMPARE(a.liste.tutte().size(), 2);
}

void TestAngolo::figuraDallaTastiera_data()
{
    QTest::addColumn<QList<int>>("tasti");
    QTest::addColumn<bool>("messa");

    // The search starts from the word: Enter takes the first drawing found, Enter again puts it.
    QTest::newRow("Enter on the first drawing, Enter to put it") << QList<int>{Qt::Key_Return, Qt::Key_Return} << true;
    QTest::newRow("down to the grid, the next one, Enter, Enter")
        << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return} << true;
    QTest::newRow("the frame moved by the arrows, then Enter")
        << QList<int>{Qt::Key_Return, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Return} << true;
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
    NellaFigura(chiuso, [&tasti](FiguraParola &) {
        for (const int tasto : tasti)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto));
    });
    QListWidget *parole = chiamato<QListWidget>(angolo, QStringLiteral("Parole"));
    parole->setFocus();
    // Alt+F presses "Figura" the way a mnemonic does: a moment later.
    QTest::keyClick(parole, Qt::Key_F, Qt::AltModifier);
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
    NellaFigura(chiuso, [](FiguraParola &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    a.clic(QStringLiteral("Figura"));
    QVERIFY(chiuso);
    QVERIFY(QFile::exists(cartella + QStringLiteral("/GATTO.jpg")));

    // The picture the word has is where the dialog starts; "Senza figura" takes it away, both sizes.
    NellaFigura(chiuso, [](FiguraParola &dialogo) {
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
    f.write("\x89PNG\r\n\x1a\n non è una figura");
    f.close();

    QString detto;
    bool chiuso = false;
    NellaFigura(chiuso, [&](FiguraParola &dialogo) {
        rispondiAlDialogo(rotto);
        QTest::mouseClick(chiamato<QPushButton>(dialogo, QStringLiteral("Apri un file")), Qt::LeftButton);
        detto = chiamato<QLabel>(dialogo, QStringLiteral("Avviso sulla figura"))->text();
        // Nothing was taken, so nothing can be put.
        QVERIFY(dialogo.ritaglio()->cornice()->immagine().isNull());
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
    for (const QString &nome : {QStringLiteral("Nuova lista"), QStringLiteral("Nuova parola"), QStringLiteral("Ascolta"),
                                QStringLiteral("Figura"),
                                QStringLiteral("Metti nel cassetto"), QStringLiteral("Togli dal cassetto"),
                                QStringLiteral("Esporta"), QStringLiteral("Importa")})
        QVERIFY2(chiamato<QPushButton>(angolo, nome), qPrintable(nome));
    // Every control the keyboard reaches has a name a screen reader can say.
    for (QWidget *w : angolo.findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&angolo))
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    }
}

QTEST_MAIN(TestAngolo)
#include "tst_angolo.moc"
