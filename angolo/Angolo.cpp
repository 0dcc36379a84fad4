// SPDX-License-Identifier: GPL-3.0-or-later
#include "Angolo.h"
#include "Comandi.h"

#include "Archivio.h"
#include "FiguraParola.h"
#include "FinestraBambini.h"
#include "Libreria.h"
#include "QuadernoVista.h"
#include "Sintesi.h"
#include "Spazi.h"
#include "VoceParola.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// In the list of lists, the game's own lists carry their number here.
constexpr int RuoloDelGioco = Qt::UserRole + 1;

// Refuses a letter as it is typed, and says why (the reason stays until the next message, so a
// key typed after it does not hide it); lower case becomes capitals as in the game.
class Filtro : public QValidator
{
public:
    using Controllo = QString (*)(const QString &);
    using Spazio = bool (*)(const QString &);

    // controlla gives the reason a text is refused, empty when it is fine; sta says whether the
    // text fits its place in the game; troppoLungo is shown when it does not fit; avvisa puts
    // either message in front of the teacher.
    Filtro(Controllo controlla, Spazio sta, QString troppoLungo, std::function<void(const QString &)> avvisa,
           QObject *genitore)
        : QValidator(genitore), controllo(controlla), spazio(sta), lungo(std::move(troppoLungo)),
          avviso(std::move(avvisa))
    {
    }

    // Runs on every keystroke and rewrites testo in place, so the field shows the capitals at
    // once. A reason starting "Uno spazio" or "Ci vuole" leaves the text Intermediate: kept in the
    // field, but not yet acceptable, so QLineEdit does not emit returnPressed for it. Any other
    // reason, or a text that does not fit, is Invalid, so the key is refused and the reason is
    // shown.
    State validate(QString &testo, int &) const override
    {
        testo = Lista::Maiuscole(testo);
        if (testo.isEmpty())
            return Intermediate;
        const QString perche = controllo(testo);
        // A space at the end, or not yet a letter, is a word being typed.
        const bool inCorso = perche.startsWith(QStringLiteral("Uno spazio")) || perche.startsWith(QStringLiteral("Ci vuole"));
        if (!perche.isEmpty() && !inCorso) {
            avviso(perche);
            return Invalid;
        }
        if (!spazio(testo)) {
            avviso(lungo);
            return Invalid;
        }
        // Only a text with no reason at all is Acceptable; a word still being typed stays
        // Intermediate.
        return perche.isEmpty() ? Acceptable : Intermediate;
    }

private:
    Controllo controllo;
    Spazio spazio;
    QString lungo;
    std::function<void(const QString &)> avviso;
};

} // namespace

