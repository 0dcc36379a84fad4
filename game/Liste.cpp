// SPDX-License-Identifier: GPL-3.0-or-later
#include "Liste.h"

#include "Bambini.h"
#include "ElenchiParole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The list file inside each list's folder: leggi reads it with a 64 KiB bound and salva replaces
// it whole.
const QString FileLista = QStringLiteral("lista.json");
// The same file name serves the shared drawers in the user's data folder and a child's own drawers
// in the child's folder; fileCassetti picks between them.
const QString FileCassetti = QStringLiteral("cassetti.json");
// 16 KiB bounds the drawers file when LeggiCassetti reads it.
constexpr qint64 MassimoCassetti = 16 * 1024;

// A regular file of bounded size, read whole; nothing for anything else.
std::optional<QByteArray> LeggiFile(const QString &percorso, qint64 massimo)
{
    // A directory, FIFO or device is refused before it is opened; the size here is only a first
    // check, as the file may change before it is read.
    const QFileInfo info(percorso);
    if (!info.isFile() || info.size() > massimo)
        return std::nullopt;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the bound catches a file that grew after the check: with massimo
    // 16384, a read of 16385 bytes is refused rather than cut to a prefix that might still parse.
    QByteArray dati = file.read(massimo + 1);
    if (dati.size() > massimo)
        return std::nullopt;
    return dati;
}

bool Scrivi(const QString &percorso, const QByteArray &dati, QString &errore)
{
    // QSaveFile writes a temporary file beside the target and renames it at commit, so a failed or
    // short write leaves the old file as it was.
    QSaveFile file(percorso);
    // The checks run in order: commit is tried only after a full write, and a write shorter than
    // dati.size() goes to the error, where the uncommitted temporary is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size() || !file.commit()) {
        errore = QStringLiteral("Non si può scrivere %1: %2").arg(QDir::toNativeSeparators(percorso), file.errorString());
        return false;
    }
    return true;
}

} // namespace

Liste::Liste(QString cartellaUtente, QStringList cartelleSistema)
    : utente(std::move(cartellaUtente)), sistema(std::move(cartelleSistema))
{
}

Liste Liste::Installate(const Cartella &cartella)
{
    // Both halves come from the same Cartella: the user's data folder and, from the program's
    // path, the system folders.
    return Liste(cartella.datiUtente(), CartelleDiSistema(cartella.percorso()));
}

QStringList Liste::CartelleDiSistema(const QString &programma)
{
    QStringList cartelle;
    // The first is the user's own.
    const QStringList dati = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // With data locations [~/.local/share, /usr/local/share, /usr/share] this gives
    // /usr/local/share/zibaldo/liste and /usr/share/zibaldo/liste, in that order.
    for (qsizetype i = 1; i < dati.size(); ++i)
        cartelle << QDir::cleanPath(dati.at(i) + QStringLiteral("/zibaldo/liste"));
    const QString propria = QDir::cleanPath(programma + QStringLiteral("/liste"));
    // Both sides pass through cleanPath, so the same folder spelt with a trailing slash or "..",
    // as when the program sits in a system data folder, is searched once.
    if (!cartelle.contains(propria))
        cartelle << propria;
    return cartelle;
}

bool Liste::IdValido(const QString &id)
{
    // Anchored at both ends, starting with a letter or digit and at most 64 long, so no slash, dot
    // or capital passes: "livello-1" matches, "../x" and "-a" do not.
    static const QRegularExpression forma(QStringLiteral("^[a-z0-9][a-z0-9-]{0,63}$"));
    return forma.match(id).hasMatch();
}

QString Liste::BaseId(const QString &nome)
{
    // The name's letters without their accents; the rest becomes a hyphen.
    QString base;
    // Decomposition splits an accented letter into its base and a combining mark, and the mark is
    // skipped: "Città blu!" gives "citta-blu", the space adding one hyphen, the "!" another that
    // is chopped below.
    for (const QChar c : nome.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            base += c;
        else if (!c.isMark() && !base.isEmpty() && !base.endsWith(u'-'))
            base += u'-';
    }
    // Cutting at 48 leaves room within IdValido's 64 for the "-N" that nuovoId appends; the cut
    // itself may end on a hyphen, hence the loop.
    base = base.left(48);
    while (base.endsWith(u'-'))
        base.chop(1);
    return base;
}

QString Liste::nuovoId(const QString &nome) const
{
    QString base = BaseId(nome);
    if (base.isEmpty())
        base = QStringLiteral("lista");
    QString id = base;
    // Any entry of that name counts, file or folder, and only the user's folder is checked, so an
    // id may equal a school's; tutte and trova then take the user's.
    for (int n = 2; QFileInfo::exists(cartellaUtente() + u'/' + id); ++n)
        id = QStringLiteral("%1-%2").arg(base).arg(n);
    return id;
}

