// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// A child's notebook: one line of JSON for each word finished, appended to quaderno.jsonl in the
// child's folder, e.g.
//   {"t":1797199265,"utc":3600,"lista":"livello-1","titolo":"LIVELLO 1","parola":"GNOMO","tasti":7,
//    "rifiutate":[["N",0],["I",0]],"secondi":12.5,"ripeti":1}
// (t: seconds since 1970 UTC, utc: the offset of the local time then, in seconds). A line is written by one append, so a kill loses at most the line being
// written; a damaged line is skipped when read, and counted.
namespace Quaderno {

inline constexpr char NomeFile[] = "quaderno.jsonl";

// A letter taken away: what the child typed (empty: a deletion), and where in the word.
struct Rifiuto
{
    QString lettera;
    int posizione = 0;

    bool operator==(const Rifiuto &) const = default;
};

struct Riga
{
    QDateTime quando;    // when the word was finished, with its offset from UTC
    QString lista;       // the list's key: livello-1..3, autori, or lista-<id> for the teacher's
    QString titolo;      // the list's name on its drawer then
    QString parola;
    int tasti = 0;       // key presses, as the game counts them
    QList<Rifiuto> rifiutate;
    double secondi = 0;  // from the word's presentation to its end
    int ripeti = 0;      // RIPETI LA PAROLA asked for this word

    bool operator==(const Riga &) const = default;
};

struct Letto
{
    std::vector<Riga> righe;
    int scartate = 0;    // damaged lines skipped, a last line cut short included
};

// Bounds on what is read back: beyond any word, list or sitting the game makes.
inline constexpr qsizetype MassimaRiga = 4096;
inline constexpr int MassimiRifiuti = 256;
inline constexpr qsizetype MassimoTesto = 80;
// Decades of a class's school years.
inline constexpr qint64 MassimoFile = qint64(256) << 20;

// The line, ended by its newline.
QByteArray Linea(const Riga &riga);

// Every line of a notebook; a line that is not a whole, sound record is skipped and counted.
// The reader is a library of its own (zibaldo_quaderno): the classroom only writes.
Letto Leggi(QByteArrayView contenuto);
// A missing file is an empty notebook; a file that cannot be read leaves errore set.
Letto LeggiFile(const QString &percorso, QString *errore = nullptr);

// Appends one line with a single write. A last line cut by an earlier kill is closed first, so
// that it never swallows the new one.
bool Aggiungi(const QString &percorso, const Riga &riga, QString *errore = nullptr);

} // namespace Quaderno
