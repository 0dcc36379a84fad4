#include "Cursori.h"

#include "ErroreRuntime.h"
#include "Form1.h"

#include <QPixmap>

QCursor Cursori::LoadResPicture(int id)
{
    const QPoint puntoCaldo = id == ManoIndice ? QPoint(12, 1) : QPoint(16, 14);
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
