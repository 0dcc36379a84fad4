// The yardstick for start-up: a plain Qt Widgets window with the same
// controls as the game's, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Minimo"));
    finestra.setFixedSize(800, 600);
    for (const QRect &r : {QRect(691, 390, 78, 34), QRect(690, 447, 78, 34), QRect(691, 503, 78, 34),
                           QRect(665, 7, 61, 44), QRect(730, 7, 61, 44), QRect(530, 7, 131, 44),
                           QRect(202, 144, 84, 54)})
        (new QPushButton(QStringLiteral("PULSANTE"), &finestra))->setGeometry(r);
    (new QLineEdit(&finestra))->setGeometry(24, 397, 416, 68);
    for (const QRect &r : {QRect(220, 151, 44, 39), QRect(623, 238, 176, 142), QRect(-40, 563, 32, 32)})
        (new QLabel(&finestra))->setGeometry(r);
    QTimer uno;
    QTimer due;
    uno.start(200);
    finestra.show();
    return app.exec();
}
