// SPDX-License-Identifier: GPL-3.0-or-later
#include "Finestra.h"

#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Each mirrored copy of a margin piece, one step further from the picture, until the window is covered.
void ripeti(QPainter &p, const QImage &pezzo, QRect posto, Qt::Edge verso, const QRect &finestra)
{
    QImage specchiata;
    for (bool speculare = false;; speculare = !speculare) {
        if (posto.intersects(finestra)) {
            if (speculare && specchiata.isNull())
                specchiata = pezzo.mirrored(verso != Qt::BottomEdge, verso == Qt::BottomEdge);
            p.drawImage(posto.topLeft(), speculare ? specchiata : pezzo);
        }
        switch (verso) {
        case Qt::LeftEdge:
            if (posto.left() <= finestra.left())
                return;
            posto.translate(-posto.width(), 0);
            break;
        case Qt::RightEdge:
            if (posto.right() >= finestra.right())
                return;
            posto.translate(posto.width(), 0);
            break;
        case Qt::TopEdge:
            if (posto.top() <= finestra.top())
                return;
            posto.translate(0, -posto.height());
            break;
        case Qt::BottomEdge:
            if (posto.bottom() >= finestra.bottom())
                return;
            posto.translate(0, posto.height());
            break;
        }
    }
}

// How far a piece must repeat to reach the window's edge, as a rectangle covering all its copies.
QRect portata(QRect posto, Qt::Edge verso, const QRect &finestra)
{
    switch (verso) {
    case Qt::LeftEdge:
        posto.setLeft(std::min(posto.left(), finestra.left()));
        break;
    case Qt::RightEdge:
        posto.setRight(std::max(posto.right(), finestra.right()));
        break;
    case Qt::TopEdge:
        posto.setTop(std::min(posto.top(), finestra.top()));
        break;
    case Qt::BottomEdge:
        posto.setBottom(std::max(posto.bottom(), finestra.bottom()));
        break;
    }
    return posto;
}

} // namespace

Finestra::Finestra(QWidget *genitore) : QWidget(genitore), aula(new QWidget(this))
{
    aula->setGeometry(mappa.area());
    resize(Scala::Larghezza, Scala::Altezza);
    // Small enough for any screen; below this the captions could no longer be read anyway.
    setMinimumSize(Scala::Larghezza / 4, Scala::Altezza / 4);
    // A shortcut, not a key handler: F11 never reaches the text box, so it is no typed key.
    auto *schermoIntero = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(schermoIntero, &QShortcut::activated, this, &Finestra::alternaSchermoIntero);
}

void Finestra::setPicture(const Figura &nuova)
{
    picture = nuova;
    sfondo = QPixmap();
    update();
}

void Finestra::setContorno(const QColor &colore, std::vector<Pezzo> nuovi)
{
    fondo = colore;
    pezzi = std::move(nuovi);
    sfondo = QPixmap();
    update();
}

void Finestra::alternaSchermoIntero()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

bool Finestra::unoAUno() const
{
    return mappa.identita() && size() == mappa.area().size() && devicePixelRatioF() == 1.0;
}

bool Finestra::event(QEvent *evento)
{
    // The captions are the game's own and never translated; Qt's Italian texts arrive after the
    // first frame, and the change of language would repaint the whole window for nothing.
    if (evento->type() == QEvent::LanguageChange)
        return true;
    return QWidget::event(evento);
}

void Finestra::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (unoAUno()) {
        p.drawPixmap(0, 0, picture.pixmap());
        return;
    }
    const qreal rapporto = devicePixelRatioF();
    if (sfondo.isNull() || sfondo.devicePixelRatio() != rapporto || sfondo.deviceIndependentSize() != QSizeF(size()))
        sfondo = disegnaSfondo(rapporto);
    p.drawPixmap(0, 0, sfondo);
}

void Finestra::resizeEvent(QResizeEvent *)
{
    applicaScala();
}

void Finestra::showEvent(QShowEvent *)
{
    if (!adattata) {
        adattata = true;
        adattaAlloSchermo();
    }
}

void Finestra::applicaScala()
{
    // The window background is filled only where the picture leaves strips, at 1:1.
    setAttribute(Qt::WA_OpaquePaintEvent, !unoAUno());
    const Scala nuova(size());
    if (nuova == mappa)
        return;
    mappa = nuova;
    aula->setGeometry(mappa.area());
    for (QObject *figlio : aula->children()) {
        if (auto *controllo = dynamic_cast<InUnita *>(figlio))
            controllo->applicaScala(mappa);
    }
}

void Finestra::adattaAlloSchermo()
{
    const QScreen *schermo = screen();
    if (!schermo)
        return;
    const QRect disponibile = schermo->availableGeometry();
    // The frame is known once the window is on the screen; before that, allow for a title bar.
    QMargins cornice = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (cornice.isNull())
        cornice.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    // Side borders may fall off an exactly fitting screen; the client area may not.
    const QSize spazio(disponibile.width(), disponibile.height() - cornice.top() - cornice.bottom());
    if (spazio.width() >= width() && spazio.height() >= height())
        return;
    const qreal f = std::min(qreal(spazio.width()) / Scala::Larghezza, qreal(spazio.height()) / Scala::Altezza);
    resize(int(Scala::Larghezza * f), int(Scala::Altezza * f));
    move(disponibile.topLeft());
}

QPixmap Finestra::disegnaSfondo(qreal rapporto) const
{
    const QRect finestra(QPoint(0, 0), (QSizeF(size()) * rapporto).toSize());
    QPixmap tela(finestra.size());
    tela.fill(fondo.isValid() ? fondo : palette().color(QPalette::Window));
    QPainter p(&tela);
    for (const Pezzo &pezzo : pezzi) {
        const QRect posto = mappa.inPixel(pezzo.unita, rapporto);
        if (!portata(posto, pezzo.verso, finestra).intersects(finestra))
            continue;
        ripeti(p, pezzo.figura.aDimensione(posto.size(), 1.0).toImage(), posto, pezzo.verso, finestra);
    }
    const QRect disegno = mappa.inPixel(QRectF(QPointF(0, 0), picture.size()), rapporto);
    p.drawPixmap(disegno.topLeft(), picture.aDimensione(disegno.size(), 1.0));
    p.end();
    tela.setDevicePixelRatio(rapporto);
    return tela;
}
