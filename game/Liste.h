// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Gioco.h"
#include "Lista.h"
#include "Servizi.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The teacher's lists on this machine and the drawers they are in. A list is a folder named by
// its id, holding lista.json and each word's PAROLA.wav, PAROLA.jpg and PAROLA@2x.jpg. The
// user's own lists are in <user data>/liste; a school installs lists for every user in the
// system's data folders (zibaldo/liste). The drawers LIVELLO 1 to 3 are in <user data>/cassetti.json,
// with each list's name, so that the classroom reads one small file before its first frame.
class Liste
{
public:
    static constexpr int Cassetti = 3;

    struct Trovata
    {
        QString id;
        QString cartella;
        Lista lista;
        bool diSistema = false;
    };

    struct Cassetto
    {
        QString id;   // empty: the game's own list
        QString nome; // the caption while the list is there
    };

    Liste(QString cartellaUtente, QStringList cartelleSistema);

    // Where a school's lists are: zibaldo/liste in the system's data folders, and liste in the
    // program's own folder (a portable copy, or the package's lists).
    static QStringList CartelleDiSistema(const QString &programma);

    // The lists this user sees: their own in <user data>/liste, a school's in each system data
    // folder's zibaldo/liste and in the program's own folder's liste.
    static Liste Installate(const Cartella &cartella);

    // An id names a folder: lower-case letters, digits and hyphens, never a path.
    static bool IdValido(const QString &id);
    // A name's letters and digits without their accents, the rest hyphens, at most 48: the start
    // of an id; empty when the name has none.
    static QString BaseId(const QString &nome);
    // The id for a new list of that name, unused among the user's lists.
    QString nuovoId(const QString &nome) const;
    static QString FilePosizione(const QString &id) { return QStringLiteral("lista-%1.txt").arg(id); }

    // Every list that can be read, the user's first; a damaged one is left out and told in scartate.
    QList<Trovata> tutte(QStringList *scartate = nullptr) const;
    // The user's list of that id, else a school's.
    std::optional<Trovata> trova(const QString &id, QString *errore = nullptr) const;

    QString cartellaUtente() const { return utente + QStringLiteral("/liste"); }
    // The user's data folder, where the lists' folder and the drawers' file are.
    QString cartellaDati() const { return utente; }

    // Writes the list whole into the user's folder of that id, or leaves the old one.
    bool salva(const QString &id, const Lista &lista, QString &errore) const;

    // The same lists with a child's own drawers, <cartellaBambino>/cassetti.json, over the shared
    // ones: a drawer the child's file does not name shows the shared drawer. metti() and togli()
    // then write the child's file alone.
    Liste perBambino(const QString &cartellaBambino) const;
    // The child's folder; empty for the shared drawers.
    QString cartellaBambino() const { return bambino; }

    // The drawers as stored; an unreadable file gives the game's own lists.
    std::array<Cassetto, Cassetti> cassetti() const;
    bool metti(int cassetto, const QString &id, QString &errore) const;
    bool togli(int cassetto, QString &errore) const;

    // What the rules play from a drawer, read when it is opened: the game's own list when the
    // drawer holds none, or its list can no longer be read.
    Elenco elenco(int cassetto) const;

private:
    // The drawers a file names; an empty id where it names none.
    static std::array<Cassetto, Cassetti> LeggiCassetti(const QString &file);
    QString fileCassetti() const;
    bool scriviCassetti(const std::array<Cassetto, Cassetti> &tutti, QString &errore) const;
    std::optional<Trovata> leggi(const QString &cartella, const QString &id, bool diSistema, QString *errore) const;

    QString utente;
    QStringList sistema;
    QString bambino;
};