// liste and lettore are kept as references, so both must outlive this window. The widgets are
// built first, then laid out, then connected; the lists and drawers are filled only at the end,
// when every connection is in place.
Angolo::Angolo(const Liste &elenchi, Lettore &suoni, voce::Sintesi *voci, QString programma, Microfono *m,
               QWidget *genitore)
    : QWidget(genitore), liste(elenchi), lettore(suoni), sintesi(voci), microfono(m),
      registrazioni(elenchi.cartellaDati()), cartellaProgramma(std::move(programma))
{
    setWindowTitle(QStringLiteral("Zibaldo - per la maestra"));
    // The validators report through this lambda while the teacher types, which is after
    // construction, so the avviso label made further down already exists.
    const auto mostraAvviso = [this](const QString &testo) { avvisa(testo); };

    elencoListe = ConNome(new QListWidget(this), QStringLiteral("Liste"));
    nome = ConNome(new QLineEdit(this), QStringLiteral("Nome della lista"));
    // The validator is parented to its field and is deleted with it.
    nome->setValidator(new Filtro(Lista::ControllaNome, Spazi::StaNelCassetto,
                                  QStringLiteral("Il nome non sta sul cassetto: va accorciato."), mostraAvviso, nome));
    bottoneNuovaLista = Bottone(QStringLiteral("Nuova &lista"), this);
    auto *bottoneRinomina = Bottone(QStringLiteral("&Rinomina"), this);
    bottoneEsporta = Bottone(QStringLiteral("E&sporta"), this);
    auto *bottoneImporta = Bottone(QStringLiteral("&Importa"), this);
    auto *bottoneBambini = Bottone(QStringLiteral("&Bambini"), this);
    auto *bottoneQuaderno = Bottone(QStringLiteral("&Quaderno"), this);
    bottoneQuaderno->setToolTip(QStringLiteral("I quaderni dei bambini: le parole finite, le lettere rifiutate, "
                                               "le parole da ripassare"));

    parole = ConNome(new QListWidget(this), QStringLiteral("Parole"));
    // Each word with its picture as the board shows it, small: the words still without one stand out.
    parole->setIconSize(QSize(60, 44));
    parola = ConNome(new QLineEdit(this), QStringLiteral("Parola"));
    parola->setValidator(new Filtro(Lista::ControllaParola, Spazi::StaNellaCasella,
                                    QStringLiteral("La parola non sta nella casella del gioco."), mostraAvviso, parola));
    pronuncia = ConNome(new QLineEdit(this), QStringLiteral("Pronuncia"));
    pronuncia->setPlaceholderText(QStringLiteral("come si dice, se la scrittura inganna: àncora, ancóra"));
    bottoneNuovaParola = Bottone(QStringLiteral("Nuo&va parola"), this);
    bottoneTogliParola = Bottone(QStringLiteral("&Togli parola"), this);
    bottoneAscolta = Bottone(QStringLiteral("&Ascolta"), this);
    // Her own voice, for any word of any list: one word, or the whole list a word after another.
    bottoneRegistra = Bottone(QStringLiteral("Re&gistra"), this);
    bottoneRegistraTutte = Bottone(QStringLiteral("Registra tutte"), this);
    bottoneFigura = Bottone(QStringLiteral("&Figura"), this);

    // One button a drawer: each is named and pressed on its own, by keys and by screen readers.
    cassetto = new QButtonGroup(this);
    auto *rigaCassetti = new QHBoxLayout;
    // Each button's id is its drawer index, 0 to Cassetti-1, so checkedId() is the index passed to
    // liste.metti and liste.togli. The group is exclusive and the first button starts checked, so
    // checkedId() and checkedButton() always have a button.
    for (int i = 0; i < Liste::Cassetti; ++i) {
        auto *scelta = ConNome(new QRadioButton(QStringLiteral("LIVELLO %1").arg(i + 1), this),
                               QStringLiteral("LIVELLO %1").arg(i + 1));
        scelta->setChecked(i == 0);
        cassetto->addButton(scelta, i);
        rigaCassetti->addWidget(scelta);
    }
    bottoneMetti = Bottone(QStringLiteral("&Metti nel cassetto"), this);
    bottoneTogli = Bottone(QStringLiteral("T&ogli dal cassetto"), this);
    cassetti = ConNome(new QLabel(this), QStringLiteral("Cassetti"));
    avviso = ConNome(new QLabel(this), QStringLiteral("Avviso"));
    avviso->setWordWrap(true);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(Etichetta(QStringLiteral("Liste"), elencoListe, this));
    sinistra->addWidget(elencoListe);
    auto *rigaFile = new QHBoxLayout;
    rigaFile->addWidget(bottoneImporta);
    rigaFile->addWidget(bottoneEsporta);
    sinistra->addLayout(rigaFile);
    auto *rigaBambini = new QHBoxLayout;
    rigaBambini->addWidget(bottoneBambini);
    rigaBambini->addWidget(bottoneQuaderno);
    sinistra->addLayout(rigaBambini);
    auto *destra = new QFormLayout;
    auto *rigaNome = new QHBoxLayout;
    rigaNome->addWidget(nome);
    rigaNome->addWidget(bottoneNuovaLista);
    rigaNome->addWidget(bottoneRinomina);
    destra->addRow(Etichetta(QStringLiteral("&Nome:"), nome, this), rigaNome);
    destra->addRow(Etichetta(QStringLiteral("Parol&e:"), parole, this), parole);
    auto *rigaParola = new QHBoxLayout;
    rigaParola->addWidget(parola);
    rigaParola->addWidget(bottoneNuovaParola);
    destra->addRow(Etichetta(QStringLiteral("&Parola:"), parola, this), rigaParola);
    destra->addRow(Etichetta(QStringLiteral("Pron&uncia:"), pronuncia, this), pronuncia);
    auto *rigaComandi = new QHBoxLayout;
    rigaComandi->addWidget(bottoneAscolta);
    rigaComandi->addWidget(bottoneRegistra);
    rigaComandi->addWidget(bottoneRegistraTutte);
    rigaComandi->addWidget(bottoneFigura);
    rigaComandi->addWidget(bottoneTogliParola);
    destra->addRow(rigaComandi);
    auto *rigaCassetto = new QHBoxLayout;
    rigaCassetto->addLayout(rigaCassetti);
    rigaCassetto->addWidget(bottoneMetti);
    rigaCassetto->addWidget(bottoneTogli);
    // The "&Cassetto" mnemonic moves the focus to the first drawer's button.
    destra->addRow(Etichetta(QStringLiteral("&Cassetto:"), cassetto->button(0), this), rigaCassetto);
    destra->addRow(cassetti);
    destra->addRow(avviso);
    auto *tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(destra, 2);

    // aggiornaListe blocks this signal while it refills the list and then calls scegliLista
    // itself.
    connect(elencoListe, &QListWidget::currentRowChanged, this, &Angolo::scegliLista);
    // A screen reader chooses an item by selecting it: the choice is the current one then.
    for (QListWidget *elenco : {elencoListe, parole}) {
        connect(elenco, &QListWidget::itemSelectionChanged, this, [elenco] {
            const QList<QListWidgetItem *> scelte = elenco->selectedItems();
            if (scelte.size() == 1 && scelte.first() != elenco->currentItem())
                elenco->setCurrentItem(scelte.first());
        });
    }
    connect(bottoneNuovaLista, &QPushButton::clicked, this, &Angolo::nuovaLista);
    connect(bottoneRinomina, &QPushButton::clicked, this, &Angolo::rinomina);
    // Enter renames the chosen list, or creates a new one when none is chosen. rinomina returns at
    // once for a school list, so there Enter does nothing.
    connect(nome, &QLineEdit::returnPressed, this, [this] { lista ? rinomina() : nuovaLista(); });
    connect(bottoneNuovaParola, &QPushButton::clicked, this, &Angolo::nuovaParola);
    // returnPressed comes only when the validator accepts the text, so Enter on a word still being
    // typed adds nothing.
    connect(parola, &QLineEdit::returnPressed, this, &Angolo::nuovaParola);
    connect(pronuncia, &QLineEdit::returnPressed, this, &Angolo::cambiaPronuncia);
    connect(bottoneTogliParola, &QPushButton::clicked, this, &Angolo::togliParola);
    connect(bottoneAscolta, &QPushButton::clicked, this, &Angolo::ascolta);
    connect(bottoneRegistra, &QPushButton::clicked, this, [this] { registra(false); });
    connect(bottoneRegistraTutte, &QPushButton::clicked, this, [this] { registra(true); });
    connect(bottoneFigura, &QPushButton::clicked, this, &Angolo::figura);
    connect(bottoneEsporta, &QPushButton::clicked, this, &Angolo::esporta);
    connect(bottoneImporta, &QPushButton::clicked, this, &Angolo::importa);
    connect(bottoneBambini, &QPushButton::clicked, this, &Angolo::apriBambini);
    connect(bottoneQuaderno, &QPushButton::clicked, this, &Angolo::apriQuaderno);
    // Without a synthesiser none of these signals are connected, and daiVoce returns at once.
    if (sintesi) {
        connect(sintesi, &voce::Sintesi::pronta, this, &Angolo::vocePronta);
        connect(sintesi, &voce::Sintesi::fallita, this, [this](const QString &, const QString &messaggio) { avvisa(messaggio); });
        connect(sintesi, &voce::Sintesi::preparata, this, [this](const QString &messaggio) {
            if (!messaggio.isEmpty())
                avvisa(messaggio);
        });
    }
    connect(bottoneMetti, &QPushButton::clicked, this, &Angolo::mettiNelCassetto);
    connect(bottoneTogli, &QPushButton::clicked, this, &Angolo::togliDalCassetto);
    // Rows of parole match lista->lista.parole one to one, because both come from daDire in the
    // same order. For a game list lista is empty and the pronunciation field is cleared.
    connect(parole, &QListWidget::currentRowChanged, this, [this](int riga) {
        bottoneFigura->setEnabled(modificabile() && riga >= 0);
        pronuncia->setText(lista && riga >= 0 && riga < lista->lista.parole.size() ? lista->lista.parole.at(riga).pronuncia
                                                                                 : QString());
    });

    aggiornaListe();
    mostraCassetti();
}

