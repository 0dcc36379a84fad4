// SPDX-License-Identifier: GPL-3.0-or-later
// The children's notebooks in the teacher's corner, used as she would: opened from the corner,
// a child and a list chosen by the keyboard, the charts and tables read, the PDF and the CSV
// exported through the file dialog, a practice list made for one child.

#include "Angolo.h"
#include "Bambini.h"
#include "Banco.h"
#include "ElenchiParole.h"
#include "Ingresso.h"
#include "Ripasso.h"
#include "Spazi.h"
#include "QuadernoVista.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QtTest>

using Quaderno::Riga;

namespace {

// Folder of the program's own files, fixed at build time; Angolo and QuadernoVista are given it,
// and ripasso compares copied pictures and sounds against the files in it.
const QString Programma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);

// Looks up a control by its accessible name, the name a screen reader would say, so that every
// test reaches controls as the teacher's keyboard and reader do rather than by object names.
template <typename T>
T *chiamato(QWidget &finestra, const QString &nome)
{
    // The first child with a matching name wins; a name shared by two controls of the same type
    // would always give the one found first.
    for (T *w : finestra.findChildren<T *>()) {
        if (w->accessibleName() == nome)
            return w;
    }
    // A missing name only warns and gives nullptr, so the caller's next use of the control is
    // where the test stops.
    qWarning("no control named %s", qPrintable(nome));
    return nullptr;
}

// Answers the next file dialog as the teacher would: the path typed into its name field, then Enter.
void rispondiAlDialogo(const QString &percorso)
{
    // Must be armed before the click that opens the dialog: the dialog is modal, so the click does
    // not return until it closes, and the timer fires inside the dialog's own event loop after 200
    // ms.
    QTimer::singleShot(200, [percorso] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // If no file dialog is up when the timer fires, nothing is typed and the export is left
        // waiting or cancelled.
        if (!dialogo)
            return;
        // The name field is looked up by its object name, which only exists in Qt's own
        // widget-based dialog.
        auto *campo = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        campo->setText(percorso);
        QTest::keyClick(campo, Qt::Key_Return);
    });
}

QDateTime Alle(const QString &quando)
{
    // Reads "yyyy-MM-dd HH:mm" only; seconds are always zero, which is why the CSV rows end their
    // times with ":00".
    const QDateTime letto = QDateTime::fromString(quando, QStringLiteral("yyyy-MM-dd HH:mm"));
    // Keeps the wall-clock time but pins it to 3600 seconds ahead of UTC, so the stored instants
    // do not depend on the time zone of the machine running the test.
    return QDateTime(letto.date(), letto.time(), Qt::OffsetFromUTC, 3600);
}

// "N@2 I@2": N then I refused at the third letter.
Riga Parola(const QString &quando, const QString &lista, const QString &parola, const QString &rifiuti = {})
{
    // Builds one finished word as the game would have written it. For "RAGNO" in "lista-gn" with
    // "N@2 I@2": titolo is "GN E GL", rifiutate is {N,2},{I,2}, tasti is 5 + 2 = 7 and secondi
    // 4.5, matching the CSV row "RAGNO;7;2;N (3), I (3);4,5".
    Riga riga;
    riga.quando = Alle(quando);
    riga.lista = lista;
    // Any other list id becomes its title by upper case and spaces, so "livello-3" shows as
    // "LIVELLO 3".
    riga.titolo = lista == QStringLiteral("lista-gn") ? QStringLiteral("GN E GL") : lista.toUpper().replace(u'-', u' ');
    riga.parola = parola;
    // Each space-separated item is a letter and a position split at '@'; an empty rifiuti gives no
    // refused letters and tasti equal to the word's length.
    for (const QString &r : rifiuti.split(u' ', Qt::SkipEmptyParts))
        riga.rifiutate.append({r.section(u'@', 0, 0), r.section(u'@', 1).toInt()});
    riga.tasti = int(parola.size() + riga.rifiutate.size());
    riga.secondi = 4.5;
    return riga;
}

// An unreadable or absent file reads as an empty array, so comparisons against expected content
// fail rather than stop the test.
QByteArray Leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    // The parent folder is made first so files can be placed in list and position folders that may
    // not exist yet.
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    // A short write counts as a failure just as a failed open does; both only warn.
    if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size())
        qWarning("cannot write %s", qPrintable(percorso));
}

// Two children: Sara, with words of the game's lists and of her teacher's list GN E GL, and Luca,
// whose notebook has two damaged lines.
struct Classe
{
    // Declared first so the folder exists before liste and bambini take its path, and is removed
    // last, after everything that writes into it.
    QTemporaryDir casa;
    Liste liste{casa.path(), {}};
    Bambini bambini{casa.path()};
    LettoreRegistratore lettore;
    // Destroyed before liste and lettore, which come earlier in the struct, so the corner never
    // outlives the objects it was built from.
    std::unique_ptr<Angolo> angolo;
    // The ids Bambini gave the two children, used for their folders, notebooks and position files.
    QString sara, luca;

