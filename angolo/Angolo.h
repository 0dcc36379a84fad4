// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Liste.h"
#include "Registrazioni.h"
#include "Servizi.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class FinestraBambini;
class Libreria;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QuadernoVista;
struct DaDire;

namespace voce {
class Sintesi;
}

// The teacher's corner: her lists, their words, and the drawers they go in; her own voice for any
// word, hers or the game's, and for the praises and the welcome; and the children who play. A window of its own, opened
// by `zibaldo --maestra`, never from the classroom. Every change is saved at once; every control
// has an Italian accessible name and is reached by the keyboard.
class Angolo : public QWidget
{
    Q_OBJECT

public:
    // sintesi: the game's voice for new words; without it a word has the voice it was given.
    // cartellaProgramma: the game's own sounds and pictures, and the picture library, opened when a
    // picture is first chosen. microfono: the teacher's voice; without it nothing is recorded.
    Angolo(const Liste &liste, Lettore &lettore, voce::Sintesi *sintesi = nullptr, QString cartellaProgramma = {},
           Microfono *microfono = nullptr, QWidget *genitore = nullptr);
    ~Angolo() override;

    // Imports a .zibaldo file, as "Importa" does, and says how it went; the list imported is chosen.
    bool importaFile(const QString &file);

    // The list being edited, as last saved.
    const std::optional<Liste::Trovata> &scelta() const { return lista; }

private:
    void aggiornaListe(const QString &daScegliere = {});
    void scegliLista();
    void nuovaLista();
    void rinomina();
    void nuovaParola();
    void togliParola();
    void cambiaPronuncia();
    void ascolta();
    void registra(bool tutte);
    // What the chosen list gives to say, word by word as the list shows them.
    QList<DaDire> daDire() const;
    void figura();
    // The library, opened at the first picture chosen; null, with the reason, when it cannot be.
    const Libreria *apriLibreria(QString &errore);
    void apriBambini();
    void esporta();
    void importa();
    void daiVoce(const VoceLista &voce);
    void vocePronta(const QString &file);
    void mettiNelCassetto();
    void togliDalCassetto();
    // The children's notebooks, in a window of their own.
    void apriQuaderno();
    void mostraParole();
    void mostraCassetti();
    bool salva();
    void avvisa(const QString &testo);
    bool modificabile() const { return lista && !lista->diSistema; }

    const Liste &liste;
    Lettore &lettore;
    voce::Sintesi *sintesi;
    Microfono *microfono;
    const Registrazioni registrazioni;
    // The voice being made that is to be heard when ready.
    QString daSentire;
    std::optional<Liste::Trovata> lista;
    // Or one of the game's own lists (VoceParola.h's DelGioco): read only, but for her voice.
    std::optional<int> delGioco;
    const QString cartellaProgramma;
    std::unique_ptr<Libreria> libreria;
    QString erroreLibreria;
    FinestraBambini *bambini = nullptr;
    QPointer<QuadernoVista> quaderno;

    QListWidget *elencoListe = nullptr;
    QLineEdit *nome = nullptr;
    QPushButton *bottoneNuovaLista = nullptr;
    QListWidget *parole = nullptr;
    QLineEdit *parola = nullptr;
    QLineEdit *pronuncia = nullptr;
    QPushButton *bottoneNuovaParola = nullptr;
    QPushButton *bottoneTogliParola = nullptr;
    QPushButton *bottoneAscolta = nullptr;
    QPushButton *bottoneRegistra = nullptr;
    QPushButton *bottoneRegistraTutte = nullptr;
    QPushButton *bottoneFigura = nullptr;
    QPushButton *bottoneEsporta = nullptr;
    QButtonGroup *cassetto = nullptr;
    QPushButton *bottoneMetti = nullptr;
    QPushButton *bottoneTogli = nullptr;
    QLabel *cassetti = nullptr;
    QLabel *avviso = nullptr;
};
