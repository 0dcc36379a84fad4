// SPDX-License-Identifier: GPL-3.0-or-later
// The children's profiles with no window: any name stays inside the children's folder, two
// children never share one, a child taken away comes back with all they had, and a profile that
// cannot be read is left out.

#include "Bambini.h"
#include "Liste.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts with the eight-byte PNG signature and then plain text, so it is not a whole image. The
// tests compare the stored picture with it byte for byte and use it as the picture that is
// accepted.
const QByteArray Png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "una figura";

// Parent folders are made first, so a test can drop files where Bambini has made no folder yet. A
// failing QVERIFY here returns only from this helper: the failure is recorded, but the calling
// test goes on.
void ScriviFile(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(dati);
}

// A file that cannot be opened reads as an empty array. Comparing it with Png therefore still
// fails when the file is missing.
QByteArray LeggiFile(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A login's data folder inside a folder of the test's own, so that anything written beside it shows.
struct Casa
{
    // Members are built in declaration order, so the temporary folder exists before dati and
    // bambini are derived from it. It is removed with everything inside when Casa is destroyed.
    QTemporaryDir tmp;
    QString dati = tmp.filePath(QStringLiteral("dati"));
    // Built on a path that does not exist yet; senzaBambini relies on construction and listing
    // leaving it that way.
    Bambini bambini{dati};

    // Every path under the test's folder, links not followed, relative to it.
    QStringList tutto() const
    {
        QStringList percorsi;
        // Hidden and system entries are included so that dot-folders and FIFOs show up. Without
        // FollowSymlinks the walk does not descend into a link.
        QDirIterator giro(tmp.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (giro.hasNext())
            percorsi << QDir(tmp.path()).relativeFilePath(giro.next());
        // Sorted, so that comparisons do not depend on the order the file system returns entries
        // in.
        percorsi.sort();
        return percorsi;
    }

    // Always passes Png and "gatto". On a refusal it logs the reason and returns an empty id, so
    // the caller's next comparison fails with the cause already in the log.
    QString crea(const QString &nome)
    {
        QString errore;
        const std::optional<QString> id = bambini.crea(nome, Png, QStringLiteral("gatto"), errore);
        if (!id)
            qWarning("%s", qPrintable(errore));
        return id.value_or(QString());
    }

    QStringList nomi() const
    {
        QStringList tutti;
        for (const Bambini::Bambino &b : bambini.tutti())
            tutti << b.nome;
        return tutti;
    }
};

} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name, which runs once per row.
class TestBambini : public QObject
{
    Q_OBJECT

private slots:
    void nomi_data();
    void nomi();
    void stessoNome();
    void rinominaECambiaFigura();
    void figuraRifiutata_data();
    void figuraRifiutata();
    void toltoERiportato_data();
    void toltoERiportato();
    void riportaSoloDaiTolti_data();
    void riportaSoloDaiTolti();
    void profiliDanneggiati_data();
    void profiliDanneggiati();
    void collegamentiNonSeguiti_data();
    void collegamentiNonSeguiti();
    void senzaBambini();
};

// The rows show how an id is derived. The name is trimmed and lower-cased, and accents are
// dropped. Each run of other characters becomes one hyphen, with none left at either end. If
// nothing remains, the id is "bambino". For example, "Niccolò Zoë" gives "niccolo-zoe", and
// "~/$HOME" gives "home". Forty emoji are accepted although they take eighty UTF-16 units, while
// 41 letters are refused, so the limit of forty does not count UTF-16 units.
void TestBambini::nomi_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("id");     // empty: refused
    QTest::addColumn<QString>("perche"); // a piece of the reason

    QTest::newRow("a name") << "Luca" << "luca" << "";
    QTest::newRow("spaces around") << "  Anna  " << "anna" << "";
    QTest::newRow("accents") << "Niccolò Zoë" << "niccolo-zoe" << "";
    QTest::newRow("another alphabet") << "李明" << "bambino" << "";
    QTest::newRow("an emoji") << "🦊" << "bambino" << "";
    QTest::newRow("a name and an emoji") << "Sara 🦊" << "sara" << "";
    QTest::newRow("up and up") << "../.." << "bambino" << "";
    QTest::newRow("the parent folder") << ".." << "bambino" << "";
    QTest::newRow("the current folder") << "." << "bambino" << "";
    QTest::newRow("an absolute path") << "/etc/passwd" << "etc-passwd" << "";
    QTest::newRow("slashes both ways") << "a/b\\c" << "a-b-c" << "";
    QTest::newRow("up into another child") << "../bambini/luca" << "bambini-luca" << "";
    QTest::newRow("a home folder") << "~/$HOME" << "home" << "";
    QTest::newRow("a hidden name") << ".config" << "config" << "";
    QTest::newRow("as long as allowed") << QString(40, u'a') << QString(40, u'a') << "";
    QTest::newRow("forty emoji") << QString(QStringLiteral("🦊")).repeated(40) << "bambino" << "";
    QTest::newRow("a family emoji joined") << "👨‍👩‍👧" << "bambino" << "";
    QTest::newRow("too long") << QString(41, u'a') << "" << "troppo lungo";
    QTest::newRow("very long") << QString(100000, u'a') << "" << "troppo lungo";
    QTest::newRow("empty") << "" << "" << "Scrivi";
    QTest::newRow("only spaces") << "    " << "" << "Scrivi";
    // The explicit length keeps the embedded NUL. Without it, reading would stop at the NUL and
    // leave only "Lu".
    QTest::newRow("a NUL") << QString::fromUtf16(u"Lu\0ca", 5) << "" << "controllo";
    QTest::newRow("a line break") << "Lu\nca" << "" << "controllo";
    QTest::newRow("a tab") << "Lu\tca" << "" << "controllo";
    // With no length given, the string is read up to its terminating null, which here lies after
    // "ca".
    QTest::newRow("a line separator") << QString::fromUtf16(u"Lu\u2028ca") << "" << "controllo";
    // A high surrogate with no low surrogate after it is not a valid UTF-16 sequence.
    QTest::newRow("half an emoji") << QString(QChar(0xD83E)) + QStringLiteral("Luca") << "" << "non valido";
}

