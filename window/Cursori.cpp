// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cursori.h"

#include "ErroreRuntime.h"
#include "Figura.h"

#include <QPixmap>

QString Cursori::Risorsa(int id)
{
    return QStringLiteral(":/cursori/%1.png").arg(id);
}

const QCursor &Cursori::LoadResPicture(int id)
{
    // Found in the map, the cursor is handed back without reading the resource again.
    if (const auto trovato = caricati.find(id); trovato != caricati.end())
        return trovato->second;
    const QPixmap figura = PngIncorporato(Risorsa(id));
    if (figura.isNull())
        throw ErroreRuntime("Resource with identifier '" + std::to_string(id) + "' not found");
    const QPoint punto = PuntoCaldo(id);
    // The reference points into the map, where later insertions leave it valid for as long as this
    // object lives.
    return caricati.emplace(id, QCursor(figura, punto.x(), punto.y())).first->second;
}
