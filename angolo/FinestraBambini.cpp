// SPDX-License-Identifier: GPL-3.0-or-later
#include "FinestraBambini.h"
#include "Comandi.h"

#include "ChiGioca.h"
#include "Libreria.h"
#include "RicercaFigure.h"

#include <QBuffer>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The picture of a child in a list, small.
QIcon Icona(const QString &percorso)
{
    // ChiGioca::Figura gives the picture at 48 pixels, the icon size set on both lists. A null
    // pixmap becomes an empty icon, so the row shows the name alone.
    const QPixmap figura = ChiGioca::Figura(percorso, 48);
    return figura.isNull() ? QIcon() : QIcon(figura);
}

} // namespace

// Takes its own Bambini and the library opener by value and moves them in. The library is asked
// for only when a picture is chosen, in figuraDallaLibreria. The constructor builds and wires the
// widgets, then fills both lists once through aggiorna.
FinestraBambini::FinestraBambini(Bambini profili, ApriLibreria libreria, QWidget *genitore)
    : QWidget(genitore, Qt::Window), bambini(std::move(profili)), apriLibreria(std::move(libreria))
{
    setWindowTitle(QStringLiteral("Bambini"));
    elenco = new QListWidget(this);
    elenco->setAccessibleName(QStringLiteral("Bambini"));
    elenco->setIconSize(QSize(48, 48));
    nome = new QLineEdit(this);
    nome->setAccessibleName(QStringLiteral("Nome del bambino"));
    // The field accepts up to twice Bambini::MassimoNome characters. Whether a name is acceptable
    // is decided by the Bambini call that receives it, and its error text is shown through avvisa.
    nome->setMaxLength(Bambini::MassimoNome * 2);
    auto *bottoneNuovo = Bottone(QStringLiteral("&Nuovo bambino"), this);
    bottoneRinomina = Bottone(QStringLiteral("&Rinomina"), this);
    bottoneFigura = Bottone(QStringLiteral("Cambia &figura"), this);
    bottoneTogli = Bottone(QStringLiteral("&Togli"), this);
    elencoTolti = new QListWidget(this);
    elencoTolti->setAccessibleName(QStringLiteral("Bambini tolti"));
    elencoTolti->setIconSize(QSize(48, 48));
    bottoneRiporta = Bottone(QStringLiteral("Ri&porta"), this);
    auto *bottoneChiudi = Bottone(QStringLiteral("&Chiudi"), this);
    avviso = new QLabel(this);
    avviso->setAccessibleName(QStringLiteral("Avviso"));
    avviso->setWordWrap(true);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(Etichetta(QStringLiteral("&Bambini"), elenco, this));
    sinistra->addWidget(elenco);
    auto *destra = new QVBoxLayout;
    auto *rigaNome = new QHBoxLayout;
    rigaNome->addWidget(Etichetta(QStringLiteral("No&me:"), nome, this));
    rigaNome->addWidget(nome, 1);
    destra->addLayout(rigaNome);
    auto *comandi = new QHBoxLayout;
    comandi->addWidget(bottoneNuovo);
    comandi->addWidget(bottoneRinomina);
    comandi->addWidget(bottoneFigura);
    comandi->addWidget(bottoneTogli);
    destra->addLayout(comandi);
    destra->addSpacing(12);
    destra->addWidget(Etichetta(QStringLiteral("Tolt&i (i loro dati sono tenuti da parte):"), elencoTolti, this));
    destra->addWidget(elencoTolti, 1);
    auto *rigaRiporta = new QHBoxLayout;
    rigaRiporta->addWidget(bottoneRiporta);
    rigaRiporta->addStretch();
    rigaRiporta->addWidget(bottoneChiudi);
    destra->addLayout(rigaRiporta);
    destra->addWidget(avviso);
    auto *tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(destra, 2);

    // The row passed by the signal is dropped: scegli reads the current row itself through scelto.
    connect(elenco, &QListWidget::currentRowChanged, this, &FinestraBambini::scegli);
    // A screen reader chooses an item by selecting it: the choice is the current one then.
    for (QListWidget *lista : {elenco, elencoTolti}) {
        connect(lista, &QListWidget::itemSelectionChanged, this, [lista] {
            const QList<QListWidgetItem *> scelte = lista->selectedItems();
            // Only a single selected item that is not yet current moves the current item. Setting
            // it selects the same item again, and this check stops that from looping back here.
            if (scelte.size() == 1 && scelte.first() != lista->currentItem())
                lista->setCurrentItem(scelte.first());
        });
    }
    // Riporta works only while a removed child is current. Row -1, from an empty or freshly
    // cleared list, turns it off.
    connect(elencoTolti, &QListWidget::currentRowChanged, this, [this](int riga) { bottoneRiporta->setEnabled(riga >= 0); });
    connect(bottoneNuovo, &QPushButton::clicked, this, &FinestraBambini::nuovo);
    connect(bottoneRinomina, &QPushButton::clicked, this, &FinestraBambini::rinomina);
    // Enter in the name field renames the chosen child when there is one, and otherwise creates a
    // new child with the typed name.
    connect(nome, &QLineEdit::returnPressed, this, [this] { scelto() ? rinomina() : nuovo(); });
    connect(bottoneFigura, &QPushButton::clicked, this, &FinestraBambini::cambiaFigura);
    connect(bottoneTogli, &QPushButton::clicked, this, &FinestraBambini::togli);
    connect(bottoneRiporta, &QPushButton::clicked, this, &FinestraBambini::riporta);
    connect(bottoneChiudi, &QPushButton::clicked, this, &QWidget::close);
    // Called with no id to select, so the first fill leaves no child current and the rename,
    // picture and remove buttons start disabled.
    aggiorna();
    resize(700, 500);
}

