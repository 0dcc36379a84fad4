// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recorders for the side effects of the game: what the rules and the window reach through
// (Servizi.h), wired by the tests instead of the real ones. Qt Core alone.

#include "Servizi.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// A microphone that hears takes given beforehand, one a take (the last one again when they run
// out), then a quiet room. Each read hands over what the clock says has been said since the
// start, velocita times faster than real time; a take may fail at a point of it.
class MicrofonoFinto : public Microfono
{
public:
    void avvia() override
    {
        ++avvii;
        presa = prese.empty() ? std::vector<float>() : prese.front();
        if (prese.size() > 1)
            prese.pop_front();
        dati = 0;
        ultimo = 0;
        orologio.start();
        statoCorrente = Stato::Registra;
    }
    void ferma() override
    {
        ++fermate;
        if (statoCorrente == Stato::Registra)
            statoCorrente = Stato::Finita;
    }
    void annulla() override
    {
        ++annullate;
        if (statoCorrente != Stato::Errore)
            statoCorrente = Stato::Fermo;
    }
    Stato stato() const override { return statoCorrente; }
    float livello() override { return std::exchange(ultimo, 0.0f); }
    std::vector<float> campioni() override
    {
        if (statoCorrente != Stato::Registra)
            return {};
        const auto finora = std::size_t(double(orologio.nsecsElapsed()) / 1e9 * frequenzaPresa * velocita);
        std::vector<float> nuovi;
        for (; dati < finora; ++dati) {
            if (guastoDopo && dati >= *guastoDopo) {
                statoCorrente = Stato::Errore;
                return {};
            }
            nuovi.push_back(dati < presa.size() ? presa[dati] : 0.0f);
            ultimo = std::max(ultimo, std::abs(nuovi.back()));
        }
        return nuovi;
    }
    int frequenza() const override { return statoCorrente == Stato::Fermo ? 0 : frequenzaPresa; }
    QString errore() const override { return statoCorrente == Stato::Errore ? guasto : QString(); }

    std::deque<std::vector<float>> prese;
    int frequenzaPresa = 48000;
    double velocita = 4;
    // After this many samples of each take, the take fails saying guasto.
    std::optional<std::size_t> guastoDopo;
    QString guasto;
    int avvii = 0;
    int fermate = 0;
    int annullate = 0;
    // Samples handed over in the last take.
    std::size_t dati = 0;

private:
    Stato statoCorrente = Stato::Fermo;
    std::vector<float> presa;
    float ultimo = 0;
    QElapsedTimer orologio;
};
