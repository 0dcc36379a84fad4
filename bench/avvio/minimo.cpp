// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: a plain Qt Widgets window with the same controls as the game's and
// a 200 ms timer that does nothing. With --attivo, a busier reference: the timer
// moves one button like the pulse, and the buttons show the glove, set once.
// Only the game's design is read from its headers; none of its code is linked.

#include "Cursori.h"
#include "Disegno.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool attivo = QApplication::arguments().contains(QStringLiteral("--attivo"));
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Minimo"));
    finestra.setFixedSize(800, 600);
    QPushButton *ultimo = nullptr;
    const QPoint puntoCaldo = Cursori::PuntoCaldo(Cursori::ManoIndice);
    for (const QRectF &r : {Disegno::Cassetti[0].rettangolo, Disegno::Cassetti[1].rettangolo,
                            Disegno::Cassetti[2].rettangolo, Disegno::Cassetti[3].rettangolo,
                            Disegno::Comandi[0].rettangolo, Disegno::Comandi[1].rettangolo,
                            Disegno::NuovaParola.rettangolo}) {
        ultimo = new QPushButton(QStringLiteral("PULSANTE"), &finestra);
        ultimo->setGeometry(r.toRect());
        if (attivo)
            ultimo->setCursor(QCursor(QPixmap(QStringLiteral(":/cursori/101.png")), puntoCaldo.x(), puntoCaldo.y()));
    }
    (new QLineEdit(&finestra))->setGeometry(Disegno::Casella.toRect());
    for (const QRect &r : {Disegno::FiguraIniziale.toRect(), QRect(Disegno::ManoAlzata.toPoint(), QSize(176, 142)),
                           QRect(-40, int(Disegno::TopoTop), 32, 32)})
        (new QLabel(&finestra))->setGeometry(r);
    QTimer uno;
    QTimer due;
    if (attivo) {
        uno.setTimerType(Qt::PreciseTimer);
        QObject::connect(&uno, &QTimer::timeout, ultimo, [ultimo] {
            ultimo->setGeometry(ultimo->width() == 84 ? Disegno::NuovaParolaGrande.toRect()
                                                      : Disegno::NuovaParolaPiccola.toRect());
        });
    }
    uno.start(200);
    finestra.show();
    return app.exec();
}
