// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's lists with no window: what a word, a name and a list file may hold, where the
// lists live, and what a drawer plays.

#include "ElenchiParole.h"
#include "Liste.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The sample list most tests start from: a name and four words, one with a pronunciation (ÀNCORA
// said "àncora"), one with an apostrophe and one ending in a digit, so each kind of word the
// checks accept is present at once.
Lista Esempio()
{
    Lista lista;
    lista.nome = QStringLiteral("GN E GL");
    lista.parole = {{QStringLiteral("GNOMO"), {}}, {QStringLiteral("ÀNCORA"), QStringLiteral("àncora")},
                    {QStringLiteral("L'AGLIO"), {}}, {QStringLiteral("ALICE 1"), {}}};
    return lista;
}

// Parses the sample's JSON, sets or replaces one top-level key and serialises it again, so each
// row built with it differs from a valid file in that one key only. For example,
// ConVoce("versione", 2) is the sample with only its version raised, and ConVoce("nome",
// QJsonValue()) sets the name to JSON null.
QByteArray ConVoce(const char *chiave, const QJsonValue &valore)
{
    QJsonObject radice = QJsonDocument::fromJson(Esempio().json()).object();
    radice.insert(QLatin1String(chiave), valore);
    return QJsonDocument(radice).toJson();
}

// Makes the parent folders first, so nested paths such as "gn/lista.json" under a fresh temporary
// folder can be written. A failed open records a failure through QVERIFY and returns from this
// helper only; the test goes on.
void ScriviFile(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(dati);
}

} // namespace

// Each private slot is one test; a slot ending in _data feeds the rows for the slot of the same
// name, which reads them with QFETCH.
class TestListe : public QObject
{
    Q_OBJECT

private slots:
    void parola_data();
    void parola();
    void nuovaParola();
    void pronuncia_data();
    void pronuncia();
    void fileDellaLista_data();
    void fileDellaLista();
    void andataERitorno();
    void nuovoId_data();
    void nuovoId();
    void listeDellUtenteEDellaScuola();
    void cassetti();
    void cassettiScrittiAMano_data();
    void cassettiScrittiAMano();
    void cassettiDelBambino_data();
    void cassettiDelBambino();
};

void TestListe::parola_data()
{
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("perche"); // a piece of the reason; empty: accepted

    QTest::newRow("capitals") << "CANE" << "";
    QTest::newRow("a name and its digit") << "ALICE 1" << "";
    QTest::newRow("accented vowels") << "PERCHÉ CAFFÈ PIÙ" << "";
    QTest::newRow("apostrophe") << "L'ALBERO" << "";
    QTest::newRow("empty") << "" << "vuota";
    QTest::newRow("lower case") << "cane" << "maiuscolo";
    QTest::newRow("lower-case accent") << "CAFFè" << "maiuscolo";
    QTest::newRow("space first") << " CANE" << "spazio";
    QTest::newRow("space last") << "CANE " << "spazio";
    QTest::newRow("two spaces") << "CA  NE" << "spazio";
    // A refused character is quoted between « and » in the reason, as "«!»" here and "«Ñ»" below.
    QTest::newRow("punctuation") << "CANE!" << "«!»";
    QTest::newRow("a letter of another language") << "NIÑO" << "«Ñ»";
    QTest::newRow("typographic apostrophe") << "L’ALBERO" << "«’»";
    // A tab has no visible form to quote, so only the generic wording of the reason is matched.
    QTest::newRow("a tab") << "CA\tNE" << "Questo carattere";
    QTest::newRow("a path") << "../CANE" << "«.»";
    QTest::newRow("digits alone") << "123" << "almeno una lettera";
    // Forty characters is the limit: 41 letters are refused, and the next row shows that exactly
    // 40 pass.
    QTest::newRow("too long") << QString(41, u'A') << "troppo lunga";
    QTest::newRow("as long as allowed") << QString(40, u'A') << "";
}

void TestListe::parola()
{
    QFETCH(QString, parola);
    QFETCH(QString, perche);
    // ControllaParola returns an empty string for a word it accepts and a reason otherwise. Only a
    // piece of the reason is matched, so its wording around that piece may change.
    const QString trovato = Lista::ControllaParola(parola);
    if (perche.isEmpty())
        QCOMPARE(trovato, QString());
    else
        QVERIFY2(trovato.contains(perche), qPrintable(trovato));
    // A name follows the same letters.
    QCOMPARE(Lista::ControllaNome(parola).isEmpty(), perche.isEmpty());
}

