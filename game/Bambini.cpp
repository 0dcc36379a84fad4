// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bambini.h"

#include "Liste.h"
#include "Quaderno.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// bambino.json holds a name and a few words: anything larger is not one.
constexpr qint64 MassimoJson = 4096;
constexpr int MassimaDescrizione = 200;

// A folder of ours: there, and not a link to somewhere else.
bool CartellaPropria(const QString &percorso)
{
    // isSymLink comes first because isDir follows links: a link to a folder would pass isDir alone
    // and lead writes elsewhere.
    const QFileInfo info(percorso);
    return !info.isSymLink() && info.isDir();
}

// Taken by anything, a link that leads nowhere included.
bool Occupato(const QString &percorso)
{
    // exists() follows links and is false for a link with no target, so isSymLink is what keeps a
    // dangling link counted as taken and its name unused.
    const QFileInfo info(percorso);
    return info.exists() || info.isSymLink();
}

// A plain file of bounded size, read whole without following a link or waiting on a FIFO.
std::optional<QByteArray> LeggiRegolare(const QString &percorso, qint64 massimo)
{
    QFile file;
#ifdef _WIN32
    // On Windows the link, type and size checks run on the path before it is opened.
    const QFileInfo info(percorso);
    if (info.isSymLink() || !info.isFile() || info.size() > massimo)
        return std::nullopt;
    file.setFileName(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
#else
    // O_NOFOLLOW makes the open fail when the last part of the path is a link. O_NONBLOCK lets a
    // FIFO open return at once instead of waiting for a writer.
    const int descrittore =
        ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (descrittore < 0)
        return std::nullopt;
    struct stat stato {};
    // fstat checks the descriptor actually opened, so type and size belong to that file and not to
    // whatever the path names later. Until QFile takes the descriptor, it must be closed by hand
    // on every failure; after that, AutoCloseHandle closes it.
    if (::fstat(descrittore, &stato) != 0 || !S_ISREG(stato.st_mode) || stato.st_size > massimo
        || !file.open(descrittore, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descrittore);
        return std::nullopt;
    }
#endif
    // One byte beyond the limit is asked for, so a file that grew after fstat shows it: with
    // massimo 4096, a read of 4097 bytes is refused.
    QByteArray dati = file.read(massimo + 1);
    if (dati.size() > massimo)
        return std::nullopt;
    return dati;
}

// The name as kept: no spaces around it, its accents composed.
QString Pulito(const QString &nome)
{
    // Composing first means a letter typed as base plus combining accent is stored and counted as
    // one character, the same as a precomposed one.
    return nome.trimmed().normalized(QString::NormalizationForm_C);
}

bool HaControlli(const QString &testo)
{
    // Converting to UCS-4 turns a surrogate pair into one code point, so each character is classed
    // whole. Tabs and newlines fall under Other_Control.
    const QList<uint> punti = testo.toUcs4();
    return std::any_of(punti.begin(), punti.end(), [](uint c) {
        const QChar::Category categoria = QChar::category(char32_t(c));
        return categoria == QChar::Other_Control || categoria == QChar::Separator_Line
            || categoria == QChar::Separator_Paragraph;
    });
}

QString ControllaFigura(const QByteArray &png, const QString &descrizione)
{
    // An empty png passes the signature check and means no picture. This is how leggi checks only
    // a description, by passing empty bytes.
    static const QByteArray firma("\x89PNG\r\n\x1a\n", 8);
    if (!png.isEmpty() && !png.startsWith(firma))
        return QStringLiteral("La figura non è un'immagine PNG.");
    if (png.size() > Bambini::MassimaFigura)
        return QStringLiteral("La figura è troppo grande.");
    // The description is limited in UTF-16 units, not characters as the name is. isValidUtf16
    // refuses a lone surrogate.
    if (descrizione.size() > MassimaDescrizione || HaControlli(descrizione) || !descrizione.isValidUtf16())
        return QStringLiteral("La descrizione della figura non è valida.");
    return {};
}

// A removed child's folder: the id they had, when they were removed, and a number when two were
// removed in the same second.
const QRegularExpression &FormaTolto()
{
    // Group 1 is the id and group 2 the removal time. Greedy matching hands group 1 every hyphen
    // up to the last date-time pair, so an id such as bambino-2 is kept whole. Only lowercase
    // letters, digits and hyphens are allowed, so a name with a slash or dots never matches.
    static const QRegularExpression forma(
        QStringLiteral("^([a-z0-9][a-z0-9-]{0,63})-([0-9]{8}-[0-9]{6})(?:-[0-9]{1,6})?$"));
    return forma;
}

// togli writes folder names with this format, and tolti parses them back with it, so both always
// share one pattern.
const QString FormatoData = QStringLiteral("yyyyMMdd-hhmmss");

} // namespace

