// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quaderno.h"

#include <QFile>
#include <QFileInfo>

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace Quaderno {

namespace {

using namespace simdjson;

// Past any real sitting, and a clock from after the year 2200 is a damaged line.
constexpr qint64 UltimoSecondo = 7258118400;
constexpr int MassimoUtc = 18 * 3600;
constexpr int MassimoConto = 32767;

std::optional<QString> Testo(dom::element valore, bool vuotoAmmesso)
{
    std::string_view testo;
    // A NUL is no letter, and would cut the text short in a spreadsheet's cell.
    if (valore.get_string().get(testo) != SUCCESS || testo.find('\0') != std::string_view::npos)
        return std::nullopt;
    const QString s = QString::fromUtf8(testo.data(), qsizetype(testo.size()));
    if (s.size() > MassimoTesto || (!vuotoAmmesso && s.isEmpty()))
        return std::nullopt;
    return s;
}

std::optional<qint64> Intero(dom::element valore, qint64 minimo, qint64 massimo)
{
    int64_t n = 0;
    if (valore.get_int64().get(n) != SUCCESS || n < minimo || n > massimo)
        return std::nullopt;
    return n;
}

bool Rifiutate(dom::element valore, QList<Rifiuto> &rifiutate)
{
    dom::array elenco;
    if (valore.get_array().get(elenco) != SUCCESS || elenco.size() > std::size_t(MassimiRifiuti))
        return false;
    for (dom::element elemento : elenco) {
        dom::array coppia;
        if (elemento.get_array().get(coppia) != SUCCESS || coppia.size() != 2)
            return false;
        const auto lettera = Testo(coppia.at(0).value_unsafe(), true);
        const auto posizione = Intero(coppia.at(1).value_unsafe(), 0, MassimoTesto);
        if (!lettera || !posizione)
            return false;
        rifiutate.append({*lettera, int(*posizione)});
    }
    return true;
}

// A list's key and name repeat on line after line: the last one's text is shared, not made again.
struct Ricorrenti
{
    std::string lista, titolo;
    QString testoLista, testoTitolo;

    std::optional<QString> dato(dom::element valore, std::string &visto, QString &testo, bool vuotoAmmesso)
    {
        std::string_view v;
        if (valore.get_string().get(v) == SUCCESS && v == visto && !testo.isNull())
            return testo;
        auto nuovo = Testo(valore, vuotoAmmesso);
        if (nuovo) {
            visto.assign(v);
            testo = *nuovo;
        }
        return nuovo;
    }
};

// One record, every field present and within its bounds.
std::optional<Riga> Record(dom::parser &parser, Ricorrenti &ricorrenti, const char *inizio, std::size_t lunghezza)
{
    dom::object oggetto;
    // The buffer holds the following lines and the padding: nothing is copied.
    if (parser.parse(inizio, lunghezza, false).get(oggetto) != SUCCESS)
        return std::nullopt;
    Riga riga;
    std::optional<qint64> t, utc, tasti, ripeti;
    std::optional<QString> lista, titolo, parola;
    std::optional<double> secondi;
    bool rifiutate = false;
    for (const dom::key_value_pair campo : oggetto) {
        const std::string_view chiave = campo.key;
        const dom::element valore = campo.value;
        // A known field out of its bounds spoils the line; an unknown one is passed over, so that
        // a later version's notebook still reads.
        bool buono = true;
        if (chiave == "t")
            buono = bool(t = Intero(valore, 0, UltimoSecondo));
        else if (chiave == "utc")
            buono = bool(utc = Intero(valore, -MassimoUtc, MassimoUtc));
        else if (chiave == "lista")
            buono = bool(lista = ricorrenti.dato(valore, ricorrenti.lista, ricorrenti.testoLista, false));
        else if (chiave == "titolo")
            buono = bool(titolo = ricorrenti.dato(valore, ricorrenti.titolo, ricorrenti.testoTitolo, true));
        else if (chiave == "parola")
            buono = bool(parola = Testo(valore, false));
        else if (chiave == "tasti")
            buono = bool(tasti = Intero(valore, 0, MassimoConto));
        else if (chiave == "ripeti")
            buono = bool(ripeti = Intero(valore, 0, MassimoConto));
        else if (chiave == "secondi") {
            double s = 0;
            buono = valore.get_double().get(s) == SUCCESS && std::isfinite(s) && s >= 0 && s <= 1e7;
            secondi = s;
        } else if (chiave == "rifiutate") {
            riga.rifiutate.clear();
            buono = rifiutate = Rifiutate(valore, riga.rifiutate);
        }
        if (!buono)
            return std::nullopt;
    }
    if (!t || !utc || !lista || !titolo || !parola || !tasti || !ripeti || !secondi || !rifiutate)
        return std::nullopt;
    riga.quando = QDateTime::fromSecsSinceEpoch(*t, Qt::OffsetFromUTC, int(*utc));
    riga.lista = *lista;
    riga.titolo = *titolo;
    riga.parola = *parola;
    riga.tasti = int(*tasti);
    riga.ripeti = int(*ripeti);
    riga.secondi = *secondi;
    return riga;
}

} // namespace

Letto Leggi(QByteArrayView contenuto)
{
    Letto letto;
    // simdjson reads past a document's end: the lines lie in one copy with its padding.
    const padded_string testo(contenuto.data(), std::size_t(contenuto.size()));
    const char *dati = testo.data();
    const std::size_t fine = testo.size();
    dom::parser parser;
    Ricorrenti ricorrenti;
    letto.righe.reserve(std::size_t(contenuto.count('\n')) + 1);
    std::size_t da = 0;
    while (da < fine) {
        const void *a = std::memchr(dati + da, '\n', fine - da);
        const std::size_t fineRiga = a ? std::size_t(static_cast<const char *>(a) - dati) : fine;
        const std::size_t lunghezza = fineRiga - da;
        // A last line without its newline was cut by a kill: kept if the cut fell just before the
        // newline, and it is whole.
        if (lunghezza > 0) {
            std::optional<Riga> riga;
            if (lunghezza <= std::size_t(MassimaRiga))
                riga = Record(parser, ricorrenti, dati + da, lunghezza);
            if (riga)
                letto.righe.push_back(std::move(*riga));
            else
                ++letto.scartate;
        }
        da = fineRiga + 1;
    }
    return letto;
}

Letto LeggiFile(const QString &percorso, QString *errore)
{
    QFile file(percorso);
    if (!file.exists())
        return {};
    // Regular files only: a FIFO would never deliver.
    if (!QFileInfo(percorso).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (errore)
            *errore = QStringLiteral("Il quaderno non si può leggere: %1").arg(file.errorString());
        return {};
    }
    if (file.size() > MassimoFile) {
        if (errore)
            *errore = QStringLiteral("Il quaderno è troppo grande per essere letto (%1 MB).").arg(file.size() >> 20);
        return {};
    }
    const QByteArray contenuto = file.readAll();
    return Leggi(contenuto);
}

} // namespace Quaderno