void TestListe::nuovaParola()
{
    Lista lista = Esempio();
    // The duplicate check is on the list's words: GNOMO is already in the sample, GNU is not.
    QVERIFY(lista.ControllaNuova(QStringLiteral("GNOMO")).contains(QStringLiteral("già nella lista")));
    QCOMPARE(lista.ControllaNuova(QStringLiteral("GNU")), QString());
    // Pads the list with distinct words "P4", "P5" and so on, numbered from the current size, so
    // no duplicate is made before the list is full. The message then names 71 words.
    while (lista.parole.size() < Lista::MassimoParole)
        lista.parole.append({QStringLiteral("P%1").arg(lista.parole.size()), {}});
    QVERIFY(lista.ControllaNuova(QStringLiteral("GNU")).contains(QStringLiteral("piena: ha già 71 parole")));
    // Maiuscole upper-cases accented letters as well, so "è" becomes "È".
    QCOMPARE(Lista::Maiuscole(QStringLiteral("caffè")), QStringLiteral("CAFFÈ"));
}

void TestListe::pronuncia_data()
{
    QTest::addColumn<QString>("pronuncia");
    QTest::addColumn<bool>("accettata");

    // A word may have no pronunciation, so the empty one is accepted.
    QTest::newRow("none") << "" << true;
    QTest::newRow("a stress") << "ancóra" << true;
    QTest::newRow("a foreign name as said") << "Gion Uein" << true;
    QTest::newRow("hyphen and apostrophe") << "dell'al-bero" << true;
    // Quotes, parentheses, backslashes, new lines and semicolons are all refused, as are letters
    // of another script and more than 80 characters. Stress accents, spaces, hyphens and
    // apostrophes pass.
    QTest::newRow("quotes") << "ca\"ne" << false;
    QTest::newRow("parentheses") << "(SayText \"x\")" << false;
    QTest::newRow("backslash") << "ca\\ne" << false;
    QTest::newRow("a new line") << "ca\nne" << false;
    QTest::newRow("semicolon") << "cane; rm" << false;
    QTest::newRow("another script") << "кот" << false;
    QTest::newRow("too long") << QString(81, u'a') << false;
}

void TestListe::pronuncia()
{
    QFETCH(QString, pronuncia);
    QFETCH(bool, accettata);
    QCOMPARE(Lista::ControllaPronuncia(pronuncia).isEmpty(), accettata);
}

