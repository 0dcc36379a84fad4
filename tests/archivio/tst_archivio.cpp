// SPDX-License-Identifier: GPL-3.0-or-later
// A list shared as one file: a good one imports whole and plays from a drawer, export and import
// give back the same list and bytes, and every hostile or broken file is refused with its reason
// and nothing written. The command line is run as a script would, with no display at all.

#include "Archivio.h"
#include "Liste.h"
#include "Registrazioni.h"
#include "Zip.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads a media file from the source tree; a missing file stops the whole run with qFatal rather
// than returning empty bytes that every comparison below would then be measured against.
QByteArray Media(const QString &nome)
{
    QFile file(QStringLiteral(ZIBALDO_MEDIA_SORGENTE "/") + nome);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing media %s", qPrintable(nome));
    return file.readAll();
}

// Same seed, same bytes on every run, so a failing row reproduces; each row below uses its own
// seed (1 to 6) so no two rows share data. Random bytes also cannot compress, so an entry keeps
// its full size inside the ZIP.
QByteArray Casuali(qsizetype n, quint32 seme)
{
    QByteArray dati(n, Qt::Uninitialized);
    QRandomGenerator generatore(seme);
    // Each byte keeps only the low 8 bits of a 32-bit draw.
    for (char &c : dati)
        c = char(generatore.generate());
    return dati;
}

// The reference list that imports are compared against: its words carry a space, an accent and an
// apostrophe, and only PERCHÉ has a second, lower-case string.
Lista Esempio()
{
    Lista lista;
    lista.nome = QStringLiteral("GN E GL");
    lista.parole = {{QStringLiteral("ABETE"), {}},
                    {QStringLiteral("ALICE 1"), {}},
                    {QStringLiteral("PERCHÉ"), QStringLiteral("perché")},
                    {QStringLiteral("L'AGLIO"), {}}};
    return lista;
}

// The list with a sound and both pictures for ABETE, a voice alone for ALICE 1, pictures alone
// for PERCHÉ (an accented name), and nothing for L'AGLIO.
QList<VoceZip> Buone()
{
    // Seven entries. Names are UTF-8 bytes. PERCHÉ's pictures take their bytes from the AGLIO
    // assets but are stored under PERCHÉ's name.
    return {{"lista.json", Esempio().json()},
            {"ABETE.wav", Media(QStringLiteral("ABETE.wav"))},
            {"ABETE.jpg", Media(QStringLiteral("ABETE.jpg"))},
            {"ABETE@2x.jpg", Media(QStringLiteral("ABETE@2x.jpg"))},
            {"ALICE 1.wav", Media(QStringLiteral("ALICE 1.wav"))},
            {"PERCHÉ.jpg", Media(QStringLiteral("AGLIO.jpg"))},
            {"PERCHÉ@2x.jpg", Media(QStringLiteral("AGLIO@2x.jpg"))}};
}

// Takes the list by value, so each rejected row adds its one intruder to its own copy of the good
// entries.
QList<VoceZip> Con(QList<VoceZip> voci, const VoceZip &altra)
{
    voci << altra;
    return voci;
}

// Replaces the data of every entry with that name. If no name matches, the entries come back
// unchanged and still form a good archive.
QList<VoceZip> Sostituita(QList<VoceZip> voci, const QByteArray &nome, const QByteArray &dati)
{
    for (VoceZip &v : voci) {
        if (v.nome == nome)
            v.dati = dati;
    }
    return voci;
}

// QJsonObject::insert overwrites the key if the example's JSON already has it and adds it
// otherwise; everything else in the list stays as Esempio writes it.
QByteArray JsonCon(const char *chiave, const QJsonValue &valore)
{
    QJsonObject radice = QJsonDocument::fromJson(Esempio().json()).object();
    radice.insert(QLatin1String(chiave), valore);
    return QJsonDocument(radice).toJson();
}

