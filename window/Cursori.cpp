#include "Cursori.h"

#include "ErroreRuntime.h"
#include "Figura.h"
#include "Form1.h"

#include <QPixmap>

const QCursor &Cursori::LoadResPicture(int id)
{
    if (const auto trovato = caricati.find(id); trovato != caricati.end())
        return trovato->second;
    const QPoint puntoCaldo = id == ManoIndice ? QPoint(12, 1) : QPoint(16, 14);
    const QPixmap figura = PngIncorporato(QStringLiteral(":/cursori/%1.png").arg(id));
    if (figura.isNull())
        throw ErroreRuntime("Resource with identifier '" + std::to_string(id) + "' not found");
    return caricati.emplace(id, QCursor(figura, puntoCaldo.x(), puntoCaldo.y())).first->second;
}

void Form1::CmdCassetto_MouseMove(Integer Index)
{
    CmdCassetto(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoIndice));
}

void Form1::CmdCassetto_MouseDown(Integer Index)
{
    CmdCassetto(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoChiusa));
}

void Form1::command1_MouseMove(Integer Index)
{
    command1(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoIndice));
}

void Form1::command1_MouseDown(Integer Index)
{
    command1(Index).setMouseIcon(cursori.LoadResPicture(Cursori::ManoChiusa));
}

void Form1::Command3_MouseMove()
{
    Command3->setMouseIcon(cursori.LoadResPicture(Cursori::ManoIndice));
}

void Form1::Command3_MouseDown()
{
    Command3->setMouseIcon(cursori.LoadResPicture(Cursori::ManoChiusa));
}