void TestListe::fileDellaLista_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("perche");

    // 72 words, one more than a list may hold.
    QJsonArray troppe;
    for (int i = 0; i < 72; ++i)
        troppe.append(QJsonObject{{QStringLiteral("parola"), QStringLiteral("P%1").arg(i)}});
    // The same word twice: the reason names the second position, "Parola 2".
    const QJsonArray doppie{QJsonObject{{QStringLiteral("parola"), QStringLiteral("CANE")}},
                            QJsonObject{{QStringLiteral("parola"), QStringLiteral("CANE")}}};
    const QJsonArray sbagliata{QJsonObject{{QStringLiteral("parola"), QStringLiteral("cane")}}};
    const QJsonArray pronunciaSbagliata{
        QJsonObject{{QStringLiteral("parola"), QStringLiteral("CANE")}, {QStringLiteral("pronuncia"), QStringLiteral("\")")}}};
    // A word stored as a JSON number is reported as damage, not as a word of the wrong form.
    const QJsonArray nonTesto{QJsonObject{{QStringLiteral("parola"), 3}}};

    QTest::newRow("the example") << Esempio().json() << "";
    QTest::newRow("an empty list") << ConVoce("parole", QJsonArray()) << "";
    // The length is passed so the NUL bytes in the literal are kept; the 16 bytes are not JSON, so
    // they read as a damaged file.
    QTest::newRow("random bytes") << QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 16) << "danneggiato";
    // The first 40 bytes of a valid file are JSON cut off mid-way.
    QTest::newRow("cut short") << Esempio().json().left(40) << "danneggiato";
    QTest::newRow("not an object") << QByteArray("[1,2]") << "danneggiato";
    // A file of another format gets its own message rather than "danneggiato".
    QTest::newRow("another format") << ConVoce("formato", QStringLiteral("altro")) << "Non è una lista";
    // Only a larger whole version is reported as newer. A zero, a version written as text and a
    // fraction all count as damage.
    QTest::newRow("a newer version") << ConVoce("versione", 2) << "versione più nuova";
    QTest::newRow("version zero") << ConVoce("versione", 0) << "danneggiato";
    QTest::newRow("version as text") << ConVoce("versione", QStringLiteral("1")) << "danneggiato";
    QTest::newRow("version not whole") << ConVoce("versione", 1.5) << "danneggiato";
    QTest::newRow("a name in lower case") << ConVoce("nome", QStringLiteral("gn")) << "Nome della lista";
    QTest::newRow("no name") << ConVoce("nome", QJsonValue()) << "danneggiato";
    QTest::newRow("72 words") << ConVoce("parole", troppe) << "più di 71 parole";
    QTest::newRow("a word twice") << ConVoce("parole", doppie) << "Parola 2: «CANE» è già";
    QTest::newRow("a word in lower case") << ConVoce("parole", sbagliata) << "Parola 1: Le lettere vanno in maiuscolo";
    QTest::newRow("a pronunciation with quotes") << ConVoce("parole", pronunciaSbagliata) << "Parola 1: Nella pronuncia";
    QTest::newRow("a word that is a number") << ConVoce("parole", nonTesto) << "danneggiato";
    // 65 KiB of spaces is refused for its size. Being whitespace alone, it would otherwise fail to
    // parse as "danneggiato", so the size is checked first.
    QTest::newRow("too big") << QByteArray(65 * 1024, ' ') << "troppo grande";
}

void TestListe::fileDellaLista()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, perche);
    QString errore;
    const std::optional<Lista> lista = Lista::DaJson(dati, errore);
    // A list comes back exactly when no error is expected; the error text is checked only on
    // failure.
    QCOMPARE(lista.has_value(), perche.isEmpty());
    if (!perche.isEmpty())
        QVERIFY2(errore.contains(perche), qPrintable(errore));
}

void TestListe::andataERitorno()
{
    QString errore;
    // Writing the sample and reading it back gives an equal Lista, pronunciations and word order
    // included.
    const std::optional<Lista> letta = Lista::DaJson(Esempio().json(), errore);
    QVERIFY2(letta, qPrintable(errore));
    QCOMPARE(*letta, Esempio());
}

void TestListe::nuovoId_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("id");

    // Ids are lower case, with accents dropped and each run of other characters turned into one
    // hyphen. For example, "PERCHÉ PIÙ" gives "perche-piu" and "L'ORTO 2" gives "l-orto-2".
    QTest::newRow("words") << "GN E GL" << "gn-e-gl";
    QTest::newRow("accents") << "PERCHÉ PIÙ" << "perche-piu";
    QTest::newRow("apostrophe") << "L'ORTO 2" << "l-orto-2";
    // "animali" is already saved in each row's folder, so the id gets the suffix "-2".
    QTest::newRow("taken: a number") << "ANIMALI" << "animali-2";
    // When nothing in the name is usable, the id falls back to "lista".
    QTest::newRow("nothing usable") << "'" << "lista";
}

void TestListe::nuovoId()
{
    QFETCH(QString, nome);
    QFETCH(QString, id);
    // A fresh home folder for each row, holding only the saved "animali". IdValido confirms that
    // every id nuovoId makes passes the same check that reading and saving use.
    QTemporaryDir casa;
    Liste liste(casa.path(), {});
    QString errore;
    QVERIFY(liste.salva(QStringLiteral("animali"), Esempio(), errore));
    QCOMPARE(liste.nuovoId(nome), id);
    QVERIFY(Liste::IdValido(id));
}

