// SPDX-License-Identifier: GPL-3.0-or-later
#include "Archivio.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>

#include "Simboli.h"

#include <archive.h>
#include <archive_entry.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace Archivio {
namespace {

const QString FileJson = QStringLiteral("lista.json");
const QString FineSuono = QStringLiteral(".wav");
const QString FineFigura = QStringLiteral(".jpg");
const QString FineFigura2x = QStringLiteral("@2x.jpg");

// libarchive and libsndfile, opened when a list is exported or imported: linked, they and the
// eleven libraries they bring would load before the classroom's first frame.
#define ZIBALDO_FUNZIONI_ARCHIVE(X) \
    X(archive_read_new) X(archive_read_free) X(archive_read_support_format_zip) X(archive_read_set_options) \
    X(archive_read_open_memory) X(archive_read_open_fd) X(archive_read_next_header) X(archive_read_data) \
    X(archive_entry_pathname_utf8) X(archive_entry_hardlink) X(archive_entry_symlink) X(archive_entry_filetype) \
    X(archive_entry_is_encrypted) X(archive_entry_size_is_set) X(archive_entry_size) X(archive_write_new) \
    X(archive_write_free) X(archive_write_set_format_zip) X(archive_write_set_options) \
    X(archive_write_set_bytes_in_last_block) X(archive_write_open) X(archive_entry_new) X(archive_entry_free) \
    X(archive_entry_set_pathname_utf8) X(archive_entry_set_filetype) X(archive_entry_set_perm) \
    X(archive_entry_set_size) X(archive_write_header) X(archive_write_data) X(archive_write_close)
#define ZIBALDO_FUNZIONI_SNDFILE(X) X(sf_open_virtual) X(sf_readf_short) X(sf_close)

// One function pointer per name in the two lists above, declared through ZIBALDO_PUNTATORE; they
// are filled only by apri, so each caller makes its own Librerie and checks apri before calling
// any of them.
struct Librerie
{
    ZIBALDO_FUNZIONI_ARCHIVE(ZIBALDO_PUNTATORE)
    ZIBALDO_FUNZIONI_SNDFILE(ZIBALDO_PUNTATORE)

