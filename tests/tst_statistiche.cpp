// SPDX-License-Identifier: GPL-3.0-or-later
// What the notebooks tell the teacher, with no window: which letter stood in for which, the
// hardest words, the days and weeks, the lists, and the table for a spreadsheet.

#include "Statistiche.h"

#include <QtTest>

using Quaderno::Riga;
using Quaderno::Rifiuto;
using namespace Statistiche;

// Registers Riga as a metatype so that rigaCsv_data can declare a Riga column and rigaCsv can
// QFETCH it.
Q_DECLARE_METATYPE(Quaderno::Riga)

namespace {

// In Rome in winter, one hour ahead of UTC.
QDateTime Alle(const QString &quando, int offset = 3600)
{
    // The format has no seconds, so every time built here falls on a whole minute, and the CSV
    // rows below show ":00".
    const QDateTime letto = QDateTime::fromString(quando, QStringLiteral("yyyy-MM-dd HH:mm"));
    // The date and time are rebuilt with a fixed offset, so the result does not depend on the
    // machine's zone. For example, Alle("2026-11-04 00:30") is 23:30 UTC on the 3rd.
    return QDateTime(letto.date(), letto.time(), Qt::OffsetFromUTC, offset);
}

// "N@2 I@2": N then I refused at the third letter; "@3" a key that took a letter away.
QList<Rifiuto> Rifiuti(const QString &testo)
{
    QList<Rifiuto> rifiuti;
    for (const QString &r : testo.split(u' ', Qt::SkipEmptyParts)) {
        // The last '@' splits each token. The text before it may be empty, which is a deletion, or
        // several characters, which is a paste. The number after it may be negative, as in "Y@-1".
        const qsizetype chiocciola = r.lastIndexOf(u'@');
        // Each token becomes one Rifiuto, taken in the order written, so "D@2 B@2" gives D first
        // and B second.
        rifiuti.append({r.left(chiocciola), r.mid(chiocciola + 1).toInt()});
    }
    return rifiuti;
}

// Builds one test line. The defaults are 09:00 on the 3rd, in the livello-1 list, so most calls
// name only the word and its refusals.
Riga Parola(const QString &parola, const QString &rifiuti = {}, const QString &quando = QStringLiteral("2026-11-03 09:00"),
            const QString &lista = QStringLiteral("livello-1"))
{
    Riga riga;
    riga.quando = Alle(quando);
    riga.lista = lista;
    // Any list other than livello-1 gets the title "GN E GL". The tests that need another title
    // overwrite it afterwards.
    riga.titolo = lista == QStringLiteral("livello-1") ? QStringLiteral("LIVELLO 1") : QStringLiteral("GN E GL");
    riga.parola = parola;
    riga.rifiutate = Rifiuti(rifiuti);
    // Keys pressed are the letters plus the refusals. For example, BAGNO with "N@2 I@2 @4" gives 5
    // + 3 = 8, the 8 in its CSV row.
    riga.tasti = int(parola.size() + riga.rifiutate.size());
    // A fixed 4.5 seconds, which is the "4,5" that closes most expected CSV rows.
    riga.secondi = 4.5;
    return riga;
}

QStringList Descritte(const std::vector<Sostituzione> &sostituzioni)
{
    QStringList testi;
    for (const Sostituzione &s : sostituzioni)
        testi << Descrivi(s) + (s.volte > 1 ? QStringLiteral(" x%1").arg(s.volte) : QString());
    return testi;
}

} // namespace

// Each private slot is a QtTest case. The slots ending in _data fill rows for their partner slot
// of the same name.
class TestStatistiche : public QObject
{
    Q_OBJECT

private slots:
    void sostituzioni_data();
    void sostituzioni();
    void sostituzioniContate();
    void piuDifficili();
    void giorniESettimane();
    void unaListaOTutte();
    void listeUsate();
    void rigaCsv_data();
    void rigaCsv();
    void csvIntero();
};

