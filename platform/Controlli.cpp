// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controlli.h"

#include <QKeyEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

QColor Colore::Qt(int colore)
{
    if (colore == TestoFinestra)
        return QColor(0, 0, 0);
    return QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
}

Pulsante::Pulsante(const QString &caption, QWidget *genitore)
    : QPushButton(caption, genitore), InUnita(static_cast<QWidget &>(*this))
{
    // Movement events must arrive without a mouse button held, for the pointing glove.
    setMouseTracking(true);
    // Its mouse events are its own: none goes on to the window below, which has no handler for them.
    setAttribute(Qt::WA_NoMousePropagation);
}

bool Pulsante::event(QEvent *evento)
{
    const bool gestito = QPushButton::event(evento);
    // The style asks for hover events, but this face never shows the pointer over it: without
    // them a move costs no hover event and a hit test, and entering or leaving no repaint.
    if (evento->type() == QEvent::Polish || evento->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_Hover, false);
    return gestito;
}

void Pulsante::setBackColor(int colore)
{
    if (colore == backColor)
        return;
    backColor = colore;
    update();
}

void Pulsante::setMouseIcon(const QCursor &cursore)
{
    // The picture already shown: nothing changes on screen, so the window system is not asked.
    if (icona && *icona == cursore)
        return;
    icona = cursore;
    mostraIcona();
}

void Pulsante::mostraIcona()
{
    if (!icona)
        return;
    const qreal rapporto = devicePixelRatioF();
    const qreal fattore = scala().fattore();
    if (fattore == 1.0 && rapporto == 1.0) {
        setCursor(*icona);
        return;
    }
    const qint64 chiave = icona->pixmap().cacheKey();
    const QSize attesa = (QSizeF(icona->pixmap().size()) * fattore * rapporto).toSize();
    if (chiave != chiaveInScala || iconaInScala.pixmap().size() != attesa) {
        iconaInScala = CursoreInScala(*icona, fattore, rapporto);
        chiaveInScala = chiave;
    }
    setCursor(iconaInScala);
}

Pulsante::Aspetto Pulsante::aspetto() const
{
    return {size(), devicePixelRatioF(), unita().size(), backColor, isDown() || isChecked(), isEnabled(), hasFocus(),
            text(), font(), palette().cacheKey()};
}

void Pulsante::paintEvent(QPaintEvent *)
{
    const Aspetto attuale = aspetto();
    auto trovata = std::find_if(facce.begin(), facce.end(),
                                [&](const auto &faccia) { return !faccia.second.isNull() && faccia.first == attuale; });
    if (trovata == facce.end()) {
        trovata = facce.begin() + std::ptrdiff_t(prossimaFaccia);
        prossimaFaccia = (prossimaFaccia + 1) % facce.size();
        QPixmap faccia((QSizeF(size()) * attuale.rapporto).toSize());
        faccia.setDevicePixelRatio(attuale.rapporto);
        // Where the bevel leaves a pixel uncovered, the window shows through as before.
        faccia.fill(::Qt::transparent);
        QPainter disegno(&faccia);
        disegnaFaccia(disegno);
        disegno.end();
        *trovata = {attuale, faccia};
    }
    QPainter p(this);
    p.drawPixmap(0, 0, trovata->second);
}

void Pulsante::disegnaFaccia(QPainter &p) const
{
    QRect faccia = rect();
    if (!scala().identita() && !unita().isEmpty()) {
        // Drawn in units and scaled as one: bevel, caption and its line breaks as at 800 x 600.
        p.scale(width() / unita().width(), height() / unita().height());
        faccia = QRect(QPoint(0, 0), unita().size().toSize());
    }
    const QBrush pennello(Colore::Qt(backColor));
    const bool premuto = isDown() || isChecked();
    qDrawWinButton(&p, faccia, palette(), premuto, &pennello);

    QRect area = faccia.adjusted(3, 3, -3, -3);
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
        opzione.rect = faccia.adjusted(4, 4, -4, -4);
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

CasellaTesto::CasellaTesto(QWidget *genitore)
    : QLineEdit(genitore), InUnita(static_cast<QWidget &>(*this)), riposo(new QTimer(this))
{
    riposo->setObjectName(QStringLiteral("riposoCaret"));
    riposo->setSingleShot(true);
    riposo->setInterval(RiposoCaret);
    connect(riposo, &QTimer::timeout, this, &CasellaTesto::riposa);
}

CasellaTesto::~CasellaTesto()
{
    if (lampeggio)
        QGuiApplication::styleHints()->setCursorFlashTime(*lampeggio);
}

void CasellaTesto::riposa()
{
    QStyleHints *suggerimenti = QGuiApplication::styleHints();
    // A desktop that never blinks has nothing to rest.
    if (lampeggio || suggerimenti->cursorFlashTime() <= 0)
        return;
    lampeggio = suggerimenti->cursorFlashTime();
    suggerimenti->setCursorFlashTime(0);
}

void CasellaTesto::sveglia()
{
    if (lampeggio) {
        QGuiApplication::styleHints()->setCursorFlashTime(*lampeggio);
        lampeggio.reset();
    }
    if (hasFocus())
        riposo->start();
    else
        riposo->stop();
}

void CasellaTesto::focusInEvent(QFocusEvent *evento)
{
    QLineEdit::focusInEvent(evento);
    sveglia();
}

void CasellaTesto::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    sveglia();
}

