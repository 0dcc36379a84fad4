// SPDX-License-Identifier: GPL-3.0-or-later
#include "CartellaWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {

QString CartellaNota(REFKNOWNFOLDERID id)
{
    PWSTR percorso = nullptr;
    QString risultato;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &percorso)))
        risultato = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(percorso)));
    CoTaskMemFree(percorso);
    return risultato;
}

// Windows paths compare without case.
bool Dentro(const QString &cartella, const QString &radice)
{
    return !radice.isEmpty()
        && cartella.startsWith(radice + QLatin1Char('/'), Qt::CaseInsensitive);
}

} // namespace

CartellaWindows::CartellaWindows() : CartellaWindows(QCoreApplication::applicationDirPath()) {}

CartellaWindows::CartellaWindows(const QString &cartellaEseguibile)
    : cartella(QDir::cleanPath(QDir::fromNativeSeparators(cartellaEseguibile)))
{
    // Under Program Files an administrator could write beside the program: the files would
    // then belong to whoever played first as administrator.
    installato = QFileInfo::exists(cartella + QLatin1Char('/') + QLatin1String(Disinstallatore))
        || Dentro(cartella, CartellaNota(FOLDERID_ProgramFiles))
        || Dentro(cartella, CartellaNota(FOLDERID_ProgramFilesX86));
}

bool CartellaWindows::scrivibile() const
{
    // A portable copy is asked with a real file: rights, a locked USB stick and a
    // read-only share all refuse it.
    if (installato)
        return false;
    QTemporaryFile prova(cartella + QStringLiteral("/.zibaldo-prova-XXXXXX"));
    return prova.open();
}

QString CartellaWindows::datiUtente() const
{
    // %APPDATA%\zibaldo: the program's name, no organisation.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
