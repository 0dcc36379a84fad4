// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ripasso.h"

#include "Registrazioni.h"
#include "Spazi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace Ripasso {

namespace {

// Far beyond any word's sound or picture: a file this large is not one.
constexpr qint64 MassimoFile = 32 * 1024 * 1024;

// Where the classroom found a word of that list: the game's own lists in the program's folder,
// the teacher's in their own folder; nothing for a list that is gone.
QString CartellaDellaLista(const Liste &liste, const QString &chiave, const QString &programma)
{
    for (int i = 0; i < 4; ++i) {
        if (chiave == Registrazioni::ChiaveCassetto(i))
            return programma;
    }
    const QString prefisso = Registrazioni::ChiaveLista(QString());
    if (!chiave.startsWith(prefisso))
        return {};
    const std::optional<Liste::Trovata> trovata = liste.trova(chiave.mid(prefisso.size()));
    return trovata ? trovata->cartella : QString();
}

// A copy of a regular file of bounded size; false when there is none to copy.
bool Copia(const QString &da, const QString &a)
{
    const QFileInfo info(da);
    if (da.isEmpty() || !info.isFile() || info.size() > MassimoFile)
        return false;
    QFile sorgente(da);
    QFile copia(a);
    if (!sorgente.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dati = sorgente.read(MassimoFile + 1);
    return dati.size() <= MassimoFile && copia.write(dati) == dati.size();
}

// The new folder in the old one's place in one step, the old one left where the new one was.
bool Scambia(const QString &nuova, const QString &finale, QString &errore)
{
    const QByteArray da = QFile::encodeName(nuova);
    const QByteArray a = QFile::encodeName(finale);
    if (std::rename(da.constData(), a.constData()) == 0)
        return true;
#ifdef __linux__
    if ((errno == ENOTEMPTY || errno == EEXIST) && renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.constData(), RENAME_EXCHANGE) == 0)
        return true;
#endif
    // A file system that cannot swap two folders: the old one aside for the moment of the move.
    const QString vecchia = nuova + QStringLiteral("-vecchia");
    if (QDir().rename(finale, vecchia)) {
        if (QDir().rename(nuova, finale)) {
            QDir().rename(vecchia, nuova);
            return true;
        }
        QDir().rename(vecchia, finale);
    }
    errore = QStringLiteral("Non si può mettere la lista in %1.").arg(QDir::toNativeSeparators(finale));
    return false;
}

} // namespace

QString Id(const QString &bambino)
{
    QString id = (QStringLiteral("ripasso-") + bambino).left(64);
    while (id.endsWith(u'-'))
        id.chop(1);
    return id;
}

QString Nome(const QString &nome, const QString &bambino)
{
    static const QString accentate = QStringLiteral("ÀÈÉÌÒÙ");
    QString lettere;
    for (const QChar c : nome.toUpper()) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || accentate.contains(c) || c == u'\'') {
            lettere += c;
        } else if (c.isSpace() || c == u'-') {
            lettere += u' ';
        } else {
            // A letter with an accent no drawer shows: its bare letter.
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            if (!base.isEmpty() && base.front() >= u'A' && base.front() <= u'Z')
                lettere += base.front();
        }
    }
    lettere = lettere.simplified();
    if (std::none_of(lettere.begin(), lettere.end(), [](QChar c) { return c.isLetter(); }))
        lettere = bambino.toUpper().replace(u'-', u' ').simplified();
    QString tutto = (QStringLiteral("RIPASSO ") + lettere).trimmed();
    while (tutto.size() > 7 && !(Lista::ControllaNome(tutto).isEmpty() && Spazi::StaNelCassetto(tutto))) {
        tutto.chop(1);
        tutto = tutto.trimmed();
    }
    return tutto;
}

std::optional<Fatto> Fai(const Liste &liste, const Bambini &bambini, const Bambini::Bambino &bambino,
                         const std::vector<Statistiche::Difficile> &difficili, int cassetto, const QString &programma,
                         QString &errore)
{
    Fatto fatto{Id(bambino.id), Nome(bambino.nome, bambino.id), {}, {}, {}};
    if (!Liste::IdValido(fatto.id)) {
        errore = QStringLiteral("Il nome della cartella di %1 non va bene per una lista.").arg(bambino.nome);
        return std::nullopt;
    }
    if (cassetto < 0 || cassetto >= Liste::Cassetti) {
        errore = QStringLiteral("Si può usare solo un cassetto da LIVELLO 1 a LIVELLO 3.");
        return std::nullopt;
    }
    Lista lista;
    lista.nome = fatto.nome;
    std::vector<const Statistiche::Difficile *> scelte;
    for (const Statistiche::Difficile &d : difficili) {
        // A notebook is read from a file: a word no list could hold stays out.
        if (!lista.ControllaNuova(d.parola).isEmpty() || !Spazi::StaNellaCasella(d.parola))
            continue;
        lista.parole.append({d.parola, {}});
        scelte.push_back(&d);
        if (lista.parole.size() == MassimoParole)
            break;
    }
    if (scelte.empty()) {
        errore = QStringLiteral("%1 non ha parole da ripassare: nessuna lettera rifiutata.").arg(bambino.nome);
        return std::nullopt;
    }

    const QString radice = liste.cartellaUtente();
    if (!QDir().mkpath(radice)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(radice));
        return std::nullopt;
    }
    // Made beside the lists under a name no list can have, so that nothing reads it half made.
    QTemporaryDir nuova(radice + QStringLiteral("/.ripasso-XXXXXX"));
    if (!nuova.isValid()) {
        errore = QStringLiteral("Non si può scrivere in %1.").arg(QDir::toNativeSeparators(radice));
        return std::nullopt;
    }
    QFile::setPermissions(nuova.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther);
    const Registrazioni registrazioni(liste.cartellaDati());
    for (const Statistiche::Difficile *d : scelte) {
        const QString cartella = CartellaDellaLista(liste, d->lista, programma);
        const auto file = [&](const char *estensione) {
            return cartella.isEmpty() ? QString() : cartella + u'/' + d->parola + QLatin1String(estensione);
        };
        const auto qui = [&](const char *estensione) { return nuova.filePath(d->parola + QLatin1String(estensione)); };
        // Her own voice first, as the classroom plays it.
        const QString voce = registrazioni.trova(d->lista, d->parola).value_or(file(".wav"));
        if (!Copia(voce, qui(".wav")))
            fatto.senzaVoce << d->parola;
        if (!Copia(file(".jpg"), qui(".jpg")))
            fatto.senzaFigura << d->parola;
        Copia(file("@2x.jpg"), qui("@2x.jpg"));
        fatto.parole << d->parola;
    }
    QSaveFile json(nuova.filePath(QStringLiteral("lista.json")));
    const QByteArray dati = lista.json();
    if (!json.open(QIODevice::WriteOnly) || json.write(dati) != dati.size() || !json.commit()) {
        errore = QStringLiteral("Non si può scrivere la lista in %1: %2")
                     .arg(QDir::toNativeSeparators(nuova.path()), json.errorString());
        return std::nullopt;
    }
    // The old list, swapped out, goes with the temporary folder.
    if (!Scambia(nuova.path(), radice + u'/' + fatto.id, errore))
        return std::nullopt;

    const QString cartellaBambino = bambini.cartella(bambino.id);
    if (!liste.perBambino(cartellaBambino).metti(cassetto, fatto.id, errore))
        return std::nullopt;
    // New words: the child starts from the first.
    QFile::remove(bambini.posizioni(bambino.id) + u'/' + Liste::FilePosizione(fatto.id));
    return fatto;
}

} // namespace Ripasso