// Every file and folder under the user's lists, with its size and time: what "nothing written" means.
QStringList Impronta(const QString &cartella)
{
    // One line per entry with path, size and modification time in milliseconds. Any file created,
    // removed, resized or rewritten changes the result. Hidden and System are included so
    // dot-folders count too.
    QStringList righe;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        righe << QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted, so the comparison does not depend on the order the iterator walks the tree.
    righe.sort();
    return righe;
}

bool ScriviFile(const QString &percorso, const QByteArray &dati)
{
    // Parent folders are made first; mkpath's result is ignored because a failure shows up as open
    // failing. Both a failed open and a short write return false.
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size();
}

QByteArray LeggiTutto(const QString &percorso)
{
    QFile file(percorso);
    // An unreadable file gives empty bytes, which differ from any non-empty expected data.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names an archive holds, read back with libarchive.
QStringList NomiNellArchivio(const QString &percorso)
{
    QStringList nomi;
    // The deleter frees the reader on every return path, including the early one.
    std::unique_ptr<archive, int (*)(archive *)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_all(a.get());
    // Names are read as UTF-8, so PERCHÉ.jpg compares equal to the QString literal.
    archive_read_set_options(a.get(), "hdrcharset=UTF-8");
    // 65536 is the read block size. On failure a single marker name is returned, which never
    // equals an expected list, so the comparison fails and prints it.
    if (archive_read_open_filename(a.get(), QFile::encodeName(percorso).constData(), 65536) != ARCHIVE_OK)
        return {QStringLiteral("(unreadable)")};
    archive_entry *e = nullptr;
    // Only headers are read. The loop ends at the end of the archive or at the first header that
    // is not ARCHIVE_OK.
    while (archive_read_next_header(a.get(), &e) == ARCHIVE_OK)
        nomi << QString::fromUtf8(archive_entry_pathname_utf8(e));
    nomi.sort();
    return nomi;
}

} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT

private slots:
    void buonaLista();
    void rifiutate_data();
    void rifiutate();
    void fileTroppoGrande();
    void esportaEImporta();
    void laSuaVoceViaggia();
    void rigaDiComando_data();
    void rigaDiComando();
};

