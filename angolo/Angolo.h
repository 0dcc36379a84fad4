// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Liste.h"
#include "Servizi.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The teacher's corner: her lists, their words, and the drawers they go in. A window of its own,
// opened by `zibaldo --maestra`, never from the classroom. Every change is saved at once; every
// control has an Italian accessible name and is reached by the keyboard.
class Angolo : public QWidget
{
    Q_OBJECT

public:
    Angolo(const Liste &liste, Lettore &lettore, QWidget *genitore = nullptr);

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
    void mettiNelCassetto();
    void togliDalCassetto();
    void mostraParole();
    void mostraCassetti();
    bool salva();
    void avvisa(const QString &testo);
    bool modificabile() const { return lista && !lista->diSistema; }

    const Liste &liste;
    Lettore &lettore;
    std::optional<Liste::Trovata> lista;

    QListWidget *elencoListe = nullptr;
    QLineEdit *nome = nullptr;
    QPushButton *bottoneNuovaLista = nullptr;
    QListWidget *parole = nullptr;
    QLineEdit *parola = nullptr;
    QLineEdit *pronuncia = nullptr;
    QPushButton *bottoneNuovaParola = nullptr;
    QPushButton *bottoneTogliParola = nullptr;
    QPushButton *bottoneAscolta = nullptr;
    QButtonGroup *cassetto = nullptr;
    QPushButton *bottoneMetti = nullptr;
    QPushButton *bottoneTogli = nullptr;
    QLabel *cassetti = nullptr;
    QLabel *avviso = nullptr;
};