    Classe()
    {
        // Her own list is saved under id "gn" in the user folder, so ripasso later finds its media
        // in that list's folder.
        Lista gn;
        gn.nome = QStringLiteral("GN E GL");
        gn.parole = {{QStringLiteral("RAGNO"), {}}, {QStringLiteral("AGLIO"), {}}};
        QString errore;
        if (!liste.salva(QStringLiteral("gn"), gn, errore))
            qWarning("%s", qPrintable(errore));
        // Sara's figures, traced: 6 words and 3+1+0+2+1+2 = 9 refused letters, 1.5 per word; by
        // day 3, 2 and 1 words with 4, 3 and 2 refusals.
        sara = aggiungi(QStringLiteral("Sara"),
                        {Parola("2026-11-03 09:00", "livello-3", "GNOMO", "N@0 I@0 N@3"),
                         Parola("2026-11-03 09:01", "livello-1", "CANE", "K@0"),
                         Parola("2026-11-03 09:02", "livello-1", "TOPO"),
                         Parola("2026-11-04 09:00", "lista-gn", "RAGNO", "N@2 I@2"),
                         Parola("2026-11-04 09:01", "lista-gn", "AGLIO", "L@1"),
                         Parola("2026-11-05 09:00", "livello-1", "CANE", "K@0 K@0")});
        // Luca has 2 words and 1 refused letter, giving 0.5 per word in the class table.
        luca = aggiungi(QStringLiteral("Luca"), {Parola("2026-11-03 10:00", "livello-1", "MELA", "N@0"),
                                                  Parola("2026-11-03 10:01", "livello-1", "SOLE")});
        // Bambini is asked for Luca's notebook path after his rows are written, so the damage
        // lands after two good lines.
        QFile quaderno(bambini.quaderno(luca));
        // Appends a cut-off record and a line of plain text, each ending in a newline: the two
        // damaged lines the view must skip and report.
        if (!quaderno.open(QIODevice::Append) || quaderno.write("{\"t\": rotta\nnon è una riga\n") < 0)
            qWarning("cannot damage Luca's notebook");
    }

    QString aggiungi(const QString &nome, const std::vector<Riga> &righe)
    {
        QString errore;
        // Returns an empty id on failure, with no rows written; callers then pass that empty id
        // on.
        const std::optional<QString> id = bambini.crea(nome, {}, {}, errore);
        if (!id) {
            qWarning("%s", qPrintable(errore));
            return {};
        }
        for (const Riga &riga : righe) {
            // Rows are appended one by one in the order given, which is the order the notebook and
            // the CSV keep.
            if (!Quaderno::Aggiungi(bambini.quaderno(*id), riga, &errore))
                qWarning("%s", qPrintable(errore));
        }
        return *id;
    }

    // The corner, and its notebooks' window opened by Alt+Q, read.
    QuadernoVista *apri()
    {
        // A fresh corner each time; the previous one, if any, is destroyed by the assignment.
        angolo = std::make_unique<Angolo>(liste, lettore, nullptr, Programma, nullptr);
        angolo->show();
        angolo->activateWindow();
        // Alt+Q only reaches the corner once it is the active window, so the wait comes before the
        // key.
        if (!QTest::qWaitForWindowActive(angolo.get()))
            qWarning("the corner did not become active");
        QTest::keyClick(angolo.get(), Qt::Key_Q, Qt::AltModifier);
        // The button is pressed for a moment, as a click shows it, then it opens the window.
        QuadernoVista *vista = nullptr;
        // The lambda assigns vista as it checks, so on success the pointer already holds the
        // window; after 10 seconds the last value, possibly null, is returned.
        if (!QTest::qWaitFor([&] { return (vista = angolo->findChild<QuadernoVista *>()) && vista->pronta(); }, 10000))
            qWarning("the notebooks did not open");
        return vista;
    }
};

// A choice in a drop-down list by the keyboard, as she would make it; then the figures are worked out.
bool Scegli(QuadernoVista &vista, const QString &nome, const QString &voce)
{
    // Returns false, not a crash, when the named drop-down does not exist.
    QComboBox *scelta = chiamato<QComboBox>(vista, nome);
    if (!scelta)
        return false;
    scelta->setFocus();
    // Home first, so the walk always starts from the first entry whatever was chosen before.
    QTest::keyClick(scelta, Qt::Key_Home);
    // At most count() presses: if the entry is absent the loop ends at the last one and the result
    // is false.
    for (int i = 0; i < scelta->count() && scelta->currentText() != voce; ++i)
        QTest::keyClick(scelta, Qt::Key_Down);
    // The figures are worked out after the change, so success also needs the view to report ready
    // within 10 seconds.
    return scelta->currentText() == voce && QTest::qWaitFor([&vista] { return vista.pronta(); }, 10000);
}

// Reads the first series of a chart: the values of bar set number insieme for bars, or the y of
// every point for a line.
QList<qreal> Valori(QChartView *vista, int insieme = 0)
{
    QList<qreal> valori;
    // series().value(0) gives null on an empty chart, so a chart with nothing drawn reads as an
    // empty list.
    auto *barre = qobject_cast<QBarSeries *>(vista->chart()->series().value(0));
    if (barre) {
        for (int i = 0; i < barre->barSets().at(insieme)->count(); ++i)
            valori << barre->barSets().at(insieme)->at(i);
    }
    if (auto *linea = qobject_cast<QLineSeries *>(vista->chart()->series().value(0))) {
        // Rounded to two decimals so averages compare exactly: 4 refusals over 3 words is 1.333…,
        // read as 1.33.
        for (const QPointF &p : linea->points())
            valori << std::round(p.y() * 100) / 100;
    }
    return valori;
}

