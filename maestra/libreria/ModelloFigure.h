// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QThreadPool>

class Libreria;

// The results of a search, one picture a row. A thumbnail is drawn only when the view asks
// for it (a row on screen), on a worker thread; the row shows empty until it is ready.
class ModelloFigure : public QAbstractListModel
{
    Q_OBJECT

public:
    // Logical pixels; drawn at twice that, so they stay sharp on a screen scaled by 2.
    static constexpr int LatoMiniatura = 80;
    static constexpr int RuoloVoce = Qt::UserRole + 1;

    explicit ModelloFigure(const Libreria &libreria, QObject *genitore = nullptr);
    ~ModelloFigure() override;

    void mostra(const QList<int> &voci);
    // The library entry of a row; -1 for none.
    int voce(const QModelIndex &indice) const;
    int voce(int riga) const { return riga >= 0 && riga < righe.size() ? righe[riga] : -1; }
    // How many thumbnails are drawn and waiting in the cache.
    int miniaturePronte() const { return int(miniature.size()); }

    int rowCount(const QModelIndex &genitore = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo) const override;

private:
    void pronta(int voce, const QImage &immagine);

    const Libreria &libreria;
    QList<int> righe;
    mutable QHash<int, QPixmap> miniature;
    mutable QSet<int> richieste;
    QPixmap vuota;
    // Owned here and drained in the destructor, so no drawing outlives the model.
    mutable QThreadPool lavoratori;
};