    // Every function found, or nothing.
    bool apri()
    {
        // Looked up by their exact names with fixed major versions, and only when an export or
        // import starts.
        Simboli archivio("libarchive.so.13");
        Simboli sndfile("libsndfile.so.1");
// Each name is passed twice: as the member to fill and, through #nome, as the symbol to look for.
#define ZIBALDO_CERCA_ARCHIVE(nome) archivio.cerca(nome, #nome);
#define ZIBALDO_CERCA_SNDFILE(nome) sndfile.cerca(nome, #nome);
        ZIBALDO_FUNZIONI_ARCHIVE(ZIBALDO_CERCA_ARCHIVE)
        ZIBALDO_FUNZIONI_SNDFILE(ZIBALDO_CERCA_SNDFILE)
#undef ZIBALDO_CERCA_SNDFILE
#undef ZIBALDO_CERCA_ARCHIVE
        return archivio.tutte() && sndfile.tutte();
    }
};

QString SenzaLibrerie()
{
    return QStringLiteral("Mancano le librerie libarchive e libsndfile: reinstallare zibaldo.");
}

using Lettura = std::unique_ptr<archive, decltype(&::archive_read_free)>;

// The four kinds of entry a list archive may hold; each has its own byte cap in Limite, and the
// two pictures share one.
enum class Tipo { Lista, Suono, Figura, Figura2x };

struct Nome
{
    Tipo tipo;
    QString parola;
};

// Sorts an entry by its name: "lista.json" exactly, or a word followed by one of the three
// endings, giving for instance "CASA.wav" as Suono of "CASA". Any other name gives nothing, and
// LeggiDa refuses the archive.
std::optional<Nome> Classifica(const QString &nome)
{
    if (nome == FileJson)
        return Nome{Tipo::Lista, {}};
    if (nome.endsWith(FineFigura2x))
        return Nome{Tipo::Figura2x, nome.chopped(FineFigura2x.size())};
    if (nome.endsWith(FineFigura))
        return Nome{Tipo::Figura, nome.chopped(FineFigura.size())};
    if (nome.endsWith(FineSuono))
        return Nome{Tipo::Suono, nome.chopped(FineSuono.size())};
    return std::nullopt;
}

// The byte cap for one kind of entry; both picture sizes use limiti.figura. The return after the
// switch is reached only for a value outside the four named ones.
qint64 Limite(Tipo tipo, const Limiti &limiti)
{
    switch (tipo) {
    case Tipo::Lista:
        return limiti.lista;
    case Tipo::Suono:
        return limiti.suono;
    case Tipo::Figura:
    case Tipo::Figura2x:
        return limiti.figura;
    }
    return 0;
}

// Anything that could name a place other than the list's own folder, on any system.
bool Percorso(const QString &nome)
{
    // Besides separators, "..", and a colon (a drive letter), an empty name and any control
    // character are also refused. The ".." test is on any substring, so a name like "A..wav" is
    // refused too.
    return nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome.contains(QStringLiteral(".."))
        || nome.contains(u':') || std::any_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// Keeps at most 60 characters and turns every non-printable one into '?'. A 70-character name
// becomes its first 60 plus "…", so an error message never carries the whole name or its control
// bytes.
QString Mostra(const QString &nome)
{
    // A hostile name is shown bounded and without control characters.
    QString visibile = nome.left(60);
    for (QChar &c : visibile) {
        if (!c.isPrint())
            c = u'?';
    }
    return visibile + (nome.size() > 60 ? QStringLiteral("…") : QString());
}

QString TroppoGrande(const QString &nome, qint64 limite)
{
    // The limit is shown in whole KiB, rounded down by the integer division.
    return QStringLiteral("«%1» è troppo grande: al massimo %2 KiB.").arg(Mostra(nome)).arg(limite / KiB);
}

QString Bomba()
{
    return QStringLiteral("Il file, aperto, diventerebbe enormemente più grande di com'è "
                          "(una «bomba» di compressione): rifiutato.");
}

// Returns an empty string for a good picture, otherwise the reason to give the teacher; scala is 1
// for the normal picture and 2 for the @2x one.
QString ControllaFigura(const QString &parola, const QByteArray &dati, int scala)
{
    QBuffer buffer;
    buffer.setData(dati);
    buffer.open(QIODevice::ReadOnly);
    // The format is forced to JPEG with detection off, so a PNG or other image renamed .jpg fails
    // at the size check instead of being decoded.
    QImageReader lettore(&buffer, "jpeg");
    lettore.setAutoDetectImageFormat(false);
    const QSize attesa(LarghezzaFigura * scala, AltezzaFigura * scala);
    const QString quale = scala == 1 ? QStringLiteral("La figura") : QStringLiteral("La figura grande");
    // size() reads only the header, which is how the dimensions are checked before any pixel is
    // decoded.
    const QSize dichiarata = lettore.size();
    if (!dichiarata.isValid())
        return QStringLiteral("%1 di «%2» è danneggiata, o non è un JPEG.").arg(quale, parola);
    // Checked before decoding, so that a picture never asks for more memory than the board's.
    if (dichiarata != attesa) {
        return QStringLiteral("%1 di «%2» misura %3 x %4 punti: deve essere %5 x %6.")
            .arg(quale, parola)
            .arg(dichiarata.width())
            .arg(dichiarata.height())
            .arg(attesa.width())
            .arg(attesa.height());
    }
    // A file cut short still decodes, its missing rows grey: the end marker must be there.
    if (!dati.endsWith("\xff\xd9"))
        return QStringLiteral("%1 di «%2» è danneggiata: il file è incompleto.").arg(quale, parola);
    // The full decode catches damage inside the data that neither the header nor the end marker
    // shows.
    const QImage immagine = lettore.read();
    if (immagine.isNull() || immagine.size() != attesa)
        return QStringLiteral("%1 di «%2» è danneggiata.").arg(quale, parola);
    return {};
}

// libsndfile reads the sound from memory.
struct Memoria
{
    // Only a reference: the bytes must outlive the SNDFILE that reads through it, which
    // ControllaSuono ensures by closing the file first.
    const QByteArray &dati;
    sf_count_t posizione = 0;
};

sf_count_t Lunghezza(void *m)
{
    return static_cast<Memoria *>(m)->dati.size();
}

// Moves from the start, the current position or the end, as the whence value says. A target
// outside 0 to the size gives -1 and leaves the position as it was; with 100 bytes, SEEK_END and
// -10 give 90.
sf_count_t Sposta(sf_count_t scarto, int da, void *m)
{
    Memoria &memoria = *static_cast<Memoria *>(m);
    const sf_count_t base = da == SEEK_CUR ? memoria.posizione : da == SEEK_END ? memoria.dati.size() : 0;
    const sf_count_t nuova = base + scarto;
    if (nuova < 0 || nuova > memoria.dati.size())
        return -1;
    memoria.posizione = nuova;
    return nuova;
}

// Copies what remains or what was asked, whichever is less, never a negative count: at position 90
// of 100 bytes a request for 64 copies 10 and leaves the position at the end.
sf_count_t Leggi(void *destinazione, sf_count_t quanti, void *m)
{
    Memoria &memoria = *static_cast<Memoria *>(m);
    const sf_count_t n = std::clamp<sf_count_t>(memoria.dati.size() - memoria.posizione, 0, std::max<sf_count_t>(quanti, 0));
    std::memcpy(destinazione, memoria.dati.constData() + memoria.posizione, std::size_t(n));
    memoria.posizione += n;
    return n;
}

// The sound is opened for reading only; any write reports no bytes written.
sf_count_t NonScrive(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t Dove(void *m)
{
    return static_cast<Memoria *>(m)->posizione;
}

// Returns an empty string for a usable WAV, otherwise the reason. The header checks (container,
// PCM coding, one or two channels, 8000 to 96000 Hz, at most 30 seconds) come before any sample is
// decoded.
QString ControllaSuono(const Librerie &lib, const QString &parola, const QByteArray &dati)
{
    const QString danneggiato = QStringLiteral("Il suono di «%1» è danneggiato, o non è un WAV.").arg(parola);
    Memoria memoria{dati};
    SF_VIRTUAL_IO io{Lunghezza, Sposta, Leggi, NonScrive, Dove};
    SF_INFO info{};
    SNDFILE *file = lib.sf_open_virtual(&io, SFM_READ, &info, &memoria);
    if (!file)
        return danneggiato;
    // Declared after memoria, so it is destroyed first: sf_close runs while the bytes and the
    // callback state still exist.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE *)> chiudi(file, lib.sf_close);
    const int tipo = info.format & SF_FORMAT_TYPEMASK;
    const int codifica = info.format & SF_FORMAT_SUBMASK;
    const bool pcm = codifica == SF_FORMAT_PCM_U8 || codifica == SF_FORMAT_PCM_S8 || codifica == SF_FORMAT_PCM_16
        || codifica == SF_FORMAT_PCM_24 || codifica == SF_FORMAT_PCM_32;
    if ((tipo != SF_FORMAT_WAV && tipo != SF_FORMAT_WAVEX) || !pcm)
        return QStringLiteral("Il suono di «%1» non è un WAV PCM.").arg(parola);
    if (info.channels < 1 || info.channels > 2)
        return QStringLiteral("Il suono di «%1» deve essere mono o stereo.").arg(parola);
    if (info.samplerate < 8000 || info.samplerate > 96000)
        return QStringLiteral("Il suono di «%1» ha una frequenza strana: %2 Hz.").arg(parola).arg(info.samplerate);
    // The duration cap is in frames: at 44100 Hz a sound may have at most 1323000 frames.
    if (info.frames < 1 || info.frames > sf_count_t(info.samplerate) * 30)
        return QStringLiteral("Il suono di «%1» deve durare più di niente e al massimo 30 secondi.").arg(parola);
    // Every sample decoded, so that a file cut short is found here and not in the classroom.
    std::vector<short> campioni(std::size_t(4096 * info.channels));
    sf_count_t letti = 0;
    for (sf_count_t n; (n = lib.sf_readf_short(file, campioni.data(), 4096)) > 0;)
        letti += n;
    // The header promised info.frames; fewer decoded means the data ends early.
    if (letti != info.frames)
        return danneggiato;
    return {};
}

// Reads every entry of an already opened archive in one pass, then checks the JSON and each media
// file against it. Returns the list and its files, or nothing with errore set to the first reason
// found; dimensione is the packed size, used only for the compression ratio.
std::optional<Contenuto> LeggiDa(const Librerie &lib, archive *a, qint64 dimensione, QString &errore, const Limiti &limiti)
{
    // Sets the message and returns an empty optional, which converts to the function's own return
    // type.
    const auto rifiuta = [&errore](const QString &perche) {
        errore = perche;
        return std::nullopt;
    };
    const QString danneggiato = QStringLiteral("Il file è danneggiato: l'archivio ZIP non si legge fino in fondo.");
    // The unpacked bytes allowed for the archive's packed size: with rapporto 20, a 1000-byte
    // archive and tolleranza 5000, all entries together may reach 25000 bytes.
    const qint64 sogliaBomba = limiti.rapporto * dimensione + limiti.tolleranza;
    std::optional<QByteArray> json;
    QList<FileLista> file;
    QList<Nome> nomi;
    qint64 totale = 0;
    int voci = 0;
    // One 64 KiB block reused for every read, so memory grows only with the bytes kept.
    std::vector<char> blocco(64 * 1024);
    for (;;) {
        archive_entry *voce = nullptr;
        const int esito = lib.archive_read_next_header(a, &voce);
        if (esito == ARCHIVE_EOF)
            break;
        if (esito != ARCHIVE_OK) {
            // A failure on the very first header means the bytes are not a ZIP at all; a later one
            // means a ZIP cut short or broken.
            if (voci == 0)
                return rifiuta(QStringLiteral("Non è una lista di zibaldo: il file non è un archivio ZIP."));
            return rifiuta(danneggiato);
        }
        // Counted before the entry is read, so an archive with a huge number of small entries
        // stops at the cap.
        if (++voci > limiti.voci) {
            return rifiuta(QStringLiteral("Il file contiene troppi elementi: al massimo %1, la lista e tre file "
                                          "per ciascuna delle sue parole.")
                               .arg(limiti.voci));
        }
        const char *utf8 = lib.archive_entry_pathname_utf8(voce);
        if (!utf8)
            return rifiuta(QStringLiteral("Il file contiene un nome che non si legge."));
        // NFC form, so a name written with decomposed accents compares equal to its composed twin
        // in the duplicate test and against the list's words.
        const QString nome = QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C);
        if (Percorso(nome) || nome.startsWith(u'/')) {
            return rifiuta(QStringLiteral("Il file contiene «%1», un percorso che porterebbe fuori dalla cartella "
                                          "della lista: rifiutato.")
                               .arg(Mostra(nome)));
        }
        // Links are refused by their own message before the file-type test, which would also
        // reject them.
        if (lib.archive_entry_hardlink(voce) || lib.archive_entry_symlink(voce) || lib.archive_entry_filetype(voce) == AE_IFLNK)
            return rifiuta(QStringLiteral("«%1» è un collegamento a un altro file: rifiutato.").arg(Mostra(nome)));
        if (lib.archive_entry_filetype(voce) != AE_IFREG)
            return rifiuta(QStringLiteral("«%1» non è un file semplice: rifiutato.").arg(Mostra(nome)));
        if (lib.archive_entry_is_encrypted(voce))
            return rifiuta(QStringLiteral("«%1» è cifrato: una lista non ha password.").arg(Mostra(nome)));
        const std::optional<Nome> classe = Classifica(nome);
        if (!classe) {
            return rifiuta(QStringLiteral("Il file contiene «%1», che non fa parte di una lista (solo lista.json, "
                                          "PAROLA.wav, PAROLA.jpg e PAROLA@2x.jpg).")
                               .arg(Mostra(nome)));
        }
        // A second lista.json, or any name already kept, stops the import instead of one copy
        // silently replacing the other.
        if ((classe->tipo == Tipo::Lista && json)
            || std::any_of(file.cbegin(), file.cend(), [&](const FileLista &f) { return f.nome == nome; }))
            return rifiuta(QStringLiteral("«%1» compare due volte nel file.").arg(Mostra(nome)));

        // Pictures and sounds have separate caps, chosen by the entry's kind.
        const qint64 limite = Limite(classe->tipo, limiti);
        // The header's size is only a first refusal: the bytes are counted as they come.
        if (lib.archive_entry_size_is_set(voce)) {
            // A declared size can already pass the total ratio or the entry's cap; that refuses
            // before a byte is read. A missing or false size is caught by the counts below.
            const qint64 dichiarata = lib.archive_entry_size(voce);
            if (totale + dichiarata > sogliaBomba)
                return rifiuta(Bomba());
            if (dichiarata > limite)
                return rifiuta(TroppoGrande(nome, limite));
        }
        QByteArray dati;
        for (;;) {
            const la_ssize_t letti = lib.archive_read_data(a, blocco.data(), blocco.size());
            if (letti < 0)
                return rifiuta(danneggiato);
            if (letti == 0)
                break;
            // Every chunk is checked against three bounds: the ratio to the packed size, the
            // entry's own cap and the absolute total.
            totale += letti;
            if (totale > sogliaBomba)
                return rifiuta(Bomba());
            if (dati.size() + letti > limite)
                return rifiuta(TroppoGrande(nome, limite));
            if (totale > limiti.totale)
                return rifiuta(QStringLiteral("Il file, aperto, supera %1 MiB.").arg(limiti.totale / MiB));
            dati.append(blocco.data(), qsizetype(letti));
        }
        // Fewer or more bytes than the header declared means the entry did not read back whole.
        if (lib.archive_entry_size_is_set(voce) && dati.size() != lib.archive_entry_size(voce))
            return rifiuta(danneggiato);
        // Media files are kept with their parsed names at the same index in nomi and file, which
        // the checks below rely on.
        if (classe->tipo == Tipo::Lista) {
            json = std::move(dati);
        } else {
            nomi << *classe;
            file << FileLista{nome, std::move(dati)};
        }
    }
    if (!json)
        return rifiuta(QStringLiteral("Non è una lista di zibaldo: nel file manca lista.json."));
    QString perche;
    // Entries may come in any order, so the words can be checked only here, once the whole JSON is
    // known.
    std::optional<Lista> lista = Lista::DaJson(*json, perche);
    if (!lista)
        return rifiuta(perche);
    for (qsizetype i = 0; i < file.size(); ++i) {
        const QString &parola = nomi[i].parola;
        const bool nellaLista = std::any_of(lista->parole.cbegin(), lista->parole.cend(),
                                            [&](const VoceLista &v) { return v.parola == parola; });
        if (!nellaLista) {
            return rifiuta(QStringLiteral("Il file contiene «%1», ma «%2» non è una parola della lista.")
                               .arg(Mostra(file[i].nome), Mostra(parola)));
        }
        // The content check matches the kind: a sound decoded in full, a picture at normal or
        // double size.
        const QString difetto = nomi[i].tipo == Tipo::Suono ? ControllaSuono(lib, parola, file[i].dati)
                                                            : ControllaFigura(parola, file[i].dati,
                                                                              nomi[i].tipo == Tipo::Figura2x ? 2 : 1);
        if (!difetto.isEmpty())
            return rifiuta(difetto);
    }
    return Contenuto{std::move(*lista), std::move(file)};
}

Lettura NuovaLettura(const Librerie &lib)
{
    Lettura a(lib.archive_read_new(), lib.archive_read_free);
    // ZIP alone: no other format, no raw data, and names as UTF-8 whatever the tool that wrote them.
    lib.archive_read_support_format_zip(a.get());
    lib.archive_read_set_options(a.get(), "zip:hdrcharset=UTF-8");
    return a;
}

// libarchive's write callback: anything short of all the bytes is reported as -1, which makes the
// archive write fail.
la_ssize_t ScriviSuFile(archive *, void *uscita, const void *dati, size_t quanti)
{
    const qint64 scritti = static_cast<QSaveFile *>(uscita)->write(static_cast<const char *>(dati), qint64(quanti));
    if (scritti != qint64(quanti))
        return -1;
    return la_ssize_t(scritti);
}

} // namespace

// The three media names of a word, in the order Esporta writes them: sound, picture, large
// picture.
QStringList NomiFile(const QString &parola)
{
    return {parola + FineSuono, parola + FineFigura, parola + FineFigura2x};
}

// The size limit comes first, so an oversized archive is refused without loading either library.
std::optional<Contenuto> Leggi(const QByteArray &archivio, QString &errore, const Limiti &limiti)
{
    if (archivio.size() > limiti.archivio) {
        errore = QStringLiteral("Il file è troppo grande: al massimo %1 MiB.").arg(limiti.archivio / MiB);
        return std::nullopt;
    }
    Librerie lib;
    if (!lib.apri()) {
        errore = SenzaLibrerie();
        return std::nullopt;
    }
    Lettura a = NuovaLettura(lib);
    if (lib.archive_read_open_memory(a.get(), archivio.constData(), std::size_t(archivio.size())) != ARCHIVE_OK) {
        errore = QStringLiteral("Non è una lista di zibaldo: il file non è un archivio ZIP.");
        return std::nullopt;
    }
    return LeggiDa(lib, a.get(), archivio.size(), errore, limiti);
}

std::optional<Contenuto> LeggiFile(const QString &percorso, QString &errore, const Limiti &limiti)
{
    QFile file(percorso);
    // isFile refuses a directory or a missing path before the open.
    if (!QFileInfo(percorso).isFile() || !file.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("Non si può leggere %1.").arg(QDir::toNativeSeparators(percorso));
        return std::nullopt;
    }
    // The size on disk is both the cap's test and, later, the base of the compression ratio.
    if (file.size() > limiti.archivio) {
        errore = QStringLiteral("Il file è troppo grande: al massimo %1 MiB.").arg(limiti.archivio / MiB);
        return std::nullopt;
    }
    Librerie lib;
    if (!lib.apri()) {
        errore = SenzaLibrerie();
        return std::nullopt;
    }
    Lettura a = NuovaLettura(lib);
    // Reads straight from the open descriptor in 64 KiB blocks; file stays open until LeggiDa
    // returns, and the reader, declared later, is freed first.
    if (lib.archive_read_open_fd(a.get(), file.handle(), 64 * 1024) != ARCHIVE_OK) {
        errore = QStringLiteral("Non è una lista di zibaldo: il file non è un archivio ZIP.");
        return std::nullopt;
    }
    return LeggiDa(lib, a.get(), file.size(), errore, limiti);
}

// Writes the list's JSON and its media into a ZIP through QSaveFile: the target changes only when
// commit succeeds, so a failed export leaves any earlier file as it was. When voci names a folder,
// a recording found there replaces the list's own sound for that word.
bool Esporta(const Liste::Trovata &lista, const QString &percorso, QString &errore, const QString &voci)
{
    const Limiti limiti;
    QSaveFile uscita(percorso);
    const auto fallito = [&](const QString &perche) {
        errore = QStringLiteral("Non si può esportare in %1: %2").arg(QDir::toNativeSeparators(percorso), perche);
        return false;
    };
    Librerie lib;
    if (!lib.apri())
        return fallito(SenzaLibrerie());
    if (!uscita.open(QIODevice::WriteOnly))
        return fallito(uscita.errorString());
    std::unique_ptr<archive, decltype(&::archive_write_free)> a(lib.archive_write_new(), lib.archive_write_free);
    lib.archive_write_set_format_zip(a.get());
    lib.archive_write_set_options(a.get(), "zip:hdrcharset=UTF-8");
    // One byte per last block: the archive ends at its real length, with no padding to a block
    // size.
    lib.archive_write_set_bytes_in_last_block(a.get(), 1);
    // The QSaveFile is the client data handed to ScriviSuFile; no open or close callback is
    // needed.
    if (lib.archive_write_open(a.get(), &uscita, nullptr, ScriviSuFile, nullptr) != ARCHIVE_OK)
        return fallito(uscita.errorString());
    // Each entry is a regular file with mode 0644 and its size set before the header; it succeeds
    // only when the header is accepted and every byte is written.
    const auto aggiungi = [&](const QString &nome, const QByteArray &dati) {
        std::unique_ptr<archive_entry, decltype(&::archive_entry_free)> voce(lib.archive_entry_new(), lib.archive_entry_free);
        lib.archive_entry_set_pathname_utf8(voce.get(), nome.toUtf8().constData());
        lib.archive_entry_set_filetype(voce.get(), AE_IFREG);
        lib.archive_entry_set_perm(voce.get(), 0644);
        lib.archive_entry_set_size(voce.get(), dati.size());
        return lib.archive_write_header(a.get(), voce.get()) == ARCHIVE_OK
            && lib.archive_write_data(a.get(), dati.constData(), std::size_t(dati.size())) == dati.size();
    };
    // lista.json comes first, written from the list as it is loaded, not copied from disk.
    if (!aggiungi(FileJson, lista.lista.json()))
        return fallito(uscita.errorString());
    for (const VoceLista &voce : lista.lista.parole) {
        const QStringList nomi = NomiFile(voce.parola);
        for (const QString &nome : nomi) {
            const QString registrata = voci + u'/' + nome;
            // Only sounds can be replaced, and only by a file that exists in the voices folder.
            const bool suaVoce = !voci.isEmpty() && nome.endsWith(FineSuono) && QFileInfo(registrata).isFile();
            QFile media(suaVoce ? registrata : lista.cartella + u'/' + nome);
            if (!QFileInfo(media.fileName()).isFile())
                continue; // a word may be silent or without its picture
            // The same per-kind caps as on import, so a file that would be refused there is not
            // exported.
            const qint64 limite = Limite(Classifica(nome)->tipo, limiti);
            if (!media.open(QIODevice::ReadOnly))
                return fallito(QStringLiteral("%1 non si legge.").arg(nome));
            // Reading one byte past the cap is enough to tell a file is too large without reading
            // it all.
            const QByteArray dati = media.read(limite + 1);
            if (dati.size() > limite)
                return fallito(TroppoGrande(nome, limite));
            if (!aggiungi(nome, dati))
                return fallito(uscita.errorString());
        }
    }
    // Closing writes the ZIP's central directory; only then does commit put the file in place.
    if (lib.archive_write_close(a.get()) != ARCHIVE_OK || !uscita.commit())
        return fallito(uscita.errorString());
    return true;
}

} // namespace Archivio