void TestBambini::nomi()
{
    QFETCH(QString, nome);
    QFETCH(QString, id);
    QFETCH(QString, perche);
    Casa casa;
    QString errore;
    // Calls Bambini::crea directly rather than through Casa::crea, so the test can check the exact
    // error text.
    const std::optional<QString> fatto = casa.bambini.crea(nome, Png, QStringLiteral("gatto"), errore);
    if (id.isEmpty()) {
        QVERIFY(!fatto);
        QVERIFY2(errore.contains(perche), qPrintable(errore));
        // The error must be exactly what ControllaNome returns on its own. The same refusal can
        // therefore be shown before any creation is tried.
        QCOMPARE(Bambini::ControllaNome(nome), errore);
        // A refused name leaves nothing on disk, not even the dati folder.
        QCOMPARE(casa.tutto(), QStringList());
        return;
    }
    QVERIFY2(fatto, qPrintable(errore));
    QCOMPARE(*fatto, id);
    // The id must also pass Liste's own id check, since the same id is used with Liste elsewhere.
    QVERIFY(Liste::IdValido(*fatto));
    // The child's folder and its two files, nothing else anywhere.
    const QString cartella = QStringLiteral("dati/bambini/") + id;
    QCOMPARE(casa.tutto(), (QStringList{QStringLiteral("dati"), QStringLiteral("dati/bambini"), cartella,
                                        cartella + QStringLiteral("/bambino.json"), cartella + QStringLiteral("/figura.png")}));
    // After links are resolved, the child's folder must be a direct child of the children's root.
    // This is what keeps a name such as "../.." from escaping that root.
    QCOMPARE(QFileInfo(casa.bambini.cartella(id)).canonicalPath(), QFileInfo(casa.bambini.radice()).canonicalFilePath());
    QCOMPARE(LeggiFile(casa.bambini.figura(id)), Png);
    const QList<Bambini::Bambino> tutti = casa.bambini.tutti();
    QCOMPARE(tutti.size(), 1);
    QCOMPARE(tutti.first().id, id);
    // The stored display name is the trimmed input, not the id.
    QCOMPARE(tutti.first().nome, nome.trimmed());
    QCOMPARE(tutti.first().figura, QStringLiteral("gatto"));
}

