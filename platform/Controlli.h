#pragma once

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

    float Width() const { return static_cast<float>(unita.width()); }
    void Move(float left, float top, float width, float height);

    void applicaScala(const Scala &nuova) override;

signals:
    void MouseMove();
    void MouseDown();

protected:
    bool event(QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    using Aspetto = AspettoPulsante;

    void mostraIcona();
    Aspetto aspetto() const;
    void disegnaFaccia(QPainter &p) const;

    int backColor = Colore::Rgb(192, 192, 192);
    QRectF unita;
    Scala scala;
    // The faces drawn last: NUOVA PAROLA's pulse flips between two, each then only copied.
    std::array<std::pair<Aspetto, QPixmap>, 2> facce;
    std::size_t prossimaFaccia = 0;
    std::optional<QCursor> icona;
    // The last cursor enlarged, kept while the runtime hands back the same picture.
    QCursor iconaInScala;
    qint64 chiaveInScala = 0;
};

// The text box. Key presses reach KeyPress before the key takes effect, also
// while the box is locked (read-only); setTesto reports a nested handler's end.
// After RiposoCaret without a key the caret stays lit instead of blinking, as on
// the desktops, so a game left waiting wakes only for the pulse.
class CasellaTesto : public QLineEdit, public InUnita
{
    Q_OBJECT

public:
    static constexpr int RiposoCaret = 10000;

    CasellaTesto(Dispatch &gestori, QWidget *genitore);
    ~CasellaTesto() override;

    // Assigns the text; a different text delivers the change at once, nested.
    void setTesto(const QString &testo);

    int ForeColor() const { return foreColor; }
    void setForeColor(int colore);

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool bloccata) { setReadOnly(bloccata); }

    void setSelStart(int posizione) { setCursorPosition(posizione); }

    static bool eTastoPremuto(const QKeyEvent &evento);

    // Place and font in window units.
    void Move(float left, float top, float width, float height);
    void setCarattere(const QFont &carattere);

    void applicaScala(const Scala &nuova) override;

signals:
    void KeyPress(int codice);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void riposa();
    void sveglia();

    Dispatch &dispatch;
    QTimer *riposo;
    // The desktop's flash time while the caret rests; the only text box, so the
    // application-wide hint is its own.
    std::optional<int> lampeggio;
    int foreColor = Colore::TestoFinestra;
    QRectF unita;
    QFont carattere;
    Scala scala;
};

// A picture control that sizes itself to its picture and keeps its position
// in single precision, half units included.
class Immagine : public QLabel, public InUnita
{
    Q_OBJECT

public:
    explicit Immagine(QWidget *genitore) : QLabel(genitore) {}

    void setPicture(const Figura &picture);
    bool haPicture() const { return !figura.isNull(); }

    float Left() const { return left; }
    float Top() const { return top; }
    float Width() const { return larghezza; }
    float Height() const { return altezza; }
    void setLeft(float valore) { Move(valore, top); }
    void Move(float left, float top);
    void Move(float left, float top, float width, float height);

    void applicaScala(const Scala &nuova) override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    void posiziona();

    Figura figura;
    float left = 0;
    float top = 0;
    float larghezza = 0;
    float altezza = 0;
    Scala scala;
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