// dati is the data folder D. Every path the class builds lies under D/bambini or D/bambini-tolti.
Bambini::Bambini(QString cartellaDati) : dati(std::move(cartellaDati)) {}

QString Bambini::radice() const
{
    return dati + QStringLiteral("/bambini");
}

QString Bambini::radiceTolti() const
{
    return dati + QStringLiteral("/bambini-tolti");
}

QString Bambini::cartella(const QString &id) const
{
    return radice() + u'/' + id;
}

QString Bambini::quaderno(const QString &id) const
{
    return cartella(id) + u'/' + QLatin1String(Quaderno::NomeFile);
}

QString Bambini::figura(const QString &id) const
{
    return cartella(id) + u'/' + QLatin1String(FileFigura);
}

QString Bambini::posizioni(const QString &id) const
{
    return cartella(id) + u'/' + QLatin1String(CartellaPosizioni);
}

QString Bambini::ControllaNome(const QString &nome)
{
    // Every check runs on the cleaned form, so a name of only spaces counts as empty. Length is
    // counted in code points: an emoji outside the BMP counts as one, though it takes two UTF-16
    // units.
    const QString pulito = Pulito(nome);
    if (pulito.isEmpty())
        return QStringLiteral("Scrivi il nome del bambino.");
    if (!pulito.isValidUtf16())
        return QStringLiteral("Il nome ha un carattere non valido.");
    if (HaControlli(pulito))
        return QStringLiteral("Il nome non può avere a capo, tabulazioni o altri caratteri di controllo.");
    if (pulito.toUcs4().size() > MassimoNome)
        return QStringLiteral("Il nome è troppo lungo: al massimo %1 caratteri.").arg(MassimoNome);
    return {};
}

QString Bambini::nuovoId(const QString &nome) const
{
    // The first free id gets suffixes from 2: with bambino taken, the ids tried are bambino-2,
    // then bambino-3. Occupato also skips a name held by a dangling link.
    QString base = Liste::BaseId(nome);
    if (base.isEmpty())
        base = QStringLiteral("bambino");
    QString id = base;
    for (int n = 2; Occupato(cartella(id)); ++n)
        id = QStringLiteral("%1-%2").arg(base).arg(n);
    return id;
}

std::optional<Bambini::Bambino> Bambini::leggi(const QString &percorso) const
{
    if (!CartellaPropria(percorso))
        return std::nullopt;
    // bambino.json is read through LeggiRegolare, capped at MassimoJson, so a link, FIFO or
    // oversized file yields no child.
    const std::optional<QByteArray> contenuto = LeggiRegolare(percorso + u'/' + QLatin1String(FileBambino), MassimoJson);
    if (!contenuto)
        return std::nullopt;
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(*contenuto, &errore);
    if (errore.error != QJsonParseError::NoError || !documento.isObject())
        return std::nullopt;
    const QJsonValue nome = documento.object().value(QStringLiteral("nome"));
    const QJsonValue figura = documento.object().value(QStringLiteral("figura"));
    // A missing "figura" key is accepted and reads as an empty description, but a number or null
    // there refuses the whole record.
    if (!nome.isString() || !(figura.isString() || figura.isUndefined()))
        return std::nullopt;
    // A stored record must pass the same checks as a new one, so a hand-edited bad name is left
    // out rather than shown.
    if (!ControllaNome(nome.toString()).isEmpty() || !ControllaFigura({}, figura.toString()).isEmpty())
        return std::nullopt;
    // The id comes from the folder's name, not from the JSON, and the name is returned cleaned.
    return Bambino{QFileInfo(percorso).fileName(), Pulito(nome.toString()), figura.toString()};
}