void TestBambini::stessoNome()
{
    Casa casa;
    QCOMPARE(casa.crea(QStringLiteral("Luca")), QStringLiteral("luca"));
    QCOMPARE(casa.crea(QStringLiteral("Luca")), QStringLiteral("luca-2"));
    QCOMPARE(casa.crea(QStringLiteral("LUCÀ")), QStringLiteral("luca-3"));
    QCOMPARE(casa.crea(QStringLiteral("!!!")), QStringLiteral("bambino"));
    QCOMPARE(casa.crea(QStringLiteral("???")), QStringLiteral("bambino-2"));
    QCOMPARE(casa.crea(QStringLiteral("anna")), QStringLiteral("anna"));
    QCOMPARE(casa.crea(QStringLiteral("Zoe")), QStringLiteral("zoe"));
    QCOMPARE(casa.crea(QStringLiteral("Èlia")), QStringLiteral("elia"));
    // By name as a teacher reads them: case and accents do not push a name to the end.
    QCOMPARE(casa.nomi(), (QStringList{QStringLiteral("!!!"), QStringLiteral("???"), QStringLiteral("anna"),
                                       QStringLiteral("Èlia"), QStringLiteral("Luca"), QStringLiteral("Luca"),
                                       QStringLiteral("LUCÀ"), QStringLiteral("Zoe")}));
}

void TestBambini::rinominaECambiaFigura()
{
    Casa casa;
    const QString id = casa.crea(QStringLiteral("Luca"));
    QString errore;
    QVERIFY2(casa.bambini.rinomina(id, QStringLiteral(" Luca B. "), errore), qPrintable(errore));
    QCOMPARE(casa.nomi(), QStringList{QStringLiteral("Luca B.")});
    // The folder keeps its id: the notebook and the positions stay where they are.
    QCOMPARE(casa.bambini.tutti().first().id, id);
    // A blank name, an id with a path in it, and an unknown id are all refused. The last check
    // confirms the name stored before them is untouched.
    QVERIFY(!casa.bambini.rinomina(id, QStringLiteral("   "), errore));
    QVERIFY(!casa.bambini.rinomina(QStringLiteral("../luca"), QStringLiteral("Ugo"), errore));
    QVERIFY(!casa.bambini.rinomina(QStringLiteral("nessuno"), QStringLiteral("Ugo"), errore));
    QCOMPARE(casa.nomi(), QStringList{QStringLiteral("Luca B.")});

    const QByteArray altra = Png + "altra";
    QVERIFY2(casa.bambini.cambiaFigura(id, altra, QStringLiteral("volpe"), errore), qPrintable(errore));
    QCOMPARE(LeggiFile(casa.bambini.figura(id)), altra);
    QCOMPARE(casa.bambini.tutti().first().figura, QStringLiteral("volpe"));
    // No picture at all: the file goes, the child stays.
    QVERIFY2(casa.bambini.cambiaFigura(id, {}, {}, errore), qPrintable(errore));
    QVERIFY(!QFileInfo::exists(casa.bambini.figura(id)));
    QCOMPARE(casa.nomi(), QStringList{QStringLiteral("Luca B.")});
}

