// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The children who play on this login, each in a folder of their own under D/bambini, named by an
// id the program makes (never the name typed): bambino.json with the name and what the picture
// shows, figura.png drawn once by the teacher's corner, the notebook, the positions and the
// child's own drawers. A child taken away is moved whole to D/bambini-tolti, from where the
// corner brings them back; nothing is erased here.
class Bambini
{
public:
    struct Bambino
    {
        QString id;
        QString nome;
        QString figura; // what the picture shows, as chosen in the corner
    };

    // A child taken away: their folder under D/bambini-tolti, and when they left.
    struct Tolto
    {
        QString cartella; // the folder's name, as riporta takes it
        QString id;       // the id they had
        QString nome;
        QString figura;
        QDateTime quando;
    };

    static constexpr int MassimoNome = 40;            // characters, emoji counted as one
    static constexpr qint64 MassimaFigura = 1024 * 1024; // bytes of figura.png
    static constexpr char FileBambino[] = "bambino.json";
    static constexpr char FileFigura[] = "figura.png";
    static constexpr char CartellaPosizioni[] = "posizioni";

    explicit Bambini(QString cartellaDati);

    // Why a name cannot be a child's, in Italian; empty when it can. Spaces around it do not count.
    static QString ControllaNome(const QString &nome);

    // Sorted by name; a child whose bambino.json is damaged, oversized or not a plain file is left out.
    QList<Bambino> tutti() const;
    QString cartella(const QString &id) const;   // D/bambini/<id>
    QString quaderno(const QString &id) const;   // D/bambini/<id>/quaderno.jsonl
    QString figura(const QString &id) const;     // D/bambini/<id>/figura.png
    QString posizioni(const QString &id) const;  // D/bambini/<id>/posizioni
    QString radice() const;                      // D/bambini
    QString radiceTolti() const;                 // D/bambini-tolti

    // A new child, written whole or not at all; returns the id made for them. png: the picture
    // (PNG bytes), or empty for none yet.
    std::optional<QString> crea(const QString &nome, const QByteArray &png, const QString &figura,
                                QString &errore) const;
    bool rinomina(const QString &id, const QString &nome, QString &errore) const;
    bool cambiaFigura(const QString &id, const QByteArray &png, const QString &figura, QString &errore) const;
    // Moves the child's whole folder to D/bambini-tolti/<id>-<yyyyMMdd-hhmmss>.
    bool togli(const QString &id, QString &errore) const;
    // The children taken away, the latest first; one whose bambino.json cannot be read is left out.
    QList<Tolto> tolti() const;
    // Brings one back with all they had, under their old id, or a free one if another child took
    // it since; returns the id.
    std::optional<QString> riporta(const QString &cartellaTolto, QString &errore) const;

    // Writes one file of a child's folder whole, or leaves the old one; refuses a folder or a file
    // that is a link, or anything but a plain file in the file's place.
    static bool ScriviNellaCartella(const QString &cartella, const QString &nome, const QByteArray &dati,
                                    QString &errore);

private:
    QString nuovoId(const QString &nome) const;
    std::optional<Bambino> leggi(const QString &cartella) const;
    bool scrivi(const QString &cartella, const Bambino &bambino, QString &errore) const;

    QString dati;
};