std::optional<Liste::Trovata> Liste::leggi(const QString &cartella, const QString &id, bool diSistema,
                                            QString *errore) const
{
    const QString percorso = cartella + u'/' + id;
    // A missing folder, a non-regular file and a file over 64 KiB all give the same reason.
    const std::optional<QByteArray> dati = LeggiFile(percorso + u'/' + FileLista, 64 * 1024);
    QString perche;
    if (!dati)
        perche = QStringLiteral("Manca il file della lista, o non si può leggere.");
    else if (std::optional<Lista> lista = Lista::DaJson(*dati, perche))
        return Trovata{id, percorso, std::move(*lista), diSistema};
    if (errore)
        *errore = perche;
    return std::nullopt;
}

QList<Liste::Trovata> Liste::tutte(QStringList *scartate) const
{
    QList<Trovata> trovate;
    // Only ids read successfully are recorded, so a damaged user list does not hide a school's
    // list of the same id: the first readable one wins.
    QStringList visti;
    const auto cerca = [&](const QString &cartella, bool diSistema) {
        // Folders only, sorted by name, so the lists within one folder always come in the same
        // order.
        const QStringList ids = QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &id : ids) {
            // A folder whose name is not a valid id is skipped without a word in scartate.
            if (!IdValido(id) || visti.contains(id))
                continue;
            QString perche;
            if (std::optional<Trovata> trovata = leggi(cartella, id, diSistema, &perche)) {
                visti << id;
                trovate << std::move(*trovata);
            } else if (scartate) {
                *scartate << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(cartella + u'/' + id), perche);
            }
        }
    };
    // The user's folder is searched first, then the system folders in CartelleDiSistema's order;
    // that order gives the user's list precedence.
    cerca(cartellaUtente(), false);
    for (const QString &cartella : sistema)
        cerca(cartella, true);
    return trovate;
}

std::optional<Liste::Trovata> Liste::trova(const QString &id, QString *errore) const
{
    if (!IdValido(id)) {
        if (errore)
            *errore = QStringLiteral("Nome di cartella non valido.");
        return std::nullopt;
    }
    // The first folder where the id exists decides: if its list is damaged, that error is
    // returned, and no later folder is tried, unlike in tutte.
    if (QFileInfo::exists(cartellaUtente() + u'/' + id))
        return leggi(cartellaUtente(), id, false, errore);
    for (const QString &cartella : sistema) {
        if (QFileInfo::exists(cartella + u'/' + id))
            return leggi(cartella, id, true, errore);
    }
    if (errore)
        *errore = QStringLiteral("La lista non c'è più.");
    return std::nullopt;
}

bool Liste::salva(const QString &id, const Lista &lista, QString &errore) const
{
    // Checked again because the id is joined to a path and the folder is created.
    if (!IdValido(id)) {
        errore = QStringLiteral("Nome di cartella non valido.");
        return false;
    }
    const QString cartella = cartellaUtente() + u'/' + id;
    // mkpath also makes <user data>/liste on first use, and succeeds when the folder is already
    // there.
    if (!QDir().mkpath(cartella)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(cartella));
        return false;
    }
    // Only lista.json is replaced; the recordings and pictures in the folder stay as they are.
    return Scrivi(cartella + u'/' + FileLista, lista.json(), errore);
}

Liste Liste::perBambino(const QString &cartellaBambino) const
{
    // A copy: the original keeps the shared drawers, and both keep the same user and system
    // folders.
    Liste sue = *this;
    sue.bambino = cartellaBambino;
    return sue;
}

QString Liste::fileCassetti() const
{
    // With no child set, the shared file; with a child, metti and togli read and write only the
    // child's file.
    return (bambino.isEmpty() ? utente : bambino) + u'/' + FileCassetti;
}

std::array<Liste::Cassetto, Liste::Cassetti> Liste::LeggiCassetti(const QString &file)
{
    std::array<Cassetto, Cassetti> tutti;
    const std::optional<QByteArray> dati = LeggiFile(file, MassimoCassetti);
    if (!dati)
        return tutti;
    // Invalid JSON, a root that is not an object or a missing "cassetti" all give an empty array,
    // so every drawer keeps the game's own list.
    const QJsonArray elenco = QJsonDocument::fromJson(*dati).object().value(QStringLiteral("cassetti")).toArray();
    for (const QJsonValue &valore : elenco) {
        const QJsonObject cassetto = valore.toObject();
        // toInt(-1) turns a missing or non-integer number into -1, refused below; when two entries
        // name the same drawer, the later one wins.
        const int numero = cassetto.value(QStringLiteral("cassetto")).toInt(-1);
        const QString id = cassetto.value(QStringLiteral("lista")).toString();
        const QString nome = cassetto.value(QStringLiteral("nome")).toString();
        // A drawer written by hand wrongly keeps the game's own list.
        if (numero < 0 || numero >= Cassetti || !IdValido(id) || !Lista::ControllaNome(nome).isEmpty())
            continue;
        // The name is kept as stored, so the caption shows without opening the list.
        tutti[std::size_t(numero)] = {id, nome};
    }
    return tutti;
}

