#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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