// Each row gives a word, its refusals in the notation of Rifiuti (0-based positions into the
// word), and the descriptions expected in order.
void TestStatistiche::sostituzioni_data()
{
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("rifiuti");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("one letter for another") << "CANE" << "K@0" << QStringList{"K al posto di C"};
    QTest::newRow("two tries at one letter are two")
        << "TOPO" << "D@2 B@2" << QStringList{"D al posto di P", "B al posto di P"};
    // Both tries at position 2 fall on the G of GN and join into one substitution of the whole
    // group.
    QTest::newRow("NI typed for GN") << "BAGNO" << "N@2 I@2" << QStringList{"NI al posto di GN"};
    QTest::newRow("N alone for GN") << "GNOMO" << "N@0" << QStringList{"N al posto di GN"};
    // BAGNO's GN is two letters long, so only the first two tries count and the O is dropped.
    QTest::newRow("the tries cut to the group's length")
        << "BAGNO" << "N@2 I@2 O@2" << QStringList{"NI al posto di GN"};
    QTest::newRow("the group's kept letters first: CI for CH")
        << "CHIAVE" << "I@1" << QStringList{"CI al posto di CH"};
    // Tries at different positions of one group stay separate. The try at 3 keeps the G before it,
    // giving GI.
    QTest::newRow("two spots of one group are two tries")
        << "BAGNO" << "N@2 I@3" << QStringList{"N al posto di GN", "GI al posto di GN"};
    QTest::newRow("the trigraph before the digraph: LI for GLI")
        << "FIGLIO" << "L@2 I@2" << QStringList{"LI al posto di GLI"};
    QTest::newRow("GL not followed by I") << "GLOBO" << "L@0" << QStringList{"L al posto di GL"};
    QTest::newRow("SCI: the I left out") << "SCIARPA" << "A@2" << QStringList{"SCA al posto di SCI"};
    QTest::newRow("SC") << "PESCE" << "S@3" << QStringList{"SS al posto di SC"};
    QTest::newRow("GH") << "FUNGHI" << "I@4" << QStringList{"GI al posto di GH"};
    // In ACQUA, position 1 is the C. The expected "Q al posto di CQ" shows that CQ is matched as a
    // group before QU.
    QTest::newRow("CQ before QU: ACQUA") << "ACQUA" << "Q@1" << QStringList{"Q al posto di CQ"};
    QTest::newRow("CU for CQ") << "ACQUA" << "U@2" << QStringList{"CU al posto di CQ"};
    QTest::newRow("QU") << "QUADRO" << "C@0" << QStringList{"C al posto di QU"};
    QTest::newRow("after a group, a plain letter") << "BAGNO" << "U@4" << QStringList{"U al posto di O"};
    QTest::newRow("a group and a plain letter in one word")
        << "GNOMO" << "N@0 I@0 N@3" << QStringList{"NI al posto di GN", "N al posto di M"};
    // An empty text is a deletion and yields no substitution.
    QTest::newRow("a deletion is no substitution") << "CANE" << "@2" << QStringList{};
    QTest::newRow("a deletion within tries is passed over") << "BAGNO" << "N@2 @2 I@2" << QStringList{"NI al posto di GN"};
    QTest::newRow("only deletions at a group") << "BAGNO" << "@2 @2" << QStringList{};
    // A refusal of more than one character yields no substitution.
    QTest::newRow("a paste is no letter") << "CANE" << "XYZ@1" << QStringList{};
    QTest::newRow("an accent left out") << "CAFFÈ" << "E@4" << QStringList{"E al posto di È"};
    // Position 5 of "PAOLO 1" is the space, described as "lo spazio".
    QTest::newRow("the space of two parts") << "PAOLO 1" << "1@5" << QStringList{"1 al posto di lo spazio"};
    // Position 4 equals CANE's length, and -1 is below zero, so both fall outside the word and are
    // ignored.
    QTest::newRow("a position beyond the word") << "CANE" << "X@4 Y@-1" << QStringList{};
    QTest::newRow("no refusal") << "CANE" << "" << QStringList{};
}

void TestStatistiche::sostituzioni()
{
    QFETCH(QString, parola);
    QFETCH(QString, rifiuti);
    QFETCH(QStringList, attese);
    // This uses the overload of Sostituzioni that takes a single Riga.
    QCOMPARE(Descritte(Statistiche::Sostituzioni(Parola(parola, rifiuti))), attese);
}

