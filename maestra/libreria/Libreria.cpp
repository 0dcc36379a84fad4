// SPDX-License-Identifier: GPL-3.0-or-later
#include "Libreria.h"

#include "Svg.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Far above the 0.7 MB the library's index takes: a bound, not a guess.
constexpr qint64 MassimoIndice = 16 * 1024 * 1024;
// A Noto drawing is at most a few hundred kB once inflated.
constexpr quint32 MassimoSvg = 4 * 1024 * 1024;
}

Libreria::~Libreria() = default;

std::unique_ptr<Libreria> Libreria::apri(const QString &cartella, QString *errore)
{
    std::unique_ptr<Libreria> libreria(new Libreria);
    libreria->cartella = cartella;
    auto fallisce = [&](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return nullptr;
    };

    QFile indice(QDir(cartella).filePath(FileIndice));
    if (!indice.open(QIODevice::ReadOnly) || indice.size() > MassimoIndice)
        return fallisce(QStringLiteral("Non trovo l'elenco delle figure (%1).").arg(indice.fileName()));
    QJsonParseError analisi;
    const QJsonDocument documento = QJsonDocument::fromJson(indice.readAll(), &analisi);
    if (analisi.error != QJsonParseError::NoError || documento.object().value("formato").toInt() != 1)
        return fallisce(QStringLiteral("L'elenco delle figure è rovinato (%1).").arg(indice.fileName()));

    libreria->disegni = std::make_unique<QFile>(QDir(cartella).filePath(FileDisegni));
    if (!libreria->disegni->open(QIODevice::ReadOnly))
        return fallisce(QStringLiteral("Non trovo i disegni (%1).").arg(libreria->disegni->fileName()));
    libreria->dimensioneMappa = libreria->disegni->size();
    libreria->mappa = libreria->disegni->map(0, libreria->dimensioneMappa);
    if (!libreria->mappa)
        return fallisce(QStringLiteral("Non riesco a leggere i disegni (%1).").arg(libreria->disegni->fileName()));

    // The game's own pictures first: the teacher's words will sit beside them on the board.
    // Named by their words in capitals; the classroom's backgrounds (inizio.jpg) are not words.
    static const QRegularExpression nomeDiParola(QStringLiteral("^[A-Z0-9ÀÈÉÌÒÙ' ]+\\.jpg$"));
    const QStringList foto = QDir(cartella).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString &file : foto) {
        if (!nomeDiParola.match(file).hasMatch())
            continue;
        Voce voce;
        voce.tipo = Voce::Tipo::Foto;
        voce.nome = file.chopped(4);
        voce.codice = file;
        libreria->elenco.push_back(std::move(voce));
    }

    const QJsonArray voci = documento.object().value("voci").toArray();
    for (const QJsonValue &valore : voci) {
        const QJsonObject oggetto = valore.toObject();
        Voce voce;
        voce.nome = oggetto.value("n").toString();
        voce.codice = oggetto.value("c").toString();
        for (const QJsonValue &parola : oggetto.value("p").toArray())
            voce.parole.append(parola.toString());
        voce.variante = oggetto.value("v").toInt() != 0;
        voce.posizione = oggetto.value("o").toInteger(-1);
        voce.lunghezza = oggetto.value("l").toInteger(-1);
        // An entry that points outside the drawings is left out, never read.
        if (voce.nome.isEmpty() || voce.posizione < 0 || voce.lunghezza < 5
            || voce.posizione > libreria->dimensioneMappa - voce.lunghezza)
            continue;
        libreria->elenco.push_back(std::move(voce));
    }

    libreria->chiavi.reserve(libreria->elenco.size());
    for (const Voce &voce : libreria->elenco) {
        Chiavi chiavi;
        chiavi.nome = normalizza(voce.nome);
        chiavi.paroleNome = chiavi.nome.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &parola : voce.parole)
            chiavi.parole.append(normalizza(parola));
        libreria->chiavi.push_back(std::move(chiavi));
    }
    return libreria;
}

QString Libreria::normalizza(const QString &testo)
{
    const QString scomposto = testo.toLower().normalized(QString::NormalizationForm_D);
    QString risultato;
    risultato.reserve(scomposto.size());
    bool spazio = true;
    for (const QChar c : scomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            risultato.append(c);
            spazio = false;
        } else if (!spazio) {
            // Apostrophes, colons and dashes part words as a space does: "l'ape", "bandiera: Italia".
            risultato.append(QLatin1Char(' '));
            spazio = true;
        }
    }
    if (risultato.endsWith(QLatin1Char(' ')))
        risultato.chop(1);
    return risultato;
}