void Angolo::avvisa(const QString &testo)
{
    avviso->setText(testo);
    // Its name is "Avviso": a screen reader finds the message itself in the description.
    avviso->setAccessibleDescription(testo);
}

// Rebuilds the list of lists: first those found by liste.tutte, each with its id in Qt::UserRole,
// then the game's own lists 0 to Frasi, each with its number in RuoloDelGioco. The row whose id
// equals daScegliere becomes current; if no id matches, no row is current and scegliLista ends
// with neither a list nor a game list.
void Angolo::aggiornaListe(const QString &daScegliere)
{
    QStringList scartate;
    // Lists that cannot be read are not returned; their names are collected in scartate.
    const QList<Liste::Trovata> tutte = liste.tutte(&scartate);
    // The blocker lasts to the end of the method, so neither clear() nor setCurrentRow emits
    // currentRowChanged; that is why scegliLista is called by hand last.
    const QSignalBlocker blocco(elencoListe);
    elencoListe->clear();
    int riga = -1;
    for (const Liste::Trovata &trovata : tutte) {
        auto *voce = new QListWidgetItem(trovata.lista.nome + (trovata.diSistema ? QStringLiteral(" (della scuola)") : QString()),
                                         elencoListe);
        voce->setData(Qt::UserRole, trovata.id);
        if (trovata.id == daScegliere)
            riga = elencoListe->count() - 1;
    }
    // The game's own lists, after hers: read only, but for her voice.
    for (int i = 0; i <= Frasi; ++i) {
        auto *voce = new QListWidgetItem(NomeDelGioco(i) + QStringLiteral(" (del gioco)"), elencoListe);
        voce->setData(RuoloDelGioco, i);
    }
    if (!scartate.isEmpty())
        avvisa(QStringLiteral("Liste che non si possono leggere: ") + scartate.join(QStringLiteral("; ")));
    elencoListe->setCurrentRow(riga);
    scegliLista();
}