QStringList Colonna(QTableWidget *tabella, int colonna)
{
    QStringList celle;
    // Every row is expected to hold an item in the given column.
    for (int i = 0; i < tabella->rowCount(); ++i)
        celle << tabella->item(i, colonna)->text();
    return celle;
}

// The page objects of a PDF (not the page tree, /Pages).
int Pagine(const QByteArray &pdf)
{
    // "/Page" not followed by a letter, so the single "/Pages" tree node is not counted, only each
    // page.
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    // Latin-1 maps every byte to one character, so binary streams inside the PDF cannot break the
    // conversion.
    return int(QString::fromLatin1(pdf).count(pagina));
}

} // namespace

class TestVista : public QObject
{
    Q_OBJECT

private slots:
    void unBambino();
    void laClasse();
    void unaLista();
    void tuttoConLaTastiera();
    void csv_data();
    void csv();
    void pdf();
    void destinazioneNonScrivibile_data();
    void destinazioneNonScrivibile();
    void ripasso();
    void nomeDelRipasso_data();
    void nomeDelRipasso();
    void senzaBambini();
    void dallAula();
};

// One child's figures: summary, charts, hardest words and swapped letters, then the same view
// switched to Luca.
void TestVista::unBambino()
{
    Classe classe;
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Sara")));
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Riassunto"))->text(),
             QStringLiteral("Sara: 6 parole finite, 9 lettere rifiutate (1,5 per parola)."));
    // Her notebook is whole: nothing skipped is said.
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Lettura"))->text(), QString());

    // Three days: 3, 2 and 1 words; 4 letters refused over 3 words, 3 over 2, 2 over 1.
    QChartView *parole = chiamato<QChartView>(*vista, QStringLiteral("Parole finite"));
    // Bars per day; the axis labels carry day and month without the year.
    QCOMPARE(Valori(parole), (QList<qreal>{3, 2, 1}));
    QCOMPARE(qobject_cast<QBarCategoryAxis *>(parole->chart()->axes(Qt::Horizontal).first())->categories(),
             (QStringList{"3/11", "4/11", "5/11"}));
    QCOMPARE(Valori(chiamato<QChartView>(*vista, QStringLiteral("Lettere rifiutate per parola"))),
             (QList<qreal>{1.33, 1.5, 2}));
    // The chart's accessible description repeats its values as text, day then count, for a screen
    // reader.
    QVERIFY(parole->accessibleDescription().contains(QStringLiteral("3/11 3; 4/11 2; 5/11 1")));

    // CANE and GNOMO both had three letters refused: CANE was tried last.
    QTableWidget *difficili = chiamato<QTableWidget>(*vista, QStringLiteral("Parole più difficili"));
    // Ordered by refused letters, most first; on equal totals the word tried more recently comes
    // first.
    QCOMPARE(Colonna(difficili, 0), (QStringList{"CANE", "GNOMO", "RAGNO", "AGLIO"}));
    // Column 1 is the total of refused letters over every try, column 2 the number of tries: CANE
    // 1+2 over 2 tries.
    QCOMPARE(Colonna(difficili, 1), (QStringList{"3", "3", "2", "1"}));
    QCOMPARE(Colonna(difficili, 2), (QStringList{"2", "1", "1", "1"}));
    // Column 4 names each swap once per word with its count when repeated; in GNOMO the N at
    // position 3 stands where M is.
    QCOMPARE(Colonna(difficili, 4), (QStringList{"K al posto di C (3 volte)", "NI al posto di GN, N al posto di M",
                                                 "NI al posto di GN", "L al posto di GLI"}));
    QTableWidget *scambi = chiamato<QTableWidget>(*vista, QStringLiteral("Lettere scambiate"));
    // Each swap counted across her words: K for C three times, NI for GN twice, once in GNOMO and
    // once in RAGNO.
    QCOMPARE(Colonna(scambi, 0), (QStringList{"K al posto di C", "NI al posto di GN", "L al posto di GLI", "N al posto di M"}));
    QCOMPARE(Colonna(scambi, 1), (QStringList{"3", "2", "1", "1"}));

    // Luca's two damaged lines are skipped and said.
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Luca")));
    // The damaged lines are reported only for the child whose notebook held them, by name.
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Lettura"))->text(), QStringLiteral("2 righe rovinate saltate (Luca)."));
    QCOMPARE(Colonna(difficili, 0), QStringList{"MELA"});
    // Both of his words fall on one day, so one bar of 2.
    QCOMPARE(Valori(parole), QList<qreal>{2});
}

