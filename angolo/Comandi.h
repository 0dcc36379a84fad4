// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

// The corner's windows make their buttons and labels alike: a screen reader hears a button's text
// without its mnemonic or ellipsis, and Enter in a field never presses a button by default.
inline QPushButton *Bottone(const QString &testo, QWidget *genitore)
{
    auto *bottone = new QPushButton(testo, genitore);
    bottone->setAccessibleName(QString(testo).remove(u'&').remove(u'…'));
    bottone->setAutoDefault(false);
    return bottone;
}

// A label whose mnemonic moves the focus to its field, also when the field sits in a row of buttons.
inline QLabel *Etichetta(const QString &testo, QWidget *campo, QWidget *genitore)
{
    auto *etichetta = new QLabel(testo, genitore);
    etichetta->setBuddy(campo);
    return etichetta;
}

template <typename Campo>
Campo *ConNome(Campo *campo, const QString &nome)
{
    campo->setAccessibleName(nome);
    return campo;
}