void TestBambini::figuraRifiutata_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("descrizione");

    QTest::newRow("not a PNG") << QByteArray("GIF89a") << "gatto";
    // Png is eighteen bytes, so this row is MassimaFigura + 18 bytes long, which is past the limit
    // however the limit is compared.
    QTest::newRow("too large") << Png + QByteArray(Bambini::MassimaFigura, 'x') << "gatto";
    QTest::newRow("a description with a line break") << Png << "gat\nto";
    QTest::newRow("a description too long") << Png << QString(201, u'a');
}

void TestBambini::figuraRifiutata()
{
    QFETCH(QByteArray, png);
    QFETCH(QString, descrizione);
    Casa casa;
    QString errore;
    // The same bad input must be refused twice: once on creation, leaving no child, and once on
    // cambiaFigura, leaving Anna's picture and description as they were.
    QVERIFY(!casa.bambini.crea(QStringLiteral("Luca"), png, descrizione, errore));
    QVERIFY(!errore.isEmpty());
    QVERIFY(casa.bambini.tutti().isEmpty());
    const QString id = casa.crea(QStringLiteral("Anna"));
    errore.clear();
    QVERIFY(!casa.bambini.cambiaFigura(id, png, descrizione, errore));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(LeggiFile(casa.bambini.figura(id)), Png);
    QCOMPARE(casa.bambini.tutti().first().figura, QStringLiteral("gatto"));
}

void TestBambini::toltoERiportato_data()
{
    QTest::addColumn<bool>("presoDaAltri"); // a new child took the id meanwhile
    QTest::addColumn<QString>("idRiportato");

    QTest::newRow("the id free again") << false << "anna";
    QTest::newRow("the id taken by a new Anna") << true << "anna-2";
}

// togli moves a child's whole folder under radiceTolti, in a folder named from the id. riporta
// moves it back, under the old id if it is free and under a suffixed id otherwise.
void TestBambini::toltoERiportato()
{
    QFETCH(bool, presoDaAltri);
    QFETCH(QString, idRiportato);
    Casa casa;
    const QString id = casa.crea(QStringLiteral("Anna"));
    casa.crea(QStringLiteral("Bruno"));
    const QString cartella = casa.bambini.cartella(id);
    // What a child gathers by playing.
    const QByteArray quaderno = "{\"parola\":\"CANE\"}\n{\"parola\":\"GATTO\"}\n";
    ScriviFile(casa.bambini.quaderno(id), quaderno);
    ScriviFile(casa.bambini.posizioni(id) + QStringLiteral("/1.txt"), "12\r\n");
    ScriviFile(casa.bambini.posizioni(id) + QStringLiteral("/lista-orto.txt"), "3\r\n");
    ScriviFile(cartella + QStringLiteral("/cassetti.json"), R"({"cassetti":[]})");
    // Listed before removal, including cassetti.json, which Bambini did not write. The listing
    // after restoring must match it.
    const QStringList prima = QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QString errore;
    // Taken just before togli, so the recorded time must fall within two seconds of it.
    const QDateTime adesso = QDateTime::currentDateTime();
    QVERIFY2(casa.bambini.togli(id, errore), qPrintable(errore));
    QCOMPARE(casa.nomi(), QStringList{QStringLiteral("Bruno")});
    QVERIFY(!QFileInfo::exists(cartella));
    const QList<Bambini::Tolto> tolti = casa.bambini.tolti();
    QCOMPARE(tolti.size(), 1);
    QCOMPARE(tolti.first().nome, QStringLiteral("Anna"));
    QCOMPARE(tolti.first().id, id);
    QVERIFY(qAbs(tolti.first().quando.secsTo(adesso)) <= 2);
    QVERIFY(tolti.first().cartella.startsWith(id + u'-'));
    // Kept aside whole, not erased.
    const QString messa = casa.bambini.radiceTolti() + u'/' + tolti.first().cartella;
    QCOMPARE(LeggiFile(messa + QStringLiteral("/quaderno.jsonl")), quaderno);

    if (presoDaAltri)
        QCOMPARE(casa.crea(QStringLiteral("Anna")), id);
    // riporta takes the folder name under radiceTolti, not the child's id.
    const std::optional<QString> riportato = casa.bambini.riporta(tolti.first().cartella, errore);
    QVERIFY2(riportato, qPrintable(errore));
    QCOMPARE(*riportato, idRiportato);
    QVERIFY(casa.bambini.tolti().isEmpty());
    const QString tornata = casa.bambini.cartella(*riportato);
    QCOMPARE(QDir(tornata).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), prima);
    QCOMPARE(LeggiFile(casa.bambini.quaderno(*riportato)), quaderno);
    QCOMPARE(LeggiFile(casa.bambini.posizioni(*riportato) + QStringLiteral("/1.txt")), QByteArray("12\r\n"));
    QCOMPARE(LeggiFile(casa.bambini.posizioni(*riportato) + QStringLiteral("/lista-orto.txt")), QByteArray("3\r\n"));
    QCOMPARE(LeggiFile(casa.bambini.figura(*riportato)), Png);
    QCOMPARE(casa.nomi(), presoDaAltri ? (QStringList{QStringLiteral("Anna"), QStringLiteral("Anna"), QStringLiteral("Bruno")})
                                       : (QStringList{QStringLiteral("Anna"), QStringLiteral("Bruno")}));

    // The same id taken away twice, most likely within the same second: two folders aside, both
    // brought back.
    QVERIFY(casa.bambini.togli(*riportato, errore));
    const QString altra = casa.crea(QStringLiteral("Anna"));
    QVERIFY(casa.bambini.togli(altra, errore));
    QCOMPARE(casa.bambini.tolti().size(), 2);
    // The list returned by tolti() lives for the whole loop, so each riporta inside it does not
    // change what is iterated.
    for (const Bambini::Tolto &t : casa.bambini.tolti())
        QVERIFY2(casa.bambini.riporta(t.cartella, errore), qPrintable(errore));
    // Without the new Anna, the result is Bruno, "anna" and "anna-2": three children. With it,
    // "anna-2" is removed, recreated as "anna-2" and removed again. Restoring the two gives
    // "anna-2" and "anna-3" beside "anna" and Bruno: four children.
    QCOMPARE(casa.bambini.tutti().size(), presoDaAltri ? 4 : 3);
}

