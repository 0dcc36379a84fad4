// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Servizi.h"

#include <QTranslator>

#include <random>

// The real side effects of the program.

class UscitaQt : public Uscita
{
public:
    void termina() override;
};

// Qt's own texts (the question's buttons, the text box's menu) in Italian,
// whatever the system's language, for as long as this lives.
class TraduzioniQt
{
public:
    TraduzioniQt();

private:
    QTranslator traduttore;
};

class DialoghiQt : public Dialoghi
{
public:
    int chiedi(QWidget *genitore, const QString &testo, const QString &titolo) override;
    void segnalaErrore(QWidget *genitore, const QString &testo) override;
};

class CasualeStd : public Casuale
{
public:
    void Randomize() override;
    float Rnd() override;

private:
    std::mt19937 generatore{std::random_device{}()};
};

// The program's folder is the installed data folder beside bin/ when there is
// one, else the executable's own folder: a portable copy.
class CartellaProgramma : public Cartella
{
public:
    CartellaProgramma();
    explicit CartellaProgramma(const QString &cartellaEseguibile);

    QString percorso() const override { return cartella; }
    bool scrivibile() const override;
    QString datiUtente() const override;

private:
    QString cartella;
    bool installata = false;
};

// Runs the action once, when the shown window's first frame is on screen, or a second after
// this call should the window never be exposed: what can wait stays off the path to it.
void DopoPrimoFotogramma(QWidget &finestra, std::function<void()> azione);