// With no child chosen the view opens on the whole class.
void TestVista::laClasse()
{
    Classe classe;
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    // Two children: the class first, in the order of their names.
    QCOMPARE(chiamato<QComboBox>(*vista, QStringLiteral("Bambino"))->currentText(), QStringLiteral("Tutta la classe"));
    QChartView *grafo = chiamato<QChartView>(*vista, QStringLiteral("La classe a confronto"));
    QVERIFY(grafo->isVisible());
    // Set 0 is words finished and set 1 refused letters, one bar per child in name order: Luca
    // then Sara.
    QCOMPARE(Valori(grafo, 0), (QList<qreal>{2, 6}));
    QCOMPARE(Valori(grafo, 1), (QList<qreal>{1, 9}));
    QTableWidget *tabella = chiamato<QTableWidget>(*vista, QStringLiteral("La classe"));
    QCOMPARE(Colonna(tabella, 0), (QStringList{"Luca", "Sara"}));
    // 1 over 2 words is 0,5 and 9 over 6 is 1,5, written with a decimal comma.
    QCOMPARE(Colonna(tabella, 3), (QStringList{"0,5", "1,5"}));
    // A child's hardest words are at most three here: Sara's fourth, AGLIO, is left out.
    QCOMPARE(Colonna(tabella, 4), (QStringList{"MELA", "CANE, GNOMO, RAGNO"}));
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Lettura"))->text(), QStringLiteral("2 righe rovinate saltate (Luca)."));
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Riassunto"))->text(),
             QStringLiteral("La classe: 2 bambini, 8 parole finite, 10 lettere rifiutate (1,3 per parola)."));
    // Only a child has a practice list.
    QVERIFY(!chiamato<QPushButton>(*vista, QStringLiteral("Parole da ripassare"))->isVisible());
}

// Lists offered, then one list narrowing both a child's figures and the class chart.
void TestVista::unaLista()
{
    Classe classe;
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    QComboBox *liste = chiamato<QComboBox>(*vista, QStringLiteral("Lista"));
    // The game's lists in their drawers' order, then hers.
    QStringList nomi;
    for (int i = 0; i < liste->count(); ++i)
        nomi << liste->itemText(i);
    // The lists shown are only those found in the notebooks; LIVELLO 2 appears nowhere in them and
    // is absent.
    QCOMPARE(nomi, (QStringList{"Tutte le liste", "LIVELLO 1", "LIVELLO 3", "GN E GL"}));
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Sara")));
    QVERIFY(Scegli(*vista, QStringLiteral("Lista"), QStringLiteral("GN E GL")));
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Riassunto"))->text(),
             QStringLiteral("Sara: 2 parole finite, 3 lettere rifiutate (1,5 per parola)."));
    QCOMPARE(Colonna(chiamato<QTableWidget>(*vista, QStringLiteral("Parole più difficili")), 0), (QStringList{"RAGNO", "AGLIO"}));
    QCOMPARE(Valori(chiamato<QChartView>(*vista, QStringLiteral("Parole finite"))), QList<qreal>{2});
    // The class, for that list alone: Luca never played it.
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Tutta la classe")));
    // Luca's bar stays in the chart with value 0 rather than being dropped.
    QCOMPARE(Valori(chiamato<QChartView>(*vista, QStringLiteral("La classe a confronto"))), (QList<qreal>{0, 2}));
}

void TestVista::tuttoConLaTastiera()
{
    Classe classe;
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    // Alt shortcuts only reach the window once it is active.
    QVERIFY(QTest::qWaitForWindowActive(vista));
    // Alt+B and Alt+L reach the two choices; every control the teacher uses has a name and takes the focus.
    QTest::keyClick(vista, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), chiamato<QComboBox>(*vista, QStringLiteral("Bambino")));
    QTest::keyClick(vista, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), chiamato<QComboBox>(*vista, QStringLiteral("Lista")));
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Sara")));
    QStringList raggiunti;
    QWidget *primo = QApplication::focusWidget();
    // Tabs round the window up to 40 times, stopping when the focus returns to where it began;
    // each control reached must have a name, and its class name is the failure message.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *ora = QApplication::focusWidget();
        if (ora == primo)
            break;
        QVERIFY2(!ora->accessibleName().isEmpty(), ora->metaObject()->className());
        raggiunti << ora->accessibleName();
    }
    // The reached names must include these; "LIVELLO 1" here is one of the drawer choices for the
    // practice list.
    for (const char *nome : {"Lista", "Esporta PDF", "Esporta CSV", "Parole finite", "Lettere rifiutate per parola",
                             "Parole più difficili", "Lettere scambiate", "Parole da ripassare", "LIVELLO 1"})
        QVERIFY2(raggiunti.contains(QString::fromUtf8(nome)), nome);
    // Escape closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Waits until the window is gone from the corner's children, not only hidden.
    QTRY_VERIFY(!classe.angolo->findChild<QuadernoVista *>());
}