int Libreria::punteggio(const Chiavi &c, const QString &q) const
{
    // A whole word found beats a word begun: "mela" is the red apple before the aubergine.
    if (c.nome == q)
        return 0;
    if (c.paroleNome.contains(q) || (c.nome.startsWith(q) && c.nome.at(q.size()) == QLatin1Char(' ')))
        return 1;
    if (c.parole.contains(q))
        return 2;
    if (c.nome.startsWith(q))
        return 3;
    for (const QString &parola : c.paroleNome)
        if (parola.startsWith(q))
            return 4;
    for (const QString &parola : c.parole)
        if (parola.startsWith(q) || parola.contains(QLatin1Char(' ') + q))
            return 5;
    if (q.size() >= 3 && c.nome.contains(q))
        return 6;
    return -1;
}

QList<int> Libreria::cerca(const QString &testo, int massimo) const
{
    const QString q = normalizza(testo);
    if (q.isEmpty())
        return {};
    struct Trovato
    {
        int punti;
        int indice;
    };
    std::vector<Trovato> trovati;
    for (int i = 0; i < int(chiavi.size()); ++i) {
        const int punti = punteggio(chiavi[i], q);
        if (punti >= 0)
            trovati.push_back({punti, i});
    }
    // Within a rank: the game's own pictures, then drawings before their skin tones, short names first.
    auto ordine = [this](const Trovato &a, const Trovato &b) {
        const Voce &va = elenco[a.indice], &vb = elenco[b.indice];
        return std::tuple(a.punti, va.tipo != Voce::Tipo::Foto, va.variante, chiavi[a.indice].nome.size(), a.indice)
             < std::tuple(b.punti, vb.tipo != Voce::Tipo::Foto, vb.variante, chiavi[b.indice].nome.size(), b.indice);
    };
    const auto fine = trovati.begin() + std::min<qsizetype>(massimo, trovati.size());
    std::partial_sort(trovati.begin(), fine, trovati.end(), ordine);
    QList<int> risultato;
    for (auto it = trovati.begin(); it != fine; ++it)
        risultato.append(it->indice);
    return risultato;
}

QByteArray Libreria::svg(int indice) const
{
    if (indice < 0 || indice >= int(elenco.size()) || elenco[indice].tipo != Voce::Tipo::Disegno)
        return {};
    const Voce &voce = elenco[indice];
    const uchar *dati = mappa + voce.posizione;
    // qUncompress trusts the size in front; a damaged file must not make it allocate gigabytes.
    const quint32 dichiarato = quint32(dati[0]) << 24 | quint32(dati[1]) << 16 | quint32(dati[2]) << 8 | dati[3];
    if (dichiarato > MassimoSvg)
        return {};
    return qUncompress(dati, qsizetype(voce.lunghezza));
}

QImage Libreria::miniatura(int indice, int lato) const
{
    if (indice < 0 || indice >= int(elenco.size()) || lato <= 0)
        return {};
    if (elenco[indice].tipo == Voce::Tipo::Foto) {
        QImageReader lettore(QDir(cartella).filePath(elenco[indice].codice));
        const QSize originale = lettore.size();
        if (originale.isEmpty())
            return {};
        lettore.setScaledSize(originale.scaled(lato, lato, Qt::KeepAspectRatio));
        return lettore.read();
    }
    return DisegnaSvg(svg(indice), QSize(lato, lato));
}

QImage Libreria::immagine(int indice) const
{
    if (indice < 0 || indice >= int(elenco.size()))
        return {};
    if (elenco[indice].tipo == Voce::Tipo::Foto) {
        // The 2x render, when there is one, is the larger source to frame.
        const QString file = QDir(cartella).filePath(elenco[indice].codice);
        QImage grande(file.chopped(4) + QStringLiteral("@2x.jpg"));
        return grande.isNull() ? QImage(file) : grande;
    }
    // As the game's pictures are drawn: a large render cut to the drawing.
    return RitagliaTrasparente(DisegnaSvg(svg(indice), QSize(1024, 1024)));
}
