#include "Controlli.h"

#include "Dispatch.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <cmath>

QColor Colore::Qt(int colore)
{
    if (colore == TestoFinestra)
        return QColor(0, 0, 0);
    return QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
}

Pulsante::Pulsante(const QString &caption, QWidget *genitore) : QPushButton(caption, genitore)
{
    // Movement events must arrive without a mouse button held, for the pointing glove.
    setMouseTracking(true);
}

void Pulsante::setBackColor(int colore)
{
    if (colore == backColor)
        return;
    backColor = colore;
    update();
}

void Pulsante::Move(float left, float top, float width, float height)
{
    setGeometry(qRound(left), qRound(top), qRound(width), qRound(height));
}

void Pulsante::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QBrush faccia(Colore::Qt(backColor));
    const bool premuto = isDown() || isChecked();
    qDrawWinButton(&p, rect(), palette(), premuto, &faccia);

    QRect area = rect().adjusted(3, 3, -3, -3);
    if (premuto)
        area.translate(1, 1);
    p.setFont(font());
    const int allineamento = ::Qt::AlignCenter | ::Qt::TextWordWrap;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(area, allineamento, text());
    } else {
        // Engraved caption, as a disabled button shows it.
        p.setPen(::Qt::white);
        p.drawText(area.translated(1, 1), allineamento, text());
        p.setPen(QColor(128, 128, 128));
        p.drawText(area, allineamento, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect opzione;
        opzione.initFrom(this);
        opzione.rect = rect().adjusted(4, 4, -4, -4);
        opzione.backgroundColor = Colore::Qt(backColor);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opzione, &p, this);
    }
}

void Pulsante::mouseMoveEvent(QMouseEvent *evento)
{
    emit MouseMove();
    QPushButton::mouseMoveEvent(evento);
}

void Pulsante::mousePressEvent(QMouseEvent *evento)
{
    // Any mouse button, before the click that the left one makes.
    emit MouseDown();
    QPushButton::mousePressEvent(evento);
}

CasellaTesto::CasellaTesto(Dispatch &gestori, QWidget *genitore) : QLineEdit(genitore), dispatch(gestori)
{
}

void CasellaTesto::setTesto(const QString &testo)
{
    setText(testo);
    dispatch.rilanciaSospesa();
}

void CasellaTesto::setForeColor(int colore)
{
    foreColor = colore;
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Text, Colore::Qt(colore));
    setPalette(tavolozza);
}

bool CasellaTesto::eTastoPremuto(const QKeyEvent &evento)
{
    switch (evento.key()) {
    case ::Qt::Key_Backspace:
    case ::Qt::Key_Return:
    case ::Qt::Key_Enter:
    case ::Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (evento.modifiers() & (::Qt::ControlModifier | ::Qt::MetaModifier))
        return false;
    const QString testo = evento.text();
    return !testo.isEmpty() && testo.at(0).isPrint();
}

void CasellaTesto::keyPressEvent(QKeyEvent *evento)
{
    if (eTastoPremuto(*evento)) {
        const int codice = evento->text().isEmpty() ? 0 : evento->text().at(0).unicode();
        emit KeyPress(codice);
        if (dispatch.terminato())
            return;
    }
    QLineEdit::keyPressEvent(evento);
}

void Immagine::setPicture(const QPixmap &nuova)
{
    setPixmap(nuova);
    if (!nuova.isNull())
        resize(nuova.size());
}

void Immagine::Move(float nuovoLeft, float nuovoTop)
{
    left = nuovoLeft;
    top = nuovoTop;
    move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

Timer::Timer(int intervallo, bool abilitato, QObject *genitore) : QTimer(genitore)
{
    setInterval(intervallo);
    setTimerType(::Qt::PreciseTimer);
    if (abilitato)
        start();
}

void Timer::setEnabled(bool abilitato)
{
    if (abilitato && !isActive())
        start();
    else if (!abilitato)
        stop();
}

std::optional<QPixmap> CaricaImmagine(const QString &percorso)
{
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    if (immagine.isNull())
        return std::nullopt;
    return QPixmap::fromImage(immagine);
}
