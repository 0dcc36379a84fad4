// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figura.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>

#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The larger renders that may lie beside a picture, in pixels a unit.
constexpr int Ingrandimenti[] = {2, 4};

// Where the build puts the pictures it decodes (CMakeLists.txt, artwork_pixel).
QString CartellaPronte()
{
    return QStringLiteral(":/pixel/");
}

#ifdef Q_OS_LINUX
// Whether [inizio, fine) lies in a read-only segment loaded from the program or one of its
// libraries: pages that the system can always read again from the file.
bool inSolaLettura(quintptr inizio, quintptr fine)
{
    // Filled in by the callback: the range sought, and whether some segment holds all of it.
    struct Cerca
    {
        quintptr inizio;
        quintptr fine;
        bool trovato = false;
    } cerca{inizio, fine};
    // dl_iterate_phdr visits each loaded object; the callback returns 1 to stop at the first
    // segment that holds the whole range.
    dl_iterate_phdr(
        [](dl_phdr_info *oggetto, size_t, void *dati) {
            auto *c = static_cast<Cerca *>(dati);
            for (ElfW(Half) i = 0; i < oggetto->dlpi_phnum; ++i) {
                const ElfW(Phdr) &segmento = oggetto->dlpi_phdr[i];
                // p_vaddr is relative to where the object was loaded, so the load address is
                // added.
                const quintptr da = oggetto->dlpi_addr + segmento.p_vaddr;
                // Only a loaded, non-writable segment counts, and the range must end within
                // p_filesz, the part backed by the file rather than zero-filled memory.
                if (segmento.p_type == PT_LOAD && !(segmento.p_flags & PF_W) && da <= c->inizio
                    && c->fine <= da + segmento.p_filesz) {
                    c->trovato = true;
                    return 1;
                }
            }
            return 0;
        },
        &cerca);
    return cerca.trovato;
}
#endif

} // namespace

Figura::Figura(const QPixmap &unoAUno, const QString &file, Ingrandimento ingrandimento)
    : unita(unoAUno), percorso(file), modo(ingrandimento), dimensione(unoAUno.size())
{
}

Figura::Figura(QSize misura, const QString &file) : percorso(file), dimensione(misura)
{
}

QString Figura::percorsoGrande(const QString &percorso, int n)
{
    const QFileInfo file(percorso);
    const QString nome = file.completeBaseName() + QStringLiteral("@%1x").arg(n);
    // A file with no suffix gets none, as in "dir/nome@4x".
    const QString suffisso = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    return file.path() + QLatin1Char('/') + nome + suffisso;
}

