// SPDX-License-Identifier: GPL-3.0-or-later
#include "RicercaFigure.h"

#include "Libreria.h"
#include "ModelloFigure.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

RicercaFigure::RicercaFigure(const Libreria &l, QWidget *genitore) : QWidget(genitore), libreria(l)
{
    campoRicerca = new QLineEdit(this);
    campoRicerca->setAccessibleName(QStringLiteral("Cerca una figura"));
    campoRicerca->setPlaceholderText(QStringLiteral("Scrivi una parola: cane, mela, casa…"));
    campoRicerca->setClearButtonEnabled(true);
    // The field's keys pass through eventFilter first, for Down and Enter.
    campoRicerca->installEventFilter(this);

    risultati = new ModelloFigure(libreria, this);
    vista = new QListView(this);
    vista->setAccessibleName(QStringLiteral("Figure trovate"));
    vista->setViewMode(QListView::IconMode);
    vista->setResizeMode(QListView::Adjust);
    vista->setMovement(QListView::Static);
    vista->setWrapping(true);
    // Same-sized cells: the view lays out thousands of rows without asking each for its data.
    vista->setUniformItemSizes(true);
    vista->setIconSize(QSize(ModelloFigure::LatoMiniatura, ModelloFigure::LatoMiniatura));
    // Cells of 120 × 116: room beside the 80-pixel icon and below it for the wrapped name.
    vista->setGridSize(QSize(ModelloFigure::LatoMiniatura + 40, ModelloFigure::LatoMiniatura + 36));
    vista->setWordWrap(true);
    vista->setTextElideMode(Qt::ElideRight);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setModel(risultati);
    vista->installEventFilter(this);

    stato = new QLabel(this);
    stato->setAccessibleName(QStringLiteral("Quante figure"));
    usa = new QPushButton(QStringLiteral("&Usa questa figura"), this);
    usa->setAccessibleName(QStringLiteral("Usa questa figura"));
    usa->setEnabled(false);

    auto *sotto = new QHBoxLayout;
    sotto->addWidget(stato, 1);
    sotto->addWidget(usa);
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(campoRicerca);
    colonna->addWidget(vista, 1);
    colonna->addLayout(sotto);
    // Focus given to this widget goes to the field, so the teacher can type at once.
    setFocusProxy(campoRicerca);

    connect(campoRicerca, &QLineEdit::textChanged, this, &RicercaFigure::cerca);
    connect(vista, &QListView::activated, this, [this](const QModelIndex &indice) { scegli(risultati->voce(indice)); });
    connect(usa, &QPushButton::clicked, this, [this] { scegli(selezionata()); });
    // The button follows the current row. A reset clears it, so the button is off until cerca
    // makes a row current again.
    connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { usa->setEnabled(selezionata() >= 0); });
    connect(risultati, &QAbstractItemModel::modelReset, this, [this] { usa->setEnabled(selezionata() >= 0); });
}

int RicercaFigure::selezionata() const
{
    return risultati->voce(vista->currentIndex());
}

void RicercaFigure::cerca(const QString &testo)
{
    // At most 300 entries, the default of Libreria::cerca.
    const QList<int> trovate = libreria.cerca(testo);
    risultati->mostra(trovate);
    if (!trovate.isEmpty())
        vista->setCurrentIndex(risultati->index(0));
    // Blank or spaces-only text clears the count instead of reporting no pictures. For example, "
    // " trims to empty.
    if (testo.trimmed().isEmpty())
        stato->clear();
    else if (trovate.isEmpty())
        stato->setText(QStringLiteral("Nessuna figura per «%1».").arg(testo.trimmed()));
    else
        stato->setText(trovate.size() == 1 ? QStringLiteral("1 figura") : QStringLiteral("%1 figure").arg(trovate.size()));
}

void RicercaFigure::scegli(int voce)
{
    if (voce >= 0)
        emit figuraScelta(voce);
}

bool RicercaFigure::eventFilter(QObject *oggetto, QEvent *evento)
{
    if ((oggetto == campoRicerca || oggetto == vista) && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        // Down leaves the field only when there is a row to land on. Returning true keeps the
        // field from handling the key as well.
        if (oggetto == campoRicerca && tasto == Qt::Key_Down && risultati->rowCount() > 0) {
            vista->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Taken here: the grid would pass Enter on as well, to a dialog's default button.
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            // With nothing selected, selezionata gives -1, and scegli emits nothing.
            scegli(selezionata());
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