void TestArchivio::buonaLista()
{
    // Two temporary folders: casa is the user's data, and file holds the archive, so the import
    // reads from outside the lists folder.
    QTemporaryDir casa, file;
    const Liste liste(casa.path(), {});
    const QString percorso = file.filePath(QStringLiteral("gn.zibaldo"));
    QVERIFY(ScriviFile(percorso, Zip(Buone())));

    QString errore;
    const std::optional<QString> id = Importa(percorso, liste, errore);
    QVERIFY2(id, qPrintable(errore));
    // The id comes from the list's name: "GN E GL" is expected as "gn-e-gl".
    QCOMPARE(*id, QStringLiteral("gn-e-gl"));
    const std::optional<Liste::Trovata> trovata = liste.trova(*id, &errore);
    QVERIFY2(trovata, qPrintable(errore));
    QCOMPARE(trovata->lista, Esempio());
    // Each media entry arrives byte for byte under its own name, accented names included.
    for (const VoceZip &v : Buone()) {
        if (v.nome != "lista.json")
            QCOMPARE(LeggiTutto(trovata->cartella + u'/' + QString::fromUtf8(v.nome)), v.dati);
    }
    // Only the list's own files: no temporary folder left beside it.
    QCOMPARE(QDir(liste.cartellaUtente()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{*id});
    // Seven files, as many as Buone has entries.
    QCOMPARE(QDir(trovata->cartella).entryList(QDir::Files).size(), 7);

    // Played from a drawer: its words, its folder for the sounds and pictures.
    QVERIFY2(liste.metti(1, *id, errore), qPrintable(errore));
    const Elenco elenco = liste.elenco(1);
    QCOMPARE(elenco.parole, (QStringList{QStringLiteral("ABETE"), QStringLiteral("ALICE 1"), QStringLiteral("PERCHÉ"),
                                         QStringLiteral("L'AGLIO")}));
    QCOMPARE(elenco.cartella, trovata->cartella);

    // A second import of the same file is a second list beside the first.
    const std::optional<QString> seconda = Importa(percorso, liste, errore);
    QVERIFY2(seconda, qPrintable(errore));
    // A clash of ids gives a numbered suffix and leaves the first list in place.
    QCOMPARE(*seconda, QStringLiteral("gn-e-gl-2"));
}

void TestArchivio::rifiutate_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<QString>("perche"); // a piece of the message

    // Every row starts from the good entries and breaks exactly one thing, so the expected text
    // identifies which check refused it.
    const QList<VoceZip> buone = Buone();
    const QByteArray wav = Media(QStringLiteral("ABETE.wav"));
    const QByteArray jpg = Media(QStringLiteral("ABETE.jpg"));
    // These six rows all give names that are not a bare file name: parent folder, backslash,
    // absolute path, subfolder, drive prefix and a folder entry. All must be refused as a path.
    QTest::newRow("climbs out") << Zip(Con(buone, {"../x.wav", wav})) << "percorso";
    QTest::newRow("climbs out, Windows") << Zip(Con(buone, {"..\\ABETE.wav", wav})) << "percorso";
    QTest::newRow("absolute") << Zip(Con(buone, {"/etc/x", wav})) << "percorso";
    QTest::newRow("a subfolder") << Zip(Con(buone, {"a/b.wav", wav})) << "percorso";
    QTest::newRow("a drive letter") << Zip(Con(buone, {"C:ABETE.wav", wav})) << "percorso";
    QTest::newRow("a folder") << Zip(Con(buone, {"ABETE", {}, AE_IFDIR})) << "percorso";
    // The third field is the entry type and the fourth a link target.
    QTest::newRow("a symbolic link") << Zip(Con(buone, {"L'AGLIO.wav", {}, AE_IFLNK, "/etc/passwd"}))
                                     << "collegamento";
    // The fifth field is the declared size, 1024 × 1024 × 1024 = 1073741824 bytes, given with no
    // data.
    QTest::newRow("a bomb: 1 GiB of zeros") << Zip(Con(buone, {"L'AGLIO.wav", {}, AE_IFREG, {}, 1024LL * 1024 * 1024}))
                                            << "bomba";
    // 9 × 1024 × 1024 = 9437184 random bytes, which the ZIP cannot shrink.
    QTest::newRow("a sound too big") << Zip(Con(buone, {"L'AGLIO.wav", Casuali(9 * 1024 * 1024, 1)}))
                                     << "«L'AGLIO.wav» è troppo grande";
    // The first two bytes are kept, a JPEG's start marker, so the file starts like a JPEG and is
    // broken further in.
    QTest::newRow("a broken picture") << Zip(Sostituita(buone, "ABETE.jpg", jpg.left(2) + Casuali(5000, 2)))
                                      << "La figura di «ABETE» è danneggiata";
    // chopped drops the last 4000 bytes: a truncated picture.
    QTest::newRow("a picture cut short") << Zip(Sostituita(buone, "ABETE@2x.jpg", Media(QStringLiteral("ABETE@2x.jpg")).chopped(4000)))
                                         << "La figura grande di «ABETE» è danneggiata";
    QTest::newRow("a picture that is not a JPEG")
        << Zip(Sostituita(buone, "ABETE.jpg", Casuali(5000, 3))) << "La figura di «ABETE» è danneggiata, o non è un JPEG";
    // The small picture used as the large one: the @2x picture must be exactly twice the small
    // one's 300 × 220.
    QTest::newRow("the big picture at the small size")
        << Zip(Sostituita(buone, "ABETE@2x.jpg", jpg)) << "La figura grande di «ABETE» misura 300 x 220 punti: deve essere 600 x 440";
    // The first 12 bytes are a RIFF/WAVE header; random bytes follow in place of the chunks.
    QTest::newRow("a broken sound") << Zip(Sostituita(buone, "ABETE.wav", wav.left(12) + Casuali(4000, 4)))
                                    << "Il suono di «ABETE» è danneggiato";
    QTest::newRow("a sound that is not a WAV") << Zip(Sostituita(buone, "ABETE.wav", jpg)) << "Il suono di «ABETE»";
    // The third Wav argument counts samples per channel: at 8000 Hz, 8000 × 31 = 248000 samples is
    // 31 s, one second over the 30 s in the message.
    QTest::newRow("a sound of three channels") << Zip(Sostituita(buone, "ABETE.wav", Wav(22050, 3, 1000)))
                                               << "mono o stereo";
    QTest::newRow("a sound at 1000 Hz") << Zip(Sostituita(buone, "ABETE.wav", Wav(1000, 1, 1000))) << "1000 Hz";
    QTest::newRow("a sound of 31 s") << Zip(Sostituita(buone, "ABETE.wav", Wav(8000, 1, 8000 * 31))) << "30 secondi";
    QTest::newRow("an empty sound") << Zip(Sostituita(buone, "ABETE.wav", Wav(22050, 1, 0))) << "Il suono di «ABETE»";
    QTest::newRow("a newer version") << Zip(Sostituita(buone, "lista.json", JsonCon("versione", 2)))
                                     << "versione più nuova";
    QTest::newRow("another format") << Zip(Sostituita(buone, "lista.json", JsonCon("formato", "altro")))
                                    << "Non è una lista di zibaldo";
    QTest::newRow("a damaged list file") << Zip(Sostituita(buone, "lista.json", "{\"formato\":")) << "danneggiato";
    // mid(1) drops the first entry, lista.json.
    QTest::newRow("no list file") << Zip(buone.mid(1)) << "manca lista.json";
    QTest::newRow("random bytes") << Casuali(100000, 5) << "non è un archivio ZIP";
    QTest::newRow("an empty file") << QByteArray() << "non è un archivio ZIP";
    // A well-formed archive of another format is refused the same way as random bytes.
    QTest::newRow("a tar.gz") << Zip(buone, FormatoZip::TarGz) << "non è un archivio ZIP";
    QTest::newRow("a ZIP cut short") << Zip(buone).chopped(3000) << "ZIP";
    QList<VoceZip> troppe = buone;
    // Starting from 7 entries, X0.wav, X1.wav and so on are added until there is one more than 1 +
    // 3 × MassimoParole: one list file plus, as ABETE in Buone shows, a sound and two pictures for
    // each word.
    for (int i = 0; troppe.size() <= 1 + 3 * Lista::MassimoParole; ++i)
        troppe << VoceZip{QByteArray("X") + QByteArray::number(i) + ".wav", "x"};
    QTest::newRow("too many entries") << Zip(troppe) << "troppi elementi: al massimo 214";
    QTest::newRow("an unknown entry") << Zip(Con(buone, {"LEGGIMI.txt", "ciao"})) << "non fa parte di una lista";
    QTest::newRow("a word not in the list") << Zip(Con(buone, {"CANE.wav", wav})) << "«CANE» non è una parola della lista";
    // Word names are matched with case: "abete" is not ABETE.
    QTest::newRow("a word in lower case") << Zip(Con(buone, {"abete.jpg", jpg})) << "«abete» non è una parola";
    QTest::newRow("a file twice") << Zip(Con(buone, {"ABETE.wav", wav})) << "due volte";
}