void TestListe::listeDellUtenteEDellaScuola()
{
    QTemporaryDir casa, scuola;
    // The first argument is the user's home; the list holds the school folders, whose lists come
    // back with diSistema set.
    Liste liste(casa.path(), {scuola.path()});
    QString errore;

    Lista dellaScuola = Esempio();
    dellaScuola.nome = QStringLiteral("SCUOLA");
    ScriviFile(scuola.filePath(QStringLiteral("gn/lista.json")), dellaScuola.json());
    ScriviFile(scuola.filePath(QStringLiteral("solo-scuola/lista.json")), dellaScuola.json());
    QVERIFY(liste.salva(QStringLiteral("gn"), Esempio(), errore));
    // Under the user's liste folder: a file that is not JSON, a folder name in capitals that is no
    // valid id, and a folder with no lista.json.
    ScriviFile(casa.filePath(QStringLiteral("liste/rotta/lista.json")), "{ non è json");
    ScriviFile(casa.filePath(QStringLiteral("liste/Maiuscole/lista.json")), Esempio().json());
    QDir().mkpath(casa.filePath(QStringLiteral("liste/vuota")));

    QStringList scartate;
    // tutte adds one message per folder it skipped. There are two, for rotta and vuota;
    // "Maiuscole" is not looked at, so it is not counted.
    const QList<Liste::Trovata> trovate = liste.tutte(&scartate);
    QStringList ids;
    for (const Liste::Trovata &t : trovate)
        ids << t.id + (t.diSistema ? QStringLiteral(" (scuola)") : QString());
    // The user's gn hides the school's; a folder that is no id is not looked at.
    QCOMPARE(ids, (QStringList{QStringLiteral("gn"), QStringLiteral("solo-scuola (scuola)")}));
    // The user's gn is the sample itself, not the school copy named SCUOLA.
    QCOMPARE(trovate.first().lista, Esempio());
    QCOMPARE(scartate.size(), 2);
    QVERIFY(scartate.filter(QStringLiteral("rotta")).first().contains(QStringLiteral("danneggiato")));
    QVERIFY(scartate.filter(QStringLiteral("vuota")).first().contains(QStringLiteral("Manca")));

    // A school list is found by id too.
    QVERIFY(liste.trova(QStringLiteral("solo-scuola")));
    // An id shaped like a path is refused, and so is an id with no list.
    QVERIFY(!liste.trova(QStringLiteral("../gn"), &errore));
    QVERIFY(!liste.trova(QStringLiteral("nessuna"), &errore));
    // Saving under a path-like id fails and writes nothing outside the liste folder.
    QVERIFY(!liste.salva(QStringLiteral("../fuori"), Esempio(), errore));
    QVERIFY(!QFileInfo::exists(casa.filePath(QStringLiteral("fuori"))));
}

void TestListe::cassetti()
{
    QTemporaryDir casa;
    Liste liste(casa.path(), {});
    QString errore;
    // Saved lists live in liste/<id> under the home folder, as the elenco's cartella below shows.
    QVERIFY(liste.salva(QStringLiteral("gn"), Esempio(), errore));

    // With nothing in the drawers, each plays the game's own list.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(liste.elenco(i).parole, ElenchiParole::Parole(i));
    // The drawers file is written only when a drawer is filled, so none exists yet.
    QVERIFY(!QFileInfo::exists(casa.filePath(QStringLiteral("cassetti.json"))));

    // metti keeps the list's name with the drawer, so the caption needs no reading of the list.
    QVERIFY2(liste.metti(1, QStringLiteral("gn"), errore), qPrintable(errore));
    QCOMPARE(liste.cassetti()[1].nome, QStringLiteral("GN E GL"));
    const Elenco elenco = liste.elenco(1);
    QCOMPARE(elenco.parole, (QStringList{QStringLiteral("GNOMO"), QStringLiteral("ÀNCORA"), QStringLiteral("L'AGLIO"),
                                         QStringLiteral("ALICE 1")}));
    QCOMPARE(elenco.cartella, casa.filePath(QStringLiteral("liste/gn")));
    // Each list gets its own position file, named after its id.
    QCOMPARE(elenco.filePosizione, QStringLiteral("lista-gn.txt"));
    QCOMPARE(liste.elenco(0).parole, ElenchiParole::Parole(0));

    // Drawer 3 takes no list, and the message names its caption.
    QVERIFY(!liste.metti(3, QStringLiteral("gn"), errore));
    QVERIFY(errore.contains(QStringLiteral("LIVELLO 3")));
    QVERIFY(!liste.metti(0, QStringLiteral("nessuna"), errore));

    // A list gone from its folder leaves the drawer's own words.
    QVERIFY(QDir(casa.filePath(QStringLiteral("liste/gn"))).removeRecursively());
    // The drawer still holds "gn" after the list's folder is removed; only elenco falls back to
    // the game's words.
    QCOMPARE(liste.elenco(1).parole, ElenchiParole::Parole(1));

    QVERIFY(liste.togli(1, errore));
    QVERIFY(liste.cassetti()[1].id.isEmpty());
}

