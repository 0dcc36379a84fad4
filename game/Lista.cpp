// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lista.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// DaJson refuses a file whose "formato" value differs.
const QString Formato = QStringLiteral("zibaldo-lista");
// A list of 71 words with their pronunciations is a few kilobytes.
constexpr qsizetype MassimoFile = 64 * 1024;

// Allowed: A to Z, the digits, the apostrophe, the space and six accented capitals.
bool LetteraAmmessa(QChar c)
{
    static const QString accentate = QStringLiteral("ÀÈÉÌÒÙ");
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'' || c == u' ' || accentate.contains(c);
}

// The checks a word and a name share, with their own words for an empty or too long text.
QString Controlla(const QString &testo, const char *vuoto, const char *lungo)
{
    // The checks run in order, so only the first failure is reported.
    if (testo.isEmpty())
        return QString::fromUtf8(vuoto);
    if (testo.size() > Lista::MassimoLettere)
        return QString::fromUtf8(lungo);
    for (const QChar c : testo) {
        // A lower-case letter whose capital is allowed, such as "é", gets a hint to use capitals
        // instead of the general refusal.
        if (c.isLower() && LetteraAmmessa(c.toUpper()))
            return QStringLiteral("Le lettere vanno in maiuscolo.");
        if (!LetteraAmmessa(c)) {
            // A character that cannot be printed is named in words instead of being shown.
            const QString mostrato = c.isPrint() ? QStringLiteral("«%1»").arg(c) : QStringLiteral("Questo carattere");
            return QStringLiteral("%1 non si può usare: solo le lettere maiuscole dalla A alla Z, À È É Ì Ò Ù, "
                                  "l'apostrofo, lo spazio e le cifre.")
                .arg(mostrato);
        }
    }
    // One space is allowed only between two parts: none leading, none trailing, never doubled.
    if (testo.startsWith(u' ') || testo.endsWith(u' ') || testo.contains(QStringLiteral("  ")))
        return QStringLiteral("Uno spazio va solo tra due parti.");
    // Text such as "12" or "'" passes the character checks but holds no letter.
    if (std::none_of(testo.begin(), testo.end(), [](QChar c) { return c.isLetter(); }))
        return QStringLiteral("Ci vuole almeno una lettera.");
    // Every check returns an empty string for acceptance and a message otherwise.
    return {};
}

} // namespace

QString Lista::ControllaParola(const QString &parola)
{
    return Controlla(parola, "La parola è vuota.", "La parola è troppo lunga.");
}

QString Lista::ControllaNome(const QString &nome)
{
    return Controlla(nome, "Il nome è vuoto.", "Il nome è troppo lungo.");
}

// The word must fit under the limit, pass ControllaParola and not repeat an entry. Since capitals
// are required, an exact comparison also catches case variants.
QString Lista::ControllaNuova(const QString &parola) const
{
    if (parole.size() >= MassimoParole)
        return QStringLiteral("La lista è piena: ha già %1 parole.").arg(MassimoParole);
    if (const QString perche = ControllaParola(parola); !perche.isEmpty())
        return perche;
    for (const VoceLista &voce : parole) {
        if (voce.parola == parola)
            return QStringLiteral("«%1» è già nella lista.").arg(parola);
    }
    return {};
}

// An empty pronunciation passes, meaning the word has none.
QString Lista::ControllaPronuncia(const QString &pronuncia)
{
    if (pronuncia.size() > MassimoPronuncia)
        return QStringLiteral("La pronuncia è troppo lunga.");
    for (const QChar c : pronuncia) {
        // Latin letters with their accents are all the voice reads.
        const bool lettera = c.isLetter() && c.unicode() < 0x250;
        if (!lettera && c != u'\'' && c != u' ' && c != u'-')
            return QStringLiteral("Nella pronuncia vanno solo lettere, accenti, apostrofi, spazi e trattini.");
    }
    return {};
}