// None of these rows names a folder directly inside radiceTolti: a live child, a path climbing
// out, an absolute path, nothing, a folder that does not exist, and a name with no id before the
// hyphen.
void TestBambini::riportaSoloDaiTolti_data()
{
    QTest::addColumn<QString>("cartella");

    QTest::newRow("a child still here") << "anna";
    QTest::newRow("up out of the removed") << "../bambini/anna";
    QTest::newRow("an absolute path") << "/tmp";
    QTest::newRow("empty") << "";
    QTest::newRow("no such folder") << "ugo-20240101-101010";
    QTest::newRow("the stamp only") << "-20240101-101010";
}

void TestBambini::riportaSoloDaiTolti()
{
    QFETCH(QString, cartella);
    Casa casa;
    casa.crea(QStringLiteral("Anna"));
    casa.crea(QStringLiteral("Ugo"));
    QString errore;
    QVERIFY(casa.bambini.togli(QStringLiteral("ugo"), errore));
    // Taken after Ugo is set aside, so a refused riporta must leave even the removed folder
    // exactly as it was.
    const QStringList prima = casa.tutto();
    QVERIFY(!casa.bambini.riporta(cartella, errore));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(casa.tutto(), prima);
}

void TestBambini::profiliDanneggiati_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("letto");

    // Only a JSON object whose "nome" is a string that is neither blank nor too long is read. A
    // "figura" key may be missing, but if present it must be a string.
    QTest::newRow("sound") << QByteArray(R"({"nome":"Rita","figura":"volpe"})") << true;
    QTest::newRow("no picture said") << QByteArray(R"({"nome":"Rita"})") << true;
    QTest::newRow("cut short") << QByteArray(R"({"nome":"Ri)") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("an array") << QByteArray(R"(["Rita"])") << false;
    QTest::newRow("no name") << QByteArray(R"({"figura":"volpe"})") << false;
    QTest::newRow("a number for a name") << QByteArray(R"({"nome":7})") << false;
    QTest::newRow("an empty name") << QByteArray(R"({"nome":"   "})") << false;
    QTest::newRow("a NUL in the name") << QByteArray(R"({"nome":"Ri\u0000ta"})") << false;
    QTest::newRow("a name too long") << QByteArray(R"({"nome":")") + QByteArray(41, 'a') + "\"}" << false;
    QTest::newRow("a number for the picture") << QByteArray(R"({"nome":"Rita","figura":3})") << false;
    // This is still valid JSON, so it is refused on file size alone, with the limit below its
    // roughly 5,030 bytes.
    QTest::newRow("oversized") << QByteArray(R"({"nome":"Rita","figura":"volpe"})") + QByteArray(5000, ' ') << false;
    // The byte 0xFF never occurs in valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("{\"nome\":\"Rita\xff\"}") << false;
}

