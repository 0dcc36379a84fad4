// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Cartella;

// The progress files: one line "N" CR LF per word list.
namespace DatiPrecedenti {

QString NomeFile(int lista);

// The stored position, if the content is an optional "-" and decimal digits
// ended by the line end or the end of the file, and lies within 0..lunghezza.
std::optional<int> Interpreta(const QByteArray &contenuto, int lunghezza);

// Removes the temporaries that earlier saves, cut short, left beside the
// file; then replaces it whole or leaves the old one untouched.
bool Scrivi(const QString &percorso, int posizione);

// Reads regular files only, and never waits on one that does not deliver.
std::optional<int> Leggi(const QString &percorso, int lunghezza);

} // namespace DatiPrecedenti

// The progress of the lists, a file each (named by NomeFile for the game's own four): in the program's folder while it can be written (a portable
// copy), else in the user's data folder, chosen once per run at the first need. A list is read
// from there, or, while that folder has no file for it, from the program's folder.
// A child with a profile has a folder of their own instead, read and written alone: a new child
// starts every list from its first word.
class Progressi
{
public:
    explicit Progressi(const Cartella &dove, QString posizioni = {}) : cartella(dove), propria(std::move(posizioni)) {}

    std::optional<int> leggi(const QString &nome, int lunghezza);
    // A save that fails keeps the old file and leaves one line for whoever looks after the machine.
    void scrivi(const QString &nome, int posizione);

private:
    QString cartellaDati();

    const Cartella &cartella;
    const QString propria;
    QString scelta;
};