bool Bambini::ScriviNellaCartella(const QString &cartella, const QString &nome, const QByteArray &contenuto,
                                  QString &errore)
{
    if (!CartellaPropria(cartella)) {
        errore = QStringLiteral("La cartella %1 non c'è, o è un collegamento: non vi si scrive.")
                     .arg(QDir::toNativeSeparators(cartella));
        return false;
    }
    const QString percorso = cartella + u'/' + nome;
    const QFileInfo info(percorso);
    // QSaveFile would write where a link points.
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        errore = QStringLiteral("%1 non è un file normale: non vi si scrive.").arg(QDir::toNativeSeparators(percorso));
        return false;
    }
    // QSaveFile writes a temporary beside the target and renames it over the target only on
    // commit.
    QSaveFile file(percorso);
    // A failed flush must stop the rename: commit() alone would put a short file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size() || !file.flush()) {
        errore = QStringLiteral("Non si può scrivere %1: %2").arg(QDir::toNativeSeparators(percorso), file.errorString());
        // cancelWriting discards the temporary, so the old file stays as it was.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        errore = QStringLiteral("Non si può scrivere %1: %2").arg(QDir::toNativeSeparators(percorso), file.errorString());
        return false;
    }
    return true;
}

bool Bambini::scrivi(const QString &percorso, const Bambino &bambino, QString &errore) const
{
    // Both keys are always written; the id is never stored in the file.
    const QJsonObject oggetto{{QStringLiteral("nome"), bambino.nome}, {QStringLiteral("figura"), bambino.figura}};
    return ScriviNellaCartella(percorso, QLatin1String(FileBambino), QJsonDocument(oggetto).toJson(QJsonDocument::Indented),
                               errore);
}

QList<Bambini::Bambino> Bambini::tutti() const
{
    QList<Bambino> trovati;
    const QString cartelle = radice();
    if (!CartellaPropria(cartelle))
        return trovati;
    // NoSymLinks skips links to folders; leggi then checks each folder again.
    const QStringList ids = QDir(cartelle).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &id : ids) {
        if (!Liste::IdValido(id))
            continue;
        if (std::optional<Bambino> bambino = leggi(cartella(id)))
            trovati << std::move(*bambino);
    }
    // The comparison is Italian and ignores case. Equal names fall back to the id, so the order
    // stays the same from run to run: bambino before bambino-2.
    QCollator ordine{QLocale(QLocale::Italian)};
    ordine.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(trovati.begin(), trovati.end(), [&ordine](const Bambino &a, const Bambino &b) {
        const int confronto = ordine.compare(a.nome, b.nome);
        return confronto != 0 ? confronto < 0 : a.id < b.id;
    });
    return trovati;
}

