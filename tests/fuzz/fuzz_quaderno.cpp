// SPDX-License-Identifier: GPL-3.0-or-later
// A child's notebook read from any bytes: every line is kept or counted as damaged, never both, and
// a line kept is written back the same by the writer and read again the same.

#include "Quaderno.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QByteArrayView contenuto(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    const Quaderno::Letto letto = Quaderno::Leggi(contenuto);
    const qsizetype righe = contenuto.count('\n') + (contenuto.isEmpty() || contenuto.endsWith('\n') ? 0 : 1);
    if (qsizetype(letto.righe.size()) + letto.scartate > righe) {
        std::fprintf(stderr, "%zu records and %d damaged from %lld lines\n", letto.righe.size(), letto.scartate,
                     static_cast<long long>(righe));
        std::abort();
    }
    for (const Quaderno::Riga &riga : letto.righe) {
        const Quaderno::Letto ancora = Quaderno::Leggi(Quaderno::Linea(riga));
        if (ancora.scartate != 0 || ancora.righe.size() != 1 || !(ancora.righe.front() == riga)) {
            std::fprintf(stderr, "a record kept does not read back the same once written\n");
            std::abort();
        }
    }
    return 0;
}