void TestArchivio::rifiutate()
{
    QFETCH(QByteArray, archivio);
    QFETCH(QString, perche);
    QTemporaryDir casa, file;
    // The existing list and its ABETE.wav are the user data a failed import must leave untouched.
    const Liste liste(casa.path(), {});
    // A list already there, which must stay as it is.
    QString errore;
    QVERIFY(liste.salva(QStringLiteral("gn-e-gl"), Esempio(), errore));
    QVERIFY(ScriviFile(liste.cartellaUtente() + QStringLiteral("/gn-e-gl/ABETE.wav"), Media(QStringLiteral("ABETE.wav"))));
    // The fingerprint covers the whole home, so a folder left beside the lists counts as a change.
    const QStringList prima = Impronta(casa.path());
    const QString percorso = file.filePath(QStringLiteral("lista.zibaldo"));
    QVERIFY(ScriviFile(percorso, archivio));

    const std::optional<QString> id = Importa(percorso, liste, errore);
    // If the import succeeded, the returned id is printed as the failure message.
    QVERIFY2(!id, qPrintable(id.value_or(QString())));
    QVERIFY2(errore.contains(perche), qPrintable(errore));
    QCOMPARE(Impronta(casa.path()), prima);
    // x.wav is the name the first row tries to place outside; it must not appear beside the
    // archive either.
    QVERIFY(!QFileInfo::exists(file.filePath(QStringLiteral("x.wav"))));
}