std::optional<QString> Bambini::crea(const QString &nome, const QByteArray &png, const QString &descrizione,
                                     QString &errore) const
{
    // Both the name and the picture are checked before anything on disk is touched.
    errore = ControllaNome(nome);
    if (errore.isEmpty())
        errore = ControllaFigura(png, descrizione);
    if (!errore.isEmpty())
        return std::nullopt;
    const QString cartelle = radice();
    // The link test runs before mkpath, so a link in place of D/bambini is never followed.
    // CartellaPropria after mkpath confirms that a real folder resulted.
    if (QFileInfo(cartelle).isSymLink() || !QDir().mkpath(cartelle) || !CartellaPropria(cartelle)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(cartelle));
        return std::nullopt;
    }
    // Made whole aside, then renamed into place: a kill before leaves a hidden folder no list shows.
    QTemporaryDir nuova(cartelle + QStringLiteral("/.nuovo-XXXXXX"));
    // While autoRemove is on, the QTemporaryDir destructor deletes the partial folder on every
    // early return below.
    if (!nuova.isValid()) {
        errore = QStringLiteral("Non si può scrivere nella cartella %1.").arg(QDir::toNativeSeparators(cartelle));
        return std::nullopt;
    }
    // The id is left empty, since scrivi stores only the name and the description.
    if (!scrivi(nuova.path(), {{}, Pulito(nome), descrizione}, errore))
        return std::nullopt;
    if (!png.isEmpty() && !ScriviNellaCartella(nuova.path(), QLatin1String(FileFigura), png, errore))
        return std::nullopt;
    // Another program may take the id between the look and the rename.
    for (int prova = 0; prova < 10; ++prova) {
        const QString id = nuovoId(nome);
        if (QDir().rename(nuova.path(), cartella(id))) {
            // Once the folder sits under its new name, the temporary's cleanup is turned off so
            // nothing is removed.
            nuova.setAutoRemove(false);
            return id;
        }
        if (!Occupato(cartella(id)))
            break;
    }
    errore = QStringLiteral("Non si può creare la cartella del bambino in %1.").arg(QDir::toNativeSeparators(cartelle));
    return std::nullopt;
}

bool Bambini::rinomina(const QString &id, const QString &nome, QString &errore) const
{
    errore = ControllaNome(nome);
    if (!errore.isEmpty())
        return false;
    // leggi runs only on an id that Liste::IdValido accepts. Reading the current record first
    // keeps the picture's description as it is.
    std::optional<Bambino> bambino = Liste::IdValido(id) ? leggi(cartella(id)) : std::nullopt;
    if (!bambino) {
        errore = QStringLiteral("Questo bambino non c'è più, o i suoi dati sono danneggiati.");
        return false;
    }
    bambino->nome = Pulito(nome);
    // The whole of bambino.json is rewritten with only the name replaced.
    return scrivi(cartella(id), *bambino, errore);
}

bool Bambini::cambiaFigura(const QString &id, const QByteArray &png, const QString &descrizione, QString &errore) const
{
    errore = ControllaFigura(png, descrizione);
    if (!errore.isEmpty())
        return false;
    std::optional<Bambino> bambino = Liste::IdValido(id) ? leggi(cartella(id)) : std::nullopt;
    if (!bambino) {
        errore = QStringLiteral("Questo bambino non c'è più, o i suoi dati sono danneggiati.");
        return false;
    }
    if (png.isEmpty()) {
        const QFileInfo vecchia(figura(id));
        // An empty png takes the picture away. isSymLink is checked too, because a link with no
        // target does not exist but still fills figura.png.
        if ((vecchia.exists() || vecchia.isSymLink()) && !QFile::remove(figura(id))) {
            errore = QStringLiteral("Non si può togliere la figura %1.").arg(QDir::toNativeSeparators(figura(id)));
            return false;
        }
    } else if (!ScriviNellaCartella(cartella(id), QLatin1String(FileFigura), png, errore)) {
        return false;
    }
    // The picture file is changed first, then bambino.json is rewritten with the new description.
    bambino->figura = descrizione;
    return scrivi(cartella(id), *bambino, errore);
}

