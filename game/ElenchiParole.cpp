// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElenchiParole.h"

#include <array>
#include <iterator>

namespace {

// LIVELLO 1
constexpr std::string_view Livello1[] = {
    "ABETE", "ABITO", "ALA", "APE", "BALENA", "BANANA", "BARILE", "BEFANA", "CANE", "CONO",
    "DADI", "DADO", "DITO", "DONO", "FATA", "FILO", "FUMO", "FUNE", "GAROFANO", "GELATO",
    "GOMITOLO", "GUFO", "IO", "LAME", "LANA", "LIMONE", "LUCE", "LUNA", "MARE", "MELA",
    "MONETA", "MURO", "NASO", "NATALE", "NAVE", "NEVE", "NIDO", "NOCE", "NOCI", "NODO",
    "NUVOLA", "OCA", "PERA", "PERO", "RAMO", "RANA", "RAPE", "REMO", "ROSA", "SALAME",
    "SETA", "SOLE", "SUB", "TANA", "TOPO", "TORO", "UVA", "VASO", "VINO", "VIPERE",
    "ZERO", "ZUFOLO"};
// Saved progress is an index into these lists, so each count is pinned. Changing a list stops the
// build until its count is updated too.
static_assert(std::size(Livello1) == 62);

// LIVELLO 2
constexpr std::string_view Livello2[] = {
    "AEREO", "BAFFI", "BARBA", "BAULE", "CARNEVALE", "ERBA", "FARFALLA", "FIENO", "FUNGO", "FIORE",
    "GATTO", "MAIALE", "PALLA", "PALMA", "SCOPA", "SEDIA", "UOVA", "UOVO", "ZAINO", "ARANCIA",
    "ABITO", "BACIO", "CERVO", "CHIAVE", "CHICCO", "CHIODO", "CIABATTA", "COCCODRILLO", "FICHI", "FORCHETTA",
    "FRECCIA", "GEMELLI", "GHIRO", "GIACCA", "GIGANTE", "GIOSTRA", "GIRANDOLA", "GIUDICE", "MAGHI", "MASCHERA",
    "MOSCHE", "OCHE", "RIGHELLO", "TOSCANO", "SCHIUMA", "CESTO", "CIPOLLE", "CULLA", "FOCHE"};
// Level 2 holds 49 words; ABITO is also in level 1, so a word may appear in more than one list.
static_assert(std::size(Livello2) == 49);

// LIVELLO 3
constexpr std::string_view Livello3[] = {
    "AGLIO", "BAMBINA", "CAMPO", "CASTAGNA", "CIGNO", "COMPAGNO", "CONIGLIO", "FASCINA", "FOGLIA", "GNOCCO",
    "GNOMO", "MAGLIA", "MONTAGNA", "OMBRA", "OMBRELLO", "PESCE", "RAGNO", "SCI", "SCIABOLA", "SCIARPA",
    "SCIENZE", "SCIENZIATO", "SCIVOLO", "SVEGLIA", "TOVAGLIA", "ACQUAZZONE", "ACQUEDOTTO", "AQUILA", "CINQUE", "CUOCO",
    "CUOIO", "CUORE", "LIQUORE", "QUADERNO", "QUADRO", "SQUADRA", "TACCUINO", "ACQUARELLI"};
// Level 3 holds 38 words.
static_assert(std::size(Livello3) == 38);

// AUTORI: the people who made the game; a person with two entries is told apart by " 1" and " 2"
constexpr std::string_view Autori[] = {
    "ALICE 1", "ALICE 2", "BEATRICE", "CARLO", "CHIARA", "DAVIDE", "ELENA 1", "ELENA 2", "FRANCESCO", "GIULIA",
    "LORENZO", "LUCA", "MARCO", "MARTINA", "PAOLO 1", "PAOLO 2", "ROBERTA", "SILVIA", "STEFANO", "TOMMASO"};
// These 20 entries are list index 3, the last in elenchi.
static_assert(std::size(Autori) == 20);

// The place in this array is the index that Elenco, Parole and the saved progress files use: 0 to
// 2 are the levels, 3 the makers.
constexpr std::array<std::span<const std::string_view>, ElenchiParole::NumeroElenchi> elenchi{
    Livello1, Livello2, Livello3, Autori};

} // namespace

std::span<const std::string_view> ElenchiParole::Elenco(int indice)
{
    // at() throws std::out_of_range for an index outside 0..3 instead of reading past the array.
    return elenchi.at(static_cast<std::size_t>(indice));
}

QStringList ElenchiParole::Parole(int indice)
{
    QStringList parole;
    // The length is passed explicitly because a string_view carries no terminating NUL. The
    // entries are plain uppercase ASCII, so Latin-1 maps each byte to one character.
    for (const std::string_view parola : Elenco(indice))
        parole << QString::fromLatin1(parola.data(), static_cast<qsizetype>(parola.size()));
    return parole;
}
