// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quaderno.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Quaderno {

// Each refused letter becomes a two-element array [letter, position], the shape Rifiutate in the
// reader requires.
QByteArray Linea(const Riga &riga)
{
    QJsonArray rifiutate;
    for (const Rifiuto &r : riga.rifiutate)
        rifiutate.append(QJsonArray{r.lettera, r.posizione});
    // Whole seconds plus the UTC offset: fractions of a second are dropped, and the reader
    // rebuilds the local time with that offset.
    const QJsonObject oggetto{
        {QStringLiteral("t"), riga.quando.toSecsSinceEpoch()},
        {QStringLiteral("utc"), riga.quando.offsetFromUtc()},
        {QStringLiteral("lista"), riga.lista},
        {QStringLiteral("titolo"), riga.titolo},
        {QStringLiteral("parola"), riga.parola},
        {QStringLiteral("tasti"), riga.tasti},
        {QStringLiteral("rifiutate"), rifiutate},
        {QStringLiteral("secondi"), riga.secondi},
        {QStringLiteral("ripeti"), riga.ripeti},
    };
    return QJsonDocument(oggetto).toJson(QJsonDocument::Compact) + '\n';
}

bool Aggiungi(const QString &percorso, const Riga &riga, QString *errore)
{
    QByteArray linea = Linea(riga);
    // Unbuffered: the line goes down in one write(2) on a file opened with O_APPEND.
    QFile file(percorso);
    // ReadWrite, not WriteOnly, because the last byte is read back below; with Append each write
    // still lands at the end whatever the seek.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        if (errore)
            *errore = QStringLiteral("Il quaderno non si può scrivere: %1").arg(file.errorString());
        return false;
    }
    const qint64 dimensione = file.size();
    // A file whose last record lacks its newline gets one before the new line, so the two records
    // never share a line.
    if (dimensione > 0) {
        char ultimo = '\n';
        // If the seek or the read fails, ultimo stays '\n' and nothing is prepended.
        if (file.seek(dimensione - 1) && file.read(&ultimo, 1) == 1 && ultimo != '\n')
            linea.prepend('\n');
    }
    if (file.write(linea) != linea.size()) {
        if (errore)
            *errore = QStringLiteral("Il quaderno non si può scrivere: %1").arg(file.errorString());
        return false;
    }
    return true;
}

} // namespace Quaderno