void TestVista::csv_data()
{
    // Each row: the child and the list to choose, and the data rows expected after the header.
    QTest::addColumn<QString>("bambino");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QByteArray>("righe");

    // Positions in "Quali e dove" are one more than those stored: N@3 in GNOMO is written "N (4)".
    const QByteArray gnomo = "Sara;2026-11-03 09:00:00;LIVELLO 3;GNOMO;8;3;N (1), I (1), N (4);4,5;0\r\n";
    const QByteArray cane1 = "Sara;2026-11-03 09:01:00;LIVELLO 1;CANE;5;1;K (1);4,5;0\r\n";
    const QByteArray topo = "Sara;2026-11-03 09:02:00;LIVELLO 1;TOPO;4;0;;4,5;0\r\n";
    const QByteArray ragno = "Sara;2026-11-04 09:00:00;GN E GL;RAGNO;7;2;N (3), I (3);4,5;0\r\n";
    const QByteArray aglio = "Sara;2026-11-04 09:01:00;GN E GL;AGLIO;6;1;L (2);4,5;0\r\n";
    const QByteArray cane2 = "Sara;2026-11-05 09:00:00;LIVELLO 1;CANE;6;2;K (1), K (1);4,5;0\r\n";
    const QByteArray mela = "Luca;2026-11-03 10:00:00;LIVELLO 1;MELA;5;1;N (1);4,5;0\r\n";
    const QByteArray sole = "Luca;2026-11-03 10:01:00;LIVELLO 1;SOLE;4;0;;4,5;0\r\n";
    QTest::newRow("a child, every list") << "Sara" << "Tutte le liste" << gnomo + cane1 + topo + ragno + aglio + cane2;
    QTest::newRow("a child, her teacher's list") << "Sara" << "GN E GL" << ragno + aglio;
    // The class rows come child by child in name order, Luca before Sara, not in time order.
    QTest::newRow("the class, one list") << "Tutta la classe" << "LIVELLO 1" << mela + sole + cane1 + topo + cane2;
    // No row at all: the file holds only the header and the notice counts 0 rows.
    QTest::newRow("a list the child never played") << "Luca" << "GN E GL" << QByteArray();
}

void TestVista::csv()
{
    QFETCH(QString, bambino);
    QFETCH(QString, lista);
    QFETCH(QByteArray, righe);
    Classe classe;
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), bambino));
    QVERIFY(Scegli(*vista, QStringLiteral("Lista"), lista));
    const QString file = classe.casa.filePath(QStringLiteral("quaderno.csv"));
    rispondiAlDialogo(file);
    // The dialog is answered by the timer set just before; the file is written when the click
    // returns.
    QTest::mouseClick(chiamato<QPushButton>(*vista, QStringLiteral("Esporta CSV")), Qt::LeftButton);
    const QByteArray attesa = "\xEF\xBB\xBF"
                              "Bambino;Data e ora;Lista;Parola;Tasti;Lettere rifiutate;Quali e dove;Secondi;Ripeti\r\n"
                              + righe;
    QCOMPARE(Leggi(file), attesa);
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Avviso"))->text(),
             QStringLiteral("CSV esportato in %1: %2 righe.").arg(QDir::toNativeSeparators(file)).arg(righe.count('\n')));
}

// The whole class gives one page per child, a child alone one page.
void TestVista::pdf()
{
    Classe classe;
    // A third child with no word yet still has a page.
    classe.aggiungi(QStringLiteral("Zoe"), {});
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    const QString tutti = classe.casa.filePath(QStringLiteral("classe.pdf"));
    rispondiAlDialogo(tutti);
    QTest::mouseClick(chiamato<QPushButton>(*vista, QStringLiteral("Esporta PDF")), Qt::LeftButton);
    const QByteArray pdf = Leggi(tutti);
    QVERIFY(pdf.startsWith("%PDF-"));
    // trimmed() allows line ends after the final marker.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(Pagine(pdf), 3);
    QVERIFY(chiamato<QLabel>(*vista, QStringLiteral("Avviso"))->text().contains(QStringLiteral("3 pagine, una per bambino")));

    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Sara")));
    const QString sara = classe.casa.filePath(QStringLiteral("sara.pdf"));
    rispondiAlDialogo(sara);
    QTest::mouseClick(chiamato<QPushButton>(*vista, QStringLiteral("Esporta PDF")), Qt::LeftButton);
    QCOMPARE(Pagine(Leggi(sara)), 1);
}

void TestVista::destinazioneNonScrivibile_data()
{
    QTest::addColumn<QString>("bottone");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("PDF") << "Esporta PDF" << "Non si può scrivere il PDF in ";
    QTest::newRow("CSV") << "Esporta CSV" << "Non si può scrivere il CSV in ";
}

// An export to a path that cannot be a folder must fail with a notice and leave nothing behind.
void TestVista::destinazioneNonScrivibile()
{
    QFETCH(QString, bottone);
    QFETCH(QString, messaggio);
    Classe classe;
    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    // Inside a file: no folder there, whoever runs the test.
    const QString file = classe.casa.filePath(QStringLiteral("un-file"));
    Scrivi(file, "x");
    // A path below a regular file can never be created, whatever the permissions of the user
    // running the test.
    const QString destinazione = file + QStringLiteral("/quaderni");
    rispondiAlDialogo(destinazione);
    QTest::mouseClick(chiamato<QPushButton>(*vista, bottone), Qt::LeftButton);
    // The notice must begin with the message and the path exactly as typed; the full text is the
    // failure message.
    QVERIFY2(chiamato<QLabel>(*vista, QStringLiteral("Avviso"))->text().startsWith(messaggio + destinazione),
             qPrintable(chiamato<QLabel>(*vista, QStringLiteral("Avviso"))->text()));
    // The file standing in the way must be untouched.
    QCOMPARE(Leggi(file), QByteArray("x"));
    // Nothing left beside the file either.
    QCOMPARE(QDir(classe.casa.path()).entryList(QDir::Files), QStringList{"un-file"});
}