void TestArchivio::fileTroppoGrande()
{
    QTemporaryDir casa, file;
    const Liste liste(casa.path(), {});
    const QString percorso = file.filePath(QStringLiteral("grande.zibaldo"));
    QVERIFY(ScriviFile(percorso, Zip(Buone())));
    Archivio::Limiti limiti;
    // One byte under the file's size: with a file of N bytes, a limit of N − 1 is refused and a
    // limit of N is accepted, so the bound includes the limit itself.
    limiti.archivio = QFileInfo(percorso).size() - 1;
    QString errore;
    QVERIFY(!Importa(percorso, liste, errore, limiti));
    QVERIFY2(errore.startsWith(QStringLiteral("Il file è troppo grande")), qPrintable(errore));
    // The size check refuses before anything is written for the list.
    QVERIFY(!QFileInfo::exists(liste.cartellaUtente() + QStringLiteral("/gn-e-gl")));
    limiti.archivio += 1;
    QVERIFY2(Importa(percorso, liste, errore, limiti), qPrintable(errore));
}

void TestArchivio::esportaEImporta()
{
    QTemporaryDir casa, altra, file;
    const Liste liste(casa.path(), {});
    QString errore;
    QVERIFY(liste.salva(QStringLiteral("mia"), Esempio(), errore));
    const QString cartella = liste.cartellaUtente() + QStringLiteral("/mia/");
    for (const VoceZip &v : Buone()) {
        if (v.nome != "lista.json")
            QVERIFY(ScriviFile(cartella + QString::fromUtf8(v.nome), v.dati));
    }
    // Files that are not the list's stay home.
    QVERIFY(ScriviFile(cartella + QStringLiteral("appunti.txt"), "non mio"));
    const std::optional<Liste::Trovata> mia = liste.trova(QStringLiteral("mia"), &errore);
    QVERIFY2(mia, qPrintable(errore));

    const QString percorso = file.filePath(QStringLiteral("GN E GL.zibaldo"));
    QVERIFY2(Archivio::Esporta(*mia, percorso, errore), qPrintable(errore));
    // Sorted names: the six media files and lista.json, with no appunti.txt.
    QCOMPARE(NomiNellArchivio(percorso),
             (QStringList{QStringLiteral("ABETE.jpg"), QStringLiteral("ABETE.wav"), QStringLiteral("ABETE@2x.jpg"),
                          QStringLiteral("ALICE 1.wav"), QStringLiteral("PERCHÉ.jpg"), QStringLiteral("PERCHÉ@2x.jpg"),
                          QStringLiteral("lista.json")}));

    // A second home, so the import cannot find the exported list's own folder.
    const Liste altre(altra.path(), {});
    const std::optional<QString> id = Importa(percorso, altre, errore);
    QVERIFY2(id, qPrintable(errore));
    const std::optional<Liste::Trovata> importata = altre.trova(*id, &errore);
    QVERIFY2(importata, qPrintable(errore));
    QCOMPARE(importata->lista, mia->lista);
    // entryList sorts by name by default, so both sides line up name by name; the expected names
    // are the source folder's files without appunti.txt.
    QStringList nomi = QDir(cartella).entryList(QDir::Files);
    nomi.removeOne(QStringLiteral("appunti.txt"));
    QCOMPARE(QDir(importata->cartella).entryList(QDir::Files), nomi);
    for (const QString &nome : std::as_const(nomi))
        QCOMPARE(LeggiTutto(importata->cartella + u'/' + nome), LeggiTutto(cartella + nome));

    // An export that cannot be written leaves no file and says why.
    QVERIFY(!Archivio::Esporta(*mia, file.filePath(QStringLiteral("manca/x.zibaldo")), errore));
    QVERIFY2(errore.startsWith(QStringLiteral("Non si può esportare")), qPrintable(errore));
}

