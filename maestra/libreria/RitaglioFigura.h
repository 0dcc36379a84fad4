// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Inquadratura.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QMimeData;
class QPushButton;

// The board's frame over a picture: the teacher drags the part to keep (mouse, or the arrow
// keys; Shift for one pixel) and zooms (the wheel, + and -, or the buttons).
class CorniceFigura : public QWidget
{
    Q_OBJECT

public:
    explicit CorniceFigura(QWidget *genitore = nullptr);

    void setImmagine(const QImage &immagine);
    const QImage &immagine() const { return sorgente; }
    const Inquadratura &inquadratura() const { return vista; }
    void setZoom(double zoom);
    void sposta(QPointF pixelLavagna);

    QSize sizeHint() const override { return Inquadratura::Lavagna; }

signals:
    void cambiata();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void wheelEvent(QWheelEvent *evento) override;

private:
    QImage sorgente;
    Inquadratura vista;
    QPointF ultimo;
    bool trascina = false;
};

// The frame with its zoom buttons: what a picture from a file or the library goes through
// before it is written as the word's picture. A file dropped on it, or a picture pasted
// (Ctrl+V), is taken the same way; a refused one is said under the frame.
class RitaglioFigura : public QWidget
{
    Q_OBJECT

public:
    static constexpr double Passo = 1.25;

    explicit RitaglioFigura(QWidget *genitore = nullptr);

    // A new picture, whole in the frame.
    void setImmagine(const QImage &immagine);
    // A picture from a file (opened or dropped) or pasted data: read and checked whole first.
    // A refused one leaves the frame as it was; returns the reason in Italian, empty when taken.
    QString apri(const QString &percorso);
    QString incolla(const QImage &immagine);
    // What was dropped or pasted: a picture's bytes, a file, or an image the system decoded.
    QString prendi(const QMimeData &dati);
    CorniceFigura *cornice() const { return riquadro; }
    // What the board will show, at 1x.
    QImage anteprima() const;
    // Writes PAROLA.jpg and PAROLA@2x.jpg into the folder; the reason in Italian when it cannot.
    QString salva(const QString &cartella, const QString &parola) const;

signals:
    void cambiata();
    void rifiutata(const QString &motivo);

protected:
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void aggiorna();
    QString esito(const QString &motivo);

    CorniceFigura *riquadro = nullptr;
    QPushButton *ingrandisci = nullptr;
    QPushButton *rimpicciolisci = nullptr;
    QPushButton *riempi = nullptr;
    QPushButton *tutta = nullptr;
    QLabel *messaggio = nullptr;
};