void TestListe::cassettiScrittiAMano_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("id"); // of drawer 0, empty: the game's own

    // Only the first row is kept. Every other hand-edited file, whether damaged, holding a path,
    // naming drawer 3, with a name that is no caption, of the wrong shape or too large, leaves
    // drawer 0 with the game's own words instead of failing.
    QTest::newRow("right") << QByteArray(R"({"cassetti":[{"cassetto":0,"lista":"gn","nome":"GN"}]})") << "gn";
    QTest::newRow("damaged") << QByteArray(R"({"cassetti":[{"cassetto":0,"lista":"gn")") << "";
    QTest::newRow("a path for an id") << QByteArray(R"({"cassetti":[{"cassetto":0,"lista":"../../etc","nome":"GN"}]})") << "";
    QTest::newRow("AUTORI's drawer") << QByteArray(R"({"cassetti":[{"cassetto":3,"lista":"gn","nome":"GN"}]})") << "";
    QTest::newRow("a name that is no caption") << QByteArray(R"({"cassetti":[{"cassetto":0,"lista":"gn","nome":"gn!"}]})") << "";
    QTest::newRow("not an array") << QByteArray(R"({"cassetti":7})") << "";
    // 17 KiB of spaces: the drawers file has a lower size limit than a list file.
    QTest::newRow("too big") << QByteArray(17 * 1024, ' ') << "";
}

void TestListe::cassettiScrittiAMano()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, id);
    QTemporaryDir casa;
    ScriviFile(casa.filePath(QStringLiteral("cassetti.json")), dati);
    // The drawers file is read when the Liste is built, so it is written before.
    const Liste liste(casa.path(), {});
    QCOMPARE(liste.cassetti()[0].id, id);
    // Liste::Cassetti drawers are kept; the others stay empty whatever the file holds.
    for (int i = 1; i < Liste::Cassetti; ++i)
        QVERIFY(liste.cassetti()[std::size_t(i)].id.isEmpty());
}

void TestListe::cassettiDelBambino_data()
{
    QTest::addColumn<QByteArray>("suoi"); // the child's cassetti.json; empty: none
    QTest::addColumn<QStringList>("visti"); // drawer by drawer, the id shown to the child
    QTest::addColumn<int>("cassetto");      // then put "orto" in this drawer of the child's
    QTest::addColumn<QStringList>("dopo");

    const QByteArray comuni = R"({"cassetti":[{"cassetto":0,"lista":"gn","nome":"GN E GL"}]})";
    // cassetti() holds three drawers, one per entry of these lists. With no file of the child's,
    // the child sees the shared gn in drawer 0.
    QTest::newRow("no file of the child's") << QByteArray() << QStringList{"gn", "", ""} << 1 << QStringList{"gn", "orto", ""};
    // A drawer in the child's file takes the place of the shared one; drawers it leaves out show
    // the shared ones, as the third-drawer row shows.
    QTest::newRow("the child's own first drawer")
        << QByteArray(R"({"cassetti":[{"cassetto":0,"lista":"orto","nome":"ORTO"}]})") << QStringList{"orto", "", ""} << 2
        << QStringList{"orto", "", "orto"};
    QTest::newRow("the child's own third drawer")
        << QByteArray(R"({"cassetti":[{"cassetto":2,"lista":"orto","nome":"ORTO"}]})") << QStringList{"gn", "", "orto"} << 0
        << QStringList{"orto", "", "orto"};
    // A damaged file of the child's, or one holding a path, is ignored whole and the shared
    // drawers show.
    QTest::newRow("a damaged file of the child's") << QByteArray(R"({"cassetti":[{"cass)") << QStringList{"gn", "", ""} << 0
                                                   << QStringList{"orto", "", ""};
    QTest::newRow("a path in the child's file")
        << QByteArray(R"({"cassetti":[{"cassetto":0,"lista":"../../x","nome":"X"}]})") << QStringList{"gn", "", ""} << 1
        << QStringList{"gn", "orto", ""};
}

