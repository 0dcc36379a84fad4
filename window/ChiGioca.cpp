// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChiGioca.h"

#include "Aula.h"
#include "Caratteri.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Pixels left around the window's contents and between tiles; disponi takes both off the window's
// size, along with the title and one more gap under it, before sizing the tiles.
constexpr int Margine = 16;
constexpr int Spazio = 12;
// A tile is this much taller than wide: the picture, and the name under it.
constexpr double Altezza = 1.25;
// One child alone, or a few, do not get a tile the size of the screen.
constexpr int LatoMassimo = 280;

// Without a picture, the name's first letter in a coloured circle.
QPixmap Iniziale(const QString &nome, int indice)
{
    constexpr int LatoFigura = ChiGioca::LatoFigura;
    static constexpr QRgb colori[] = {0xe57373, 0x64b5f6, 0x81c784, 0xffb74d, 0xba68c8, 0x4db6ac};
    QPixmap figura(LatoFigura, LatoFigura);
    figura.fill(Qt::transparent);
    QPainter pittore(&figura);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(Qt::NoPen);
    // The colour follows the tile's position, not the name: with six colours, the seventh child
    // (index 6) gets the first one again.
    pittore.setBrush(QColor(colori[std::size_t(indice) % std::size(colori)]));
    pittore.drawEllipse(figura.rect().adjusted(8, 8, -8, -8));
    QFont carattere = Caratteri::Pulsanti(10);
    // The letter is half the picture's height, 128 px for a 256 px picture.
    carattere.setPixelSize(LatoFigura / 2);
    pittore.setFont(carattere);
    pittore.setPen(Qt::white);
    const QList<uint> punti = nome.toUcs4();
    // Takes the first code point, not the first UTF-16 unit, so a letter outside the basic plane
    // is drawn whole; an empty name draws no letter.
    const QString prima = punti.isEmpty() ? QString() : QString::fromUcs4(reinterpret_cast<const char32_t *>(punti.constData()), 1);
    pittore.drawText(figura.rect(), Qt::AlignCenter, prima.toUpper());
    return figura;
}

} // namespace

QPixmap ChiGioca::Figura(const QString &percorso)
{
    const QFileInfo info(percorso);
    // A link, anything that is not a regular file, or a file over the limit is refused before
    // anything is read from it.
    if (info.isSymLink() || !info.isFile() || info.size() > Bambini::MassimaFigura)
        return {};
    QImageReader lettore(percorso, "png");
    // The size comes from the image header, so a picture over 1024 px on either side is refused
    // without decoding its pixels.
    const QSize dimensione = lettore.size();
    if (!dimensione.isValid() || dimensione.width() > 4 * LatoFigura || dimensione.height() > 4 * LatoFigura)
        return {};
    return QPixmap::fromImageReader(&lettore);
}

ChiGioca::ChiGioca(const Bambini &elenco, QList<Bambini::Bambino> tutti, QWidget *genitore)
    : QWidget(genitore), bambini(std::move(tutti))
{
    setWindowTitle(QStringLiteral("Chi gioca?"));
    setWindowIcon(QIcon(Aula::Topo().pixmap()));
    setAutoFillBackground(true);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, QColor(255, 248, 225));
    setPalette(tavolozza);

    titolo = new QLabel(QStringLiteral("Chi gioca?"), this);
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setFont(Caratteri::Pulsanti(28));

    griglia = new QGridLayout;
    griglia->setSpacing(Spazio);
    auto *tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(Margine, Margine, Margine, Margine);
    tutto->addWidget(titolo);
    tutto->addStretch(1);
    tutto->addLayout(griglia);
    tutto->addStretch(1);

    for (qsizetype i = 0; i < bambini.size(); ++i) {
        const Bambini::Bambino &bambino = bambini.at(i);
        auto *tessera = new QToolButton(this);
        tessera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // An ampersand in a name is a letter, not a shortcut.
        tessera->setText(QString(bambino.nome).replace(u'&', QStringLiteral("&&")));
        tessera->setAccessibleName(bambino.nome);
        tessera->setFocusPolicy(Qt::StrongFocus);
        // A missing or refused picture comes back null, and the tile shows the initial instead.
        const QPixmap figura = Figura(elenco.figura(bambino.id));
        tessera->setIcon(QIcon(figura.isNull() ? Iniziale(bambino.nome, int(i)) : figura));
        // The filter lets eventFilter take the arrows and Enter before the button handles them.
        tessera->installEventFilter(this);
        connect(tessera, &QToolButton::clicked, this, [this, i] {
            // Set before the signal, so a close that follows a choice does not also emit chiuso.
            fatto = true;
            emit scelto(bambini.at(i));
        });
        bottoni << tessera;
    }
    if (!bottoni.isEmpty())
        bottoni.first()->setFocus();
    resize(800, 600);
    disponi();
}

