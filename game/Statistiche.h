// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Quaderno.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// What the children's notebooks tell the teacher, with no window: pure functions over the lines of
// a notebook. Each takes the key of one list (Quaderno::Riga::lista), or an empty key for all lists.
namespace Statistiche {

using Righe = std::vector<Quaderno::Riga>;

// Whether the line belongs to the list chosen (empty: to any list).
inline bool DellaLista(const Quaderno::Riga &riga, const QString &lista)
{
    return lista.isEmpty() || riga.lista == lista;
}

// The words finished in a day, or in a week, and the letters refused meanwhile.
struct Periodo
{
    QDate inizio; // the day, or the Monday of the week
    int parole = 0;
    int rifiutate = 0;

    // The letters refused for each word finished: what a teacher compares from day to day. A ratio
    // of the period's sums, so a day of two words weighs less than a day of forty.
    double perParola() const { return parole > 0 ? double(rifiutate) / parole : 0; }
    bool operator==(const Periodo &) const = default;
};

// Every day with a word finished, in order; the day is the one the child had (the line's own offset).
std::vector<Periodo> PerGiorno(const Righe &righe, const QString &lista = {});
// The same days gathered by week, Monday to Sunday.
std::vector<Periodo> PerSettimana(const std::vector<Periodo> &giorni);
// Up to six weeks from the first day to the last a bar a day is readable; beyond, a bar a week
// (a school year is about forty).
inline constexpr qint64 MassimiGiorni = 42;
bool Settimanale(const std::vector<Periodo> &giorni);

// What the child typed at one spot of a word, in place of what the word has there. At one of
// Italian's letter groups (GN, GL, GLI, SC, SCI, CH, GH, QU, CQ) the whole group is the spot.
struct Sostituzione
{
    QString scritto;
    QString atteso;
    int volte = 1;
    QDateTime ultima; // the last time it happened

    bool operator==(const Sostituzione &) const = default;
};

// "NI al posto di GN".
QString Descrivi(const Sostituzione &sostituzione);

// The groups of letters that stand for one sound, longest first: where a spot is one of them,
// the group is what the child missed.
const QStringList &Gruppi();

// What one finished word shows, in the order the child typed. A refused letter is taken away at
// once, so the next key lands at the same place: the refusals in a row at one position are the
// child's tries at that spot. At a letter group, the letters of the group the game had already
// kept, then those refused there in a row, cut to the group's length, are what the child wrote
// for it (N then I refused at the start of GN: "NI" for "GN"; I refused after the C of CH: "CI"
// for "CH"). Elsewhere each refused letter stands for the word's letter at its position. A key
// that brought no letter (a deletion) or more than one (a paste) is no substitution.
std::vector<Sostituzione> Sostituzioni(const Quaderno::Riga &riga);
// Over many lines, the same ones counted together: the most frequent first, then the most recent.
std::vector<Sostituzione> Sostituzioni(const Righe &righe, const QString &lista = {});

struct Difficile
{
    QString parola;
    int rifiutate = 0; // letters refused over all its tries
    int volte = 0;     // times it was finished
    QDateTime ultima;  // its last try
    QString lista;     // the list of its last try: where its voice and pictures were found
    std::vector<Sostituzione> sostituzioni;

    bool operator==(const Difficile &) const = default;
};

// The words with a letter refused, the most refused letters first. Between equals the word tried
// last comes first (what is still fresh to practise), then the word tried more often (surer),
// then the alphabet. quante < 0: all of them.
std::vector<Difficile> PiuDifficili(const Righe &righe, const QString &lista = {}, qsizetype quante = -1);

// All the above at once, in one pass over the lines.
struct Riassunto
{
    int parole = 0;
    int rifiutate = 0;
    std::vector<Periodo> giorni;
    std::vector<Difficile> difficili;
    std::vector<Sostituzione> sostituzioni;

    double perParola() const { return parole > 0 ? double(rifiutate) / parole : 0; }
};
Riassunto Riassumi(const Righe &righe, const QString &lista = {});

// The lists the lines come from, with the name each had last: the game's own in their drawers'
// order, then the teacher's by name.
struct ListaUsata
{
    QString chiave;
    QString titolo;

    bool operator==(const ListaUsata &) const = default;
};
std::vector<ListaUsata> ListeUsate(const Righe &righe);
// The same over many notebooks: a list's name is the one it had last in any of them.
std::vector<ListaUsata> ListeUsate(const std::vector<const Righe *> &quaderni);

// A child's lines, for a table of the whole class.
struct DelBambino
{
    QString nome;
    const Righe *righe = nullptr;
};

// The header of the table, and a line of a notebook as one of its rows (ended by CR LF).
QByteArray IntestazioneCsv();
QByteArray RigaCsv(const QString &bambino, const Quaderno::Riga &riga);
// The whole table for a spreadsheet: UTF-8 with a byte-order mark (so that accents are read as
// such), fields split by semicolons and seconds with a decimal comma, as an Italian spreadsheet
// reads them; a field with a separator, a quote or a line break quoted, and one that a spreadsheet
// would take for a formula made plain text.
QByteArray Csv(const std::vector<DelBambino> &bambini, const QString &lista = {});

} // namespace Statistiche