// The teacher's recordings of her list go in its file in place of the game's voice, and come out
// of it as the list's own voice at another teacher's.
void TestArchivio::laSuaVoceViaggia()
{
    QTemporaryDir casa, altra, file;
    const Liste liste(casa.path(), {});
    QString errore;
    QVERIFY(liste.salva(QStringLiteral("mia"), Esempio(), errore));
    for (const VoceZip &v : Buone()) {
        if (v.nome != "lista.json")
            QVERIFY(ScriviFile(liste.cartellaUtente() + QStringLiteral("/mia/") + QString::fromUtf8(v.nome), v.dati));
    }
    // Her voice for ABETE, which has the game's, and for PERCHÉ, which has none.
    const Registrazioni registrazioni(casa.path());
    // Rates the game's files may not use: 24000 samples at 48000 Hz is 0.5 s, and 30000 at 44100
    // Hz is about 0.68 s.
    const QByteArray abete = Wav(48000, 1, 24000), perche = Wav(44100, 1, 30000);
    for (const auto &[parola, wav] : {std::pair{QStringLiteral("ABETE"), abete}, std::pair{QStringLiteral("PERCHÉ"), perche}})
        QVERIFY2(registrazioni.salva(Registrazioni::ChiaveLista(QStringLiteral("mia")), parola, wav, errore), qPrintable(errore));

    const QString percorso = file.filePath(QStringLiteral("mia.zibaldo"));
    // The recordings folder passed as the fourth argument is what puts her voice into the archive
    // in place of the list's own WAV files.
    QVERIFY2(Archivio::Esporta(*liste.trova(QStringLiteral("mia")), percorso, errore,
                               registrazioni.cartella(Registrazioni::ChiaveLista(QStringLiteral("mia")))),
             qPrintable(errore));
    const Liste altre(altra.path(), {});
    const std::optional<QString> id = Importa(percorso, altre, errore);
    QVERIFY2(id, qPrintable(errore));
    const QString arrivata = altre.trova(*id)->cartella + u'/';
    QCOMPARE(LeggiTutto(arrivata + QStringLiteral("ABETE.wav")), abete);
    QCOMPARE(LeggiTutto(arrivata + QStringLiteral("PERCHÉ.wav")), perche);
    // The words she did not record keep the game's voice.
    QCOMPARE(LeggiTutto(arrivata + QStringLiteral("ALICE 1.wav")), Media(QStringLiteral("ALICE 1.wav")));
    // L'AGLIO had neither a game sound nor a recording, so the import must not create one.
    QVERIFY(!QFileInfo::exists(arrivata + QStringLiteral("L'AGLIO.wav")));
}

void TestArchivio::rigaDiComando_data()
{
    // Exit codes in the rows: 0 for success, 1 for an import that fails, 2 for wrong arguments.
    QTest::addColumn<QStringList>("argomenti"); // FILE stands for the good archive, ROTTO for a broken one
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("uscita");
    QTest::addColumn<QString>("errori");
    QTest::addColumn<int>("cassetto"); // 0: no drawer holds the list afterwards

    QTest::newRow("import") << QStringList{"--importa", "FILE"} << 0 << "Lista «GN E GL» importata in " << "" << 0;
    QTest::newRow("import into a drawer") << QStringList{"--importa", "FILE", "--cassetto", "2"} << 0
                                          << ", nel cassetto LIVELLO 2." << "" << 2;
    QTest::newRow("import=FILE") << QStringList{"--importa=FILE", "--cassetto=3"} << 0 << "LIVELLO 3" << "" << 3;
    QTest::newRow("a broken file") << QStringList{"--importa", "ROTTO", "--cassetto", "1"} << 1 << ""
                                   << "Il suono di «ABETE» è danneggiato" << 0;
    QTest::newRow("no such file") << QStringList{"--importa", "NESSUNO"} << 1 << "" << "Non si può leggere" << 0;
    QTest::newRow("drawer 4") << QStringList{"--importa", "FILE", "--cassetto", "4"} << 2 << ""
                              << "Il cassetto è 1, 2 o 3" << 0;
    QTest::newRow("a drawer alone") << QStringList{"--cassetto", "1"} << 2 << "" << "va insieme a --importa" << 0;
    QTest::newRow("no file named") << QStringList{"--importa"} << 2 << "" << "Uso: zibaldo --importa FILE" << 0;
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--cassetto <N>" << "" << 0;
}

