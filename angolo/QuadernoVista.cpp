// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuadernoVista.h"
#include "Comandi.h"

#include "Grafici.h"
#include "Resoconto.h"
#include "Ripasso.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

QLocale Italiano()
{
    return QLocale(QLocale::Italian, QLocale::Italy);
}

QChartView *Grafo(const QString &nome, QWidget *genitore)
{
    auto *vista = ConNome(new QChartView(genitore), nome);
    vista->setRenderHint(QPainter::Antialiasing);
    // Strong focus lets Tab reach a chart, so a screen reader reads its name and the description
    // set by Metti.
    vista->setFocusPolicy(Qt::StrongFocus);
    vista->setMinimumHeight(240);
    return vista;
}

// A table read, not edited; Tab leaves it for the next control.
QTableWidget *Tabella(const QString &nome, const QStringList &colonne, QWidget *genitore)
{
    auto *tabella = ConNome(new QTableWidget(0, int(colonne.size()), genitore), nome);
    tabella->setHorizontalHeaderLabels(colonne);
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    tabella->setTabKeyNavigation(false);
    tabella->verticalHeader()->hide();
    // Each column as wide as what it holds, the last one to the table's edge.
    tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabella->horizontalHeader()->setStretchLastSection(true);
    return tabella;
}

void Cella(QTableWidget *tabella, int riga, int colonna, const QString &testo)
{
    // The table takes ownership of the new item, and any item already in that cell is replaced.
    tabella->setItem(riga, colonna, new QTableWidgetItem(testo));
}

void Numero(QTableWidget *tabella, int riga, int colonna, int numero)
{
    auto *cella = new QTableWidgetItem;
    // A number, so that a click on the header sorts it as one.
    cella->setData(Qt::DisplayRole, numero);
    tabella->setItem(riga, colonna, cella);
}

// The view owns the chart it shows; the one before goes.
void Metti(QChartView *vista, std::unique_ptr<QChart> grafico, const QString &descrizione)
{
    QChart *prima = vista->chart();
    // The new chart is set before the old one is deleted, so the view never holds a deleted chart.
    vista->setChart(grafico.release());
    delete prima;
    vista->setAccessibleDescription(descrizione);
}

QString Per(double valore)
{
    // One decimal with an Italian comma, for example 0.25 → "0,3".
    return Italiano().toString(valore, 'f', 1);
}

QString Scambi(const std::vector<Statistiche::Sostituzione> &sostituzioni)
{
    QStringList testi;
    for (const Statistiche::Sostituzione &s : sostituzioni)
        testi << Statistiche::Descrivi(s) + (s.volte > 1 ? QStringLiteral(" (%1 volte)").arg(s.volte) : QString());
    return testi.join(QStringLiteral(", "));
}

QString Giorno(const QDateTime &quando)
{
    return Italiano().toString(quando.date(), QStringLiteral("d/M/yyyy"));
}

// A name as part of a file's name: no folder in it.
QString PerFile(QString nome)
{
    // For example "A/B" becomes "A-B", so the proposed file stays in the chosen folder.
    return nome.replace(u'/', u'-').replace(u'\\', u'-');
}

QString Rovinate(int quante)
{
    // "1 riga rovinata saltata" in the singular; any other count takes the plural form.
    return quante == 1 ? QStringLiteral("1 riga rovinata saltata") : QStringLiteral("%1 righe rovinate saltate").arg(quante);
}

} // namespace