void TestStatistiche::sostituzioniContate()
{
    const Righe righe{Parola("BAGNO", "N@2 I@2", "2026-11-03 09:00"), Parola("TOPO", "B@2", "2026-11-03 09:01"),
                      Parola("GNOMO", "N@0 I@0", "2026-11-04 09:00"), Parola("TOPO", "B@2", "2026-11-05 09:00"),
                      Parola("BAGNO", "N@2 I@2", "2026-11-06 09:00")};
    // The overload taking Righe merges equal substitutions across lines and counts them. The
    // expected list puts the larger count first.
    const std::vector<Sostituzione> tutte = Statistiche::Sostituzioni(righe);
    // Three NI for GN across two words, then B for P twice; the most recent of each kept.
    QCOMPARE(Descritte(tutte), (QStringList{"NI al posto di GN x3", "B al posto di P x2"}));
    // ultima is the latest time among the merged tries: the 6th for NI, the 5th for B.
    QCOMPARE(tutte.front().ultima, Alle("2026-11-06 09:00"));
    QCOMPARE(tutte.back().ultima, Alle("2026-11-05 09:00"));
}

void TestStatistiche::piuDifficili()
{
    const Righe righe{
        Parola("GNOMO", "N@0 I@0 N@3", "2026-11-03 09:00"), // 3
        Parola("CANE", "K@0", "2026-11-03 09:01"),           // 1, then 2 more
        Parola("PALLA", "A@3 A@3", "2026-11-03 09:02"),      // 2, tried once
        Parola("SOLE", "", "2026-11-03 09:03"),              // never refused
        Parola("TOPO", "B@2", "2026-11-04 09:00"),           // 2 over two tries
        Parola("CANE", "K@0 K@0", "2026-11-04 09:01"),
        Parola("TOPO", "B@2", "2026-11-04 09:02"),
        Parola("MELA", "N@0 N@0", "2026-11-04 09:02"),       // 2, once, as recent as TOPO
        Parola("GNOMO", "", "2026-11-05 09:00"),
    };
    // Each Difficile gathers one word's tries. Its refusals are summed (CANE: 1 + 2 = 3) and volte
    // counts the tries. A try without refusals still counts, so GNOMO reads 3/2.
    const std::vector<Difficile> difficili = PiuDifficili(righe);
    QStringList ordine;
    for (const Difficile &d : difficili)
        ordine << QStringLiteral("%1 %2/%3").arg(d.parola).arg(d.rifiutate).arg(d.volte);
    // Three refused for CANE and GNOMO: GNOMO tried last. Two for TOPO, MELA and PALLA: TOPO and
    // MELA tried at the same minute, TOPO more often; PALLA longer ago. SOLE is no hard word.
    QCOMPARE(ordine, (QStringList{"GNOMO 3/2", "CANE 3/2", "TOPO 2/2", "MELA 2/1", "PALLA 2/1"}));
    // GNOMO's last try, on the 5th, had no refusals, yet it sets ultima.
    QCOMPARE(difficili.front().ultima, Alle("2026-11-05 09:00"));
    // Each hard word carries its own merged substitutions, from the first GNOMO try only.
    QCOMPARE(Descritte(difficili.front().sostituzioni), (QStringList{"NI al posto di GN", "N al posto di M"}));
    // CANE's three K refusals across two tries merge into one entry counted three times.
    QCOMPARE(Descritte(difficili.at(1).sostituzioni), QStringList{"K al posto di C x3"});

    // The third argument caps the result. Capped at 2, the list keeps the first two of the full
    // order, ending with CANE.
    QCOMPARE(PiuDifficili(righe, {}, 2).size(), std::size_t(2));
    QCOMPARE(PiuDifficili(righe, {}, 2).back().parola, QStringLiteral("CANE"));
    // A cap of 0 gives an empty result.
    QCOMPARE(PiuDifficili(righe, {}, 0).size(), std::size_t(0));
    // No lines at all give no hard words.
    QVERIFY(PiuDifficili({}).empty());
}

