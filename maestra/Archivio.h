// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Liste.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A list as one file to pass from teacher to teacher: NOME.zibaldo, a ZIP holding lista.json and
// each word's PAROLA.wav, PAROLA.jpg and PAROLA@2x.jpg at its root. The file comes from anywhere:
// it is read within bounds, every name, picture and sound checked, before anything is written.
namespace Archivio {

inline constexpr qint64 KiB = 1024;
inline constexpr qint64 MiB = 1024 * KiB;

struct Limiti
{
    qint64 archivio = 200 * MiB;
    int voci = 1 + 3 * Lista::MassimoParole;
    qint64 lista = 64 * KiB;
    qint64 figura = 4 * MiB;
    qint64 suono = 8 * MiB;
    qint64 totale = 512 * MiB;
    // Pictures and voices hardly compress; more than this many bytes out of each byte in is a bomb.
    qint64 rapporto = 20;
    // Below this a small file full of text is not called a bomb.
    qint64 tolleranza = 1 * MiB;
};

// The size the board shows a picture at, and twice that for a sharp screen.
inline constexpr int LarghezzaFigura = 300;
inline constexpr int AltezzaFigura = 220;

struct FileLista
{
    QString nome; // PAROLA.wav, PAROLA.jpg, PAROLA@2x.jpg
    QByteArray dati;
};

struct Contenuto
{
    Lista lista;
    QList<FileLista> file;
};

// The file names a word may bring, in this order.
QStringList NomiFile(const QString &parola);

// A whole archive checked in memory: nothing is written. nullopt with the reason in Italian.
std::optional<Contenuto> Leggi(const QByteArray &archivio, QString &errore, const Limiti &limiti = {});
std::optional<Contenuto> LeggiFile(const QString &percorso, QString &errore, const Limiti &limiti = {});

// The list of that folder into one file, replaced whole or left as it was. A word the teacher
// recorded (voci: the folder of her recordings for this list) goes with her voice.
bool Esporta(const Liste::Trovata &lista, const QString &file, QString &errore, const QString &voci = {});

} // namespace Archivio

// An archive into a new list of the user's, named from its own name: the new id, or nullopt
// with the reason in Italian and nothing left behind.
std::optional<QString> Importa(const QString &file, const Liste &liste, QString &errore,
                               const Archivio::Limiti &limiti = {});