// bambini is built from liste.cartellaDati(), and leggi starts the first reading in the
// background. The window is usable only after calcolato has filled the combo boxes.
QuadernoVista::QuadernoVista(const Liste &l, QString p, QWidget *genitore)
    : QWidget(genitore, Qt::Window), liste(l), bambini(l.cartellaDati()), programma(std::move(p))
{
    setWindowTitle(QStringLiteral("Zibaldo - i quaderni dei bambini"));

    bambino = ConNome(new QComboBox(this), QStringLiteral("Bambino"));
    lista = ConNome(new QComboBox(this), QStringLiteral("Lista"));
    bottonePdf = Bottone(QStringLiteral("Esporta &PDF"), this);
    bottoneCsv = Bottone(QStringLiteral("Esporta C&SV"), this);
    letturaAvviso = ConNome(new QLabel(this), QStringLiteral("Lettura"));
    letturaAvviso->setWordWrap(true);
    riassunto = ConNome(new QLabel(this), QStringLiteral("Riassunto"));
    riassunto->setWordWrap(true);

    // Page 0 shows one child and page 1 the whole class. mostra switches between them from the
    // Bambino choice.
    pagine = new QStackedWidget(this);
    auto *paginaBambino = new QWidget(pagine);
    grafoParole = Grafo(QStringLiteral("Parole finite"), paginaBambino);
    grafoRifiutate = Grafo(QStringLiteral("Lettere rifiutate per parola"), paginaBambino);
    difficili = Tabella(QStringLiteral("Parole più difficili"),
                        {QStringLiteral("Parola"), QStringLiteral("Lettere rifiutate"), QStringLiteral("Volte"),
                         QStringLiteral("Ultima volta"), QStringLiteral("Che cosa ha scritto")},
                        paginaBambino);
    sostituzioni = Tabella(QStringLiteral("Lettere scambiate"),
                           {QStringLiteral("Che cosa ha scritto"), QStringLiteral("Volte"), QStringLiteral("Ultima volta")},
                           paginaBambino);
    // The drawer the practice list goes in, one button each, as in the corner.
    cassetto = new QButtonGroup(this);
    auto *rigaRipasso = new QHBoxLayout;
    // One button per drawer, with ids 0 up to Liste::Cassetti - 1; the first is checked. The
    // checked id is what ripasso passes to Ripasso::Fai.
    for (int i = 0; i < Liste::Cassetti; ++i) {
        auto *scelta = ConNome(new QRadioButton(QStringLiteral("LIVELLO %1").arg(i + 1), paginaBambino),
                               QStringLiteral("LIVELLO %1").arg(i + 1));
        scelta->setChecked(i == 0);
        cassetto->addButton(scelta, i);
    }
    bottoneRipasso = Bottone(QStringLiteral("Parole da &ripassare"), paginaBambino);
    rigaRipasso->addWidget(bottoneRipasso);
    // The label's shortcut moves focus to the first drawer button.
    rigaRipasso->addWidget(Etichetta(QStringLiteral("nel &cassetto:"), cassetto->button(0), paginaBambino));
    for (QAbstractButton *scelta : cassetto->buttons())
        rigaRipasso->addWidget(scelta);
    rigaRipasso->addStretch();
    auto *grigliaBambino = new QGridLayout(paginaBambino);
    grigliaBambino->setContentsMargins(0, 0, 0, 0);
    grigliaBambino->addWidget(grafoParole, 0, 0);
    grigliaBambino->addWidget(grafoRifiutate, 0, 1);
    grigliaBambino->addWidget(Etichetta(QStringLiteral("Parole più &difficili"), difficili, paginaBambino), 1, 0);
    grigliaBambino->addWidget(Etichetta(QStringLiteral("Lettere sc&ambiate"), sostituzioni, paginaBambino), 1, 1);
    grigliaBambino->addWidget(difficili, 2, 0);
    grigliaBambino->addWidget(sostituzioni, 2, 1);
    grigliaBambino->addLayout(rigaRipasso, 3, 0, 1, 2);
    grigliaBambino->setRowStretch(0, 3);
    grigliaBambino->setRowStretch(2, 2);
    pagine->addWidget(paginaBambino);

    auto *paginaClasse = new QWidget(pagine);
    grafoClasse = Grafo(QStringLiteral("La classe a confronto"), paginaClasse);
    classe = Tabella(QStringLiteral("La classe"),
                     {QStringLiteral("Bambino"), QStringLiteral("Parole finite"), QStringLiteral("Lettere rifiutate"),
                      QStringLiteral("Per parola"), QStringLiteral("Parole più difficili")},
                     paginaClasse);
    auto *colonnaClasse = new QVBoxLayout(paginaClasse);
    colonnaClasse->setContentsMargins(0, 0, 0, 0);
    colonnaClasse->addWidget(grafoClasse, 3);
    colonnaClasse->addWidget(Etichetta(QStringLiteral("La classe a c&onfronto"), classe, paginaClasse));
    colonnaClasse->addWidget(classe, 2);
    pagine->addWidget(paginaClasse);

    avviso = ConNome(new QLabel(this), QStringLiteral("Avviso"));
    avviso->setWordWrap(true);

    auto *scelte = new QHBoxLayout;
    scelte->addWidget(Etichetta(QStringLiteral("&Bambino:"), bambino, this));
    scelte->addWidget(bambino, 1);
    scelte->addWidget(Etichetta(QStringLiteral("&Lista:"), lista, this));
    scelte->addWidget(lista, 1);
    scelte->addStretch();
    scelte->addWidget(bottonePdf);
    scelte->addWidget(bottoneCsv);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(scelte);
    tutto->addWidget(letturaAvviso);
    tutto->addWidget(riassunto);
    tutto->addWidget(pagine, 1);
    tutto->addWidget(avviso);

    // These controls stay disabled until the first result arrives and calcolato fills the combo
    // boxes.
    for (QWidget *w : std::initializer_list<QWidget *>{bambino, lista, bottonePdf, bottoneCsv, bottoneRipasso})
        w->setEnabled(false);
    // The first reading and every recalculation run through the same watcher, so each of them ends
    // in calcolato.
    connect(&lavoro, &QFutureWatcher<Calcolo>::finished, this, &QuadernoVista::calcolato);
    // Changing the child only redraws from summaries already computed. Changing the list needs a
    // new calculation, because the summaries depend on it.
    connect(bambino, &QComboBox::currentIndexChanged, this, &QuadernoVista::mostra);
    connect(lista, &QComboBox::currentIndexChanged, this, &QuadernoVista::calcola);
    connect(bottonePdf, &QPushButton::clicked, this, &QuadernoVista::esportaPdf);
    connect(bottoneCsv, &QPushButton::clicked, this, &QuadernoVista::esportaCsv);
    connect(bottoneRipasso, &QPushButton::clicked, this, &QuadernoVista::ripasso);
    // Escape closes the window.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);

    leggi();
}