void TestStatistiche::giorniESettimane()
{
    // The child's own day counts: half past midnight on the 4th in Rome is still the 3rd in UTC.
    Righe righe{Parola("CANE", "K@0", "2026-11-03 09:00"), Parola("TOPO", "", "2026-11-03 23:30"),
                Parola("MELA", "N@0 N@0", "2026-11-04 00:30"), Parola("SOLE", "", "2026-11-09 09:00"),
                Parola("GATTO", "T@3", "2026-11-15 18:00")};
    // Each Periodo holds a day, the lines on that day and their refusals. The 4th has MELA alone
    // with 2 refusals, because 00:30 at +1 counts as the 4th.
    const std::vector<Periodo> giorni = PerGiorno(righe);
    const std::vector<Periodo> attesi{{QDate(2026, 11, 3), 2, 1}, {QDate(2026, 11, 4), 1, 2},
                                      {QDate(2026, 11, 9), 1, 0}, {QDate(2026, 11, 15), 1, 1}};
    QCOMPARE(giorni, attesi);
    // perParola is refusals per line: 2 / 1 = 2.0 on the 4th, and 1 / 2 = 0.5 on the 3rd.
    QCOMPARE(giorni.at(1).perParola(), 2.0);
    QCOMPARE(giorni.at(0).perParola(), 0.5);

    // Monday the 2nd to Sunday the 8th, then Monday the 9th to Sunday the 15th.
    const std::vector<Periodo> settimane{{QDate(2026, 11, 2), 3, 3}, {QDate(2026, 11, 9), 2, 1}};
    // The weeks are keyed by their Monday. The week of the 2nd sums the 3rd and 4th: 2 + 1 lines
    // and 1 + 2 refusals. The week of the 9th sums the 9th and 15th: 2 lines and 1 refusal.
    QCOMPARE(PerSettimana(giorni), settimane);

    // Days from the 3rd to the 15th span only 12 days, and an empty list is never weekly.
    QVERIFY(!Settimanale(giorni));
    QVERIFY(!Settimanale({}));
    righe.push_back(Parola("CANE", "", "2026-12-15 09:00")); // 42 days after the first
    // From 3 November to 15 December is 42 days, and the tests expect this to turn the view
    // weekly.
    QVERIFY(Settimanale(PerGiorno(righe)));
    // One day less, 41 days, is not enough. The line is changed in place, which is why righe is
    // not const.
    righe.back().quando = Alle("2026-12-14 09:00");
    QVERIFY(!Settimanale(PerGiorno(righe)));
}

void TestStatistiche::unaListaOTutte()
{
    const QString sua = QStringLiteral("lista-gn-e-gl");
    const Righe righe{Parola("CANE", "K@0"), Parola("GNOMO", "N@0 I@0 N@3", "2026-11-03 10:00", sua),
                      Parola("TOPO", "B@2 B@2"), Parola("BAGNO", "", "2026-11-04 10:00", sua),
                      // A word in both lists is one word when all are counted, its last list kept.
                      Parola("CANE", "K@0 K@0 K@0", "2026-11-05 10:00", sua)};
    // Counted over all lists, parole is the number of lines (5) and rifiutate their sum: 1 + 3 + 2
    // + 0 + 3 = 9.
    const Riassunto tutte = Riassumi(righe);
    QCOMPARE(tutte.parole, 5);
    QCOMPARE(tutte.rifiutate, 9);
    QCOMPARE(tutte.perParola(), 9.0 / 5);
    QCOMPARE(tutte.difficili.front().parola, QStringLiteral("CANE"));
    // CANE's refusals add across lists, 1 + 3 = 4, and the list kept is that of its later try.
    QCOMPARE(tutte.difficili.front().rifiutate, 4);
    QCOMPARE(tutte.difficili.front().lista, sua);
    // The lines fall on the 3rd, 4th and 5th, giving three days.
    QCOMPARE(tutte.giorni.size(), std::size_t(3));

    // Filtered to one list, three lines remain: GNOMO with 3, BAGNO with 0 and CANE with 3, which
    // gives 6 refusals.
    const Riassunto sola = Riassumi(righe, sua);
    QCOMPARE(sola.parole, 3);
    QCOMPARE(sola.rifiutate, 6);
    QStringList parole;
    for (const Difficile &d : sola.difficili)
        parole << d.parola;
    // BAGNO has no refusals and is left out. CANE and GNOMO tie at 3, and CANE comes first.
    QCOMPARE(parole, (QStringList{"CANE", "GNOMO"}));
    // K for C, counted three times, comes before the groups of GNOMO, which are counted once each.
    QCOMPARE(Descritte(sola.sostituzioni), (QStringList{"K al posto di C x3", "NI al posto di GN", "N al posto di M"}));
    // The parts agree with the whole.
    QCOMPARE(PiuDifficili(righe, sua), sola.difficili);
    // Given the same list, the separate functions agree with the fields of the summary.
    QCOMPARE(PerGiorno(righe, sua), sola.giorni);
    QCOMPARE(Statistiche::Sostituzioni(righe, sua), sola.sostituzioni);

    const Riassunto nessuna = Riassumi(righe, QStringLiteral("livello-3"));
    QCOMPARE(nessuna.parole, 0);
    // With no lines, perParola is expected to be 0.0 rather than a division by zero.
    QCOMPARE(nessuna.perParola(), 0.0);
    QVERIFY(nessuna.difficili.empty() && nessuna.giorni.empty());
}

