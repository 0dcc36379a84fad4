// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Registrazioni.h"
#include "Servizi.h"
#include "presa.h"

#include <QDialog>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

// A word, a praise or the welcome, to be said in the teacher's voice.
struct DaDire
{
    QString nome;      // its sound's file name, without .wav
    QString testo;     // what to say, as the teacher reads it
    QString chiave;    // where her recordings of its list are (Registrazioni)
    QString originale; // the game's own voice for it, or the list's; it may be missing
    QString figura;    // its picture; it may be missing
    double durataMassima = analisi::presa::DurataParola;
};

// What the game's own lists give to say: a drawer's words (0 to 3), or (Frasi) the welcome and the
// ten praises, with the words' pictures and the voices in the program's folder.
constexpr int Frasi = 4;
QList<DaDire> DelGioco(int elenco, const QString &programma);
QString NomeDelGioco(int elenco);

// The teacher's voice for one word, or for a whole list one word after another ("Registra
// tutte"): R starts a take and R stops it, or the silence after the word does; the take is made
// ready off the window's thread, then heard ("Ascolta"), kept ("Tieni") or done again ("Rifai").
// "Voce originale" gives the word its own voice back. Walking a list, a good take is kept at once
// and the next word comes, with its picture.
class VoceParola : public QDialog
{
    Q_OBJECT

public:
    // How often the microphone is read: the meter's pace, and how soon the silence is heard.
    static constexpr int Lettura = 25; // ms
    // The server this long without a stream: it is not coming.
    static constexpr int AttesaServer = 5000; // ms

    VoceParola(Microfono &microfono, Lettore &lettore, const Registrazioni &registrazioni, QList<DaDire> elenco,
               qsizetype primo, bool tutte, QWidget *genitore = nullptr);
    ~VoceParola() override;

    // The recordings kept while it was open.
    int tenute() const { return quante; }

    void done(int esito) override;

private:
    enum class Fase { Pronto, Apertura, Registra, Prepara, Presa, Rifiutata };

    void mostra();
    void registraOFerma();
    void registra();
    void ferma();
    void leggiMicrofono();
    void preparata(int numero, analisi::Presa presa, QByteArray wav, QString file);
    void ascolta();
    void tieni();
    void rifai();
    void voceOriginale();
    void salta();
    void avanti();
    void aggiorna();
    void avvisa(const QString &testo);
    void attendiPreparazione();
    const DaDire &corrente() const { return elenco.at(posizione); }

    Microfono &microfono;
    Lettore &lettore;
    const Registrazioni &registrazioni;
    const QList<DaDire> elenco;
    qsizetype posizione;
    const bool tutte;
    Fase fase = Fase::Pronto;
    int quante = 0;

    // The take as it comes, and when it started.
    std::vector<float> campioni;
    int frequenza = 0;
    std::unique_ptr<analisi::FineParola> fine;
    QTimer lettura;
    qint64 avvio = 0;
    // The take made ready: its WAV, and a copy to be heard.
    int numero = 0;
    std::thread preparazione;
    QByteArray presa;
    QString filePresa;
    QTemporaryDir lavoro;

    QLabel *figura = nullptr;
    QLabel *testo = nullptr;
    QProgressBar *livello = nullptr;
    QLabel *messaggio = nullptr;
    QPushButton *bottoneRegistra = nullptr;
    QPushButton *bottoneAscolta = nullptr;
    QPushButton *bottoneTieni = nullptr;
    QPushButton *bottoneRifai = nullptr;
    QPushButton *bottoneOriginale = nullptr;
    QPushButton *bottoneSalta = nullptr;
};
