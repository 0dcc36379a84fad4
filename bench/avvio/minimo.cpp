// The floor: a plain Qt Widgets window with the same controls as the game's and
// a 200 ms timer that does nothing. With --attivo, a busier reference: the timer
// moves one button like the pulse, and the buttons show the glove, set once.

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
    for (const QRect &r : {QRect(691, 390, 78, 34), QRect(690, 447, 78, 34), QRect(691, 503, 78, 34),
                           QRect(665, 7, 61, 44), QRect(730, 7, 61, 44), QRect(530, 7, 131, 44),
                           QRect(202, 144, 84, 54)}) {
        ultimo = new QPushButton(QStringLiteral("PULSANTE"), &finestra);
        ultimo->setGeometry(r);
        if (attivo)
            ultimo->setCursor(QCursor(QPixmap(QStringLiteral(":/cursori/101.png")), 12, 1));
    }
    (new QLineEdit(&finestra))->setGeometry(24, 397, 416, 68);
    for (const QRect &r : {QRect(220, 151, 44, 39), QRect(623, 238, 176, 142), QRect(-40, 563, 32, 32)})
        (new QLabel(&finestra))->setGeometry(r);
    QTimer uno;
    QTimer due;
    if (attivo) {
        uno.setTimerType(Qt::PreciseTimer);
        QObject::connect(&uno, &QTimer::timeout, ultimo, [ultimo] {
            ultimo->setGeometry(ultimo->width() == 84 ? QRect(198, 132, 92, 62) : QRect(202, 136, 84, 54));
        });
    }
    uno.start(200);
    finestra.show();
    return app.exec();
}