void TestStatistiche::listeUsate()
{
    Righe righe{Parola("GNOMO", "", "2026-11-03 10:00", QStringLiteral("lista-gn")),
                Parola("CANE", "", "2026-11-03 10:01", QStringLiteral("livello-2")),
                Parola("ALICE", "", "2026-11-03 10:02", QStringLiteral("autori")),
                Parola("ACQUA", "", "2026-11-03 10:03", QStringLiteral("lista-acqua")),
                Parola("CANE", "", "2026-11-03 10:04", QStringLiteral("livello-1"))};
    // Parola gives only two titles, so the titles are set by hand here.
    righe[0].titolo = QStringLiteral("GN");
    righe[1].titolo = QStringLiteral("LIVELLO 2");
    righe[2].titolo = QStringLiteral("AUTORI");
    righe[3].titolo = QStringLiteral("ACQUA E CQ");
    // The list renamed later: its last name is shown.
    righe.push_back(Parola("BAGNO", "", "2026-11-04 10:00", QStringLiteral("lista-gn")));
    righe.back().titolo = QStringLiteral("GN E GL");
    // A line out of order keeps the later name.
    righe.push_back(Parola("GNU", "", "2026-11-01 10:00", QStringLiteral("lista-gn")));
    righe.back().titolo = QStringLiteral("VECCHIO");
    // Expected order: livello-1 and livello-2 first in number order, then the other keys in
    // alphabetical order. This is not the order in which the lists were used.
    const std::vector<ListaUsata> attese{{"livello-1", "LIVELLO 1"}, {"livello-2", "LIVELLO 2"}, {"autori", "AUTORI"},
                                         {"lista-acqua", "ACQUA E CQ"}, {"lista-gn", "GN E GL"}};
    QCOMPARE(ListeUsate(righe), attese);
}