bool Bambini::togli(const QString &id, QString &errore) const
{
    // Both D/bambini and the child's folder must be real folders before anything moves.
    if (!Liste::IdValido(id) || !CartellaPropria(radice()) || !CartellaPropria(cartella(id))) {
        errore = QStringLiteral("Questo bambino non c'è più.");
        return false;
    }
    const QString tolti = radiceTolti();
    if (QFileInfo(tolti).isSymLink() || !QDir().mkpath(tolti) || !CartellaPropria(tolti)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(tolti));
        return false;
    }
    // The time is local, to the second. Two removals of the same id in one second get -2, -3 and
    // so on after the time, which FormaTolto's optional last group accepts.
    const QString quando = QDateTime::currentDateTime().toString(FormatoData);
    QString nome = id + u'-' + quando;
    for (int n = 2; Occupato(tolti + u'/' + nome); ++n)
        nome = QStringLiteral("%1-%2-%3").arg(id, quando).arg(n);
    // The rename moves the whole folder, notebook, positions and drawers included.
    if (!QDir().rename(cartella(id), tolti + u'/' + nome)) {
        errore = QStringLiteral("Non si può spostare la cartella %1 in %2.")
                     .arg(QDir::toNativeSeparators(cartella(id)), QDir::toNativeSeparators(tolti));
        return false;
    }
    return true;
}

QList<Bambini::Tolto> Bambini::tolti() const
{
    QList<Tolto> trovati;
    const QString cartelle = radiceTolti();
    if (!CartellaPropria(cartelle))
        return trovati;
    const QStringList nomi = QDir(cartelle).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &nome : nomi) {
        const QRegularExpressionMatch forma = FormaTolto().match(nome);
        if (!forma.hasMatch())
            continue;
        // A name that fits the pattern but holds an impossible time, such as month 13, gives an
        // invalid QDateTime and is skipped.
        const QDateTime quando = QDateTime::fromString(forma.captured(2), FormatoData);
        const std::optional<Bambino> bambino = leggi(cartelle + u'/' + nome);
        if (!bambino || !quando.isValid())
            continue;
        trovati << Tolto{nome, forma.captured(1), bambino->nome, bambino->figura, quando};
    }
    std::sort(trovati.begin(), trovati.end(), [](const Tolto &a, const Tolto &b) {
        // The newest come first. When times are equal, the folder name decides in descending
        // order, so <id>-<time>-2 comes before <id>-<time>.
        return a.quando != b.quando ? a.quando > b.quando : a.cartella > b.cartella;
    });
    return trovati;
}

std::optional<QString> Bambini::riporta(const QString &cartellaTolto, QString &errore) const
{
    // Matching FormaTolto first limits the folder name to lowercase letters, digits and hyphens,
    // so it cannot climb out of D/bambini-tolti.
    const QRegularExpressionMatch forma = FormaTolto().match(cartellaTolto);
    const QString origine = radiceTolti() + u'/' + cartellaTolto;
    if (!forma.hasMatch() || !CartellaPropria(radiceTolti()) || !CartellaPropria(origine)) {
        errore = QStringLiteral("Questo bambino non è fra quelli tolti.");
        return std::nullopt;
    }
    // A folder whose bambino.json cannot be read stays among the removed.
    if (!leggi(origine)) {
        errore = QStringLiteral("I dati di questo bambino sono danneggiati: non si può riportare.");
        return std::nullopt;
    }
    const QString cartelle = radice();
    if (QFileInfo(cartelle).isSymLink() || !QDir().mkpath(cartelle) || !CartellaPropria(cartelle)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(cartelle));
        return std::nullopt;
    }
    // The old id when it is free; another child may have taken it since.
    const QString base = forma.captured(1);
    QString id = base;
    // The suffixes start at 2, as in nuovoId: with the old id taken, <id>-2 is tried next.
    for (int n = 2; Occupato(cartella(id)); ++n)
        id = QStringLiteral("%1-%2").arg(base).arg(n);
    // The final id must still pass Liste::IdValido, since a suffix makes it longer.
    if (!Liste::IdValido(id) || !QDir().rename(origine, cartella(id))) {
        errore = QStringLiteral("Non si può riportare la cartella %1 in %2.")
                     .arg(QDir::toNativeSeparators(origine), QDir::toNativeSeparators(cartelle));
        return std::nullopt;
    }
    return id;
}
