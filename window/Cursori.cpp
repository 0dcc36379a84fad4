#include "Cursori.h"

#include "ErroreRuntime.h"
#include "Form1.h"

#include <QPixmap>

QCursor Cursori::LoadResPicture(int id)
{
    QPoint puntoCaldo;
    if (id == ManoIndice)
        puntoCaldo = QPoint(12, 1);
    else if (id == ManoChiusa)
        puntoCaldo = QPoint(16, 14);
    else
        throw ErroreRuntime("Resource with identifier '" + std::to_string(id) + "' not found");
    const QPixmap figura(QStringLiteral(":/cursori/%1.png").arg(id));
    if (figura.isNull())
        throw ErroreRuntime("Resource with identifier '" + std::to_string(id) + "' not found");
    return QCursor(figura, puntoCaldo.x(), puntoCaldo.y());
}

void Form1::CmdCassetto_MouseMove(Integer Index)
{
    CmdCassetto(Index).setMouseIcon(Cursori::LoadResPicture(Cursori::ManoIndice));
}

void Form1::CmdCassetto_MouseDown(Integer Index)
{
    CmdCassetto(Index).setMouseIcon(Cursori::LoadResPicture(Cursori::ManoChiusa));
}

void Form1::command1_MouseMove(Integer Index)
{
    command1(Index).setMouseIcon(Cursori::LoadResPicture(Cursori::ManoIndice));
}

void Form1::command1_MouseDown(Integer Index)
{
    command1(Index).setMouseIcon(Cursori::LoadResPicture(Cursori::ManoChiusa));
}

void Form1::Command3_MouseMove()
{
    Command3->setMouseIcon(Cursori::LoadResPicture(Cursori::ManoIndice));
}

void Form1::Command3_MouseDown()
{
    Command3->setMouseIcon(Cursori::LoadResPicture(Cursori::ManoChiusa));
}