std::array<Liste::Cassetto, Liste::Cassetti> Liste::cassetti() const
{
    // With the shared file holding drawer 0 "animali" and the child's holding drawer 1 "frutta",
    // the result is animali, frutta, empty; a child's empty drawer never clears a shared one.
    std::array<Cassetto, Cassetti> tutti = LeggiCassetti(utente + u'/' + FileCassetti);
    if (!bambino.isEmpty()) {
        const std::array<Cassetto, Cassetti> suoi = LeggiCassetti(fileCassetti());
        for (std::size_t i = 0; i < suoi.size(); ++i) {
            if (!suoi[i].id.isEmpty())
                tutti[i] = suoi[i];
        }
    }
    return tutti;
}

bool Liste::scriviCassetti(const std::array<Cassetto, Cassetti> &tutti, QString &errore) const
{
    // Empty drawers are left out, so togli drops the entry and LeggiCassetti reads it back as
    // empty.
    QJsonArray elenco;
    for (int i = 0; i < Cassetti; ++i) {
        const Cassetto &cassetto = tutti[std::size_t(i)];
        if (!cassetto.id.isEmpty()) {
            elenco.append(QJsonObject{{QStringLiteral("cassetto"), i},
                                      {QStringLiteral("lista"), cassetto.id},
                                      {QStringLiteral("nome"), cassetto.nome}});
        }
    }
    const QJsonObject radice{{QStringLiteral("versione"), 1}, {QStringLiteral("cassetti"), elenco}};
    const QByteArray dati = QJsonDocument(radice).toJson(QJsonDocument::Indented);
    // A child's folder is never made here, nor left through a link.
    if (!bambino.isEmpty())
        return Bambini::ScriviNellaCartella(bambino, FileCassetti, dati, errore);
    if (!QDir().mkpath(utente)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(utente));
        return false;
    }
    return Scrivi(utente + u'/' + FileCassetti, dati, errore);
}

bool Liste::metti(int cassetto, const QString &id, QString &errore) const
{
    if (cassetto < 0 || cassetto >= Cassetti) {
        errore = QStringLiteral("Si può usare solo un cassetto da LIVELLO 1 a LIVELLO 3.");
        return false;
    }
    // trova checks the id and that the list reads, and its reason becomes errore; the name taken
    // now stays the caption even if the list is later saved under another name.
    const std::optional<Trovata> trovata = trova(id, &errore);
    if (!trovata)
        return false;
    // Only this object's own file, not the merged view, so a child's file never receives copies of
    // the shared drawers.
    std::array<Cassetto, Cassetti> propri = LeggiCassetti(fileCassetti());
    propri[std::size_t(cassetto)] = {id, trovata->lista.nome};
    return scriviCassetti(propri, errore);
}

bool Liste::togli(int cassetto, QString &errore) const
{
    if (cassetto < 0 || cassetto >= Cassetti) {
        errore = QStringLiteral("Si può usare solo un cassetto da LIVELLO 1 a LIVELLO 3.");
        return false;
    }
    std::array<Cassetto, Cassetti> propri = LeggiCassetti(fileCassetti());
    // For a child, an emptied drawer falls back to the shared one, not straight to the game's own
    // list.
    propri[std::size_t(cassetto)] = {};
    return scriviCassetti(propri, errore);
}

Elenco Liste::elenco(int cassetto) const
{
    // Built first, as the result of every early return.
    const Elenco proprio(ElenchiParole::Parole(cassetto));
    if (cassetto < 0 || cassetto >= Cassetti)
        return proprio;
    const QString id = cassetti()[std::size_t(cassetto)].id;
    if (id.isEmpty())
        return proprio;
    const std::optional<Trovata> trovata = trova(id);
    if (!trovata)
        return proprio;
    // Only the spellings are passed on, not the pronunciations; the list's folder and its position
    // file, such as "lista-animali.txt", go with them.
    QStringList parole;
    for (const VoceLista &voce : trovata->lista.parole)
        parole << voce.parola;
    return Elenco(parole, trovata->cartella, FilePosizione(id), trovata->lista.nome);
}