void FinestraBambini::avvisa(const QString &testo)
{
    // An empty text clears the message. nuovo relies on this to tell a fresh failure reason apart
    // from an old one.
    avviso->setText(testo);
    // Its name is "Avviso": a screen reader finds the message itself in the description.
    avviso->setAccessibleDescription(testo);
}

// aggiorna fills the list from `tutti` in the same order, so row i is tutti[i]. Row -1, or a row
// past the end of `tutti`, gives nothing. The child is returned as a copy, so it stays valid after
// the list is rebuilt.
std::optional<Bambini::Bambino> FinestraBambini::scelto() const
{
    const int riga = elenco->currentRow();
    return riga >= 0 && riga < tutti.size() ? std::optional(tutti.at(riga)) : std::nullopt;
}

void FinestraBambini::aggiorna(const QString &daScegliere)
{
    // Both lists are read again from Bambini on every refresh, so the window shows what is stored
    // and not a cached copy.
    tutti = bambini.tutti();
    tolti = bambini.tolti();
    {
        // Signals are blocked while clearing and refilling, so scegli is not called once per
        // intermediate row. It runs once, at the end of aggiorna.
        const QSignalBlocker blocco(elenco);
        elenco->clear();
        int riga = -1;
        for (const Bambini::Bambino &bambino : std::as_const(tutti)) {
            new QListWidgetItem(Icona(bambini.figura(bambino.id)), bambino.nome, elenco);
            // For example, with three children and daScegliere holding the second one's id, riga
            // ends at 1. An id that is not found leaves -1, and the list ends with no current row.
            if (bambino.id == daScegliere)
                riga = elenco->count() - 1;
        }
        elenco->setCurrentRow(riga);
    }
    elencoTolti->clear();
    for (const Bambini::Tolto &tolto : std::as_const(tolti)) {
        const QString quando = tolto.quando.toString(QStringLiteral("d/M/yyyy 'alle' H:mm"));
        // A removed child's icon is read from their kept folder under radiceTolti, by the file
        // name Bambini::FileFigura.
        new QListWidgetItem(Icona(bambini.radiceTolti() + u'/' + tolto.cartella + u'/' + QLatin1String(Bambini::FileFigura)),
                            QStringLiteral("%1, da parte dal %2").arg(tolto.nome, quando), elencoTolti);
    }
    // After the rebuild nothing in the removed list is chosen, so Riporta waits for a new choice.
    bottoneRiporta->setEnabled(false);
    scegli();
}

void FinestraBambini::scegli()
{
    const std::optional<Bambini::Bambino> bambino = scelto();
    // The chosen child's name goes into the field, ready to be edited for a rename. With no child
    // chosen the field is emptied, ready for a new name.
    nome->setText(bambino ? bambino->nome : QString());
    for (QPushButton *bottone : {bottoneRinomina, bottoneFigura, bottoneTogli})
        bottone->setEnabled(bambino.has_value());
}

