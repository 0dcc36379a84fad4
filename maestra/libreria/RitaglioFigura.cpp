// SPDX-License-Identifier: GPL-3.0-or-later
#include "RitaglioFigura.h"

#include "FiguraDaFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

CorniceFigura::CorniceFigura(QWidget *genitore) : QWidget(genitore)
{
    setAccessibleName(QStringLiteral("Parte della figura da tenere"));
    setAccessibleDescription(QStringLiteral("Trascina la figura o usa le frecce per spostarla; + e - per ingrandire e rimpicciolire."));
    setFocusPolicy(Qt::StrongFocus);
    // Fixed at the board's 300 × 220, so one widget pixel is one board pixel at 1x: the unit
    // sposta expects from drags and keys.
    setFixedSize(Inquadratura::Lavagna);
    setCursor(Qt::OpenHandCursor);
}

void CorniceFigura::setImmagine(const QImage &immagine)
{
    sorgente = immagine;
    // A fresh framing for every picture: zoom 1 and the framing's own starting centre, whatever
    // the previous picture had.
    vista = Inquadratura(immagine.size());
    update();
    // Every change to the picture, zoom or position emits cambiata, which RitaglioFigura::aggiorna
    // turns into button states.
    emit cambiata();
}

void CorniceFigura::setZoom(double zoom)
{
    vista.setZoom(zoom);
    update();
    emit cambiata();
}

void CorniceFigura::sposta(QPointF pixelLavagna)
{
    vista.sposta(pixelLavagna);
    update();
    emit cambiata();
}

void CorniceFigura::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    pittore.fillRect(rect(), Qt::white);
    if (!sorgente.isNull()) {
        const QRectF parte = vista.rettangolo();
        pittore.setRenderHint(QPainter::SmoothPixmapTransform);
        // The shown rectangle is stretched over the whole widget. Where it reaches past the
        // picture, the white fill above stays visible.
        pittore.drawImage(QRectF(rect()), sorgente, parte);
    }
    // The focus shows as the frame's colour, for the keyboard's user.
    pittore.setPen(QPen(hasFocus() ? palette().highlight().color() : palette().mid().color(), 2));
    // Inset by one pixel, so the 2-pixel pen falls wholly inside the widget.
    pittore.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void CorniceFigura::keyPressEvent(QKeyEvent *evento)
{
    // Shift moves by 1 pixel for fine placing; otherwise by 10.
    const double passo = evento->modifiers() & Qt::ShiftModifier ? 1 : 10;
    switch (evento->key()) {
    case Qt::Key_Left:
        // Left acts as a 10-pixel drag to the right would, so the part kept moves toward the
        // picture's left edge; the other arrows follow the same rule.
        sposta({passo, 0});
        break;
    case Qt::Key_Right:
        sposta({-passo, 0});
        break;
    case Qt::Key_Up:
        sposta({0, passo});
        break;
    case Qt::Key_Down:
        sposta({0, -passo});
        break;
    case Qt::Key_Plus:
        // Plus and minus zoom by one Passo step. Home goes back to zoom 1, the whole picture.
        setZoom(vista.zoom() * RitaglioFigura::Passo);
        break;
    case Qt::Key_Minus:
        setZoom(vista.zoom() / RitaglioFigura::Passo);
        break;
    case Qt::Key_Home:
        setZoom(1.0);
        break;
    default:
        // Ctrl+V and the rest go to the frame's owner.
        QWidget::keyPressEvent(evento);
    }
}

void CorniceFigura::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    trascina = true;
    // The press position, from which each move's delta is taken.
    ultimo = evento->position();
    setCursor(Qt::ClosedHandCursor);
}

void CorniceFigura::mouseMoveEvent(QMouseEvent *evento)
{
    if (!trascina)
        return;
    // The picture follows the hand: dragged right, the part kept moves left.
    sposta(evento->position() - ultimo);
    ultimo = evento->position();
}

void CorniceFigura::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        trascina = false;
        setCursor(Qt::OpenHandCursor);
    }
}

void CorniceFigura::wheelEvent(QWheelEvent *evento)
{
    // One wheel notch is 120 units, and whole notches only. A y of 240 zooms by Passo², −120
    // divides by Passo once, and a touchpad's small deltas truncate to 0 and do nothing.
    const int scatti = evento->angleDelta().y() / 120;
    if (scatti != 0)
        setZoom(vista.zoom() * std::pow(RitaglioFigura::Passo, scatti));
}