// Imports a list archive after LeggiFile has checked it: every file is written into a temporary
// folder beside the lists, then that folder is renamed to a fresh id. Returns the id, or nothing
// with errore set.
std::optional<QString> Importa(const QString &file, const Liste &liste, QString &errore, const Archivio::Limiti &limiti)
{
    std::optional<Archivio::Contenuto> contenuto = Archivio::LeggiFile(file, errore, limiti);
    if (!contenuto)
        return std::nullopt;
    const QString radice = liste.cartellaUtente();
    const auto fallito = [&](const QString &perche) {
        errore = QStringLiteral("Non si può scrivere la lista in %1: %2").arg(QDir::toNativeSeparators(radice), perche);
        return std::nullopt;
    };
    if (!QDir().mkpath(radice))
        return fallito(QStringLiteral("la cartella non si crea."));
    // Beside the lists, on the same file system, under a name that is never an id: the list
    // appears whole by one rename, and a fault leaves nothing behind.
    QTemporaryDir temporanea(radice + QStringLiteral("/.importa-XXXXXX"));
    if (!temporanea.isValid())
        return fallito(temporanea.errorString());
    // NewOnly refuses a name already written; duplicate entries were already refused when reading.
    const auto scrivi = [&](const QString &nome, const QByteArray &dati) {
        QFile uscita(temporanea.filePath(nome));
        return uscita.open(QIODevice::WriteOnly | QIODevice::NewOnly) && uscita.write(dati) == dati.size()
            && uscita.flush();
    };
    // The JSON is written again from the parsed list, not copied from the archive's bytes.
    if (!scrivi(QStringLiteral("lista.json"), contenuto->lista.json()))
        return fallito(QStringLiteral("lista.json non si scrive."));
    for (const Archivio::FileLista &media : std::as_const(contenuto->file)) {
        if (!scrivi(media.nome, media.dati))
            return fallito(QStringLiteral("%1 non si scrive.").arg(media.nome));
    }
    // Another import may take the same id at the same moment; rename never replaces a folder.
    for (int tentativo = 0; tentativo < 10; ++tentativo) {
        // A new id on each try, since another import may have taken the previous one meanwhile.
        const QString id = liste.nuovoId(contenuto->lista.nome);
        if (QDir().rename(temporanea.path(), radice + u'/' + id)) {
            // The folder now lives under the id; auto-removal is turned off so QTemporaryDir does
            // not try to delete it.
            temporanea.setAutoRemove(false);
            return id;
        }
    }
    // After ten failed renames the temporary folder is removed with everything in it when
    // QTemporaryDir is destroyed.
    return fallito(QStringLiteral("la cartella della lista non si crea."));
}