std::optional<std::pair<QByteArray, QString>> FinestraBambini::figuraDallaLibreria(const QString &perChi,
                                                                                 const QString &cerca)
{
    QString errore;
    // The library opener may fail, for example when its files cannot be opened. Its reason is then
    // shown and no dialog appears.
    const Libreria *libreria = apriLibreria(errore);
    if (!libreria) {
        avvisa(errore);
        return std::nullopt;
    }
    QDialog dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("La figura di %1").arg(perChi));
    auto *ricerca = new RicercaFigure(*libreria, &dialogo);
    auto *spiegazione = new QLabel(QStringLiteral("Una figura che %1 riconosce: cerca una parola, poi Invio.").arg(perChi), &dialogo);
    spiegazione->setWordWrap(true);
    auto *annulla = Bottone(QStringLiteral("Annulla"), &dialogo);
    auto *tutto = new QVBoxLayout(&dialogo);
    tutto->addWidget(spiegazione);
    tutto->addWidget(ricerca, 1);
    tutto->addWidget(annulla, 0, Qt::AlignRight);
    // voce stays -1 unless figuraScelta arrives. Capturing it and the dialog by reference holds
    // because exec blocks until the dialog closes, inside this function.
    int voce = -1;
    connect(ricerca, &RicercaFigure::figuraScelta, &dialogo, [&voce, &dialogo](int scelta) {
        voce = scelta;
        dialogo.accept();
    });
    connect(annulla, &QPushButton::clicked, &dialogo, &QDialog::reject);
    ricerca->campo()->setText(cerca);
    // The suggested word is selected, so typing replaces it rather than adding to it.
    ricerca->campo()->selectAll();
    ricerca->setFocus();
    dialogo.resize(640, 520);
    // Closing with Annulla or the window's close button rejects the dialog, and nothing is
    // returned.
    if (dialogo.exec() != QDialog::Accepted || voce < 0)
        return std::nullopt;

    const QImage miniatura = libreria->miniatura(voce, ChiGioca::LatoFigura);
    // Square, the picture in the middle: every tile alike.
    QImage immagine(ChiGioca::LatoFigura, ChiGioca::LatoFigura, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    // The picture is centred by its offsets. For example, if LatoFigura were 256 and the thumbnail
    // 256×192, it is drawn at (0, 32) with transparent bands above and below.
    pittore.drawImage((immagine.width() - miniatura.width()) / 2, (immagine.height() - miniatura.height()) / 2, miniatura);
    // The painter is ended before the image is saved, so every drawing step is finished on the
    // image.
    pittore.end();
    QByteArray png;
    QBuffer buffer(&png);
    // A null thumbnail is rejected only here, after the empty square was painted. A failed PNG
    // encoding gives the same message.
    if (miniatura.isNull() || !buffer.open(QIODevice::WriteOnly) || !immagine.save(&buffer, "PNG")) {
        avvisa(QStringLiteral("Questa figura non si può disegnare: scegline un'altra."));
        return std::nullopt;
    }
    // The second value is the library entry's name, which mettiFigura hands to
    // Bambini::cambiaFigura together with the PNG bytes.
    return std::pair(png, libreria->voci().at(std::size_t(voce)).nome);
}

// Returns true only when a picture was chosen and saved. On a cancel avviso is left untouched; on
// a library, drawing or saving failure it holds the reason.
bool FinestraBambini::mettiFigura(const QString &id, const QString &perChi, const QString &cerca)
{
    const std::optional<std::pair<QByteArray, QString>> figura = figuraDallaLibreria(perChi, cerca);
    if (!figura)
        return false;
    QString errore;
    if (!bambini.cambiaFigura(id, figura->first, figura->second, errore)) {
        avvisa(errore);
        return false;
    }
    return true;
}