RitaglioFigura::RitaglioFigura(QWidget *genitore) : QWidget(genitore)
{
    riquadro = new CorniceFigura(this);
    auto pulsante = [this](const QString &testo, const QString &nome) {
        auto *p = new QPushButton(testo, this);
        p->setAccessibleName(nome);
        return p;
    };
    ingrandisci = pulsante(QStringLiteral("&Ingrandisci"), QStringLiteral("Ingrandisci"));
    rimpicciolisci = pulsante(QStringLiteral("&Rimpicciolisci"), QStringLiteral("Rimpicciolisci"));
    riempi = pulsante(QStringLiteral("Riempi la &lavagna"), QStringLiteral("Riempi la lavagna"));
    tutta = pulsante(QStringLiteral("&Tutta la figura"), QStringLiteral("Tutta la figura"));

    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {ingrandisci, rimpicciolisci, riempi, tutta})
        pulsanti->addWidget(p);
    messaggio = new QLabel(this);
    messaggio->setAccessibleName(QStringLiteral("Messaggio sulla figura"));
    messaggio->setWordWrap(true);
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(riquadro, 0, Qt::AlignHCenter);
    colonna->addLayout(pulsanti);
    colonna->addWidget(messaggio);
    setFocusProxy(riquadro);
    // Accepts dropped files and pictures; dropEvent passes them to prendi.
    setAcceptDrops(true);

    connect(ingrandisci, &QPushButton::clicked, this, [this] { riquadro->setZoom(riquadro->inquadratura().zoom() * Passo); });
    connect(rimpicciolisci, &QPushButton::clicked, this, [this] { riquadro->setZoom(riquadro->inquadratura().zoom() / Passo); });
    // Riempi zooms until no white is left on the board.
    connect(riempi, &QPushButton::clicked, this, [this] { riquadro->setZoom(riquadro->inquadratura().zoomCopertura()); });
    connect(tutta, &QPushButton::clicked, this, [this] { riquadro->setZoom(1.0); });
    connect(riquadro, &CorniceFigura::cambiata, this, &RitaglioFigura::aggiorna);
    // Run once here, so all four buttons start disabled while there is no picture.
    aggiorna();
}

void RitaglioFigura::setImmagine(const QImage &immagine)
{
    riquadro->setImmagine(immagine);
}

QString RitaglioFigura::esito(const QString &motivo)
{
    // The label shows the reason, or clears on success. rifiutata is emitted only for a real
    // refusal, and the reason is also returned to the caller.
    messaggio->setText(motivo);
    if (!motivo.isEmpty())
        emit rifiutata(motivo);
    return motivo;
}

QString RitaglioFigura::apri(const QString &percorso)
{
    const FiguraLetta letta = LeggiFigura(percorso);
    // A refused file leaves the current picture and framing untouched.
    if (letta.valida())
        setImmagine(letta.immagine);
    return esito(letta.errore);
}

QString RitaglioFigura::incolla(const QImage &immagine)
{
    const FiguraLetta letta = ControllaFigura(immagine);
    if (letta.valida())
        setImmagine(letta.immagine);
    return esito(letta.errore);
}

QString RitaglioFigura::prendi(const QMimeData &dati)
{
    // The bytes first: then our own bounds apply before a single pixel is decoded.
    for (const char *tipo : {"image/png", "image/jpeg", "image/svg+xml"}) {
        if (!dati.hasFormat(QLatin1String(tipo)))
            continue;
        const FiguraLetta letta = DecodificaFigura(dati.data(QLatin1String(tipo)));
        if (letta.valida())
            setImmagine(letta.immagine);
        return esito(letta.errore);
    }
    for (const QUrl &indirizzo : dati.urls())
        if (indirizzo.isLocalFile())
            return apri(indirizzo.toLocalFile());
    if (dati.hasImage())
        return incolla(qvariant_cast<QImage>(dati.imageData()));
    return esito(QStringLiteral("Qui si possono mettere solo foto o disegni (JPEG, PNG o SVG) da un file."));
}

void RitaglioFigura::dragEnterEvent(QDragEnterEvent *evento)
{
    const QMimeData *dati = evento->mimeData();
    // Accepted broadly here, so the drop happens even for content prendi will then refuse, with a
    // message instead.
    if (dati->hasUrls() || dati->hasImage() || dati->hasFormat(QStringLiteral("image/svg+xml")))
        evento->acceptProposedAction();
}

void RitaglioFigura::dropEvent(QDropEvent *evento)
{
    prendi(*evento->mimeData());
    // Accepted even when refused, since the refusal is shown in the message.
    evento->acceptProposedAction();
}

void RitaglioFigura::keyPressEvent(QKeyEvent *evento)
{
    // Ctrl+V arrives here too from the frame, which passes on keys it does not use.
    if (evento->matches(QKeySequence::Paste)) {
        if (const QMimeData *dati = QApplication::clipboard()->mimeData())
            prendi(*dati);
        return;
    }
    QWidget::keyPressEvent(evento);
}

QImage RitaglioFigura::anteprima() const
{
    // The preview is composed at the 1x board size, from the same rectangle that salva writes.
    return ComponiLavagna(riquadro->immagine(), riquadro->inquadratura().rettangolo(), Inquadratura::Lavagna);
}

QString RitaglioFigura::salva(const QString &cartella, const QString &parola) const
{
    return SalvaFigura(riquadro->immagine(), riquadro->inquadratura().rettangolo(), cartella, parola);
}

void RitaglioFigura::aggiorna()
{
    const bool c = !riquadro->immagine().isNull();
    const double zoom = riquadro->inquadratura().zoom();
    // Zoom in stays on until ZoomMassimo. Zoom out and whole picture need a zoom above 1, so at
    // zoom 1 both are off.
    ingrandisci->setEnabled(c && zoom < Inquadratura::ZoomMassimo);
    rimpicciolisci->setEnabled(c && zoom > 1.0);
    riempi->setEnabled(c);
    tutta->setEnabled(c && zoom > 1.0);
    emit cambiata();
}