void TestStatistiche::rigaCsv_data()
{
    QTest::addColumn<QString>("bambino");
    QTest::addColumn<Riga>("riga");
    // The columns are: the child's name, one line, and the exact bytes expected. The fields are
    // separated by ';' and each row ends in CRLF.
    QTest::addColumn<QByteArray>("attesa");

    Riga cane = Parola("CANE", "K@0", "2026-11-03 09:05");
    cane.tasti = 5;
    cane.secondi = 6.25;
    cane.ripeti = 1;
    // Fields: name, time with seconds, title, word, keys, refusal count, refusals as letter with
    // 1-based position (K@0 gives "K (1)"), seconds to one decimal with a comma (6.25 gives
    // "6,3"), and ripeti.
    QTest::newRow("a word with a refused letter")
        << "Sara" << cane << QByteArray("Sara;2026-11-03 09:05:00;LIVELLO 1;CANE;5;1;K (1);6,3;1\r\n");

    Riga bagno = Parola("BAGNO", "N@2 I@2 @4", "2026-11-03 09:06", QStringLiteral("lista-gn-e-gl"));
    bagno.titolo = QStringLiteral("GN; GL");
    // The deletion is written as "cancellazione". A title holding ';' is put in double quotes so
    // it stays one field.
    QTest::newRow("several refusals, a deletion, a separator in the list's name")
        << "Luca" << bagno
        << QByteArray("Luca;2026-11-03 09:06:00;\"GN; GL\";BAGNO;8;3;N (3), I (3), cancellazione (5);4,5;0\r\n");

    Riga perche = Parola("PERCHÉ", "", "2026-11-03 09:07");
    // A double quote inside a name is doubled and the whole field quoted. The name and the word
    // are written as UTF-8 bytes.
    QTest::newRow("accents in UTF-8, a quote in a name")
        << "Zoë \"Zo\"" << perche
        << QByteArray("\"Zo\xC3\xAB \"\"Zo\"\"\";2026-11-03 09:07:00;LIVELLO 1;PERCH\xC3\x89;6;0;;4,5;0\r\n");

    // A leading '=' gets an apostrophe in front, so a spreadsheet shows the name as text.
    QTest::newRow("a name that a spreadsheet would compute")
        << "=1+2" << Parola("SOLE", "", "2026-11-03 09:08")
        << QByteArray("'=1+2;2026-11-03 09:08:00;LIVELLO 1;SOLE;4;0;;4,5;0\r\n");
    // A line break inside a field is kept, and the field is put in double quotes.
    QTest::newRow("a line break in a name")
        << "Anna\nMaria" << Parola("SOLE", "", "2026-11-03 09:09")
        << QByteArray("\"Anna\nMaria\";2026-11-03 09:09:00;LIVELLO 1;SOLE;4;0;;4,5;0\r\n");

    Riga senzaTitolo = Parola("MELA", "", "2026-11-03 09:10", QStringLiteral("lista-frutta"));
    senzaTitolo.titolo.clear();
    // An empty title falls back to the list's key.
    QTest::newRow("a list without its name shows its key")
        << "Sara" << senzaTitolo << QByteArray("Sara;2026-11-03 09:10:00;lista-frutta;MELA;4;0;;4,5;0\r\n");

    Riga sera = Parola("LUNA", "", "2026-11-03 21:10");
    // The offset is two hours here. The row still reads 21:10, the time at the line's own offset,
    // not converted to UTC or to the machine's zone.
    sera.quando = Alle("2026-11-03 21:10", 7200);
    QTest::newRow("the child's own clock") << "Sara" << sera
                                           << QByteArray("Sara;2026-11-03 21:10:00;LIVELLO 1;LUNA;4;0;;4,5;0\r\n");
}

void TestStatistiche::rigaCsv()
{
    QFETCH(QString, bambino);
    QFETCH(Riga, riga);
    QFETCH(QByteArray, attesa);
    QCOMPARE(RigaCsv(bambino, riga), attesa);
}

void TestStatistiche::csvIntero()
{
    const Righe sara{Parola("CANE", "K@0"), Parola("GNOMO", "", "2026-11-03 09:01", QStringLiteral("lista-gn"))};
    const Righe luca{Parola("TOPO", "", "2026-11-04 09:00")};
    // Csv takes each child's name with a pointer to that child's lines, and writes the children in
    // the order given.
    const QByteArray csv = Csv({{QStringLiteral("Sara"), &sara}, {QStringLiteral("Luca"), &luca}});
    // The byte-order mark, the header, then each child's lines in turn.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF" + IntestazioneCsv()));
    // Four line ends: one for the header and one for each of the three lines.
    QCOMPARE(csv.count("\r\n"), 4);
    // Skipping 3 bytes for the byte-order mark plus the header leaves exactly the three rows,
    // built by RigaCsv.
    QCOMPARE(csv.mid(3 + IntestazioneCsv().size()),
             RigaCsv(QStringLiteral("Sara"), sara[0]) + RigaCsv(QStringLiteral("Sara"), sara[1]) +
                 RigaCsv(QStringLiteral("Luca"), luca[0]));
    // One list: only its lines.
    const QByteArray una = Csv({{QStringLiteral("Sara"), &sara}, {QStringLiteral("Luca"), &luca}}, QStringLiteral("lista-gn"));
    // Only Sara's GNOMO is in lista-gn. Luca's TOPO is in livello-1 and is left out.
    QCOMPARE(una.mid(3 + IntestazioneCsv().size()), RigaCsv(QStringLiteral("Sara"), sara[1]));
}

// No GUI application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestStatistiche)
#include "tst_statistiche.moc"