QuadernoVista::~QuadernoVista() = default;

// Runs on a worker thread. It gives one Letto per child, in the order of `tutti`, each with its
// notebook and any reading error, then the lists used across all the notebooks.
QuadernoVista::Lettura QuadernoVista::Leggi(const QList<Bambini::Bambino> &tutti, const Bambini &dove)
{
    Lettura lettura;
    lettura.bambini.reserve(std::size_t(tutti.size()));
    for (const Bambini::Bambino &b : tutti)
        lettura.bambini.push_back({b, {}, {}});
    // The notebooks are read in parallel, in place. Each call writes only its own element and
    // reads the shared Bambini.
    QtConcurrent::blockingMap(lettura.bambini, [&dove](Letto &letto) {
        letto.quaderno = Quaderno::LeggiFile(dove.quaderno(letto.bambino.id), &letto.errore);
    });
    // These pointers into lettura.bambini are used only by ListeUsate, inside this function.
    std::vector<const Statistiche::Righe *> quaderni;
    for (const Letto &letto : lettura.bambini)
        quaderni.push_back(&letto.quaderno.righe);
    lettura.liste = Statistiche::ListeUsate(quaderni);
    return lettura;
}

// Gives one Riassunto per child, in the same order as lettura.bambini. An empty lista stands for
// every list, the same data as the "Tutte le liste" item.
std::vector<Statistiche::Riassunto> QuadernoVista::Calcola(const Lettura &lettura, const QString &lista)
{
    // By iterators: given the container, Qt Concurrent would copy every notebook first.
    return QtConcurrent::blockingMapped<std::vector<Statistiche::Riassunto>>(
        lettura.bambini.cbegin(), lettura.bambini.cend(),
        [&lista](const Letto &letto) { return Statistiche::Riassumi(letto.quaderno.righe, lista); });
}

