// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguraDaFile.h"

#include "Svg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {
FiguraLetta Rifiuta(const QString &motivo)
{
    return {QImage(), motivo};
}

QString Megabyte(qint64 byte)
{
    return QString::number(byte / (1024 * 1024));
}

bool Grandezza(QSize dimensione, QString *motivo)
{
    if (dimensione.width() > LimitiFigura::MassimoLato || dimensione.height() > LimitiFigura::MassimoLato
        || qint64(dimensione.width()) * dimensione.height() > LimitiFigura::MassimiPixel) {
        *motivo = QStringLiteral("La figura è troppo grande (%1 x %2 punti): al massimo %3 punti per lato e %4 milioni in tutto.")
                      .arg(dimensione.width())
                      .arg(dimensione.height())
                      .arg(LimitiFigura::MassimoLato)
                      .arg(LimitiFigura::MassimiPixel / 1'000'000);
        return false;
    }
    return true;
}

FiguraLetta DecodificaRaster(const QByteArray &dati, const char *formato)
{
    QBuffer buffer;
    buffer.setData(dati);
    buffer.open(QIODevice::ReadOnly);
    QImageReader::setAllocationLimit(LimitiFigura::LimiteAllocazione);
    QImageReader lettore(&buffer, formato);
    lettore.setDecideFormatFromContent(false);
    lettore.setAutoTransform(true);
    // The size in the header, before a single pixel is decoded: a bomb is refused here.
    const QSize dichiarata = lettore.size();
    if (dichiarata.isEmpty())
        return Rifiuta(QStringLiteral("La figura è rovinata: non riesco a leggerne le misure."));
    QString motivo;
    if (!Grandezza(dichiarata, &motivo))
        return Rifiuta(motivo);
    QImage immagine = lettore.read();
    // A photo turned by its camera's orientation tag comes out with its sides swapped.
    if (immagine.isNull() || (immagine.size() != dichiarata && immagine.size() != dichiarata.transposed()))
        return Rifiuta(QStringLiteral("La figura è rovinata: non riesco a leggerla tutta."));
    return {std::move(immagine), {}};
}

FiguraLetta DecodificaSvg(const QByteArray &dati)
{
    if (dati.size() > LimitiFigura::MassimoSvg)
        return Rifiuta(QStringLiteral("Il disegno è troppo grande: al massimo %1 MB.").arg(Megabyte(LimitiFigura::MassimoSvg)));
    const QString motivo = ControllaSvg(dati);
    if (!motivo.isEmpty())
        return Rifiuta(motivo);
    const QImage disegnata = DisegnaSvg(dati, QSize(LimitiFigura::LatoSvg, LimitiFigura::LatoSvg));
    if (disegnata.isNull())
        return Rifiuta(QStringLiteral("Il disegno è rovinato: non riesco a disegnarlo."));
    QImage ritagliata = RitagliaTrasparente(disegnata);
    if (ritagliata.isNull())
        return Rifiuta(QStringLiteral("Il disegno è vuoto: non c'è niente da vedere."));
    return {std::move(ritagliata), {}};
}
}

FiguraLetta DecodificaFigura(const QByteArray &dati)
{
    if (dati.size() > LimitiFigura::MassimoFile)
        return Rifiuta(QStringLiteral("Il file è troppo grande: al massimo %1 MB.").arg(Megabyte(LimitiFigura::MassimoFile)));
    if (dati.startsWith("\x89PNG\r\n\x1a\n"))
        return DecodificaRaster(dati, "png");
    if (dati.startsWith("\xff\xd8\xff")) {
        // A cut JPEG decodes without an error, its missing rows grey: it must end with its end
        // marker (the scan never holds one), give or take what some cameras append after it.
        const qsizetype fine = dati.lastIndexOf("\xff\xd9");
        if (fine < 0 || fine < dati.size() - 4096)
            return Rifiuta(QStringLiteral("La figura è rovinata: il file JPEG è troncato."));
        return DecodificaRaster(dati, "jpeg");
    }
    // An SVG is text: an XML declaration, a comment or the svg element first.
    const QByteArray inizio = dati.left(512).trimmed();
    if (inizio.startsWith("<") || inizio.startsWith("\xef\xbb\xbf<"))
        return DecodificaSvg(dati);
    return Rifiuta(QStringLiteral("Il file non è una figura: servono foto o disegni JPEG, PNG o SVG."));
}

FiguraLetta LeggiFigura(const QString &percorso)
{
    QFile file(percorso);
    const QString nome = QFileInfo(percorso).fileName();
    if (!QFileInfo(percorso).isFile() || !file.open(QIODevice::ReadOnly))
        return Rifiuta(QStringLiteral("Non riesco ad aprire «%1».").arg(nome));
    if (file.size() > LimitiFigura::MassimoFile)
        return Rifiuta(QStringLiteral("Il file è troppo grande: al massimo %1 MB.").arg(Megabyte(LimitiFigura::MassimoFile)));
    // One byte past the bound shows a file that grew while it was read.
    FiguraLetta letta = DecodificaFigura(file.read(LimitiFigura::MassimoFile + 1));
    return letta;
}

FiguraLetta ControllaFigura(const QImage &immagine)
{
    if (immagine.isNull())
        return Rifiuta(QStringLiteral("Non c'è nessuna figura da incollare."));
    QString motivo;
    if (!Grandezza(immagine.size(), &motivo))
        return Rifiuta(motivo);
    return {immagine, {}};
}