// At most one of delGioco and lista is set. lista holds a copy of the found list; edits change
// this copy and salva writes it back.
void Angolo::scegliLista()
{
    const QListWidgetItem *voce = elencoListe->currentItem();
    delGioco = voce && voce->data(RuoloDelGioco).isValid() ? std::optional(voce->data(RuoloDelGioco).toInt()) : std::nullopt;
    lista = voce && !delGioco ? liste.trova(voce->data(Qt::UserRole).toString()) : std::nullopt;
    nome->setText(lista ? lista->lista.nome : QString());
    mostraParole();
    // Editing is enabled only for the teacher's own lists. Listening works for any list; recording
    // needs a microphone and at least one word, for school and game lists too; export and drawers
    // take her lists and school lists, not the game's.
    const bool propria = modificabile();
    for (QWidget *w : std::initializer_list<QWidget *>{parola, pronuncia, bottoneNuovaParola, bottoneTogliParola})
        w->setEnabled(propria);
    bottoneAscolta->setEnabled(lista || delGioco);
    // parole->count() is read after mostraParole has refilled it, so it counts the new list's
    // words.
    bottoneRegistra->setEnabled(microfono && parole->count() > 0);
    bottoneRegistraTutte->setEnabled(microfono && parole->count() > 0);
    bottoneEsporta->setEnabled(lista.has_value());
    bottoneMetti->setEnabled(lista.has_value());
}