void TestVista::ripasso()
{
    // Media for the practice list come from three places: her recordings, the program folder and
    // her own list's folder.
    Classe classe;
    // Where the classroom found each word: her recording of CANE, the game's GNOMO, her list's RAGNO and AGLIO.
    const Registrazioni registrazioni(classe.casa.path());
    QString errore;
    // Her recording of CANE is stored against the first shared drawer.
    QVERIFY(registrazioni.salva(Registrazioni::ChiaveCassetto(0), QStringLiteral("CANE"), "la sua voce", errore));
    const QString gn = classe.liste.cartellaUtente() + QStringLiteral("/gn/");
    Scrivi(gn + QStringLiteral("RAGNO.wav"), "ragno della lista");
    Scrivi(gn + QStringLiteral("RAGNO.jpg"), "figura del ragno");
    Scrivi(gn + QStringLiteral("AGLIO.jpg"), "figura dell'aglio");
    Scrivi(gn + QStringLiteral("AGLIO@2x.jpg"), "figura grande dell'aglio");
    // Sara was halfway through an earlier practice list.
    Scrivi(classe.bambini.posizioni(classe.sara) + QStringLiteral("/lista-ripasso-sara.txt"), "3\r\n");
    // Luca's drawers as they were, to show making Sara's list does not touch them.
    const QByteArray cassettiDiLuca = Leggi(classe.bambini.cartella(classe.luca) + QStringLiteral("/cassetti.json"));

    QuadernoVista *vista = classe.apri();
    QVERIFY(vista);
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Sara")));
    // LIVELLO 2 chooses where the list goes: it ends up at index 1 of her drawers, as LIVELLO 3
    // later puts it at index 2.
    QTest::mouseClick(chiamato<QRadioButton>(*vista, QStringLiteral("LIVELLO 2")), Qt::LeftButton);
    QTest::mouseClick(chiamato<QPushButton>(*vista, QStringLiteral("Parole da ripassare")), Qt::LeftButton);
    // AGLIO has pictures in her list's folder but no sound anywhere, so it is named as without
    // voice.
    QCOMPARE(chiamato<QLabel>(*vista, QStringLiteral("Avviso"))->text(),
             QStringLiteral("«RIPASSO SARA» è nel cassetto LIVELLO 2 di Sara: CANE, GNOMO, RAGNO, AGLIO. "
                            "Senza voce: AGLIO."));

    // The hardest words, in their order.
    const std::optional<Liste::Trovata> fatta = classe.liste.trova(QStringLiteral("ripasso-sara"));
    // Found as a user list, not one of the game's own.
    QVERIFY(fatta && !fatta->diSistema);
    QCOMPARE(fatta->lista.nome, QStringLiteral("RIPASSO SARA"));
    QStringList parole;
    for (const VoceLista &v : fatta->lista.parole)
        parole << v.parola;
    QCOMPARE(parole, (QStringList{"CANE", "GNOMO", "RAGNO", "AGLIO"}));
    const QString qui = fatta->cartella + u'/';
    // Her recording wins for CANE's sound, while its picture comes from the program folder.
    QCOMPARE(Leggi(qui + QStringLiteral("CANE.wav")), QByteArray("la sua voce"));
    QCOMPARE(Leggi(qui + QStringLiteral("CANE.jpg")), Leggi(Programma + QStringLiteral("/CANE.jpg")));
    QCOMPARE(Leggi(qui + QStringLiteral("GNOMO.wav")), Leggi(Programma + QStringLiteral("/GNOMO.wav")));
    QCOMPARE(Leggi(qui + QStringLiteral("GNOMO@2x.jpg")), Leggi(Programma + QStringLiteral("/GNOMO@2x.jpg")));
    // Guards against two empty reads comparing equal when the program folder lacks the sound.
    QVERIFY(!Leggi(qui + QStringLiteral("GNOMO.wav")).isEmpty());
    QCOMPARE(Leggi(qui + QStringLiteral("RAGNO.wav")), QByteArray("ragno della lista"));
    QCOMPARE(Leggi(qui + QStringLiteral("AGLIO@2x.jpg")), QByteArray("figura grande dell'aglio"));
    QVERIFY(!QFile::exists(qui + QStringLiteral("AGLIO.wav")));

    // Her drawer alone: not the shared ones, not Luca's; she starts from the first word.
    const auto suoi = classe.liste.perBambino(classe.bambini.cartella(classe.sara)).cassetti();
    QCOMPARE(suoi[1].id, QStringLiteral("ripasso-sara"));
    QCOMPARE(suoi[1].nome, QStringLiteral("RIPASSO SARA"));
    // The drawers on either side stay empty.
    QVERIFY(suoi[0].id.isEmpty() && suoi[2].id.isEmpty());
    // No shared drawer file appears in the home folder.
    QVERIFY(!QFile::exists(classe.casa.filePath(QStringLiteral("cassetti.json"))));
    QCOMPARE(Leggi(classe.bambini.cartella(classe.luca) + QStringLiteral("/cassetti.json")), cassettiDiLuca);
    QVERIFY(classe.liste.perBambino(classe.bambini.cartella(classe.luca)).cassetti()[1].id.isEmpty());
    // The old position is removed, so she starts from the first word.
    QVERIFY(!QFile::exists(classe.bambini.posizioni(classe.sara) + QStringLiteral("/lista-ripasso-sara.txt")));
    // The corner lists it among hers.
    QVERIFY(!classe.angolo->findChild<QListWidget *>()->findItems(QStringLiteral("RIPASSO SARA"), Qt::MatchExactly).isEmpty());

    // Made again from her list alone, in LIVELLO 3: it takes the place of the one before, whole.
    QVERIFY(Scegli(*vista, QStringLiteral("Lista"), QStringLiteral("GN E GL")));
    QTest::mouseClick(chiamato<QRadioButton>(*vista, QStringLiteral("LIVELLO 3")), Qt::LeftButton);
    QTest::mouseClick(chiamato<QPushButton>(*vista, QStringLiteral("Parole da ripassare")), Qt::LeftButton);
    const std::optional<Liste::Trovata> rifatta = classe.liste.trova(QStringLiteral("ripasso-sara"));
    QVERIFY(rifatta);
    QCOMPARE(rifatta->lista.parole.size(), 2);
    QCOMPARE(rifatta->lista.parole.at(0).parola, QStringLiteral("RAGNO"));
    // CANE's sound is gone, so the folder was replaced whole rather than added to.
    QVERIFY(!QFile::exists(qui + QStringLiteral("CANE.wav")));
    QVERIFY(QFile::exists(qui + QStringLiteral("RAGNO.jpg")));
    QCOMPARE(classe.liste.perBambino(classe.bambini.cartella(classe.sara)).cassetti()[2].id, QStringLiteral("ripasso-sara"));
    // Nothing half made is left beside the lists.
    QCOMPARE(QDir(classe.liste.cartellaUtente()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"gn", "ripasso-sara"}));
}