void TestBambini::profiliDanneggiati()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, letto);
    Casa casa;
    casa.crea(QStringLiteral("Anna"));
    // Rita's profile is written by hand with no picture, next to Anna, who was created normally.
    // Only the profile file decides whether Rita is listed.
    ScriviFile(casa.bambini.cartella(QStringLiteral("rita")) + QStringLiteral("/bambino.json"), json);
    QCOMPARE(casa.nomi(), letto ? (QStringList{QStringLiteral("Anna"), QStringLiteral("Rita")}) : QStringList{QStringLiteral("Anna")});
    QString errore;
    // A damaged profile is not written over by a rename either.
    QCOMPARE(casa.bambini.rinomina(QStringLiteral("rita"), QStringLiteral("Rita B."), errore), letto);
    if (!letto)
        QCOMPARE(LeggiFile(casa.bambini.cartella(QStringLiteral("rita")) + QStringLiteral("/bambino.json")), json);
}

// In each row, one path under the data folder is moved outside and replaced by a symbolic link to
// it. The action must then fail rather than write through the link.
void TestBambini::collegamentiNonSeguiti_data()
{
    QTest::addColumn<QString>("collegamento"); // what is a link, from the data folder
    QTest::addColumn<QString>("azione");

    QTest::newRow("bambino.json, renamed") << "bambini/anna/bambino.json" << "rinomina";
    QTest::newRow("figura.png, changed") << "bambini/anna/figura.png" << "figura";
    QTest::newRow("cassetti.json, a drawer for the child") << "bambini/anna/cassetti.json" << "cassetto";
    QTest::newRow("the child's folder, renamed") << "bambini/anna" << "rinomina";
    QTest::newRow("the child's folder, taken away") << "bambini/anna" << "togli";
    QTest::newRow("the children's folder, a new child") << "bambini" << "crea";
    QTest::newRow("the removed children's folder, taken away") << "bambini-tolti" << "togli";
}

