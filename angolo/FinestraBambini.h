// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bambini.h"

#include <QWidget>

#include <functional>
#include <optional>

class Libreria;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The children who play on this login, in the teacher's corner: a new child with a name and a
// picture from the library, renamed, given another picture, taken away (their notebook and
// positions kept aside) and brought back. Every change is saved at once; every control has an
// Italian name and is reached by the keyboard.
class FinestraBambini : public QWidget
{
    Q_OBJECT

public:
    // The picture library, opened when first needed; null, with the reason, when it cannot be.
    using ApriLibreria = std::function<const Libreria *(QString &errore)>;

    FinestraBambini(Bambini bambini, ApriLibreria libreria, QWidget *genitore = nullptr);

    // The child chosen in the list.
    std::optional<Bambini::Bambino> scelto() const;

private:
    void aggiorna(const QString &daScegliere = {});
    void scegli();
    void nuovo();
    void rinomina();
    void cambiaFigura();
    void togli();
    void riporta();
    // A picture from the library, as figura.png and what it shows; nothing when none was chosen.
    std::optional<std::pair<QByteArray, QString>> figuraDallaLibreria(const QString &nome, const QString &cerca);
    bool mettiFigura(const QString &id, const QString &nome, const QString &cerca);
    void avvisa(const QString &testo);

    const Bambini bambini;
    ApriLibreria apriLibreria;
    QList<Bambini::Bambino> tutti;
    QList<Bambini::Tolto> tolti;

    QListWidget *elenco = nullptr;
    QLineEdit *nome = nullptr;
    QPushButton *bottoneRinomina = nullptr;
    QPushButton *bottoneFigura = nullptr;
    QPushButton *bottoneTogli = nullptr;
    QListWidget *elencoTolti = nullptr;
    QPushButton *bottoneRiporta = nullptr;
    QLabel *avviso = nullptr;
};
