// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChiGioca.h"

#include "Aula.h"
#include "Caratteri.h"
#include "ServiziQt.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margine = 16;
constexpr int Spazio = 12;
// A tile is this much taller than wide: the picture, and the name under it.
constexpr double Altezza = 1.25;
// One child alone, or a few, do not get a tile the size of the screen.
constexpr int LatoMassimo = 280;

// Without a picture, the name's first letter in a coloured circle.
QPixmap Iniziale(const QString &nome, int indice, int lato)
{
    static constexpr QRgb colori[] = {0xe57373, 0x64b5f6, 0x81c784, 0xffb74d, 0xba68c8, 0x4db6ac};
    QPixmap figura(lato, lato);
    figura.fill(Qt::transparent);
    QPainter pittore(&figura);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(Qt::NoPen);
    pittore.setBrush(QColor(colori[std::size_t(indice) % std::size(colori)]));
    const int bordo = lato / 32;
    pittore.drawEllipse(figura.rect().adjusted(bordo, bordo, -bordo, -bordo));
    QFont carattere = Caratteri::Pulsanti(10);
    carattere.setPixelSize(std::max(1, lato / 2));
    pittore.setFont(carattere);
    pittore.setPen(Qt::white);
    const QList<uint> punti = nome.toUcs4();
    const QString prima = punti.isEmpty() ? QString() : QString::fromUcs4(reinterpret_cast<const char32_t *>(punti.constData()), 1);
    pittore.drawText(figura.rect(), Qt::AlignCenter, prima.toUpper());
    return figura;
}

// A child's tile: drawn here, flat, with no style's bevels and gradients, so that a class of
// them is on screen as fast as the classroom is.
class Tessera : public QAbstractButton
{
public:
    Tessera(QString chi, QWidget *genitore) : QAbstractButton(genitore), nome(std::move(chi))
    {
        setAccessibleName(nome);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pittore(this);
        pittore.setRenderHint(QPainter::Antialiasing);
        const bool fuoco = hasFocus();
        const qreal tratto = fuoco ? 6 : 2;
        pittore.setPen(QPen(fuoco ? QColor(245, 124, 0) : QColor(200, 190, 170), tratto));
        pittore.setBrush(isDown() ? QColor(255, 236, 179) : QColor(Qt::white));
        const qreal mezzo = tratto / 2;
        pittore.drawRoundedRect(QRectF(rect()).adjusted(mezzo, mezzo, -mezzo, -mezzo), 12, 12);
        const QSize lato = iconSize();
        const int sopra = (width() - lato.width()) / 2;
        if (!icon().isNull())
            icon().paint(&pittore, QRect(QPoint(sopra, sopra), lato));
        const QRect sotto(8, sopra + lato.height(), width() - 16, height() - sopra - lato.height() - 4);
        pittore.setPen(Qt::black);
        pittore.drawText(sotto, Qt::AlignCenter, fontMetrics().elidedText(nome, Qt::ElideRight, sotto.width()));
    }

private:
    const QString nome;
};

} // namespace

QPixmap ChiGioca::Figura(const QString &percorso, int lato)
{
    const QFileInfo info(percorso);
    if (info.isSymLink() || !info.isFile() || info.size() > Bambini::MassimaFigura)
        return {};
    QImageReader lettore(percorso, "png");
    const QSize dimensione = lettore.size();
    if (!dimensione.isValid() || dimensione.width() > 4 * LatoFigura || dimensione.height() > 4 * LatoFigura)
        return {};
    // Read straight to the size shown: a class of pictures at full size would weigh megabytes.
    if (std::max(dimensione.width(), dimensione.height()) > lato)
        lettore.setScaledSize(dimensione.scaled(lato, lato, Qt::KeepAspectRatio));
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
        auto *tessera = new Tessera(bambino.nome, this);
        tessera->installEventFilter(this);
        connect(tessera, &QAbstractButton::clicked, this, [this, i] {
            fatto = true;
            emit scelto(bambini.at(i));
        });
        bottoni << tessera;
        figure << elenco.figura(bambino.id);
    }
    if (!bottoni.isEmpty())
        bottoni.first()->setFocus();
    resize(800, 600);
    disponi();
}

void ChiGioca::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (mostrata)
        return;
    mostrata = true;
    DopoPrimoFotogramma(*this, [this] { mostraFigure(); });
}

void ChiGioca::mostraFigure()
{
    if (bottoni.isEmpty())
        return;
    const qreal rapporto = devicePixelRatioF();
    latoFigure = qCeil(bottoni.first()->iconSize().width() * rapporto);
    for (qsizetype i = 0; i < bottoni.size(); ++i) {
        QPixmap figura = Figura(figure.at(i), latoFigure);
        if (figura.isNull())
            figura = Iniziale(bambini.at(i).nome, int(i), latoFigure);
        figura.setDevicePixelRatio(rapporto);
        bottoni.at(i)->setIcon(QIcon(figura));
    }
}

void ChiGioca::disponi()
{
    const int n = int(bottoni.size());
    if (n == 0)
        return;
    const int larghezza = width() - 2 * Margine;
    const int altezza = height() - 2 * Margine - titolo->sizeHint().height() - Spazio;
    // The number of columns that gives the largest tiles.
    int migliori = 1;
    int lato = 0;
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
    lato = std::clamp(lato, 48, LatoMassimo);
    QFont carattere = Caratteri::Pulsanti(10);
    carattere.setPixelSize(std::max(14, lato / 7));
    const QSize icona(lato * 4 / 5, lato * 4 / 5);
    for (int i = 0; i < n; ++i) {
        QAbstractButton *tessera = bottoni.at(i);
        tessera->setFixedSize(lato, int(lato * Altezza));
        tessera->setIconSize(icona);
        tessera->setFont(carattere);
        if (migliori != colonne)
            griglia->addWidget(tessera, i / migliori, i % migliori);
    }
    colonne = migliori;
    // Larger tiles, in a larger window: the pictures read again at their new size.
    if (latoFigure > 0 && qCeil(icona.width() * devicePixelRatioF()) > latoFigure)
        mostraFigure();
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
    const auto i = int(bottoni.indexOf(static_cast<QAbstractButton *>(oggetto)));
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
        return QWidget::eventFilter(oggetto, evento);
    }
    bottoni.at(verso)->setFocus(Qt::TabFocusReason);
    return true;
}

void ChiGioca::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
    if (!fatto)
        emit chiuso();
}
