// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quaderno.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using Quaderno::Riga;
using Quaderno::Rifiuto;
// Riga must be a registered metatype to be a QTest column.
Q_DECLARE_METATYPE(Quaderno::Riga)

namespace {

// The rows of righeRovinate replace exact pieces of this record's line, such as "\"tasti\":7",
// "\"t\":1797199265" and "\"utc\":3600", so these values must stay as they are.
Riga Esempio(const QString &parola = QStringLiteral("GNOMO"), QList<Rifiuto> rifiutate = {{QStringLiteral("N"), 0}})
{
    Riga riga;
    riga.quando = QDateTime::fromSecsSinceEpoch(1797199265, Qt::OffsetFromUTC, 3600);
    riga.lista = QStringLiteral("livello-1");
    riga.titolo = QStringLiteral("LIVELLO 1");
    riga.parola = parola;
    riga.tasti = 7;
    riga.rifiutate = std::move(rifiutate);
    riga.secondi = 12.5;
    riga.ripeti = 1;
    return riga;
}

QByteArray Contenuto(const QString &percorso)
{
    QFile file(percorso);
    // An empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestQuaderno : public QObject
{
    Q_OBJECT

private slots:
    void andataERitorno_data()
    {
        QTest::addColumn<Riga>("riga");
        QTest::newRow("a refused letter") << Esempio();
        QTest::newRow("nothing refused") << Esempio(QStringLiteral("CASA"), {});
        QTest::newRow("a deletion and a paste")
            << Esempio(QStringLiteral("GNOMO"), {{QString(), 2}, {QStringLiteral("MOX"), 3}});
        QTest::newRow("accents and an apostrophe") << Esempio(QStringLiteral("PERCHÉ L'HAI"), {{QStringLiteral("È"), 5}});
        Riga titolo = Esempio();
        titolo.lista = QStringLiteral("lista-animali-2");
        titolo.titolo = QStringLiteral("Gli \"animali\" \\ 🐭");
        QTest::newRow("a teacher's list, quotes and an emoji") << titolo;
        Riga ovest = Esempio();
        ovest.quando = QDateTime::fromSecsSinceEpoch(1797199265, Qt::OffsetFromUTC, -5 * 3600);
        ovest.secondi = 0;
        ovest.ripeti = 0;
        QTest::newRow("west of Greenwich, at once") << ovest;
    }

    // QDateTime equality compares instants, not offsets, so the UTC offset is compared on its own.
    void andataERitorno()
    {
        QFETCH(Riga, riga);
        const QByteArray linea = Quaderno::Linea(riga);
        QVERIFY(linea.endsWith('\n'));
        QCOMPARE(linea.count('\n'), 1);
        const Quaderno::Letto letto = Quaderno::Leggi(linea);
        QCOMPARE(letto.scartate, 0);
        QCOMPARE(letto.righe.size(), 1u);
        QCOMPARE(letto.righe.front(), riga);
        QCOMPARE(letto.righe.front().quando.offsetFromUtc(), riga.quando.offsetFromUtc());
    }

    // A damaged line between two good ones: skipped, counted, and the good ones kept.
    void righeRovinate_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<int>("scartate");
        // chopped(1) drops the newline; the test adds its own after the damaged line.
        const QByteArray buona = Quaderno::Linea(Esempio()).chopped(1);
        // Returns a copy of the good line with every occurrence of da replaced by a.
        const auto con = [&buona](const QByteArray &da, const QByteArray &a) {
            QByteArray l = buona;
            return l.replace(da, a);
        };
        QTest::newRow("not JSON") << QByteArray("ciao") << 1;
        QTest::newRow("cut in the middle") << buona.left(buona.size() / 2) << 1;
        QTest::newRow("an array") << QByteArray("[1,2,3]") << 1;
        QTest::newRow("two records on one line") << buona + buona << 1;
        QTest::newRow("no word") << con("\"parola\":\"GNOMO\",", "") << 1;
        QTest::newRow("an empty word") << con("\"GNOMO\"", "\"\"") << 1;
        QTest::newRow("a word too long") << con("\"GNOMO\"", '"' + QByteArray(81, 'A') + '"') << 1;
        QTest::newRow("key presses as text") << con("\"tasti\":7", "\"tasti\":\"7\"") << 1;
        QTest::newRow("negative key presses") << con("\"tasti\":7", "\"tasti\":-1") << 1;
        QTest::newRow("key presses beyond the game's count") << con("\"tasti\":7", "\"tasti\":99999999999") << 1;
        QTest::newRow("a refusal with three parts") << con("[\"N\",0]", "[\"N\",0,1]") << 1;
        QTest::newRow("a refusal beyond any word") << con("[\"N\",0]", "[\"N\",81]") << 1;
        QTest::newRow("refusals not a list") << con("[[\"N\",0]]", "{}") << 1;
        QTest::newRow("a clock after 2200") << con("\"t\":1797199265", "\"t\":9999999999") << 1;
        QTest::newRow("an offset of a day") << con("\"utc\":3600", "\"utc\":86400") << 1;
        QTest::newRow("negative seconds") << con("\"secondi\":12.5", "\"secondi\":-2") << 1;
        QTest::newRow("invalid UTF-8") << con("GNOMO", "GN\xff\xfeO") << 1;
        QTest::newRow("a NUL byte") << con("GNOMO", QByteArray("GN\0MO", 5)) << 1;
        QTest::newRow("a line too long to be ours") << con("\"titolo\":\"LIVELLO 1\"", "\"titolo\":\"LIVELLO 1\",\"x\":\"" + QByteArray(5000, 'x') + '"') << 1;
        QTest::newRow("a carriage return alone") << QByteArray("\r") << 1;
        QTest::newRow("an empty line: nothing lost") << QByteArray() << 0;
        QTest::newRow("a field of a later version") << con("\"ripeti\":1", "\"ripeti\":1,\"umore\":{\"a\":[1,2]}") << 0;
    }

    void righeRovinate()
    {
        QFETCH(QByteArray, linea);
        QFETCH(int, scartate);
        const QByteArray prima = Quaderno::Linea(Esempio(QStringLiteral("CASA")));
        const QByteArray dopo = Quaderno::Linea(Esempio(QStringLiteral("TOPO")));
        const Quaderno::Letto letto = Quaderno::Leggi(prima + linea + '\n' + dopo);
        QCOMPARE(letto.scartate, scartate);
        // Two lines always survive, plus the middle one when it is neither empty nor skipped: a
        // damaged row gives 2 + (1 - 1) = 2, the later-version row 2 + 1 = 3.
        QCOMPARE(letto.righe.size(), std::size_t(2 + (linea.isEmpty() ? 0 : 1 - scartate)));
        QCOMPARE(letto.righe.front().parola, QStringLiteral("CASA"));
        QCOMPARE(letto.righe.back().parola, QStringLiteral("TOPO"));
    }

    // A kill in the middle of a write leaves a cut last line, wherever the cut falls: the next
    // line is written whole after it, and only the cut one is lost.
    void scritturaInterrotta()
    {
        QTemporaryDir cartella;
        const QString percorso = cartella.filePath(QString::fromLatin1(Quaderno::NomeFile));
        const QByteArray prima = Quaderno::Linea(Esempio(QStringLiteral("CASA")));
        const QByteArray tagliata = Quaderno::Linea(Esempio(QStringLiteral("GNOMO")));
        // Every cut length, from nothing of GNOMO's line to all of it with its newline.
        for (qsizetype taglio = 0; taglio <= tagliata.size(); ++taglio) {
            QFile file(percorso);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(prima + tagliata.left(taglio));
            file.close();
            // Aggiungi must start TOPO on a line of its own after whatever tail the cut left.
            QVERIFY(Quaderno::Aggiungi(percorso, Esempio(QStringLiteral("TOPO"))));

            const Quaderno::Letto letto = Quaderno::LeggiFile(percorso);
            QStringList parole;
            for (const Riga &r : letto.righe)
                parole << r.parola;
            // Cut before its first byte, or just before its newline, nothing of it is lost.
            const bool intera = taglio >= tagliata.size() - 1;
            const QStringList attese = intera ? QStringList{"CASA", "GNOMO", "TOPO"} : QStringList{"CASA", "TOPO"};
            QCOMPARE(parole, attese);
            // With nothing of GNOMO written, or all of it, no line is skipped; any other cut
            // leaves one damaged line.
            QCOMPARE(letto.scartate, (taglio == 0 || intera) ? 0 : 1);
        }
    }

    // The writer killed for real while it appends, again and again: every line that reached the
    // file whole reads back, and at most the last is lost.
    void uccisoMentreScrive()
    {
        QTemporaryDir cartella;
        const QString percorso = cartella.filePath(QString::fromLatin1(Quaderno::NomeFile));
        int scritte = 0;
        // Twelve writer processes, each killed after 20 to 79 ms.
        for (int volta = 0; volta < 12; ++volta) {
            QProcess scrittore;
            scrittore.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scrivi"), percorso});
            QVERIFY(scrittore.waitForStarted());
            QTest::qWait(20 + QRandomGenerator::global()->bounded(60));
            ::kill(pid_t(scrittore.processId()), SIGKILL);
            QVERIFY(scrittore.waitForFinished());

            const QByteArray contenuto = Contenuto(percorso);
            const Quaderno::Letto letto = Quaderno::Leggi(contenuto);
            // Each kill can cut at most one line.
            QVERIFY(letto.scartate <= volta + 1);
            // Every whole line but the cut ones is there, in order.
            QCOMPARE(qsizetype(letto.righe.size()) + letto.scartate, contenuto.count('\n') + (contenuto.isEmpty() || contenuto.endsWith('\n') ? 0 : 1));
            // Lines already read back in an earlier round are never lost.
            QVERIFY(int(letto.righe.size()) >= scritte);
            scritte = int(letto.righe.size());
        }
        // More than one line per round on average over all twelve rounds.
        QVERIFY2(scritte > 12, "the writer wrote nothing before it was killed");
    }

    void fileMancanteOStrano()
    {
        QTemporaryDir cartella;
        QString errore;
        // A missing file is not an error: no rows and no message.
        const Quaderno::Letto mancante = Quaderno::LeggiFile(cartella.filePath(QStringLiteral("nessuno.jsonl")), &errore);
        QVERIFY(mancante.righe.empty());
        QVERIFY(errore.isEmpty());

        const QString fifo = cartella.filePath(QStringLiteral("fifo.jsonl"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A FIFO with no writer must come back with an error instead of waiting for one.
        const Quaderno::Letto daFifo = Quaderno::LeggiFile(fifo, &errore);
        QVERIFY(daFifo.righe.empty());
        QVERIFY(errore.startsWith(QStringLiteral("Il quaderno non si può leggere")));

        errore.clear();
        // The folder "manca" does not exist, so the append must fail and say why.
        QVERIFY(!Quaderno::Aggiungi(cartella.filePath(QStringLiteral("manca/quaderno.jsonl")), Esempio(), &errore));
        QVERIFY(errore.startsWith(QStringLiteral("Il quaderno non si può scrivere")));
    }
};

int main(int argc, char *argv[])
{
    // The writer that uccisoMentreScrive kills: appends as fast as it can until then.
    if (argc == 3 && qstrcmp(argv[1], "--scrivi") == 0) {
        QCoreApplication app(argc, argv);
        const QString percorso = QString::fromLocal8Bit(argv[2]);
        for (int i = 0;; ++i)
            Quaderno::Aggiungi(percorso, Esempio(QStringLiteral("PAROLA%1").arg(i % 1000)));
    }
    QCoreApplication app(argc, argv);
    TestQuaderno test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quaderno.moc"