void TestArchivio::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, uscita);
    QFETCH(QString, errori);
    QFETCH(int, cassetto);
    QTemporaryDir dati, file;
    // Both archives are rewritten for each row; rotta.zibaldo has ABETE.wav replaced by 3000
    // random bytes.
    QVERIFY(ScriviFile(file.filePath(QStringLiteral("buona.zibaldo")), Zip(Buone())));
    QVERIFY(ScriviFile(file.filePath(QStringLiteral("rotta.zibaldo")),
                       Zip(Sostituita(Buone(), "ABETE.wav", Casuali(3000, 6)))));
    // The replacement works inside longer arguments too, so "--importa=FILE" becomes a real path.
    // NESSUNO names a file that is never written.
    for (QString &a : argomenti) {
        a.replace(QStringLiteral("FILE"), file.filePath(QStringLiteral("buona.zibaldo")));
        a.replace(QStringLiteral("ROTTO"), file.filePath(QStringLiteral("rotta.zibaldo")));
        a.replace(QStringLiteral("NESSUNO"), file.filePath(QStringLiteral("nessuno.zibaldo")));
    }
    // As a script over ssh runs it: no display, no platform named, a home of its own.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // With no display variables and no platform plugin named, the rows show the command line runs
    // without a GUI.
    for (const char *via : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QString::fromLatin1(via));
    // Both variables point into dati; the program is expected to keep its lists under
    // dati/zibaldo, where the check below looks.
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dati.path());
    ambiente.insert(QStringLiteral("HOME"), dati.path());
    QProcess programma;
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(ZIBALDO_ESEGUIBILE), argomenti);
    // waitForFinished returns false if the program fails to start or runs past 30 s.
    QVERIFY(programma.waitForFinished(30000));
    const QString out = QString::fromUtf8(programma.readAllStandardOutput());
    const QString err = QString::fromUtf8(programma.readAllStandardError());
    // A crash fails here, before the exit code is compared.
    QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
    QVERIFY2(programma.exitCode() == codice, qPrintable(out + err));
    // Empty expected text means the stream must be empty; otherwise it must contain the text and
    // at least one newline.
    if (uscita.isEmpty())
        QVERIFY2(out.isEmpty(), qPrintable(out));
    else
        QVERIFY2(out.contains(uscita) && out.count(u'\n') >= 1, qPrintable(out + err));
    if (errori.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.contains(errori), qPrintable(err));

    const Liste liste(dati.filePath(QStringLiteral("zibaldo")), {});
    const QList<Liste::Trovata> trovate = liste.tutte();
    // One list after a successful import and none after any failure or after --help, so a refused
    // file leaves nothing behind.
    QCOMPARE(trovate.size(), codice == 0 && !argomenti.contains(QStringLiteral("--help")) ? 1 : 0);
    if (!trovate.isEmpty()) {
        // The line names the folder the list is now in, and a script can find it there.
        QVERIFY2(out.contains(QDir::toNativeSeparators(trovate[0].cartella)), qPrintable(out));
        QCOMPARE(trovate[0].lista, Esempio());
    }
    const auto cassetti = liste.cassetti();
    for (int i = 0; i < Liste::Cassetti; ++i)
        QCOMPARE(cassetti[std::size_t(i)].id, i + 1 == cassetto ? trovate.value(0).id : QString());
}

// A GUI-less main: the test itself needs no display.
QTEST_GUILESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