void CasellaTesto::mousePressEvent(QMouseEvent *evento)
{
    sveglia();
    QLineEdit::mousePressEvent(evento);
}

void CasellaTesto::setTesto(const QString &testo)
{
    if (testo == text())
        return;
    const QSignalBlocker silenzio(this);
    setText(testo);
}

void CasellaTesto::setForeColor(int colore)
{
    foreColor = colore;
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Text, Colore::Qt(colore));
    setPalette(tavolozza);
}

void CasellaTesto::setCarattere(const QFont &nuovo)
{
    carattere = nuovo;
    scalaCambiata();
}

void CasellaTesto::scalaCambiata()
{
    QFont inScala = carattere;
    if (carattere.pixelSize() > 0)
        inScala.setPixelSize(std::max(1, int(std::lround(carattere.pixelSize() * scala().fattore()))));
    setFont(inScala);
}

bool CasellaTesto::eTastoPremuto(const QKeyEvent &evento)
{
    // Backspace, Enter and Escape reach the key handler like every typed character, and are counted.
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
    sveglia();
    if (eTastoPremuto(*evento)) {
        const int codice = evento->text().isEmpty() ? 0 : evento->text().at(0).unicode();
        emit KeyPress(codice);
    }
    QLineEdit::keyPressEvent(evento);
}

void CasellaTesto::inputMethodEvent(QInputMethodEvent *evento)
{
    const QList<uint> lettere = evento->commitString().toUcs4();
    if (lettere.size() <= 1) {
        sveglia();
        if (!lettere.isEmpty() && QChar::isPrint(char32_t(lettere.front())))
            emit KeyPress(int(lettere.front()));
        QLineEdit::inputMethodEvent(evento);
        return;
    }
    // Several letters at once arrive one by one, each a key with its own change, as if typed;
    // the first takes the place the method replaces, the last brings its pending text.
    for (qsizetype i = 0; i < lettere.size(); ++i) {
        const bool ultima = i + 1 == lettere.size();
        QInputMethodEvent una(ultima ? evento->preeditString() : QString(),
                              ultima ? evento->attributes() : QList<QInputMethodEvent::Attribute>{});
        const char32_t lettera = char32_t(lettere[i]);
        una.setCommitString(QString::fromUcs4(&lettera, 1), i == 0 ? evento->replacementStart() : 0,
                            i == 0 ? evento->replacementLength() : 0);
        sveglia();
        if (QChar::isPrint(lettera))
            emit KeyPress(int(lettera));
        QLineEdit::inputMethodEvent(&una);
    }
    evento->accept();
}

void Immagine::setPicture(const Figura &nuova)
{
    figura = nuova;
    inScala = QPixmap();
    setPixmap(nuova.pixmap());
    // Sized to its picture, its left and top kept.
    if (!nuova.isNull())
        colloca(QRectF(unita().topLeft(), QSizeF(nuova.size())));
}

void Immagine::paintEvent(QPaintEvent *evento)
{
    const qreal rapporto = devicePixelRatioF();
    if ((scala().identita() && rapporto == 1.0) || figura.isNull()) {
        QLabel::paintEvent(evento);
        return;
    }
    // Made from the picture's sources once per size, not at every paint.
    const QSize pixel = (QSizeF(size()) * rapporto).toSize();
    if (inScala.isNull() || inScala.size() != pixel || inScala.devicePixelRatio() != rapporto)
        inScala = figura.aDimensione(pixel, rapporto);
    QPainter p(this);
    p.drawPixmap(0, 0, inScala);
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