void TestListe::cassettiDelBambino()
{
    QFETCH(QByteArray, suoi);
    QFETCH(QStringList, visti);
    QFETCH(int, cassetto);
    QFETCH(QStringList, dopo);
    QTemporaryDir casa;
    const Liste liste(casa.path(), {});
    QString errore;
    QVERIFY(liste.salva(QStringLiteral("gn"), Esempio(), errore));
    Lista orto;
    orto.nome = QStringLiteral("ORTO");
    orto.parole = {{QStringLiteral("ZUCCA"), {}}};
    QVERIFY(liste.salva(QStringLiteral("orto"), orto, errore));
    // Fills the shared drawer 0 and keeps the shared file's bytes, so that later writes by the
    // child can be shown not to touch it.
    QVERIFY(liste.metti(0, QStringLiteral("gn"), errore));
    const QString fileComune = casa.filePath(QStringLiteral("cassetti.json"));
    QFile comune(fileComune);
    QVERIFY(comune.open(QIODevice::ReadOnly));
    const QByteArray condivisi = comune.readAll();
    comune.close();
    const QString cartella = casa.filePath(QStringLiteral("bambini/anna"));
    QVERIFY(QDir().mkpath(cartella));
    if (!suoi.isEmpty())
        ScriviFile(cartella + QStringLiteral("/cassetti.json"), suoi);

    // perBambino gives a Liste over the same lists and data folder, with drawers read from the
    // child's folder on top of the shared ones.
    const Liste sue = liste.perBambino(cartella);
    QCOMPARE(sue.cartellaBambino(), cartella);
    // The same lists and data folder: only the drawers are the child's.
    QCOMPARE(sue.cartellaDati(), liste.cartellaDati());
    QCOMPARE(sue.tutte().size(), liste.tutte().size());
    const auto ids = [](const Liste &l) {
        QStringList tutti;
        for (const Liste::Cassetto &c : l.cassetti())
            tutti << c.id;
        return tutti;
    };
    QCOMPARE(ids(sue), visti);
    QCOMPARE(ids(liste), (QStringList{QStringLiteral("gn"), QString(), QString()}));
    // What the drawer plays, with the position file of its list.
    const Elenco primo = sue.elenco(0);
    // The position file follows the list shown in drawer 0, whether it is the child's or the
    // shared one.
    QCOMPARE(primo.filePosizione, Liste::FilePosizione(visti.first()));

    // metti on the child's view writes only the child's own drawers file.
    QVERIFY2(sue.metti(cassetto, QStringLiteral("orto"), errore), qPrintable(errore));
    QCOMPARE(ids(sue), dopo);
    QCOMPARE(sue.cassetti()[std::size_t(cassetto)].nome, QStringLiteral("ORTO"));
    // The shared drawers are as they were, to the byte; the other children's too.
    QVERIFY(comune.open(QIODevice::ReadOnly));
    QCOMPARE(comune.readAll(), condivisi);
    comune.close();
    QCOMPARE(ids(liste), (QStringList{QStringLiteral("gn"), QString(), QString()}));
    // Another child, whose folder was never made, sees just the shared drawers.
    QCOMPARE(ids(liste.perBambino(casa.filePath(QStringLiteral("bambini/ugo")))), ids(liste));

    // Taking the child's drawer back shows the shared one again.
    QVERIFY(sue.togli(cassetto, errore));
    QCOMPARE(ids(sue)[cassetto], ids(liste)[cassetto]);
    QVERIFY(comune.open(QIODevice::ReadOnly));
    QCOMPARE(comune.readAll(), condivisi);
    // A child's folder that is not there is not made by a drawer.
    QVERIFY(!liste.perBambino(casa.filePath(QStringLiteral("bambini/nessuno"))).metti(0, QStringLiteral("orto"), errore));
    QVERIFY(!QFileInfo::exists(casa.filePath(QStringLiteral("bambini/nessuno"))));
}

// Nothing here needs widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestListe)
#include "tst_liste.moc"
