#pragma once

#include "Servizi.h"

#include <random>

// The real side effects of the program.

class UscitaQt : public Uscita
{
public:
    void termina() override;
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

class CartellaProgramma : public Cartella
{
public:
    QString percorso() const override;
};