void ChiGioca::disponi()
{
    // With no children, colonne stays 0, and eventFilter ignores the keys.
    const int n = int(bottoni.size());
    if (n == 0)
        return;
    const int larghezza = width() - 2 * Margine;
    const int altezza = height() - 2 * Margine - titolo->sizeHint().height() - Spazio;
    // The number of columns that gives the largest tiles.
    int migliori = 1;
    int lato = 0;
    // Each column count is tried, and only a strictly larger tile replaces the best, so a tie
    // keeps fewer columns. For example, with 768 by 500 px available and five children, three
    // columns give min(248, 195) = 195 px, which beats 72, 126, 183 and 144.
    for (int c = 1; c <= n; ++c) {
        const int r = (n + c - 1) / c;
        const int perLarghezza = (larghezza - Spazio * (c - 1)) / c;
        const int perAltezza = int((altezza - Spazio * (r - 1)) / r / Altezza);
        const int possibile = std::min(perLarghezza, perAltezza);
        if (possibile > lato) {
            lato = possibile;
            migliori = c;
        }
    }
    // Never below 48 px, even if the tiles then overflow the window, and never above LatoMassimo.
    lato = std::clamp(lato, 48, LatoMassimo);
    QFont carattere = Caratteri::Pulsanti(10);
    // Text is a seventh of the side, at least 14 px: 195 gives 27.
    carattere.setPixelSize(std::max(14, lato / 7));
    for (int i = 0; i < n; ++i) {
        QToolButton *tessera = bottoni.at(i);
        tessera->setFixedSize(lato, int(lato * Altezza));
        tessera->setIconSize(QSize(lato * 4 / 5, lato * 4 / 5));
        tessera->setFont(carattere);
        // Tiles are placed in the grid again only when the column count changes; the first call
        // always places them, since colonne starts at 0.
        if (migliori != colonne)
            griglia->addWidget(tessera, i / migliori, i % migliori);
    }
    // Remembered for the arrow keys, which work out rows and columns from it.
    colonne = migliori;
}

void ChiGioca::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    disponi();
}

bool ChiGioca::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(oggetto, evento);
    const auto i = int(bottoni.indexOf(static_cast<QToolButton *>(oggetto)));
    if (i < 0 || colonne <= 0)
        return QWidget::eventFilter(oggetto, evento);
    const int n = int(bottoni.size());
    int verso = -1;
    switch (static_cast<QKeyEvent *>(evento)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bottoni.at(i)->click();
        return true;
    case Qt::Key_Left:
        // Left and Right stop at the edge of the row instead of wrapping to the next one.
        verso = i % colonne > 0 ? i - 1 : i;
        break;
    case Qt::Key_Right:
        verso = i % colonne < colonne - 1 && i + 1 < n ? i + 1 : i;
        break;
    case Qt::Key_Up:
        verso = i >= colonne ? i - colonne : i;
        break;
    case Qt::Key_Down:
        // From a full row to a shorter last one: its last tile.
        verso = i + colonne < n ? i + colonne : (i / colonne < (n - 1) / colonne ? n - 1 : i);
        break;
    default:
        // Other keys, such as Space and Tab, go on to the button's own handling.
        return QWidget::eventFilter(oggetto, evento);
    }
    bottoni.at(verso)->setFocus(Qt::TabFocusReason);
    return true;
}

void ChiGioca::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
    // Emitted only when no child was chosen before the window closed.
    if (!fatto)
        emit chiuso();
}
