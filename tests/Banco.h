// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test helpers of the window: a window wired to the recorders, in a program folder of its
// own, and what a test does to it as a user would.

#include "Form1.h"
#include "Registratori.h"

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
    // Other lists in the drawers, for the windows made after it is set.
    Gioco::Elenchi elenchi;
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

    void crea() { form = std::make_unique<Form1>(Servizi{lettore, uscita, scelti, casuale, cartella}, elenchi); }

    // A window whose drawers hold one word alone, presented from the first drawer.
    Form1 &presentaSola(const QString &parola)
    {
        elenchi = [parola](int) { return QStringList{parola}; };
        crea();
        Form1 &f = avvia();
        QTest::mouseClick(&f.CmdCassetto(0), Qt::LeftButton);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        return f;
    }

    // Still playing: no run-time error shown, and the program not ended.
    bool inGioco() const { return dialoghi.errori.isEmpty() && !form->terminato(); }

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

// The rules' variables behind the window.
inline const Variabili &variabili(const Form1 &f)
{
    return f.gioco().variabili();
}

// Steps the mouse has made from its start.
inline int passi(const Form1 &f)
{
    return qRound((f.ImageTopo->Left() - Gioco::PartenzaTopo) / Gioco::PassoTopo);
}

// Types keys into the box as a child does: "\b" Backspace, "\r" Enter, "\x1b" Escape.
inline void digita(Form1 &f, const QString &tasti)
{
    for (const QChar c : tasti) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(f.Text1, Qt::Key_Backspace);
        else if (c == QLatin1Char('\r'))
            QTest::keyClick(f.Text1, Qt::Key_Return);
        else if (c == QLatin1Char('\x1b'))
            QTest::keyClick(f.Text1, Qt::Key_Escape);
        else if (c.unicode() < 0x80)
            QTest::keyClick(f.Text1, c.toLatin1());
        else // a key of its own, as À on the Italian layout
            QTest::sendKeyEvent(QTest::Click, f.Text1, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// The widget as it stands on screen, in 32-bit pixels.
inline QImage schermata(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// One tick of a timer, delivered as the timer delivers it: through its signal to the window's handler.
inline void tic(QTimer &timer)
{
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}