void QuadernoVista::leggi()
{
    letturaAvviso->setText(QStringLiteral("Lettura dei quaderni…"));
    // The job captures a copy of the children and the folder, and builds its own Bambini on the
    // worker thread, so it never touches this widget. The reading is held in a shared const
    // pointer, so later recalculations reuse it without reading the files again.
    lavoro.setFuture(QtConcurrent::run([tutti = bambini.tutti(), cartella = liste.cartellaDati()] {
        const Bambini dove(cartella);
        auto letti = std::make_shared<const Lettura>(Leggi(tutti, dove));
        std::vector<Statistiche::Riassunto> figure = Calcola(*letti, QString());
        return Calcolo{std::move(letti), QString(), std::move(figure)};
    }));
}

void QuadernoVista::calcola()
{
    // Nothing can be recalculated before the first reading has arrived.
    if (!lettura)
        return;
    // Only one job runs in the watcher at a time. A change made meanwhile is only marked here, and
    // calcolato starts it when the current job finishes.
    if (lavoro.isRunning()) {
        daRifare = true;
        return;
    }
    mostrate = false;
    // The job holds the shared reading and a copy of the chosen key, so it uses nothing of the
    // widget while it runs.
    lavoro.setFuture(QtConcurrent::run([letti = lettura, scelta = listaScelta()] {
        return Calcolo{letti, scelta, Calcola(*letti, scelta)};
    }));
}

void QuadernoVista::calcolato()
{
    Calcolo calcolo = lavoro.result();
    // Only the first result fills the combo boxes. Their signals are blocked so filling them does
    // not call mostra or calcola before riassunti is set.
    if (!lettura) {
        lettura = calcolo.lettura;
        const QSignalBlocker bloccoBambino(bambino);
        const QSignalBlocker bloccoLista(lista);
        bambino->addItem(QStringLiteral("Tutta la classe"));
        for (const Letto &letto : lettura->bambini)
            bambino->addItem(letto.bambino.nome);
        // One child alone is no class.
        bambino->setCurrentIndex(lettura->bambini.size() == 1 ? 1 : 0);
        lista->addItem(QStringLiteral("Tutte le liste"), QString());
        for (const Statistiche::ListaUsata &l : lettura->liste)
            lista->addItem(l.titolo.isEmpty() ? l.chiave : l.titolo, l.chiave);
        bambino->setEnabled(!lettura->bambini.empty());
        lista->setEnabled(!lettura->bambini.empty());
    }
    riassunti = std::move(calcolo.riassunti);
    listaCalcolata = calcolo.lista;
    // For example, list A is chosen and then B while A's job runs: B sets daRifare, and when A
    // finishes this starts B's job instead of showing A's numbers. An empty result set, with no
    // list chosen yet, computes nothing again.
    if (daRifare || listaCalcolata != listaScelta()) {
        daRifare = false;
        calcola();
        return;
    }
    mostra();
}

std::optional<std::size_t> QuadernoVista::bambinoScelto() const
{
    const int indice = bambino->currentIndex();
    // Index 0, or -1 with an empty box, means the whole class. For example, index 3 gives child 2.
    if (!lettura || indice <= 0 || std::size_t(indice) > lettura->bambini.size())
        return std::nullopt;
    return std::size_t(indice - 1);
}

QString QuadernoVista::listaScelta() const
{
    return lista->currentData().toString();
}

