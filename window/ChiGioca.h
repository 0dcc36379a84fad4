// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bambini.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;

// "Chi gioca?": a big tile for each child, their picture over their name, as large as the window
// allows. A click, or Enter or Space on the tile with the focus, chooses; the arrows and Tab go
// from tile to tile. Closing the window chooses no one.
class ChiGioca : public QWidget
{
    Q_OBJECT

public:
    // The side of the picture the corner draws for a child.
    static constexpr int LatoFigura = 256;

    ChiGioca(const Bambini &bambini, QList<Bambini::Bambino> tutti, QWidget *genitore = nullptr);

    // A child's picture as the corner drew it; null for a file that is not one, or too large.
    static QPixmap Figura(const QString &percorso);

    const QList<QToolButton *> &tessere() const { return bottoni; }

signals:
    void scelto(const Bambini::Bambino &bambino);
    void chiuso();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void disponi();

    QList<Bambini::Bambino> bambini;
    QList<QToolButton *> bottoni;
    QLabel *titolo = nullptr;
    QGridLayout *griglia = nullptr;
    int colonne = 0;
    bool fatto = false;
};
