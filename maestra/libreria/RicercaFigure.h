// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class Libreria;
class ModelloFigure;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// A field where the teacher types a word and a grid of the pictures found, updated at every
// letter. Enter, a double click or "Usa questa figura" chooses one; Down goes to the grid.
class RicercaFigure : public QWidget
{
    Q_OBJECT

public:
    explicit RicercaFigure(const Libreria &libreria, QWidget *genitore = nullptr);

    QLineEdit *campo() const { return campoRicerca; }
    QListView *griglia() const { return vista; }
    ModelloFigure *modello() const { return risultati; }
    // The library entry of the picture selected in the grid; -1 for none.
    int selezionata() const;

signals:
    void figuraScelta(int voce);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void cerca(const QString &testo);
    void scegli(int voce);

    const Libreria &libreria;
    QLineEdit *campoRicerca = nullptr;
    QListView *vista = nullptr;
    QLabel *stato = nullptr;
    QPushButton *usa = nullptr;
    ModelloFigure *risultati = nullptr;
};