QString QuadernoVista::nomeLista() const
{
    // Index 0 or an empty box gives "Tutte le liste", which is the name printed on the PDF pages.
    return lista->currentIndex() <= 0 ? QStringLiteral("Tutte le liste") : QStringLiteral("Lista %1").arg(lista->currentText());
}

void QuadernoVista::mostra()
{
    // Summaries that do not match the children one by one are never shown. Before the first result
    // nothing is drawn.
    if (!lettura || riassunti.size() != lettura->bambini.size())
        return;
    mostraLettura();
    const std::optional<std::size_t> scelto = bambinoScelto();
    if (scelto) {
        pagine->setCurrentIndex(0);
        mostraBambino(*scelto);
    } else {
        pagine->setCurrentIndex(1);
        mostraClasse();
    }
    const bool qualcuno = !lettura->bambini.empty();
    bottonePdf->setEnabled(qualcuno);
    bottoneCsv->setEnabled(qualcuno);
    // Ripasso needs a single child with at least one difficult word.
    bottoneRipasso->setEnabled(scelto && !riassunti[*scelto].difficili.empty());
    mostrate = true;
}

void QuadernoVista::mostraLettura()
{
    // An empty class shows a hint instead of reading errors.
    if (lettura->bambini.empty()) {
        letturaAvviso->setText(QStringLiteral("Non ci sono ancora bambini: si aggiungono nell'angolo della maestra."));
        return;
    }
    const std::optional<std::size_t> scelto = bambinoScelto();
    QStringList righe;
    int rovinate = 0;
    QStringList conRovinate;
    for (std::size_t i = 0; i < lettura->bambini.size(); ++i) {
        // With one child chosen, only that child's problems are reported; for the class,
        // everyone's are.
        if (scelto && *scelto != i)
            continue;
        const Letto &letto = lettura->bambini[i];
        if (!letto.errore.isEmpty())
            righe << QStringLiteral("Il quaderno di %1 non si può leggere: %2").arg(letto.bambino.nome, letto.errore);
        if (letto.quaderno.scartate > 0) {
            rovinate += letto.quaderno.scartate;
            conRovinate << letto.bambino.nome;
        }
    }
    if (rovinate > 0)
        righe.prepend(QStringLiteral("%1 (%2).").arg(Rovinate(rovinate), conRovinate.join(QStringLiteral(", "))));
    letturaAvviso->setText(righe.join(u'\n'));
    // The description repeats the text, so a screen reader reads the message itself under the name
    // "Lettura".
    letturaAvviso->setAccessibleDescription(letturaAvviso->text());
}

void QuadernoVista::mostraBambino(std::size_t indice)
{
    const Statistiche::Riassunto &r = riassunti[indice];
    const QString &nome = lettura->bambini[indice].bambino.nome;
    // A child with no finished words gets one sentence instead of zeros and an empty ratio.
    riassunto->setText(r.parole == 0 ? QStringLiteral("%1 non ha ancora finito parole qui.").arg(nome)
                                     : QStringLiteral("%1: %2 parole finite, %3 lettere rifiutate (%4 per parola).")
                                           .arg(nome)
                                           .arg(r.parole)
                                           .arg(r.rifiutate)
                                           .arg(Per(r.perParola())));
    riassunto->setAccessibleDescription(riassunto->text());
    // Both charts and their descriptions use the same periods, days or weeks.
    const Grafici::Periodi periodi = Grafici::DaGiorni(r.giorni);
    std::unique_ptr<QChart> parole = Grafici::Parole(periodi);
    // The title is read from the chart before Metti takes ownership of it.
    const QString descrizioneParole = Grafici::Descrizione(parole->title(), periodi, false);
    Metti(grafoParole, std::move(parole), descrizioneParole);
    std::unique_ptr<QChart> rifiutate = Grafici::Rifiutate(periodi);
    const QString descrizioneRifiutate = Grafici::Descrizione(rifiutate->title(), periodi, true);
    Metti(grafoRifiutate, std::move(rifiutate), descrizioneRifiutate);

    // Sorting is off while the rows are written, so row i stays at index i until filling ends.
    difficili->setSortingEnabled(false);
    difficili->setRowCount(int(r.difficili.size()));
    for (int i = 0; i < int(r.difficili.size()); ++i) {
        const Statistiche::Difficile &d = r.difficili[std::size_t(i)];
        Cella(difficili, i, 0, d.parola);
        Numero(difficili, i, 1, d.rifiutate);
        Numero(difficili, i, 2, d.volte);
        Cella(difficili, i, 3, Giorno(d.ultima));
        Cella(difficili, i, 4, Scambi(d.sostituzioni));
    }
    sostituzioni->setRowCount(int(r.sostituzioni.size()));
    for (int i = 0; i < int(r.sostituzioni.size()); ++i) {
        const Statistiche::Sostituzione &s = r.sostituzioni[std::size_t(i)];
        Cella(sostituzioni, i, 0, Statistiche::Descrivi(s));
        Numero(sostituzioni, i, 1, s.volte);
        Cella(sostituzioni, i, 2, Giorno(s.ultima));
    }
}