// An empty pronunciation is left out, and DaJson reads the missing key back as empty, so the list
// comes back the same.
QByteArray Lista::json() const
{
    QJsonArray elenco;
    for (const VoceLista &voce : parole) {
        QJsonObject oggetto{{QStringLiteral("parola"), voce.parola}};
        if (!voce.pronuncia.isEmpty())
            oggetto.insert(QStringLiteral("pronuncia"), voce.pronuncia);
        elenco.append(oggetto);
    }
    const QJsonObject radice{{QStringLiteral("formato"), Formato},
                             {QStringLiteral("versione"), Versione},
                             {QStringLiteral("nome"), nome},
                             {QStringLiteral("parole"), elenco}};
    return QJsonDocument(radice).toJson(QJsonDocument::Indented);
}

std::optional<Lista> Lista::DaJson(const QByteArray &dati, QString &errore)
{
    // errore is written only on refusal.
    const auto rifiuta = [&errore](const QString &perche) {
        errore = perche;
        return std::nullopt;
    };
    // The size is checked before parsing, so an oversized file is never parsed.
    if (dati.size() > MassimoFile)
        return rifiuta(QStringLiteral("Il file della lista è troppo grande."));
    QJsonParseError analisi;
    const QJsonDocument documento = QJsonDocument::fromJson(dati, &analisi);
    if (analisi.error != QJsonParseError::NoError || !documento.isObject())
        return rifiuta(QStringLiteral("Il file della lista è danneggiato."));
    const QJsonObject radice = documento.object();
    if (radice.value(QStringLiteral("formato")).toString() != Formato)
        return rifiuta(QStringLiteral("Non è una lista di zibaldo."));
    const QJsonValue versione = radice.value(QStringLiteral("versione"));
    // The version must be a whole number of at least 1: 1.5 and 0 are both refused as damaged.
    if (!versione.isDouble() || versione.toDouble() != double(versione.toInt()) || versione.toInt() < 1)
        return rifiuta(QStringLiteral("Il file della lista è danneggiato."));
    if (versione.toInt() > Versione)
        return rifiuta(QStringLiteral("La lista viene da una versione più nuova di zibaldo: aggiornare il programma."));

    Lista lista;
    const QJsonValue nome = radice.value(QStringLiteral("nome"));
    const QJsonValue parole = radice.value(QStringLiteral("parole"));
    if (!nome.isString() || !parole.isArray())
        return rifiuta(QStringLiteral("Il file della lista è danneggiato."));
    lista.nome = nome.toString();
    if (const QString perche = ControllaNome(lista.nome); !perche.isEmpty())
        return rifiuta(QStringLiteral("Nome della lista: %1").arg(perche));
    const QJsonArray elenco = parole.toArray();
    // The count is checked before any entry is read.
    if (elenco.size() > MassimoParole)
        return rifiuta(QStringLiteral("La lista ha più di %1 parole.").arg(MassimoParole));
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        // An entry that is not an object reads as empty, and its missing "parola" is refused as
        // damaged.
        const QJsonObject oggetto = elenco.at(i).toObject();
        const QJsonValue parola = oggetto.value(QStringLiteral("parola"));
        const QJsonValue pronuncia = oggetto.value(QStringLiteral("pronuncia"));
        if (!parola.isString() || !(pronuncia.isUndefined() || pronuncia.isString()))
            return rifiuta(QStringLiteral("Il file della lista è danneggiato."));
        VoceLista voce{parola.toString(), pronuncia.toString()};
        // Checking against the list built so far enforces the limit and catches repeats of earlier
        // entries; messages number the words from 1.
        if (QString perche = lista.ControllaNuova(voce.parola); !perche.isEmpty())
            return rifiuta(QStringLiteral("Parola %1: %2").arg(i + 1).arg(perche));
        if (const QString perche = ControllaPronuncia(voce.pronuncia); !perche.isEmpty())
            return rifiuta(QStringLiteral("Parola %1: %2").arg(i + 1).arg(perche));
        // An entry is kept only after both checks pass.
        lista.parole.append(std::move(voce));
    }
    return lista;
}
