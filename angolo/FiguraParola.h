// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Libreria;
class QLabel;
class QPushButton;
class RicercaFigure;
class RitaglioFigura;

// The picture of one word: found in the library as the teacher types, or taken from a file
// (opened, dropped or pasted), framed to the board, and written beside the word's voice.
class FiguraParola : public QDialog
{
    Q_OBJECT

public:
    // libreria may be null (its files are missing): then pictures come from files alone.
    FiguraParola(const Libreria *libreria, QString erroreLibreria, QString parola, QString cartella,
                 QWidget *genitore = nullptr);

    RitaglioFigura *ritaglio() const { return cornice; }

private:
    void scegli(int voce);
    void apriFile();
    void metti();
    void senzaFigura();
    void dici(const QString &testo);

    const Libreria *libreria;
    const QString parola;
    const QString cartella;
    RicercaFigure *ricerca = nullptr;
    RitaglioFigura *cornice = nullptr;
    QPushButton *bottoneMetti = nullptr;
    QLabel *messaggio = nullptr;
};