void QuadernoVista::mostraClasse()
{
    std::vector<Grafici::DelBambino> perBambino;
    int parole = 0, rifiutate = 0;
    // One row per child, in the same order as the class chart.
    classe->setRowCount(int(riassunti.size()));
    for (std::size_t i = 0; i < riassunti.size(); ++i) {
        const Statistiche::Riassunto &r = riassunti[i];
        const QString &nome = lettura->bambini[i].bambino.nome;
        perBambino.push_back({nome, r.parole, r.rifiutate});
        parole += r.parole;
        rifiutate += r.rifiutate;
        QStringList prime;
        // The first three difficult words of each child, in the order the Riassunto gives them.
        for (std::size_t j = 0; j < r.difficili.size() && j < 3; ++j)
            prime << r.difficili[j].parola;
        const int riga = int(i);
        Cella(classe, riga, 0, nome);
        Numero(classe, riga, 1, r.parole);
        Numero(classe, riga, 2, r.rifiutate);
        Cella(classe, riga, 3, Per(r.perParola()));
        Cella(classe, riga, 4, prime.join(QStringLiteral(", ")));
    }
    riassunto->setText(QStringLiteral("La classe: %1 bambini, %2 parole finite, %3 lettere rifiutate (%4 per parola).")
                           .arg(riassunti.size())
                           .arg(parole)
                           .arg(rifiutate)
                           .arg(Per(parole > 0 ? double(rifiutate) / parole : 0)));
    riassunto->setAccessibleDescription(riassunto->text());
    QStringList descrizione;
    for (const Grafici::DelBambino &b : perBambino)
        descrizione << QStringLiteral("%1 %2 parole, %3 lettere rifiutate").arg(b.nome).arg(b.parole).arg(b.rifiutate);
    // The description names every child's two numbers, so a screen reader hears what the pairs of
    // bars show.
    Metti(grafoClasse, Grafici::Classe(perBambino),
          QStringLiteral("La classe a confronto: %1.").arg(descrizione.join(QStringLiteral("; "))));
}

void QuadernoVista::avvisa(const QString &testo)
{
    avviso->setText(testo);
    avviso->setAccessibleDescription(testo);
}

