// SPDX-License-Identifier: GPL-3.0-or-later
// The list file's reader (lista.json) on any bytes: a list it accepts holds only what the corner
// would let a teacher type, and reads back the same once written; a refusal always says why.

#include "Lista.h"

#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Conti
{
    ~Conti() { std::fprintf(stderr, "list reader: %llu files, %llu lists accepted\n", letti, accettati); }
    unsigned long long letti = 0;
    unsigned long long accettati = 0;
};

Conti &conti()
{
    static Conti c;
    return c;
}

[[noreturn]] void Sbagliato(const char *perche)
{
    std::fprintf(stderr, "%s\n", perche);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    ++conti().letti;
    QString errore;
    const std::optional<Lista> lista =
        Lista::DaJson(QByteArray::fromRawData(reinterpret_cast<const char *>(dati), qsizetype(dimensione)), errore);
    if (!lista) {
        if (errore.isEmpty())
            Sbagliato("refused without a reason");
        return 0;
    }
    ++conti().accettati;
    if (!Lista::ControllaNome(lista->nome).isEmpty())
        Sbagliato("a name the corner refuses");
    if (lista->parole.size() > Lista::MassimoParole)
        Sbagliato("too many words");
    QSet<QString> viste;
    for (const VoceLista &voce : lista->parole) {
        if (!Lista::ControllaParola(voce.parola).isEmpty() || !Lista::ControllaPronuncia(voce.pronuncia).isEmpty())
            Sbagliato("a word or pronunciation the corner refuses");
        if (viste.contains(voce.parola))
            Sbagliato("a word twice");
        viste.insert(voce.parola);
    }
    QString ancora;
    const std::optional<Lista> riletta = Lista::DaJson(lista->json(), ancora);
    if (!riletta || *riletta != *lista)
        Sbagliato("the list written does not read back the same");
    return 0;
}