QPixmap Figura::aDimensione(QSize pixel, qreal rapportoDispositivo) const
{
    if (isNull() || pixel.isEmpty())
        return {};
    QPixmap risultato;
    // At exactly the 1:1 size the pixmap is reused as it is, whatever the mode.
    if (pixel == unita.size())
        risultato = unita;
    else if (modo == Ingrandimento::PerPixel)
        risultato = unita.scaled(pixel, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    else
        risultato = QPixmap::fromImage(liscia(pixel));
    risultato.setDevicePixelRatio(rapportoDispositivo);
    return risultato;
}

QImage Figura::liscia(QSize pixel) const
{
    // The enlargement needed is the larger of the two axes: a picture of 800 x 600 drawn at 1600 x
    // 1000 needs max(2, 1.67) = 2.
    const qreal serve = std::max(qreal(pixel.width()) / dimensione.width(), qreal(pixel.height()) / dimensione.height());
    // 1 stands for the 1:1 pixmap, 0 for none at all, as with a picture that has only larger
    // renders.
    int scelto = unita.isNull() ? 0 : 1;
    // Each existing render replaces the choice, and the loop stops at the first one large enough.
    // With both files and a need of 3, @2x and then @4x are taken. With only @2x there, @2x is
    // kept.
    if (!percorso.isEmpty() && (scelto == 0 || serve > 1)) {
        for (const int n : Ingrandimenti) {
            if (!QFileInfo::exists(percorsoGrande(percorso, n)))
                continue;
            scelto = n;
            if (n >= serve)
                break;
        }
    }
    if (scelto > 1) {
        // The decoder scales as it reads: a JPEG comes out at the size asked, never whole.
        QImageReader lettore(percorsoGrande(percorso, scelto));
        // The exact size asked, so the aspect ratio is not kept.
        lettore.setScaledSize(pixel);
        const QImage immagine = lettore.read();
        // An unreadable render falls back to the 1:1 pixmap, smoothly scaled.
        if (!immagine.isNull())
            return immagine;
    }
    if (unita.isNull())
        return {};
    return unita.toImage().scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage PixelPronti(const uchar *dati, qint64 dimensione)
{
    constexpr qint64 Intestazione = 2 * sizeof(quint32);
    constexpr quint32 LatoMassimo = 1 << 14;
    if (!dati || dimensione < Intestazione)
        return {};
    quint32 larghezza = 0;
    quint32 altezza = 0;
    std::memcpy(&larghezza, dati, sizeof larghezza);
    std::memcpy(&altezza, dati + sizeof larghezza, sizeof altezza);
    // The size must match exactly: 800 x 600 needs 8 + 800 × 600 × 4 = 1,920,008 bytes. A side of
    // at most 16384 keeps the row stride within int and the total within qint64.
    if (larghezza == 0 || altezza == 0 || larghezza > LatoMassimo || altezza > LatoMassimo
        || dimensione != Intestazione + qint64(larghezza) * altezza * 4)
        return {};
    const uchar *pixel = dati + Intestazione;
    // This constructor wraps the bytes without copying them, so the data must outlive the image.
    const QImage immagine(pixel, int(larghezza), int(altezza), int(larghezza) * 4, QImage::Format_RGB32);
    // Pixels are read in place only where they are aligned as 32-bit numbers.
    if (reinterpret_cast<quintptr>(pixel) % alignof(quint32) != 0)
        return immagine.copy();
    return immagine;
}

QImage PixelPronti(const QString &risorsa)
{
    const QResource risorsaPronta(risorsa);
    // A compressed resource's data() holds the compressed bytes, which are not pixels.
    if (!risorsaPronta.isValid() || risorsaPronta.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return PixelPronti(risorsaPronta.data(), risorsaPronta.size());
}

QString RisorsaPronta(const QString &nome)
{
    return CartellaPronte() + nome + QStringLiteral(".pixel");
}

void RilasciaPixelPronti()
{
    for (const QString &nome : QDir(CartellaPronte()).entryList(QDir::Files)) {
        const QResource risorsa(CartellaPronte() + nome);
        // Only uncompressed resources have their pixels in the program's mapped data.
        if (risorsa.compressionAlgorithm() == QResource::NoCompression)
            RilasciaPagine(risorsa.data(), risorsa.size());
    }
}

void RilasciaPagine(const void *dati, qint64 dimensione)
{
#ifdef Q_OS_LINUX
    if (!dati || dimensione <= 0)
        return;
    const auto pagina = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto inizio = reinterpret_cast<quintptr>(dati);
    // Dropped pages of a read-only file segment come back from the file; any other memory would
    // lose what it holds.
    if (!inSolaLettura(inizio, inizio + quintptr(dimensione)))
        return;
    // Whole pages only: the ones at either end also hold the program's other data.
    const quintptr primaPagina = (inizio + pagina - 1) & ~(pagina - 1);
    // The start is rounded up to a page and the end down. With 4096-byte pages, 0x3000 bytes at
    // 0x1010 end at 0x4010, so only 0x2000 to 0x4000 is released. A range inside a single page
    // releases nothing.
    const quintptr fine = (inizio + quintptr(dimensione)) & ~(pagina - 1);
    if (fine > primaPagina)
        madvise(reinterpret_cast<void *>(primaPagina), fine - primaPagina, MADV_DONTNEED);
#else
    Q_UNUSED(dati);
    Q_UNUSED(dimensione);
#endif
}

QPixmap PngIncorporato(const QString &risorsa)
{
    // The format is given, not guessed from the file's contents or name.
    QImageReader lettore(risorsa, "png");
    // Guessing the format would load every image plugin to ask it.
    lettore.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lettore.read());
}

std::optional<Figura> CaricaImmagine(const QString &percorso)
{
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    if (immagine.isNull())
        return std::nullopt;
    // The path is kept so that larger renders beside the file can be found; the scaling is smooth.
    return Figura(QPixmap::fromImage(immagine), percorso);
}

QCursor CursoreInScala(const QCursor &cursore, qreal fattore, qreal rapportoDispositivo)
{
    const QPixmap sorgente = cursore.pixmap();
    // s is device pixels per cursor pixel. With a 16 x 16 cursor, factor 2 and ratio 1.5, the
    // pixmap is 48 x 48 pixels, or 32 x 32 once its ratio is set.
    const qreal s = fattore * rapportoDispositivo;
    QPixmap grande = sorgente.scaled(QSize(int(std::lround(sorgente.width() * s)), int(std::lround(sorgente.height() * s))),
                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
    grande.setDevicePixelRatio(rapportoDispositivo);
    const QPoint puntoCaldo = cursore.hotSpot();
    // The hotspot is scaled by the factor alone, matching the pixmap's device-independent size:
    // (3, 5) becomes (6, 10).
    return QCursor(grande, int(std::lround(puntoCaldo.x() * fattore)), int(std::lround(puntoCaldo.y() * fattore)));
}
