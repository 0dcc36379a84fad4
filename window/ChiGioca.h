// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bambini.h"

#include <QList>
#include <QStringList>
#include <QPixmap>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
class QLabel;

// "Chi gioca?": a big tile for each child, their picture over their name, as large as the window
// allows. A click, or Enter or Space on the tile with the focus, chooses; the arrows and Tab go
// from tile to tile, the one with the focus ringed in orange. Closing the window chooses no one.
class ChiGioca : public QWidget
{
    Q_OBJECT

public:
    // The side of the picture the corner draws for a child.
    static constexpr int LatoFigura = 256;

    ChiGioca(const Bambini &bambini, QList<Bambini::Bambino> tutti, QWidget *genitore = nullptr);

    // A child's picture as the corner drew it, fitted in a square of that side; null for a file
    // that is not one, or too large.
    static QPixmap Figura(const QString &percorso, int lato = LatoFigura);

    // The tiles, buttons named as the children, in the order of their names.
    const QList<QAbstractButton *> &tessere() const { return bottoni; }

signals:
    void scelto(const Bambini::Bambino &bambino);
    void chiuso();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void disponi();
    // The pictures, drawn at the tiles' size: after the first frame, which the names make alone.
    void mostraFigure();

    QList<Bambini::Bambino> bambini;
    QStringList figure;
    // The side the pictures were read at, in device pixels; 0 before the first frame.
    int latoFigure = 0;
    bool mostrata = false;
    QList<QAbstractButton *> bottoni;
    QLabel *titolo = nullptr;
    QGridLayout *griglia = nullptr;
    int colonne = 0;
    bool fatto = false;
};