// Names for a child's practice list: nome and id in, the drawer name and list id expected out.
void TestVista::nomeDelRipasso_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("id");
    // lista is the expected name; ending in "…" it is only the longest prefix the result may
    // equal.
    QTest::addColumn<QString>("lista"); // the list's name; ending in "…": cut there to fit
    QTest::addColumn<QString>("idLista");

    QTest::newRow("a name") << "Sara" << "sara" << "RIPASSO SARA" << "ripasso-sara";
    QTest::newRow("the accents a drawer shows") << "Niccolò" << "niccolo" << "RIPASSO NICCOLÒ" << "ripasso-niccolo";
    QTest::newRow("an accent it does not") << "Zoë" << "zoe" << "RIPASSO ZOE" << "ripasso-zoe";
    // Hyphens and apostrophes in the id become hyphens: anna-lu-d-amico, prefixed with "ripasso-".
    QTest::newRow("a hyphen and an apostrophe") << "Anna-Lù D'Amico" << "anna-lu-d-amico" << "RIPASSO ANNA LÙ D'AMICO…"
                                                << "ripasso-anna-lu-d-amico";
    // A name with no letter a drawer can show falls back to the child's id.
    QTest::newRow("no letter a drawer takes: the id") << "🦊 李" << "bambino-2" << "RIPASSO BAMBINO 2" << "ripasso-bambino-2";
    QTest::newRow("too long for the drawer") << "Maria Giovanna Francesca" << "maria-giovanna-francesca"
                                             << "RIPASSO MARIA GIOVANNA FRANCESCA…" << "ripasso-maria-giovanna-francesca";
    QTest::newRow("an id at the longest")
        << "Sara" << QString(60, u'a') << "RIPASSO SARA" << QStringLiteral("ripasso-") + QString(56, u'a');
}

void TestVista::nomeDelRipasso()
{
    QFETCH(QString, nome);
    QFETCH(QString, id);
    QFETCH(QString, lista);
    QFETCH(QString, idLista);
    // Ripasso::Nome is pure, so these rows need no window or folder.
    const QString fatto = Ripasso::Nome(nome, id);
    // Always a name a drawer takes and shows whole.
    QVERIFY2(Lista::ControllaNome(fatto).isEmpty(), qPrintable(fatto));
    QVERIFY2(Spazi::StaNelCassetto(fatto), qPrintable(fatto));
    if (lista.endsWith(u'…'))
        QVERIFY2(lista.chopped(1).startsWith(fatto) && fatto.size() > 8, qPrintable(fatto));
    else
        QCOMPARE(fatto, lista);
    QCOMPARE(Ripasso::Id(id), idLista);
    // The list id must also pass the rule Liste applies to every list id.
    QVERIFY(Liste::IdValido(Ripasso::Id(id)));
}

