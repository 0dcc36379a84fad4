// SPDX-License-Identifier: GPL-3.0-or-later
// The progress reader against a statement of the format written apart from it:
// every input libFuzzer makes is a file's bytes, read for one list's length
// (by the input's size) and for the 16-bit edge.

#include "DatiPrecedenti.h"
#include "ElenchiParole.h"
#include "Integer.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The format, as a scan of its own: the first line, through its line feed
// (the whole file when it has none), fits in 63 bytes. It starts with an
// optional "-" and one or more decimal digits, then CR, LF or the end of the
// file. The value lies in 0..lunghezza and in 16 bits.
std::optional<int> atteso(std::string_view contenuto, int lunghezza)
{
    const std::size_t lf = contenuto.find('\n');
    const std::string_view riga = contenuto.substr(0, lf == std::string_view::npos ? lf : lf + 1);
    if (riga.size() > 63)
        return std::nullopt;
    std::size_t i = 0;
    const bool meno = !riga.empty() && riga[0] == '-';
    if (meno)
        ++i;
    const std::size_t primaCifra = i;
    long long valore = 0;
    for (; i < riga.size() && riga[i] >= '0' && riga[i] <= '9'; ++i)
        valore = std::min(valore * 10 + (riga[i] - '0'), 1000000LL);
    if (i == primaCifra || (i < riga.size() && riga[i] != '\r' && riga[i] != '\n'))
        return std::nullopt;
    if (meno)
        valore = -valore;
    if (valore < 0 || valore > lunghezza || valore > Integer::Massimo)
        return std::nullopt;
    return static_cast<int>(valore);
}

struct FileInMemoria
{
    FileInMemoria()
    {
        descrittore = memfd_create("progressi", MFD_CLOEXEC);
        if (descrittore < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        percorso = QStringLiteral("/proc/self/fd/%1").arg(descrittore);
    }

    ~FileInMemoria()
    {
        std::fprintf(stderr, "progress reader: %llu files read twice each, %llu times a position, "
                             "every answer as the format states\n",
                     letti, posizioni);
    }

    int descrittore = -1;
    QString percorso;
    unsigned long long letti = 0;
    unsigned long long posizioni = 0;
};

FileInMemoria &memoria()
{
    static FileInMemoria f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    FileInMemoria &m = memoria();
    if (ftruncate(m.descrittore, 0) != 0
        || pwrite(m.descrittore, dati, dimensione, 0) != static_cast<ssize_t>(dimensione))
        std::abort();
    const std::string_view contenuto(reinterpret_cast<const char *>(dati), dimensione);
    ++m.letti;
    const int lista = static_cast<int>(dimensione % ElenchiParole::NumeroElenchi);
    for (const int lunghezza : {static_cast<int>(ElenchiParole::Elenco(lista).size()), Integer::Massimo}) {
        const std::optional<int> letto = DatiPrecedenti::Leggi(m.percorso, lunghezza);
        const std::optional<int> regola = atteso(contenuto, lunghezza);
        if (letto != regola) {
            std::fprintf(stderr, "length %d: the reader gives %d, the format %d (-1: no position)\n", lunghezza,
                         letto.value_or(-1), regola.value_or(-1));
            std::abort();
        }
        if (letto)
            ++m.posizioni;
    }
    return 0;
}
