// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguraParola.h"
#include "Comandi.h"

#include "Libreria.h"
#include "RicercaFigure.h"
#include "RitaglioFigura.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString File(const QString &cartella, const QString &parola, const QString &estensione)
{
    return cartella + u'/' + parola + estensione;
}
}

// libreria may be null; then a label with the reason takes the search's place, and a picture can
// still come from a file. The dialog is accepted only after a picture is saved or removed, which
// is what the caller checks.
FiguraParola::FiguraParola(const Libreria *l, QString erroreLibreria, QString p, QString c, QWidget *genitore)
    : QDialog(genitore), libreria(l), parola(std::move(p)), cartella(std::move(c))
{
    setWindowTitle(QStringLiteral("La figura di %1").arg(parola));
    cornice = new RitaglioFigura(this);
    messaggio = new QLabel(this);
    messaggio->setAccessibleName(QStringLiteral("Avviso sulla figura"));
    messaggio->setWordWrap(true);
    bottoneMetti = Bottone(QStringLiteral("&Metti la figura"), this);
    // The other buttons are not auto-default, so Enter presses "Metti la figura".
    bottoneMetti->setDefault(true);
    auto *bottoneFile = Bottone(QStringLiteral("Apri un &file…"), this);
    auto *bottoneSenza = Bottone(QStringLiteral("Se&nza figura"), this);
    auto *bottoneAnnulla = Bottone(QStringLiteral("Annulla"), this);
    // "Senza figura" is enabled only when the word has a .jpg to remove.
    bottoneSenza->setEnabled(QFile::exists(File(cartella, parola, QStringLiteral(".jpg"))));

    auto *destra = new QVBoxLayout;
    destra->addWidget(cornice);
    destra->addWidget(bottoneFile);
    destra->addStretch();
    auto *righe = new QHBoxLayout;
    if (libreria) {
        ricerca = new RicercaFigure(*libreria, this);
        righe->addWidget(ricerca, 1);
    } else {
        auto *senza = new QLabel(erroreLibreria + QStringLiteral("\nSi può ancora aprire una figura da un file."), this);
        senza->setWordWrap(true);
        righe->addWidget(senza, 1);
    }
    righe->addLayout(destra);
    auto *sotto = new QHBoxLayout;
    sotto->addWidget(messaggio, 1);
    sotto->addWidget(bottoneSenza);
    sotto->addWidget(bottoneMetti);
    sotto->addWidget(bottoneAnnulla);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(righe, 1);
    tutto->addLayout(sotto);

    // The word's own picture, when it has one, is where the teacher starts.
    const QString attuale = File(cartella, parola, QStringLiteral("@2x.jpg"));
    // The frame starts from the @2x.jpg when there is one.
    if (QFile::exists(attuale))
        cornice->apri(attuale);
    if (ricerca) {
        connect(ricerca, &RicercaFigure::figuraScelta, this, &FiguraParola::scegli);
        // The search starts from the word itself: often its drawing is the first one found.
        ricerca->campo()->setText(parola.toLower());
        ricerca->campo()->selectAll();
        ricerca->setFocus();
    }
    connect(cornice, &RitaglioFigura::rifiutata, this, &FiguraParola::dici);
    connect(bottoneFile, &QPushButton::clicked, this, &FiguraParola::apriFile);
    connect(bottoneMetti, &QPushButton::clicked, this, &FiguraParola::metti);
    connect(bottoneSenza, &QPushButton::clicked, this, &FiguraParola::senzaFigura);
    connect(bottoneAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void FiguraParola::dici(const QString &testo)
{
    messaggio->setText(testo);
}

// Called only by the search, which exists only with a library, so libreria is not null here. voce
// indexes the library's entries.
void FiguraParola::scegli(int voce)
{
    const QImage immagine = libreria->immagine(voce);
    if (immagine.isNull()) {
        dici(QStringLiteral("Questa figura non si può disegnare: scegline un'altra."));
        return;
    }
    cornice->setImmagine(immagine);
    dici(QStringLiteral("«%1»: sposta la cornice con le frecce, poi Invio.").arg(libreria->voci().at(std::size_t(voce)).nome));
    // The arrows now move the frame; Enter puts the picture on the word.
    cornice->setFocus();
}

void FiguraParola::apriFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Una figura per %1").arg(parola), QDir::homePath(),
                                                      QStringLiteral("Figure (*.jpg *.jpeg *.png *.svg)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    // An empty result from apri means the file opened; only then is the guidance shown and the
    // focus moved to the frame.
    if (cornice->apri(file).isEmpty()) {
        dici(QStringLiteral("Sposta la cornice sulla parte da tenere, poi Invio."));
        cornice->setFocus();
    }
}

// The frame must hold an image. cornice->salva returns an error text, empty on success; only then
// is the dialog accepted.
void FiguraParola::metti()
{
    if (cornice->cornice()->immagine().isNull()) {
        dici(QStringLiteral("Prima scegli una figura."));
        return;
    }
    if (const QString errore = cornice->salva(cartella, parola); !errore.isEmpty()) {
        dici(errore);
        return;
    }
    accept();
}

// Removes the @2x.jpg, then the .jpg; a missing file is skipped. The first removal that fails
// stops everything, and the dialog stays open with the failing path.
void FiguraParola::senzaFigura()
{
    for (const QString &estensione : {QStringLiteral("@2x.jpg"), QStringLiteral(".jpg")}) {
        const QString file = File(cartella, parola, estensione);
        if (QFile::exists(file) && !QFile::remove(file)) {
            dici(QStringLiteral("Non si può togliere la figura: %1").arg(QDir::toNativeSeparators(file)));
            return;
        }
    }
    accept();
}
