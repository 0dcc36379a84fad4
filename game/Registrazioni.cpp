// SPDX-License-Identifier: GPL-3.0-or-later
#include "Registrazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>

// Every recording lives under <user folder>/voci, one subfolder for each list key.
Registrazioni::Registrazioni(QString cartellaUtente) : radice(std::move(cartellaUtente) + QStringLiteral("/voci")) {}

QString Registrazioni::ChiaveCassetto(int cassetto)
{
    // Indices 0 to 3 are the three drawers and the authors' list; any other gives a null string,
    // which valido refuses as empty.
    static const std::array<QString, 4> chiavi{QStringLiteral("livello-1"), QStringLiteral("livello-2"),
                                               QStringLiteral("livello-3"), QStringLiteral("autori")};
    return cassetto >= 0 && cassetto < int(chiavi.size()) ? chiavi[std::size_t(cassetto)] : QString();
}

// Names come from the game's lists and the teacher's, checked there; still, never a path.
bool Registrazioni::valido(const QString &chiave, const QString &nome)
{
    const auto semplice = [](const QString &s) {
        // A leading dot excludes "." and "..", and with no separators or NUL the joined path stays
        // one level below radice.
        return !s.isEmpty() && !s.contains(u'/') && !s.contains(u'\\') && !s.startsWith(u'.') && !s.contains(QChar(0));
    };
    return semplice(chiave) && semplice(nome);
}

QString Registrazioni::cartella(const QString &chiave) const
{
    return radice + u'/' + chiave;
}

QString Registrazioni::file(const QString &chiave, const QString &nome) const
{
    // Key "livello-1" and name "GNOMO" give <user folder>/voci/livello-1/GNOMO.wav.
    return cartella(chiave) + u'/' + nome + QStringLiteral(".wav");
}

std::optional<QString> Registrazioni::trova(const QString &chiave, const QString &nome) const
{
    if (!valido(chiave, nome))
        return std::nullopt;
    const QString percorso = file(chiave, nome);
    // isFile rather than exists, so a folder of that name is never taken for a recording.
    if (!QFileInfo(percorso).isFile())
        return std::nullopt;
    return percorso;
}

bool Registrazioni::salva(const QString &chiave, const QString &nome, const QByteArray &wav, QString &errore) const
{
    if (!valido(chiave, nome)) {
        errore = QStringLiteral("Nome non valido per una voce: «%1».").arg(nome);
        return false;
    }
    const QString dove = cartella(chiave);
    if (!QDir().mkpath(dove)) {
        errore = QStringLiteral("Non si può creare la cartella %1.").arg(QDir::toNativeSeparators(dove));
        return false;
    }
    // Written beside it and renamed over it: the old recording stays until the new one is complete.
    QSaveFile salvato(file(chiave, nome));
    // A short write is an error as well; without commit the temporary file is discarded.
    if (!salvato.open(QIODevice::WriteOnly) || salvato.write(wav) != wav.size() || !salvato.commit()) {
        errore = QStringLiteral("Non si può salvare la voce in %1: %2")
                     .arg(QDir::toNativeSeparators(file(chiave, nome)), salvato.errorString());
        return false;
    }
    return true;
}

bool Registrazioni::togli(const QString &chiave, const QString &nome, QString &errore) const
{
    const std::optional<QString> percorso = trova(chiave, nome);
    // An invalid name or a recording that is not there counts as removed, so the call succeeds
    // with nothing to do.
    if (!percorso || QFile::remove(*percorso))
        return true;
    errore = QStringLiteral("Non si può togliere %1.").arg(QDir::toNativeSeparators(*percorso));
    return false;
}
