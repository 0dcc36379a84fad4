// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes a picture once, at build time, into pixels the program shows with no decoding:
// width and height as 32-bit numbers, then the rows of 32-bit pixels (QImage::Format_RGB32,
// in this machine's byte order). The start-up pictures are read this way, so the first
// frame loads no image plugin and decodes nothing.
// usage: zibaldo_pixel PICTURE OUTPUT

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 3) {
        std::fprintf(stderr, "usage: zibaldo_pixel PICTURE OUTPUT\n");
        return 2;
    }
    const QImage figura = QImage(argomenti[1]).convertToFormat(QImage::Format_RGB32);
    if (figura.isNull()) {
        std::fprintf(stderr, "zibaldo_pixel: cannot read %s\n", qPrintable(argomenti[1]));
        return 1;
    }
    QSaveFile uscita(argomenti[2]);
    if (!uscita.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "zibaldo_pixel: cannot write %s\n", qPrintable(argomenti[2]));
        return 1;
    }
    const quint32 misure[] = {quint32(figura.width()), quint32(figura.height())};
    uscita.write(reinterpret_cast<const char *>(misure), sizeof misure);
    for (int y = 0; y < figura.height(); ++y)
        uscita.write(reinterpret_cast<const char *>(figura.constScanLine(y)), qint64(figura.width()) * 4);
    return uscita.commit() ? 0 : 1;
}