void FinestraBambini::nuovo()
{
    QString errore;
    // The two empty arguments create the child with nothing beyond the name. The picture is added
    // just after, by mettiFigura.
    const std::optional<QString> id = bambini.crea(nome->text(), {}, {}, errore);
    if (!id) {
        avvisa(errore);
        nome->setFocus();
        return;
    }
    // The messages use the typed name without its surrounding spaces.
    const QString chi = nome->text().trimmed();
    // The list is refreshed first, so the new child is listed and current while the picture dialog
    // is open.
    aggiorna(*id);
    // Clearing the message here means any text in avviso after mettiFigura is this attempt's
    // failure reason.
    avvisa({});
    // The picture at once: a child who cannot read yet finds themselves by it.
    if (mettiFigura(*id, chi, {})) {
        avvisa(QStringLiteral("%1 ora gioca con la sua figura.").arg(chi));
    } else {
        const QString perche = avviso->text();
        // The reason, if any, stays on the first line, and the hint to use «Cambia figura» follows
        // it.
        avvisa((perche.isEmpty() ? QString() : perche + u'\n')
               + QStringLiteral("%1 non ha ancora una figura: «Cambia figura» gliela dà.").arg(chi));
    }
    // A second refresh shows the new child's icon, once the picture has been saved.
    aggiorna(*id);
    elenco->setFocus();
}

void FinestraBambini::rinomina()
{
    const std::optional<Bambini::Bambino> bambino = scelto();
    if (!bambino)
        return;
    QString errore;
    if (!bambini.rinomina(bambino->id, nome->text(), errore)) {
        avvisa(errore);
        return;
    }
    // bambino was copied before the rename, so it still holds the old name for this message.
    avvisa(QStringLiteral("%1 ora si chiama %2.").arg(bambino->nome, nome->text().trimmed()));
    aggiorna(bambino->id);
}

void FinestraBambini::cambiaFigura()
{
    const std::optional<Bambini::Bambino> bambino = scelto();
    if (!bambino)
        return;
    // The search starts from what the current picture shows, bambino->figura. The list is
    // refreshed even on a failure, and the same child stays chosen.
    if (mettiFigura(bambino->id, bambino->nome, bambino->figura))
        avvisa(QStringLiteral("Figura di %1 salvata.").arg(bambino->nome));
    aggiorna(bambino->id);
    elenco->setFocus();
}

void FinestraBambini::togli()
{
    const std::optional<Bambini::Bambino> bambino = scelto();
    if (!bambino)
        return;
    QMessageBox domanda(QMessageBox::Question, QStringLiteral("Togli %1").arg(bambino->nome),
                        QStringLiteral("Togliere %1 dai bambini che giocano?\n\nIl suo quaderno e le sue posizioni non sono "
                                       "cancellati: restano da parte, e «Riporta» li ridà.")
                            .arg(bambino->nome),
                        QMessageBox::NoButton, this);
    QPushButton *si = domanda.addButton(QStringLiteral("Togli"), QMessageBox::AcceptRole);
    si->setAccessibleName(QStringLiteral("Togli"));
    QPushButton *no = domanda.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
    no->setAccessibleName(QStringLiteral("Annulla"));
    // Annulla is the default button, so Enter alone never removes a child.
    domanda.setDefaultButton(no);
    domanda.exec();
    // Escape or closing the box leaves clickedButton different from si, and that counts as no.
    if (domanda.clickedButton() != si)
        return;
    QString errore;
    if (!bambini.togli(bambino->id, errore)) {
        avvisa(errore);
        return;
    }
    avvisa(QStringLiteral("%1 non è più fra i bambini che giocano; il quaderno e le posizioni sono tenuti da parte.")
               .arg(bambino->nome));
    // With no id given, the removed child is gone from the list and no child is current.
    aggiorna();
    elenco->setFocus();
}

void FinestraBambini::riporta()
{
    const int riga = elencoTolti->currentRow();
    // elencoTolti is built from `tolti` in the same order, so the row indexes it directly.
    if (riga < 0 || riga >= tolti.size())
        return;
    const Bambini::Tolto tolto = tolti.at(riga);
    QString errore;
    // The child is brought back by their kept folder. The id returned is then made current in the
    // main list.
    const std::optional<QString> id = bambini.riporta(tolto.cartella, errore);
    if (!id) {
        avvisa(errore);
        return;
    }
    avvisa(QStringLiteral("%1 è di nuovo fra i bambini che giocano, con il suo quaderno e le sue posizioni.").arg(tolto.nome));
    aggiorna(*id);
    elenco->setFocus();
}