// Clearing the list drops the current row, which is why the picture button is recomputed at the
// end. A picture file that is missing or cannot be read gives a null image, and the word is left
// without an icon.
void Angolo::mostraParole()
{
    parole->clear();
    for (const DaDire &d : daDire()) {
        auto *riga = new QListWidgetItem(d.testo, parole);
        // The picture is scaled to the 60×44 icon size, keeping its proportions.
        const QImage figura = d.figura.isEmpty() ? QImage() : QImage(d.figura);
        if (!figura.isNull())
            riga->setIcon(QPixmap::fromImage(figura.scaled(parole->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    bottoneFigura->setEnabled(modificabile() && parole->currentRow() >= 0);
}

// For a game list the entries come from DelGioco. For one of her lists, each word gives an entry
// holding the word twice, the list's recording key, and the paths of its .wav and .jpg in the
// list's folder: the word CASA in folder D gives D/CASA.wav and D/CASA.jpg.
QList<DaDire> Angolo::daDire() const
{
    if (delGioco)
        return DelGioco(*delGioco, cartellaProgramma);
    QList<DaDire> tutte;
    if (!lista)
        return tutte;
    for (const VoceLista &voce : lista->lista.parole) {
        const QString file = lista->cartella + u'/' + voce.parola;
        tutte.append({voce.parola, voce.parola, Registrazioni::ChiaveLista(lista->id), file + QStringLiteral(".wav"),
                      file + QStringLiteral(".jpg")});
    }
    return tutte;
}

// tutte records the whole list starting from the chosen word; otherwise only that word is
// recorded. The dialog is modal, and only a count of kept recordings above zero is reported.
void Angolo::registra(bool tutte)
{
    const QList<DaDire> elenco = daDire();
    if (!microfono || elenco.isEmpty())
        return;
    // With no current word the row is -1 and becomes 0, so recording starts from the first word.
    const int riga = std::max(0, parole->currentRow());
    VoceParola voce(*microfono, lettore, registrazioni, elenco, riga, tutte, this);
    voce.exec();
    if (voce.tenute() > 0)
        avvisa(tutte ? QStringLiteral("Voci tenute: %1.").arg(voce.tenute())
                     : QStringLiteral("«%1» ora ha la tua voce.").arg(elenco.at(riga).testo));
    parole->setFocus();
}

// One line per drawer; a drawer with an empty id shows that it holds the game's own words.
void Angolo::mostraCassetti()
{
    QStringList righe;
    const auto tutti = liste.cassetti();
    for (int i = 0; i < Liste::Cassetti; ++i) {
        const Liste::Cassetto &c = tutti[std::size_t(i)];
        righe << QStringLiteral("LIVELLO %1: %2").arg(i + 1).arg(c.id.isEmpty() ? QStringLiteral("le parole del gioco") : c.nome);
    }
    cassetti->setText(righe.join(u'\n'));
}

// Needs a chosen list, which callers check with modificabile(). On failure the error is shown and
// false is returned, so the caller can undo its in-memory change.
bool Angolo::salva()
{
    QString errore;
    if (!liste.salva(lista->id, lista->lista, errore)) {
        avvisa(errore);
        return false;
    }
    return true;
}

// The name must pass Lista::ControllaNome and also be accepted by the field's validator; when only
// the validator refuses, the "too long" message is shown. The new list is saved empty, chosen, and
// the focus goes to the word field so words can be added at once.
void Angolo::nuovaLista()
{
    const QString testo = Lista::Maiuscole(nome->text());
    if (const QString perche = Lista::ControllaNome(testo); !perche.isEmpty() || !nome->hasAcceptableInput()) {
        avvisa(perche.isEmpty() ? QStringLiteral("Il nome non sta sul cassetto: va accorciato.") : perche);
        nome->setFocus();
        return;
    }
    Lista nuova;
    nuova.nome = testo;
    const QString id = liste.nuovoId(testo);
    QString errore;
    if (!liste.salva(id, nuova, errore)) {
        avvisa(errore);
        return;
    }
    avvisa(QStringLiteral("Lista «%1» creata.").arg(testo));
    aggiornaListe(id);
    parola->setFocus();
}

// After the new name is saved, the list is put again into every drawer that holds it, so each
// drawer shows the new name. One drawer's failure is shown and the loop goes on with the rest.
void Angolo::rinomina()
{
    if (!modificabile())
        return;
    const QString testo = Lista::Maiuscole(nome->text());
    if (const QString perche = Lista::ControllaNome(testo); !perche.isEmpty() || !nome->hasAcceptableInput()) {
        avvisa(perche.isEmpty() ? QStringLiteral("Il nome non sta sul cassetto: va accorciato.") : perche);
        return;
    }
    lista->lista.nome = testo;
    if (!salva())
        return;
    // A drawer that holds the list shows its new name.
    const auto tutti = liste.cassetti();
    QString errore;
    for (int i = 0; i < Liste::Cassetti; ++i) {
        if (tutti[std::size_t(i)].id == lista->id && !liste.metti(i, lista->id, errore))
            avvisa(errore);
    }
    aggiornaListe(lista->id);
    mostraCassetti();
}

// Checks, in this order, the list's own rule for a new word, the validator's acceptance, and the
// pronunciation; the first reason found is shown. The word is appended, and if saving fails it is
// removed again, so memory and disk stay the same.
void Angolo::nuovaParola()
{
    if (!modificabile()) {
        avvisa(QStringLiteral("Prima scegli o crea una lista."));
        return;
    }
    const QString testo = Lista::Maiuscole(parola->text());
    QString perche = lista->lista.ControllaNuova(testo);
    if (perche.isEmpty() && !parola->hasAcceptableInput())
        perche = QStringLiteral("La parola non sta nella casella del gioco.");
    if (perche.isEmpty())
        perche = Lista::ControllaPronuncia(pronuncia->text());
    if (!perche.isEmpty()) {
        avvisa(perche);
        return;
    }
    lista->lista.parole.append({testo, pronuncia->text()});
    if (!salva()) {
        lista->lista.parole.removeLast();
        return;
    }
    // The voice is made first, into the word's .wav, so vocePronta can play it as soon as it is
    // ready.
    daiVoce(lista->lista.parole.last());
    mostraParole();
    // Choosing the new row sets the pronunciation field through the currentRowChanged handler;
    // clearing both fields afterwards leaves them empty for the next word.
    parole->setCurrentRow(parole->count() - 1);
    parola->clear();
    pronuncia->clear();
    // The "full list" message appears exactly when the count reaches Lista::MassimoParole.
    avvisa(lista->lista.parole.size() == Lista::MassimoParole
               ? QStringLiteral("Parola aggiunta. La lista ora è piena: %1 parole.").arg(Lista::MassimoParole)
               : QStringLiteral("Parola «%1» aggiunta.").arg(testo));
    parola->setFocus();
}

// Saves the field's pronunciation for the chosen word and makes its voice again with it. The
// pronunciation field has no validator, so Enter always reaches here.
void Angolo::cambiaPronuncia()
{
    const int riga = parole->currentRow();
    if (!modificabile() || riga < 0)
        return;
    if (const QString perche = Lista::ControllaPronuncia(pronuncia->text()); !perche.isEmpty()) {
        avvisa(perche);
        return;
    }
    lista->lista.parole[riga].pronuncia = pronuncia->text();
    if (salva()) {
        avvisa(QStringLiteral("Pronuncia di «%1» salvata.").arg(lista->lista.parole.at(riga).parola));
        daiVoce(lista->lista.parole.at(riga));
    }
}

// The word is taken out and saved first; if saving fails it goes back to the same row. Only after
// a successful save are its files and recording removed.
void Angolo::togliParola()
{
    const int riga = parole->currentRow();
    if (!modificabile() || riga < 0)
        return;
    const VoceLista tolta = lista->lista.parole.takeAt(riga);
    if (!salva()) {
        lista->lista.parole.insert(riga, tolta);
        return;
    }
    // Its sound and pictures go with it, and her recording: a word typed again later must not find them.
    for (const QString &estensione : {QStringLiteral(".wav"), QStringLiteral(".jpg"), QStringLiteral("@2x.jpg")})
        QFile::remove(lista->cartella + u'/' + tolta.parola + estensione);
    QString errore;
    registrazioni.togli(Registrazioni::ChiaveLista(lista->id), tolta.parola, errore);
    mostraParole();
    // The same row stays chosen, or the last one when the word was last: with 3 words, removing
    // row 2 gives min(2, 1) = 1; removing the only word gives -1, and nothing is chosen.
    parole->setCurrentRow(std::min(riga, int(parole->count()) - 1));
    avvisa(QStringLiteral("Parola «%1» tolta.").arg(tolta.parola));
}

// Tries her recording first, then the word's own sound file. Only for her own lists, and only with
// a synthesiser, is a new voice made; otherwise the word is reported as having none.
void Angolo::ascolta()
{
    const int riga = parole->currentRow();
    const QList<DaDire> elenco = daDire();
    if (riga < 0 || riga >= elenco.size())
        return;
    // Her voice first, as the classroom plays it.
    const DaDire &d = elenco.at(riga);
    if (const std::optional<QString> sua = registrazioni.trova(d.chiave, d.nome)) {
        lettore.suona(*sua);
        return;
    }
    if (QFile::exists(d.originale)) {
        lettore.suona(d.originale);
        return;
    }
    if (!sintesi || !modificabile()) {
        avvisa(QStringLiteral("«%1» non ha ancora una voce.").arg(d.testo));
        return;
    }
    // modificabile() is true here, so riga indexes lista->lista.parole as it does the rows.
    daiVoce(lista->lista.parole.at(riga));
}

// The library may fail to open; the dialog still opens with the reason and can take a picture from
// a file. After it is accepted the rows are rebuilt, which loses the current row, so it is chosen
// again. Whether the .jpg exists then tells whether a picture was saved or removed.
void Angolo::figura()
{
    const int riga = parole->currentRow();
    if (!modificabile() || riga < 0)
        return;
    QString errore;
    const Libreria *aperta = apriLibreria(errore);
    const QString scritta = lista->lista.parole.at(riga).parola;
    FiguraParola scegli(aperta, errore, scritta, lista->cartella, this);
    if (scegli.exec() != QDialog::Accepted)
        return;
    mostraParole();
    parole->setCurrentRow(riga);
    avvisa(QFile::exists(lista->cartella + u'/' + scritta + QStringLiteral(".jpg"))
               ? QStringLiteral("Figura di «%1» salvata.").arg(scritta)
               : QStringLiteral("«%1» ora è senza figura: la lavagna resta vuota.").arg(scritta));
    parole->setFocus();
}

// The library is opened at most once: a failure is kept in erroreLibreria and never retried, and a
// failure with no reason gets one here. The pointer returned belongs to libreria.
const Libreria *Angolo::apriLibreria(QString &errore)
{
    if (!libreria && erroreLibreria.isEmpty()) {
        libreria = Libreria::apri(cartellaProgramma, &erroreLibreria);
        if (!libreria && erroreLibreria.isEmpty())
            erroreLibreria = QStringLiteral("Le figure della libreria non ci sono.");
    }
    errore = erroreLibreria;
    return libreria.get();
}

// The window is built once, parented to this one and never deleted on close; it borrows the
// library through apriLibreria.
void Angolo::apriBambini()
{
    // One window, kept: open again, it comes to the front as the teacher left it.
    if (!bambini) {
        bambini = new FinestraBambini(Bambini(liste.cartellaDati()),
                                      [this](QString &errore) { return apriLibreria(errore); }, this);
    }
    bambini->show();
    bambini->raise();
    bambini->activateWindow();
}

// The voice is written to the word's .wav, the same file ascolta plays, so it becomes the word's
// sound. Only the latest request is remembered in daSentire.
void Angolo::daiVoce(const VoceLista &voce)
{
    if (!sintesi || !modificabile())
        return;
    daSentire = lista->cartella + u'/' + voce.parola + QStringLiteral(".wav");
    sintesi->parla(voce.parola, voce.pronuncia, daSentire);
}

// An older request that finishes later has a different file, so it is not played.
void Angolo::vocePronta(const QString &file)
{
    // A new word is heard as soon as its voice is made.
    if (file == daSentire)
        lettore.suona(file);
}

// The save dialog proposes the list's name in the home folder; the list's recordings folder goes
// into the archive with it.
void Angolo::esporta()
{
    if (!lista)
        return;
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Esporta la lista"),
        QDir::home().filePath(lista->lista.nome + QStringLiteral(".zibaldo")),
        QStringLiteral("Liste di zibaldo (*.zibaldo)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    QString errore;
    if (Archivio::Esporta(*lista, file, errore, registrazioni.cartella(Registrazioni::ChiaveLista(lista->id))))
        avvisa(QStringLiteral("Lista esportata in %1.").arg(QDir::toNativeSeparators(file)));
    else
        avvisa(errore);
}

void Angolo::importa()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Importa una lista"), QDir::homePath(),
                                                      QStringLiteral("Liste di zibaldo (*.zibaldo)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        importaFile(file);
}

// Importa gives the new list's id, or no id and a reason. The list is chosen after the refresh;
// the message uses its name, or the id when it was not found.
bool Angolo::importaFile(const QString &file)
{
    QString errore;
    const std::optional<QString> id = Importa(file, liste, errore);
    if (!id) {
        avvisa(errore);
        return false;
    }
    aggiornaListe(*id);
    avvisa(QStringLiteral("Lista «%1» importata.").arg(lista ? lista->lista.nome : *id));
    return true;
}

// The drawer is the checked button's id; its text, e.g. "LIVELLO 2", names it in the message.
void Angolo::mettiNelCassetto()
{
    if (!lista)
        return;
    QString errore;
    if (!liste.metti(cassetto->checkedId(), lista->id, errore)) {
        avvisa(errore);
        return;
    }
    mostraCassetti();
    avvisa(QStringLiteral("«%1» è nel cassetto %2.").arg(lista->lista.nome, cassetto->checkedButton()->text()));
}

// Needs no chosen list: it empties the checked drawer, which then shows the game's words.
void Angolo::togliDalCassetto()
{
    QString errore;
    if (!liste.togli(cassetto->checkedId(), errore)) {
        avvisa(errore);
        return;
    }
    mostraCassetti();
    avvisa(QStringLiteral("Nel cassetto %1 tornano le parole del gioco.").arg(cassetto->checkedButton()->text()));
}

// WA_DeleteOnClose destroys the window when it is closed, and the QPointer then becomes null, so
// the next call builds a new one.
void Angolo::apriQuaderno()
{
    if (!quaderno) {
        quaderno = new QuadernoVista(liste, cartellaProgramma, this);
        quaderno->setAttribute(Qt::WA_DeleteOnClose);
        quaderno->resize(1000, 720);
        // A practice list made there is one of hers here.
        connect(quaderno, &QuadernoVista::ripassoFatto, this, [this] { aggiornaListe(lista ? lista->id : QString()); });
    }
    quaderno->show();
    quaderno->raise();
    quaderno->activateWindow();
}

// Defined here, where Libreria is a complete type, so the unique_ptr can delete it.
Angolo::~Angolo() = default;
