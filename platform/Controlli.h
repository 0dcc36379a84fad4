#pragma once

#include "Integer.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <optional>

class Dispatch;

// Colours as the game writes them: red in the lowest byte, then green, then blue.
namespace Colore {
inline constexpr int Nero = 0;
inline constexpr int Verde = 0x00FF00;
inline constexpr int Giallo = 0x00FFFF;
// The system's window-text colour, as the runtime numbers system colours.
inline constexpr int TestoFinestra = static_cast<int>(0x80000008u);

QColor Qt(int colore);
inline constexpr int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
} // namespace Colore

// A command button in the graphical style: its face is filled with its back colour.
class Pulsante : public QPushButton
{
    Q_OBJECT

public:
    explicit Pulsante(const QString &caption, QWidget *genitore);

    int BackColor() const { return backColor; }
    void setBackColor(int colore);
    void setMouseIcon(const QCursor &cursore) { setCursor(cursore); }

    float Width() const { return static_cast<float>(width()); }
    void Move(float left, float top, float width, float height);

signals:
    void MouseMove();
    void MouseDown();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    int backColor = Colore::Rgb(192, 192, 192);
};

// The text box. Key presses reach KeyPress before the key takes effect, also
// while the box is locked (read-only); setTesto reports a nested handler's end.
class CasellaTesto : public QLineEdit
{
    Q_OBJECT

public:
    CasellaTesto(Dispatch &gestori, QWidget *genitore);

    // Assigns the text; a different text delivers the change at once, nested.
    void setTesto(const QString &testo);

    int ForeColor() const { return foreColor; }
    void setForeColor(int colore);

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool bloccata) { setReadOnly(bloccata); }

    void setSelStart(int posizione) { setCursorPosition(posizione); }

    static bool eTastoPremuto(const QKeyEvent &evento);

signals:
    void KeyPress(int codice);

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    Dispatch &dispatch;
    int foreColor = Colore::TestoFinestra;
};

// A picture control that sizes itself to its picture and keeps its position
// in single precision, half pixels included.
class Immagine : public QLabel
{
    Q_OBJECT

public:
    explicit Immagine(QWidget *genitore) : QLabel(genitore) {}

    void setPicture(const QPixmap &picture);
    bool haPicture() const { return !pixmap().isNull(); }

    float Left() const { return left; }
    float Top() const { return top; }
    float Width() const { return static_cast<float>(width()); }
    float Height() const { return static_cast<float>(height()); }
    void setLeft(float valore) { Move(valore, top); }
    void Move(float left, float top);

private:
    float left = 0;
    float top = 0;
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

// A picture from a file, or nothing when the file is missing or unreadable.
std::optional<QPixmap> CaricaImmagine(const QString &percorso);