void TestBambini::collegamentiNonSeguiti()
{
    QFETCH(QString, collegamento);
    QFETCH(QString, azione);
    Casa casa;
    casa.crea(QStringLiteral("Anna"));
    QString errore;
    // The removed children's folder is there, and a drawer of Anna's own.
    QVERIFY(casa.bambini.togli(casa.crea(QStringLiteral("Ugo")), errore));
    ScriviFile(casa.bambini.cartella(QStringLiteral("anna")) + QStringLiteral("/cassetti.json"), R"({"cassetti":[]})");
    // A Liste on the same data folder, holding a saved list "orto", so that the drawer action has
    // a real list to put in.
    Liste liste(casa.dati, {});
    Lista orto;
    orto.nome = QStringLiteral("ORTO");
    QVERIFY(liste.salva(QStringLiteral("orto"), orto, errore));

    // Outside, a copy of what the link stands for, which must stay as it is.
    QTemporaryDir fuori;
    const QString dentro = casa.dati + u'/' + collegamento;
    const QString bersaglio = fuori.filePath(QStringLiteral("bersaglio"));
    QVERIFY(QFileInfo(dentro).isDir() || QFileInfo(dentro).isFile());
    // Moving the real entry out and linking to it from the old path means everything reached
    // through the link is exactly what was there before.
    QVERIFY(QDir().rename(dentro, bersaglio));
    QVERIFY(QFile::link(bersaglio, dentro));
    // Records each path outside together with the hex of its contents, so any file added, removed
    // or changed there shows up in the comparison.
    const auto istantanea = [&] {
        QStringList stato;
        QDirIterator giro(fuori.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (giro.hasNext()) {
            const QString p = giro.next();
            stato << p + u'=' + QString::fromLatin1(LeggiFile(p).toHex());
        }
        stato.sort();
        return stato;
    };
    const QStringList prima = istantanea();

    bool fatto = true;
    if (azione == QStringLiteral("rinomina"))
        fatto = casa.bambini.rinomina(QStringLiteral("anna"), QStringLiteral("Ugo"), errore);
    else if (azione == QStringLiteral("figura"))
        fatto = casa.bambini.cambiaFigura(QStringLiteral("anna"), Png + "nuova", QStringLiteral("volpe"), errore);
    else if (azione == QStringLiteral("cassetto"))
        fatto = liste.perBambino(casa.bambini.cartella(QStringLiteral("anna"))).metti(0, QStringLiteral("orto"), errore);
    else if (azione == QStringLiteral("togli"))
        fatto = casa.bambini.togli(QStringLiteral("anna"), errore);
    else
        fatto = casa.bambini.crea(QStringLiteral("Ugo"), Png, {}, errore).has_value();
    // Every action must fail with a reason, leave the outside copy unchanged, and leave the link
    // in place instead of replacing it with a real file or folder.
    QVERIFY(!fatto);
    QVERIFY(!errore.isEmpty());
    QCOMPARE(istantanea(), prima);
    QVERIFY(QFileInfo(dentro).isSymLink());
}

// Listing children or removed children on an empty login must create no folder at all.
void TestBambini::senzaBambini()
{
    Casa casa;
    QVERIFY(casa.bambini.tutti().isEmpty());
    QVERIFY(casa.bambini.tolti().isEmpty());
    // Looking writes nothing.
    QCOMPARE(casa.tutto(), QStringList());
    // A folder that is no id, a file, and a hidden folder left by a new child cut short are no child.
    ScriviFile(casa.dati + QStringLiteral("/bambini/Rita/bambino.json"), R"({"nome":"Rita"})");
    ScriviFile(casa.dati + QStringLiteral("/bambini/.nuovo-abcdef/bambino.json"), R"({"nome":"Rita"})");
    // A plain file named like a valid id is not a child's folder.
    ScriviFile(casa.dati + QStringLiteral("/bambini/rita"), R"({"nome":"Rita"})");
    // A removed child's folder is recognised only by its name's shape, so a plain "rita" under
    // bambini-tolti does not count.
    ScriviFile(casa.dati + QStringLiteral("/bambini-tolti/rita/bambino.json"), R"({"nome":"Rita"})");
    QVERIFY(casa.bambini.tutti().isEmpty());
    QVERIFY(casa.bambini.tolti().isEmpty());
    // A FIFO for a profile holds nothing up.
    QDir().mkpath(casa.dati + QStringLiteral("/bambini/ugo"));
    // Opening a FIFO for reading normally blocks until a writer appears. tutti() must return
    // instead of waiting on it.
    QCOMPARE(::mkfifo(QFile::encodeName(casa.dati + QStringLiteral("/bambini/ugo/bambino.json")).constData(), 0644), 0);
    QVERIFY(casa.bambini.tutti().isEmpty());
}

// Uses a QCoreApplication, since these tests open no window.
QTEST_GUILESS_MAIN(TestBambini)
#include "tst_bambini.moc"
