// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colore.h"
#include "Figura.h"
#include "Integer.h"
#include "Scala.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <optional>

namespace Colore {
// The colour on screen; the system's window-text colour is black.
QColor Qt(int colore);
} // namespace Colore

// Everything a button's face is drawn from.
struct AspettoPulsante
{
    QSize misura;
    qreal rapporto = 1;
    QSizeF unita;
    int backColor = 0;
    bool premuto = false;
    bool abilitato = true;
    bool fuoco = false;
    QString testo;
    QFont carattere;
    qint64 tavolozza = 0;

    bool operator==(const AspettoPulsante &) const = default;
};

// A command button in the graphical style: its face is filled with its back colour.
// Placed in window units; its face, bevel and caption are drawn in units too.
class Pulsante : public QPushButton, public InUnita
{
    Q_OBJECT

public:
    explicit Pulsante(const QString &caption, QWidget *genitore);

    int BackColor() const { return backColor; }
    void setBackColor(int colore);
    void setMouseIcon(const QCursor &cursore);

    float Width() const { return static_cast<float>(unita().width()); }
    void Move(const QRectF &rettangolo) { colloca(rettangolo); }

signals:
    void MouseMove();
    void MouseDown();

protected:
    bool event(QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void scalaCambiata() override { mostraIcona(); }

private:
    using Aspetto = AspettoPulsante;

    void mostraIcona();
    Aspetto aspetto() const;
    void disegnaFaccia(QPainter &p) const;

    int backColor = Colore::Rgb(192, 192, 192);
    // The faces drawn last: NUOVA PAROLA's pulse flips between two, each then only copied.
    // Idle CPU while it pulses 0.37 -> 0.28 %, against drawing the face at every paint.
    std::array<std::pair<Aspetto, QPixmap>, 2> facce;
    std::size_t prossimaFaccia = 0;
    std::optional<QCursor> icona;
    // The last cursor enlarged, kept while the runtime hands back the same picture.
    QCursor iconaInScala;
    qint64 chiaveInScala = 0;
};

// The text box. Key presses reach KeyPress before the key takes effect, also while the box is
// locked (read-only), and so does each letter composed by a dead key or an input method;
// textChanged reports the child's own edits, never the text the program sets.
// After RiposoCaret without a key the caret stays lit instead of blinking, as on the desktops, so a
// game left waiting wakes only for the pulse: 7.1 -> 5.0 wake-ups a second, idle CPU 0.32 -> 0.27 %.
class CasellaTesto : public QLineEdit, public InUnita
{
    Q_OBJECT

public:
    static constexpr int RiposoCaret = 10000;

    explicit CasellaTesto(QWidget *genitore);
    ~CasellaTesto() override;

    // The text the rules have decided: the box shows it and reports no change.
    void setTesto(const QString &testo);

    int ForeColor() const { return foreColor; }
    void setForeColor(int colore);

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool bloccata) { setReadOnly(bloccata); }

    void setSelStart(int posizione) { setCursorPosition(posizione); }

    static bool eTastoPremuto(const QKeyEvent &evento);

    // Place and font in window units.
    void Move(const QRectF &rettangolo) { colloca(rettangolo); }
    void setCarattere(const QFont &carattere);

signals:
    void KeyPress(int codice);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void inputMethodEvent(QInputMethodEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void scalaCambiata() override;

private:
    void riposa();
    void sveglia();

    QTimer *riposo;
    // The desktop's flash time while the caret rests; the only text box, so the
    // application-wide hint is its own.
    std::optional<int> lampeggio;
    int foreColor = Colore::TestoFinestra;
    QFont carattere;
};

// A picture control that sizes itself to its picture and keeps its position
// in single precision, half units included.
class Immagine : public QLabel, public InUnita
{
    Q_OBJECT

public:
    explicit Immagine(QWidget *genitore) : QLabel(genitore), InUnita(static_cast<QWidget &>(*this)) {}

    void setPicture(const Figura &picture);
    bool haPicture() const { return !figura.isNull(); }

    float Left() const { return static_cast<float>(unita().left()); }
    float Top() const { return static_cast<float>(unita().top()); }
    float Width() const { return static_cast<float>(unita().width()); }
    float Height() const { return static_cast<float>(unita().height()); }
    void setLeft(float valore) { Move(valore, Top()); }
    void Move(float left, float top) { colloca(QRectF(left, top, unita().width(), unita().height())); }
    void Move(const QRectF &rettangolo) { colloca(rettangolo); }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    Figura figura;
    // The picture at the device size it was last drawn at.
    QPixmap inScala;
};

class Timer : public QTimer
{
    Q_OBJECT

public:
    Timer(int intervallo, bool abilitato, QObject *genitore);

    bool Enabled() const { return isActive(); }
    void setEnabled(bool abilitato);
};

// A group of controls of one kind under one name; its events carry the element's Index.
template <class Controllo, std::size_t N>
class ArrayControlli
{
public:
    Controllo &operator()(Integer index) const { return *elementi.at(static_cast<std::size_t>(index.valore())); }
    Controllo *&elemento(std::size_t index) { return elementi.at(index); }
    static constexpr int numero() { return static_cast<int>(N); }

    template <class Segnale, class Gestore>
    void collega(Segnale segnale, QObject *contesto, Gestore gestore)
    {
        for (std::size_t i = 0; i < N; ++i)
            QObject::connect(elementi[i], segnale, contesto,
                             [gestore, i] { gestore(Integer(static_cast<int>(i))); });
    }

private:
    std::array<Controllo *, N> elementi{};
};
