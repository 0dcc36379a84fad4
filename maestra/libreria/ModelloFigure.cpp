// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelloFigure.h"

#include "Libreria.h"

namespace {
// A few screens of results; past it the cache starts over rather than grow with every search.
constexpr int MassimoMiniature = 800;
}

ModelloFigure::ModelloFigure(const Libreria &l, QObject *genitore) : QAbstractListModel(genitore), libreria(l)
{
    // One worker, yielding to anything else: the window must answer every keystroke first.
    lavoratori.setMaxThreadCount(1);
    lavoratori.setThreadPriority(QThread::IdlePriority);
    // A placeholder for rows whose thumbnail is not ready: 160 × 160 device pixels at ratio 2
    // fills the same 80 × 80 logical cell as a finished thumbnail, and it is transparent, so an
    // unready row shows an empty cell.
    vuota = QPixmap(2 * LatoMiniatura, 2 * LatoMiniatura);
    vuota.fill(Qt::transparent);
    vuota.setDevicePixelRatio(2);
}

ModelloFigure::~ModelloFigure()
{
    // Queued drawings are dropped first. The one already running uses the library and this model,
    // so the destructor waits for it to finish before the members go.
    lavoratori.clear();
    lavoratori.waitForDone();
}

void ModelloFigure::mostra(const QList<int> &voci)
{
    beginResetModel();
    righe = voci;
    // The last search's thumbnails not yet begun are no longer wanted.
    lavoratori.clear();
    // Requests are forgotten along with the queue, so a row of the new search asks again. A
    // drawing already running still arrives through pronta and is cached.
    richieste.clear();
    endResetModel();
}

int ModelloFigure::voce(const QModelIndex &indice) const
{
    return indice.isValid() ? voce(indice.row()) : -1;
}

int ModelloFigure::rowCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : int(righe.size());
}

QVariant ModelloFigure::data(const QModelIndex &indice, int ruolo) const
{
    const int v = voce(indice);
    if (v < 0)
        return {};
    const Voce &dati = libreria.voci()[v];
    switch (ruolo) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return dati.nome;
    case Qt::ToolTipRole:
        return dati.parole.isEmpty() ? dati.nome : dati.nome + QStringLiteral(" (") + dati.parole.join(QStringLiteral(", ")) + u')';
    case RuoloVoce:
        return v;
    case Qt::DecorationRole: {
        // A cached thumbnail is returned at once. Otherwise richieste makes sure each entry is
        // queued only once, however often the view repaints the row.
        const auto trovata = miniature.constFind(v);
        if (trovata != miniature.cend())
            return *trovata;
        if (!richieste.contains(v)) {
            richieste.insert(v);
            // data is const but must start work. The worker only calls the library's const
            // miniatura, and posts the image back queued, so the hash and set are touched only on
            // the model's own thread.
            auto *modello = const_cast<ModelloFigure *>(this);
            lavoratori.start([modello, v] {
                const QImage immagine = modello->libreria.miniatura(v, 2 * LatoMiniatura);
                QMetaObject::invokeMethod(modello, [modello, v, immagine] { modello->pronta(v, immagine); }, Qt::QueuedConnection);
            });
        }
        return vuota;
    }
    default:
        return {};
    }
}

void ModelloFigure::pronta(int v, const QImage &immagine)
{
    // The cache starts over once full: at 800 entries it is emptied, and this insertion leaves 1.
    if (miniature.size() >= MassimoMiniature)
        miniature.clear();
    // A failed drawing caches the placeholder, so the entry is not queued again until the cache is
    // cleared.
    QPixmap pixmap = immagine.isNull() ? vuota : QPixmap::fromImage(immagine);
    pixmap.setDevicePixelRatio(2);
    miniature.insert(v, pixmap);
    richieste.remove(v);
    // The entry may have left the results since it was asked for; then there is no row to repaint.
    const int riga = int(righe.indexOf(v));
    if (riga >= 0)
        emit dataChanged(index(riga), index(riga), {Qt::DecorationRole});
}
