#pragma once

// Recorders for the window's side effects, and a window wired to them.

#include "Form1.h"
#include "Servizi.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

// Counts the events of one type that reach an object.
class ContaEventi : public QObject
{
public:
    ContaEventi(QObject &osservato, QEvent::Type quale) : tipo(quale) { osservato.installEventFilter(this); }
    int volte = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == tipo)
            ++volte;
        return false;
    }

private:
    QEvent::Type tipo;
};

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

// A window in a temporary program folder, wired to recorders.
struct Banco
{
    QTemporaryDir dir;
    // The user's home; the data folder inside it is made by the first save there.
    QTemporaryDir casa;
    LettoreRegistratore lettore;
    UscitaRegistratore uscita;
    DialoghiRegistratore dialoghi;
    CasualeFisso casuale;
    CartellaFissa cartella{dir.path(), casa.filePath(QStringLiteral("zibaldo"))};
    Dialoghi &scelti;
    std::unique_ptr<Form1> form;

    // dialoghiVeri: the real message box instead of the scripted one.
    explicit Banco(Dialoghi *dialoghiVeri = nullptr) : scelti(dialoghiVeri ? *dialoghiVeri : dialoghi)
    {
        lettore.cartella = dir.path();
        crea();
    }

    // A new run of the program on the same folder.
    Form1 &riavvia()
    {
        form.reset();
        crea();
        return avvia();
    }

    // Loads and shows the window, as the program does.
    Form1 &avvia()
    {
        form->Load();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active: focus checks will fail");
        return *form;
    }

    void crea() { form = std::make_unique<Form1>(Servizi{lettore, uscita, scelti, casuale, cartella}); }

    // A JPEG of one colour, as a word's picture or a background.
    void figura(const QString &nome, QSize dimensione, QColor colore = Qt::red) const
    {
        QImage immagine(dimensione, QImage::Format_RGB32);
        immagine.fill(colore);
        immagine.save(percorso(nome), "JPEG");
    }

    QString percorso(const QString &nome) const { return dir.filePath(nome); }

    void scrivi(const QString &nome, const QByteArray &contenuto) const
    {
        QFile file(percorso(nome));
        if (file.open(QIODevice::WriteOnly))
            file.write(contenuto);
    }

    QByteArray leggi(const QString &nome) const
    {
        QFile file(percorso(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
