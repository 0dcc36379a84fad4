#include "DatiPrecedenti.h"

#include "Form1.h"

#include "ElenchiParole.h"

#include <QFile>
#include <QSaveFile>

#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A progress line is a few bytes; a longer first line is not one.
constexpr qint64 LunghezzaMassima = 64;

} // namespace

QString DatiPrecedenti::NomeFile(int lista)
{
    return QString::number(lista) + QStringLiteral(".txt");
}

std::optional<int> DatiPrecedenti::Interpreta(const QByteArray &contenuto, int lunghezza)
{
    // from_chars takes exactly an optional "-" and digits; the line end or the file's end must follow.
    const char *inizio = contenuto.constData();
    const char *fine = inizio + contenuto.size();
    int valore = 0;
    const auto [resto, errore] = std::from_chars(inizio, fine, valore);
    if (errore != std::errc() || (resto != fine && *resto != '\r' && *resto != '\n'))
        return std::nullopt;
    if (!Integer::entra(valore) || valore < 0 || valore > lunghezza)
        return std::nullopt;
    return valore;
}

bool DatiPrecedenti::Scrivi(const QString &percorso, int posizione)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray riga = QByteArray::number(posizione) + "\r\n";
    // A failed flush must stop the rename: commit() alone would put an empty file in place.
    if (file.write(riga) != riga.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<int> DatiPrecedenti::Leggi(const QString &percorso, int lunghezza)
{
    // A FIFO or a device must not hold the window: open without waiting, then read regular files only.
    const int descrittore = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descrittore < 0)
        return std::nullopt;
    struct stat stato {};
    QFile file;
    if (::fstat(descrittore, &stato) != 0 || !S_ISREG(stato.st_mode)
        || !file.open(descrittore, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descrittore);
        return std::nullopt;
    }
    const QByteArray riga = file.readLine(LunghezzaMassima);
    if (!riga.endsWith('\n') && !file.atEnd())
        return std::nullopt;
    return Interpreta(riga, lunghezza);
}

void Form1::ScritturaDatiPrecedenti()
{
    const QString percorso = File(DatiPrecedenti::NomeFile(LivelloPrecedente.valore()));
    if (!DatiPrecedenti::Scrivi(percorso, PosizioneParola.valore()))
        PosizioneParola = 0;
}

void Form1::LetturaDatiPrecedenti()
{
    const int lunghezza = static_cast<int>(ElenchiParole::Elenco(LivelloCorrente.valore()).size());
    const QString percorso = File(DatiPrecedenti::NomeFile(LivelloCorrente.valore()));
    PosizioneParola = DatiPrecedenti::Leggi(percorso, lunghezza).value_or(0);
}