void QuadernoVista::esportaPdf()
{
    // Like mostra, the export needs one summary per child.
    if (!lettura || riassunti.size() != lettura->bambini.size())
        return;
    const std::optional<std::size_t> scelto = bambinoScelto();
    const QString proposta = scelto ? QStringLiteral("quaderno di %1.pdf").arg(PerFile(lettura->bambini[*scelto].bambino.nome))
                                    : QStringLiteral("quaderni della classe.pdf");
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Esporta PDF"), QDir::home().filePath(proposta),
                                                      QStringLiteral("PDF (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    std::vector<Resoconto::Pagina> fogli;
    for (std::size_t i = 0; i < lettura->bambini.size(); ++i) {
        // Each page carries the child's name, the list's name and the summary; the whole class
        // gives one page per child.
        if (!scelto || *scelto == i)
            fogli.push_back({lettura->bambini[i].bambino.nome, nomeLista(), riassunti[i]});
    }
    QString errore;
    if (!Resoconto::ScriviPdf(file, fogli, errore)) {
        avvisa(errore);
        return;
    }
    avvisa(fogli.size() == 1 ? QStringLiteral("PDF esportato in %1.").arg(QDir::toNativeSeparators(file))
                              : QStringLiteral("PDF esportato in %1: %2 pagine, una per bambino.")
                                    .arg(QDir::toNativeSeparators(file))
                                    .arg(fogli.size()));
}

void QuadernoVista::esportaCsv()
{
    // The CSV is built from the notebook lines themselves and the chosen list key, so it does not
    // need the summaries.
    if (!lettura)
        return;
    const std::optional<std::size_t> scelto = bambinoScelto();
    const QString proposta = scelto ? QStringLiteral("quaderno di %1.csv").arg(PerFile(lettura->bambini[*scelto].bambino.nome))
                                    : QStringLiteral("quaderni della classe.csv");
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Esporta CSV"), QDir::home().filePath(proposta),
                                                      QStringLiteral("Tabelle (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    std::vector<Statistiche::DelBambino> quali;
    for (std::size_t i = 0; i < lettura->bambini.size(); ++i) {
        if (!scelto || *scelto == i)
            quali.push_back({lettura->bambini[i].bambino.nome, &lettura->bambini[i].quaderno.righe});
    }
    const QByteArray dati = Statistiche::Csv(quali, listaScelta());
    // Whole beside the destination, then put in its place: a spreadsheet never opens half of it.
    QSaveFile salvato(file);
    if (!salvato.open(QIODevice::WriteOnly) || salvato.write(dati) != dati.size() || !salvato.commit()) {
        avvisa(QStringLiteral("Non si può scrivere il CSV in %1: %2").arg(QDir::toNativeSeparators(file), salvato.errorString()));
        return;
    }
    // The count is the number of newlines less one, the first line being taken as the header. For
    // example, 6 newlines gives "5 righe".
    avvisa(QStringLiteral("CSV esportato in %1: %2 righe.").arg(QDir::toNativeSeparators(file)).arg(dati.count('\n') - 1));
}

void QuadernoVista::ripasso()
{
    const std::optional<std::size_t> scelto = bambinoScelto();
    // bambinoScelto returns a child only when lettura is set, so lettura is non-null in the size
    // check.
    if (!scelto || riassunti.size() != lettura->bambini.size())
        return;
    const Bambini::Bambino &chi = lettura->bambini[*scelto].bambino;
    QString errore;
    // The practice list is made from the chosen child's difficult words, in the drawer whose
    // button is checked.
    const std::optional<Ripasso::Fatto> fatto =
        Ripasso::Fai(liste, bambini, chi, riassunti[*scelto].difficili, cassetto->checkedId(), programma, errore);
    if (!fatto) {
        avvisa(errore);
        return;
    }
    QString testo = QStringLiteral("«%1» è nel cassetto %2 di %3: %4.")
                        .arg(fatto->nome, cassetto->checkedButton()->text(), chi.nome, fatto->parole.join(QStringLiteral(", ")));
    if (!fatto->senzaVoce.isEmpty())
        testo += QStringLiteral(" Senza voce: %1.").arg(fatto->senzaVoce.join(QStringLiteral(", ")));
    if (!fatto->senzaFigura.isEmpty())
        testo += QStringLiteral(" Senza figura: %1.").arg(fatto->senzaFigura.join(QStringLiteral(", ")));
    avvisa(testo);
    // The id of the new practice list is passed on to whoever listens for ripassoFatto.
    emit ripassoFatto(fatto->id);
}
