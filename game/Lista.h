// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A word of a teacher's list, and how the voice says it when the spelling misleads it.
struct VoceLista
{
    QString parola;
    QString pronuncia; // empty: as it is spelt

    bool operator==(const VoceLista &) const = default;
};

// A list of the teacher's: the name on its drawer and its words. Every text that reaches it
// from the corner, a file or an import is checked here, and refused with a reason in Italian.
class Lista
{
public:
    // The game's word array.
    static constexpr int MassimoParole = 71;
    // Beyond any word that fits the text box or any name that fits a drawer: the window
    // checks the fit at its font, this only bounds what is read.
    static constexpr int MassimoLettere = 40;
    static constexpr int MassimoPronuncia = 80;
    static constexpr int Versione = 1;

    QString nome;
    QList<VoceLista> parole;

    // Why the text cannot be a word of a list (empty: it can). Letters A to Z, À È É Ì Ò Ù,
    // the apostrophe, the space between two parts, and the digits, as in the game's own lists.
    static QString ControllaParola(const QString &parola);
    // The same, and not already in the list, and the list not full.
    QString ControllaNuova(const QString &parola) const;
    static QString ControllaNome(const QString &nome);
    // Letters of any case with their accents, apostrophes, spaces and hyphens.
    static QString ControllaPronuncia(const QString &pronuncia);

    // As the teacher types: lower case becomes capitals, as in the game.
    static QString Maiuscole(const QString &testo) { return testo.toUpper(); }

    // The list file (lista.json).
    QByteArray json() const;
    // A whole list, each part checked; nullopt with the reason in errore.
    static std::optional<Lista> DaJson(const QByteArray &dati, QString &errore);

    bool operator==(const Lista &) const = default;
};
