// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;

// One picture the teacher can choose for a word.
struct Voce
{
    enum class Tipo {
        Disegno, // a Noto Emoji drawing of the library file
        Foto,    // one of the game's own pictures, NAME.jpg beside the program
    };
    Tipo tipo = Tipo::Disegno;
    QString nome;        // its Italian name, as shown
    QString codice;      // the emoji's code points, or the picture's file
    QStringList parole;  // its Italian keywords
    bool variante = false; // a skin tone of another drawing
    qint64 posizione = 0;  // where its compressed SVG lies in the library file
    qint64 lunghezza = 0;
};

// The drawings of the library file and the game's own pictures, searched by Italian word.
// Read-only once open: its const functions may be called from any thread.
class Libreria
{
public:
    static constexpr auto FileIndice = "libreria.json";
    static constexpr auto FileDisegni = "libreria.dat";

    // Opens the library in the program's folder; null, with the reason in Italian, when it cannot.
    static std::unique_ptr<Libreria> apri(const QString &cartella, QString *errore);
    ~Libreria();

    const std::vector<Voce> &voci() const { return elenco; }
    // The entries that match what has been typed so far, best first: the whole name, a whole
    // word of the name (or its first words), a keyword, then the start of the name, of a word of
    // the name, of a keyword, then inside the name.
    QList<int> cerca(const QString &testo, int massimo = 300) const;

    // A drawing's SVG text; empty for a picture or when the file is damaged.
    QByteArray svg(int indice) const;
    // The entry fitted in a square of side pixels, transparent around; null when it cannot be drawn.
    QImage miniatura(int indice, int lato) const;
    // The entry at its largest useful size, cut to its drawing: what is fitted to the board.
    QImage immagine(int indice) const;

    // Lower case, no accents, words split by a single space: the form searched.
    static QString normalizza(const QString &testo);

private:
    struct Chiavi
    {
        QString nome;
        QStringList paroleNome;
        QStringList parole;
    };
    Libreria() = default;
    int punteggio(const Chiavi &chiavi, const QString &cercato) const;

    QString cartella;
    std::vector<Voce> elenco;
    std::vector<Chiavi> chiavi;
    std::unique_ptr<QFile> disegni;
    const uchar *mappa = nullptr;
    qint64 dimensioneMappa = 0;
};
