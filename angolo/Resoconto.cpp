// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resoconto.h"

#include "Grafici.h"

#include <QChart>
#include <QDir>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Resoconto {

namespace {

// A chart is laid out at a screen's size and drawn scaled into its place on the page, as vectors.
constexpr QSizeF MisuraGrafico(900, 360);

// The chart is handed to a scene that owns it from here on, so the chart is deleted with the scene
// when the function returns; the chart is laid out at MisuraGrafico and the whole scene is drawn
// into dove, shrunk or grown but never stretched.
void DisegnaGrafico(QPainter &pittore, const QRectF &dove, std::unique_ptr<QChart> grafico)
{
    QGraphicsScene scena;
    grafico->resize(MisuraGrafico);
    scena.addItem(grafico.release());
    // The scene rectangle is pinned to the chart's own size so that render maps exactly the chart,
    // with no margin of empty scene, onto the target.
    scena.setSceneRect(QRectF(QPointF(0, 0), MisuraGrafico));
    scena.render(&pittore, dove, scena.sceneRect(), Qt::KeepAspectRatio);
}

// Only the first and last entries' inizio are looked at: when they are equal the sentence names
// one day, otherwise it runs from the first to the last.
QString Periodo(const std::vector<Statistiche::Periodo> &giorni)
{
    if (giorni.empty())
        return QStringLiteral("Nessuna parola finita.");
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString formato = QStringLiteral("d MMMM yyyy");
    if (giorni.front().inizio == giorni.back().inizio)
        return QStringLiteral("Il %1.").arg(italiano.toString(giorni.front().inizio, formato));
    return QStringLiteral("Dal %1 al %2.")
        .arg(italiano.toString(giorni.front().inizio, formato), italiano.toString(giorni.back().inizio, formato));
}

// At most three substitutions are named, in the order they come; a count is added only above one,
// so volte 2 gives " (2 volte)" and volte 1 gives nothing.
QString Scambi(const Statistiche::Difficile &d)
{
    QStringList testi;
    for (const Statistiche::Sostituzione &s : d.sostituzioni) {
        testi << Statistiche::Descrivi(s) + (s.volte > 1 ? QStringLiteral(" (%1 volte)").arg(s.volte) : QString());
        if (testi.size() == 3)
            break;
    }
    return testi.join(QStringLiteral(", "));
}

} // namespace

