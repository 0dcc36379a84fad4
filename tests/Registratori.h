// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recorders for the side effects of the game: what the rules and the window reach through
// (Servizi.h), wired by the tests instead of the real ones. Qt Core alone.

#include "Servizi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

// Records every sound asked for, by file name (the folder stripped).
class LettoreRegistratore : public Lettore
{
public:
    void suona(const QString &percorso) override
    {
        percorsi << percorso;
        QFile file(percorso);
        contenuti << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        const QFileInfo info(percorso);
        richieste << (info.dir().path() == cartella ? info.fileName() : percorso);
    }

    QString cartella;
    QStringList percorsi;
    QStringList richieste;
    // What the file held at the moment of each request.
    QList<QByteArray> contenuti;
};

class UscitaRegistratore : public Uscita
{
public:
    void termina() override { ++chiamate; }
    int chiamate = 0;
};

// Answers the questions from a script; each question may run a callback
// first, while the "box" is open.
class DialoghiRegistratore : public Dialoghi
{
public:
    int chiedi(QWidget *, const QString &testo, const QString &titolo) override
    {
        domande << titolo + QLatin1Char('|') + testo;
        if (mentreAperta)
            mentreAperta();
        if (risposte.empty())
            return Si;
        const int risposta = risposte.front();
        risposte.pop_front();
        return risposta;
    }
    void segnalaErrore(QWidget *, const QString &testo) override { errori << testo; }

    std::deque<int> risposte;
    std::function<void()> mentreAperta;
    QStringList domande;
    QStringList errori;
};

// Returns the values it is given, in turn, then 0.
class CasualeFisso : public Casuale
{
public:
    void Randomize() override { ++semi; }
    float Rnd() override
    {
        if (valori.empty())
            return 0.0f;
        const float v = valori.front();
        valori.pop_front();
        return v;
    }
    std::deque<float> valori;
    int semi = 0;
};

// The program's folder, writable or not as a test says, and the user's data folder.
class CartellaFissa : public Cartella
{
public:
    CartellaFissa(QString delProgramma, QString diDati) : programma(std::move(delProgramma)), dati(std::move(diDati)) {}
    QString percorso() const override { return programma; }
    bool scrivibile() const override { return programmaScrivibile; }
    QString datiUtente() const override { return dati; }
    QString programma;
    QString dati;
    bool programmaScrivibile = true;
};

