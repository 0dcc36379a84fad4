// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The teacher's own voice for a word, a praise or the welcome: <user data>/voci/<key>/<NAME>.wav,
// one folder for each of the game's lists (LIVELLO 1 and 2 both have ABITO), one for the praises
// and the welcome, one for each list of hers. A recording there is played instead of the game's
// own sound; without any, nothing is read or written here but one look for the file.
class Registrazioni
{
public:
    explicit Registrazioni(QString cartellaUtente);

    // The keys: a drawer's own list (0 to 3), the praises and the welcome, a teacher's list by its id.
    static QString ChiaveCassetto(int cassetto);
    static QString ChiaveFrasi() { return QStringLiteral("frasi"); }
    static QString ChiaveLista(const QString &id) { return QStringLiteral("lista-") + id; }

    QString cartella(const QString &chiave) const;
    QString file(const QString &chiave, const QString &nome) const;
    // The recording, when there is one.
    std::optional<QString> trova(const QString &chiave, const QString &nome) const;
    // A whole new WAV or the old one: a kill at any moment never leaves half a file.
    bool salva(const QString &chiave, const QString &nome, const QByteArray &wav, QString &errore) const;
    // The game's own voice back.
    bool togli(const QString &chiave, const QString &nome, QString &errore) const;

private:
    static bool valido(const QString &chiave, const QString &nome);

    QString radice;
};