// The page is laid out top to bottom with y as the cursor; save and restore leave the caller's pen
// and font as they were.
void Disegna(QPainter &pittore, const QRectF &area, const Pagina &pagina)
{
    const Statistiche::Riassunto &r = pagina.riassunto;
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    pittore.save();
    pittore.setPen(Qt::black);
    QFont titolo = pittore.font();
    titolo.setPointSizeF(20);
    titolo.setBold(true);
    QFont testo = pittore.font();
    testo.setPointSizeF(11);
    QFont grassetto = testo;
    grassetto.setBold(true);

    double y = area.top();
    // Each line is measured wrapped to the area's width, drawn in that rectangle, and y moves to
    // its bottom plus dopo times the font's line height, 0.3 of a line unless given.
    const auto riga = [&](const QFont &font, const QString &scritta, double dopo = 0.3) {
        pittore.setFont(font);
        const QRectF occupato = pittore.boundingRect(QRectF(area.left(), y, area.width(), area.height()),
                                                     Qt::TextWordWrap, scritta);
        pittore.drawText(occupato, Qt::TextWordWrap, scritta);
        y = occupato.bottom() + QFontMetricsF(font, pittore.device()).height() * dopo;
    };
    riga(titolo, QStringLiteral("Il quaderno di %1").arg(pagina.nome));
    riga(testo, QStringLiteral("%1. %2").arg(pagina.lista, Periodo(r.giorni)), 0.1);
    riga(testo, r.parole == 0 ? QStringLiteral("Parole finite: nessuna.")
                              : QStringLiteral("Parole finite: %1. Lettere rifiutate: %2, cioè %3 per parola.")
                                    .arg(r.parole)
                                    .arg(r.rifiutate)
                                    .arg(italiano.toString(r.perParola(), 'f', 1)),
         0.8);

    const Grafici::Periodi periodi = Grafici::DaGiorni(r.giorni);
    // The chart's height keeps the 900 by 360 proportion at the page's width, so an area 2000
    // pixels wide gets charts 800 pixels tall.
    const double altezzaGrafico = area.width() * MisuraGrafico.height() / MisuraGrafico.width();
    DisegnaGrafico(pittore, QRectF(area.left(), y, area.width(), altezzaGrafico), Grafici::Parole(periodi));
    y += altezzaGrafico;
    DisegnaGrafico(pittore, QRectF(area.left(), y, area.width(), altezzaGrafico), Grafici::Rifiutate(periodi));
    // After the second chart, one blank line of body text before the heading.
    y += altezzaGrafico + QFontMetricsF(testo, pittore.device()).height();

    riga(grassetto, QStringLiteral("Le parole più difficili"));
    if (r.difficili.empty()) {
        riga(testo, QStringLiteral("Nessuna lettera rifiutata."));
    } else {
        // Word, letters refused, times, what was written instead.
        const double colonne[] = {0, 0.22, 0.42, 0.54};
        const auto cella = [&](int colonna, const QString &scritta) {
            const double inizio = area.left() + area.width() * colonne[colonna];
            const double fine = colonna + 1 < 4 ? area.left() + area.width() * colonne[colonna + 1] : area.right();
            pittore.drawText(QRectF(inizio, y, fine - inizio, area.bottom() - y), Qt::TextWordWrap, scritta);
        };
        pittore.setFont(grassetto);
        // The row height comes from the body font even while the bold header is drawn, so header
        // and rows are spaced alike.
        const double altezzaRiga = QFontMetricsF(testo, pittore.device()).height() * 1.3;
        cella(0, QStringLiteral("Parola"));
        cella(1, QStringLiteral("Lettere rifiutate"));
        cella(2, QStringLiteral("Volte"));
        cella(3, QStringLiteral("Che cosa ha scritto"));
        y += altezzaRiga;
        pittore.setFont(testo);
        // Rows stop at ParoleNellaPagina or at the first one that would cross the area's bottom;
        // words that do not fit are left off, with no second page.
        for (qsizetype i = 0; i < qsizetype(r.difficili.size()) && i < ParoleNellaPagina; ++i) {
            const Statistiche::Difficile &d = r.difficili[std::size_t(i)];
            if (y + altezzaRiga > area.bottom())
                break;
            cella(0, d.parola);
            cella(1, QString::number(d.rifiutate));
            cella(2, QString::number(d.volte));
            cella(3, Scambi(d));
            y += altezzaRiga;
        }
    }
    pittore.restore();
}

bool ScriviPdf(const QString &file, const std::vector<Pagina> &pagine, QString &errore)
{
    const auto fallito = [&](const QString &perche) {
        errore = QStringLiteral("Non si può scrivere il PDF in %1: %2").arg(QDir::toNativeSeparators(file), perche);
        return false;
    };
    if (pagine.empty()) {
        errore = QStringLiteral("Non c'è nessun quaderno da esportare.");
        return false;
    }
    QSaveFile salvato(file);
    if (!salvato.open(QIODevice::WriteOnly))
        return fallito(salvato.errorString());
    {
        QPdfWriter pdf(&salvato);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("I quaderni di zibaldo"));
        pdf.setCreator(QStringLiteral("zibaldo"));
        QPainter pittore;
        if (!pittore.begin(&pdf))
            return fallito(QStringLiteral("il PDF non si può comporre."));
        pittore.setRenderHint(QPainter::Antialiasing);
        // The drawable area is the page inside the 15 mm margins, in pixels at 300 dpi, with its
        // corner at the painter's origin.
        const QRectF area(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
        for (std::size_t i = 0; i < pagine.size(); ++i) {
            // Every page after the first begins on a fresh sheet; the first is already open once
            // the painter begins.
            if (i > 0 && !pdf.newPage())
                return fallito(QStringLiteral("una pagina non si può aggiungere."));
            Disegna(pittore, area, pagine[i]);
        }
        pittore.end();
    }
    if (!salvato.commit())
        return fallito(salvato.errorString());
    return true;
}

} // namespace Resoconto