void TestVista::senzaBambini()
{
    QTemporaryDir casa;
    const Liste liste(casa.path(), {});
    // The view is built on its own, without a corner, over an empty home folder.
    QuadernoVista vista(liste, Programma);
    vista.show();
    QTRY_VERIFY(vista.pronta());
    QVERIFY(chiamato<QLabel>(vista, QStringLiteral("Lettura"))->text().startsWith(QStringLiteral("Non ci sono ancora bambini")));
    QVERIFY(!chiamato<QPushButton>(vista, QStringLiteral("Esporta PDF"))->isEnabled());
    // With no child, both exporting and choosing a child are refused.
    QVERIFY(!chiamato<QComboBox>(vista, QStringLiteral("Bambino"))->isEnabled());
}

void TestVista::dallAula()
{
    // A child plays in the real classroom: chosen in "Chi gioca?", one letter refused, the word finished.
    QTemporaryDir programma, casa;
    LettoreRegistratore lettore;
    UscitaRegistratore uscita;
    DialoghiRegistratore dialoghi;
    CasualeFisso casuale;
    CartellaFissa cartella(programma.path(), casa.path());
    const Liste liste(casa.path(), {});
    const Bambini bambini(casa.path());
    QString errore;
    // Two children, so "Chi gioca?" shows a tile for each and the choice is made by name.
    QVERIFY2(bambini.crea(QStringLiteral("Anna"), {}, {}, errore), qPrintable(errore));
    QVERIFY2(bambini.crea(QStringLiteral("Bruno"), {}, {}, errore), qPrintable(errore));
    {
        Ingresso ingresso(Servizi{lettore, uscita, dialoghi, casuale, cartella}, liste, [] {});
        QVERIFY(ingresso.apri());
        QAbstractButton *anna = nullptr;
        for (QAbstractButton *t : ingresso.domanda()->tessere())
            anna = t->accessibleName() == QStringLiteral("Anna") ? t : anna;
        QVERIFY(anna);
        QTest::mouseClick(anna, Qt::LeftButton);
        Form1 *aula = ingresso.aula();
        QVERIFY(aula && QTest::qWaitForWindowExposed(aula));
        // The first drawer, then the button that starts a word; the fixed random source is what
        // makes the word always ABETE.
        QTest::mouseClick(&aula->CmdCassetto(0), Qt::LeftButton);
        QTest::mouseClick(aula->Command3, Qt::LeftButton);
        QCOMPARE(variabili(*aula).ParolaCorrente, QStringLiteral("ABETE"));
        // R is refused at position 1 and does not stay in the field, so "BETE" completes the word.
        QTest::keyClicks(aula->Text1, QStringLiteral("AR"));
        QTest::keyClicks(aula->Text1, QStringLiteral("BETE"));
        QCOMPARE(aula->Text1->text(), QStringLiteral("ABETE"));
        QTest::mouseClick(&aula->command1(0), Qt::LeftButton);
    }

    // The teacher's view shows that letter and that word; and so does its CSV.
    const std::unique_ptr<Angolo> angolo = std::make_unique<Angolo>(liste, lettore, nullptr, programma.path(), nullptr);
    angolo->show();
    QVERIFY(QTest::qWaitForWindowActive(angolo.get()));
    QTest::keyClick(angolo.get(), Qt::Key_Q, Qt::AltModifier);
    QuadernoVista *vista = nullptr;
    QTRY_VERIFY((vista = angolo->findChild<QuadernoVista *>()) && vista->pronta());
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Anna")));
    QTableWidget *difficili = chiamato<QTableWidget>(*vista, QStringLiteral("Parole più difficili"));
    QCOMPARE(Colonna(difficili, 0), QStringList{"ABETE"});
    QCOMPARE(Colonna(difficili, 1), QStringList{"1"});
    QCOMPARE(Colonna(difficili, 4), QStringList{"R al posto di B"});
    QCOMPARE(Colonna(chiamato<QTableWidget>(*vista, QStringLiteral("Lettere scambiate")), 0), QStringList{"R al posto di B"});
    const QString file = casa.filePath(QStringLiteral("anna.csv"));
    rispondiAlDialogo(file);
    QTest::mouseClick(chiamato<QPushButton>(*vista, QStringLiteral("Esporta CSV")), Qt::LeftButton);
    // Three pieces: header, the one row, and the empty piece after the final line end.
    const QList<QByteArray> righe = Leggi(file).split('\n');
    QCOMPARE(righe.size(), 3);
    // The row carries the time of play, so either today or yesterday is accepted when the test
    // runs across midnight.
    QVERIFY2(righe.at(1).startsWith("Anna;" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1()) ||
                 righe.at(1).startsWith("Anna;" + QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toLatin1()),
             righe.at(1).constData());
    // The refused R at position 1 is written "R (2)", one more than stored.
    QVERIFY2(righe.at(1).contains(";LIVELLO 1;ABETE;5;1;R (2);"), righe.at(1).constData());
    // Bruno played nothing.
    QVERIFY(Scegli(*vista, QStringLiteral("Bambino"), QStringLiteral("Bruno")));
    // A child with no words shows an empty table.
    QCOMPARE(difficili->rowCount(), 0);
}

QTEST_MAIN(TestVista)
#include "tst_vista.moc"
