// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistiche.h"

#include "Registrazioni.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Statistiche {

namespace {

using Quaderno::Riga;

// A spot's text (a letter, or a group of up to three) packed in a number: counted without a string made.
using Testo = quint64;
constexpr qsizetype MassimoGruppo = 3;

std::optional<Testo> Impacca(QStringView testo)
{
    if (testo.isEmpty() || testo.size() > MassimoGruppo)
        return std::nullopt;
    Testo t = Testo(testo.size());
    for (const QChar c : testo)
        t = (t << 16) | c.unicode();
    return t;
}

QString Spacca(Testo t)
{
    QString testo;
    for (Testo n = t >> 48 ? 3 : (t >> 32 ? 2 : 1); n > 0; --n)
        testo.append(QChar(char16_t((t >> (16 * (n - 1))) & 0xffff)));
    return testo;
}

struct Scambio
{
    Testo scritto = 0;
    Testo atteso = 0;

    bool operator==(const Scambio &) const = default;
};

size_t qHash(const Scambio &s, size_t seme = 0)
{
    return qHashMulti(seme, s.scritto, s.atteso);
}

// The letter group that holds the position, as the word is read left to right, the longest group
// first at each place; nothing when the position is in no group.
std::optional<std::pair<qsizetype, qsizetype>> Gruppo(QStringView parola, qsizetype posizione)
{
    const QStringList &gruppi = Gruppi();
    for (qsizetype i = 0; i <= posizione;) {
        const auto gruppo = std::find_if(gruppi.begin(), gruppi.end(), [&](const QString &g) { return parola.sliced(i).startsWith(g); });
        if (gruppo == gruppi.end()) {
            ++i;
            continue;
        }
        if (posizione < i + gruppo->size())
            return std::pair(i, gruppo->size());
        i += gruppo->size();
    }
    return std::nullopt;
}

// Each substitution of the line, in the order typed (see Sostituzioni).
template <typename Fai>
void Scambi(const Riga &riga, Fai &&fai)
{
    const QString &parola = riga.parola;
    const qsizetype n = riga.rifiutate.size();
    for (qsizetype i = 0; i < n;) {
        // The refusals in a row at one position: the child's tries at that spot.
        const int posizione = riga.rifiutate.at(i).posizione;
        qsizetype fine = i;
        while (fine < n && riga.rifiutate.at(fine).posizione == posizione)
            ++fine;
        if (posizione < 0 || posizione >= parola.size()) {
            i = fine;
            continue;
        }
        if (const auto gruppo = Gruppo(parola, posizione)) {
            const auto [inizio, lunghezza] = *gruppo;
            QString scritto = parola.mid(inizio, posizione - inizio);
            for (qsizetype j = i; j < fine && scritto.size() < lunghezza; ++j)
                scritto += riga.rifiutate.at(j).lettera;
            scritto.truncate(lunghezza);
            const QStringView atteso = QStringView(parola).sliced(inizio, lunghezza);
            // A try that brought only deletions left nothing written in the group's place.
            if (scritto.size() > posizione - inizio && scritto != atteso)
                fai(Scambio{*Impacca(scritto), *Impacca(atteso)});
        } else {
            for (qsizetype j = i; j < fine; ++j) {
                const QString &lettera = riga.rifiutate.at(j).lettera;
                if (lettera.size() == 1 && lettera.at(0) != parola.at(posizione))
                    fai(Scambio{*Impacca(lettera), *Impacca(QStringView(parola).sliced(posizione, 1))});
            }
        }
        i = fine;
    }
}

// A substitution seen so far: how often, and the line of its latest time.
struct Visto
{
    Scambio scambio;
    int volte = 0;
    qint64 ultima = -1;
};

// Counts one more; dopo(a, b): line a is later than line b.
template <typename Dopo>
void Conta(Visto &visto, qint64 riga, const Dopo &dopo)
{
    ++visto.volte;
    if (visto.ultima < 0 || dopo(riga, visto.ultima))
        visto.ultima = riga;
}

// The most frequent first, then the latest; equals in the order first seen.
template <typename Dopo, typename Quando>
std::vector<Sostituzione> Ordinate(std::vector<Visto> visti, const Dopo &dopo, const Quando &quando)
{
    std::stable_sort(visti.begin(), visti.end(), [&](const Visto &a, const Visto &b) {
        return a.volte != b.volte ? a.volte > b.volte : dopo(a.ultima, b.ultima);
    });
    std::vector<Sostituzione> sostituzioni;
    sostituzioni.reserve(visti.size());
    for (const Visto &v : visti)
        sostituzioni.push_back({Spacca(v.scambio.scritto), Spacca(v.scambio.atteso), v.volte, quando(v.ultima)});
    return sostituzioni;
}

// A word's tries gathered while the lines go by; its few substitutions in a short list.
struct Parola
{
    Difficile difficile;
    qint64 ultima = -1; // the line of its last try
    std::vector<Visto> scambi;
};

void Ordina(std::vector<Difficile> &difficili)
{
    std::sort(difficili.begin(), difficili.end(), [](const Difficile &a, const Difficile &b) {
        if (a.rifiutate != b.rifiutate)
            return a.rifiutate > b.rifiutate;
        if (a.ultima != b.ultima)
            return a.ultima > b.ultima;
        if (a.volte != b.volte)
            return a.volte > b.volte;
        return a.parola < b.parola;
    });
}

// The Julian day of a time in seconds on the child's own clock (the line's offset from UTC added).
qint64 Giorno(qint64 secondi)
{
    // 2440588: the Julian day of 1 January 1970.
    return (secondi >= 0 ? secondi / 86400 : (secondi - 86399) / 86400) + 2440588;
}

// The passes over the lines that the view needs, each taken only when asked for. A time is kept
// as the index of its line, the latest line winning between equal times, and made a date at the end.
struct Raccolta
{
    bool giorni = false;
    bool parole = false;
    bool sostituzioni = false;

    Riassunto riassumi(const Righe &righe, const QString &lista, qsizetype quante) const
    {
        Riassunto riassunto;
        std::map<qint64, Periodo> perGiorno;
        Periodo *oggi = nullptr;
        qint64 giornoDiOggi = 0;
        QHash<QString, qsizetype> indiciParole; // 1 + the index in perParola
        std::vector<Parola> perParola;
        QHash<Scambio, qsizetype> indiciScambi; // 1 + the index in scambi
        std::vector<Visto> scambi;
        // Each line's time as a number, read once: compared at every line.
        std::vector<qint64> tempi(righe.size());
        // The later of two lines: by time, then by place in the notebook.
        const auto dopo = [&tempi](qint64 a, qint64 b) {
            const qint64 ta = tempi[std::size_t(a)], tb = tempi[std::size_t(b)];
            return ta != tb ? ta > tb : a > b;
        };
        for (std::size_t n = 0; n < righe.size(); ++n) {
            const Riga &riga = righe[n];
            if (!DellaLista(riga, lista))
                continue;
            tempi[n] = riga.quando.toMSecsSinceEpoch();
            const int rifiutate = int(riga.rifiutate.size());
            ++riassunto.parole;
            riassunto.rifiutate += rifiutate;
            if (giorni) {
                const qint64 giorno = Giorno(tempi[n] / 1000 + riga.quando.offsetFromUtc());
                if (!oggi || giorno != giornoDiOggi) {
                    oggi = &perGiorno[giorno];
                    oggi->inizio = QDate::fromJulianDay(giorno);
                    giornoDiOggi = giorno;
                }
                ++oggi->parole;
                oggi->rifiutate += rifiutate;
            }
            Parola *p = nullptr;
            if (parole) {
                qsizetype &indice = indiciParole[riga.parola];
                if (indice == 0) {
                    perParola.push_back({{riga.parola, 0, 0, {}, {}, {}}, -1, {}});
                    indice = qsizetype(perParola.size());
                }
                p = &perParola[std::size_t(indice - 1)];
                p->difficile.rifiutate += rifiutate;
                ++p->difficile.volte;
                if (p->ultima < 0 || dopo(qint64(n), p->ultima))
                    p->ultima = qint64(n);
            }
            if (rifiutate == 0 || (!parole && !sostituzioni))
                continue;
            Scambi(riga, [&](const Scambio &s) {
                if (sostituzioni) {
                    qsizetype &indice = indiciScambi[s];
                    if (indice == 0) {
                        scambi.push_back({s, 0, -1});
                        indice = qsizetype(scambi.size());
                    }
                    Conta(scambi[std::size_t(indice - 1)], qint64(n), dopo);
                }
                if (!p)
                    return;
                auto visto = std::find_if(p->scambi.begin(), p->scambi.end(), [&](const Visto &v) { return v.scambio == s; });
                if (visto == p->scambi.end())
                    visto = p->scambi.insert(p->scambi.end(), {s, 0, -1});
                Conta(*visto, qint64(n), dopo);
            });
        }
        const auto quando = [&righe](qint64 n) { return righe[std::size_t(n)].quando; };
        for (const auto &[giorno, periodo] : perGiorno)
            riassunto.giorni.push_back(periodo);
        for (Parola &p : perParola) {
            if (p.difficile.rifiutate == 0)
                continue;
            const Riga &ultima = righe[std::size_t(p.ultima)];
            p.difficile.ultima = ultima.quando;
            p.difficile.lista = ultima.lista;
            p.difficile.sostituzioni = Ordinate(std::move(p.scambi), dopo, quando);
            riassunto.difficili.push_back(std::move(p.difficile));
        }
        Ordina(riassunto.difficili);
        if (quante >= 0 && qsizetype(riassunto.difficili.size()) > quante)
            riassunto.difficili.resize(std::size_t(quante));
        riassunto.sostituzioni = Ordinate(std::move(scambi), dopo, quando);
        return riassunto;
    }
};

// A text field as a spreadsheet reads it back: quoted when it holds a separator, a quote or a line
// break; a leading = + - @ (a formula to a spreadsheet) or control character made plain text.
QByteArray Campo(const QString &testo)
{
    QString valore = testo;
    if (!valore.isEmpty() && (QStringLiteral("=+-@").contains(valore.front()) || valore.front() < QChar(0x20)))
        valore.prepend(u'\'');
    QByteArray dati = valore.toUtf8();
    if (dati.contains(';') || dati.contains('"') || dati.contains('\n') || dati.contains('\r')) {
        dati.replace("\"", "\"\"");
        dati = '"' + dati + '"';
    }
    return dati;
}

QString Rifiutate(const QList<Quaderno::Rifiuto> &rifiutate)
{
    QStringList tutte;
    for (const Quaderno::Rifiuto &r : rifiutate) {
        const QString lettera = r.lettera.isEmpty() ? QStringLiteral("cancellazione") : r.lettera;
        tutte << QStringLiteral("%1 (%2)").arg(lettera).arg(r.posizione + 1);
    }
    return tutte.join(QStringLiteral(", "));
}

} // namespace

const QStringList &Gruppi()
{
    static const QStringList gruppi{QStringLiteral("GLI"), QStringLiteral("SCI"), QStringLiteral("GN"),
                                    QStringLiteral("GL"),  QStringLiteral("SC"),  QStringLiteral("CH"),
                                    QStringLiteral("GH"),  QStringLiteral("QU"),  QStringLiteral("CQ")};
    return gruppi;
}

std::vector<Periodo> PerGiorno(const Righe &righe, const QString &lista)
{
    return Raccolta{.giorni = true}.riassumi(righe, lista, 0).giorni;
}

std::vector<Periodo> PerSettimana(const std::vector<Periodo> &giorni)
{
    std::vector<Periodo> settimane;
    for (const Periodo &giorno : giorni) {
        const QDate lunedi = giorno.inizio.addDays(1 - giorno.inizio.dayOfWeek());
        if (settimane.empty() || settimane.back().inizio != lunedi)
            settimane.push_back({lunedi, 0, 0});
        settimane.back().parole += giorno.parole;
        settimane.back().rifiutate += giorno.rifiutate;
    }
    return settimane;
}

bool Settimanale(const std::vector<Periodo> &giorni)
{
    return !giorni.empty() && giorni.front().inizio.daysTo(giorni.back().inizio) >= MassimiGiorni;
}

QString Descrivi(const Sostituzione &sostituzione)
{
    const auto mostra = [](const QString &testo) {
        return testo == QStringLiteral(" ") ? QStringLiteral("lo spazio") : testo;
    };
    return QStringLiteral("%1 al posto di %2").arg(mostra(sostituzione.scritto), mostra(sostituzione.atteso));
}

std::vector<Sostituzione> Sostituzioni(const Riga &riga)
{
    std::vector<Sostituzione> trovate;
    Scambi(riga, [&](const Scambio &s) { trovate.push_back({Spacca(s.scritto), Spacca(s.atteso), 1, riga.quando}); });
    return trovate;
}

std::vector<Sostituzione> Sostituzioni(const Righe &righe, const QString &lista)
{
    return Raccolta{.sostituzioni = true}.riassumi(righe, lista, 0).sostituzioni;
}

std::vector<Difficile> PiuDifficili(const Righe &righe, const QString &lista, qsizetype quante)
{
    return Raccolta{.parole = true}.riassumi(righe, lista, quante).difficili;
}

Riassunto Riassumi(const Righe &righe, const QString &lista)
{
    return Raccolta{.giorni = true, .parole = true, .sostituzioni = true}.riassumi(righe, lista, -1);
}

std::vector<ListaUsata> ListeUsate(const Righe &righe)
{
    return ListeUsate(std::vector<const Righe *>{&righe});
}

std::vector<ListaUsata> ListeUsate(const std::vector<const Righe *> &quaderni)
{
    QHash<QString, qsizetype> indici;
    std::vector<ListaUsata> liste;
    std::vector<QDateTime> quando;
    for (const Righe *righe : quaderni) {
        for (const Riga &riga : *righe) {
            const auto trovata = indici.constFind(riga.lista);
            if (trovata == indici.constEnd()) {
                indici.insert(riga.lista, liste.size());
                liste.push_back({riga.lista, riga.titolo});
                quando.push_back(riga.quando);
            } else if (riga.quando >= quando[std::size_t(*trovata)]) {
                liste[std::size_t(*trovata)].titolo = riga.titolo;
                quando[std::size_t(*trovata)] = riga.quando;
            }
        }
    }
    // The game's own lists in their drawers' order, before the teacher's.
    const auto delGioco = [](const QString &chiave) {
        for (int i = 0; i < 4; ++i) {
            if (chiave == Registrazioni::ChiaveCassetto(i))
                return i;
        }
        return 4;
    };
    std::sort(liste.begin(), liste.end(), [&](const ListaUsata &a, const ListaUsata &b) {
        const int da = delGioco(a.chiave), db = delGioco(b.chiave);
        if (da != db)
            return da < db;
        const int perNome = QString::localeAwareCompare(a.titolo, b.titolo);
        return perNome != 0 ? perNome < 0 : a.chiave < b.chiave;
    });
    return liste;
}

QByteArray IntestazioneCsv()
{
    return QByteArrayLiteral("Bambino;Data e ora;Lista;Parola;Tasti;Lettere rifiutate;Quali e dove;Secondi;Ripeti\r\n");
}

QByteArray RigaCsv(const QString &bambino, const Riga &riga)
{
    const QString secondi = std::isfinite(riga.secondi) ? QString::number(riga.secondi, 'f', 1).replace(u'.', u',') : QString();
    QByteArray dati;
    dati += Campo(bambino) + ';';
    dati += riga.quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';';
    dati += Campo(riga.titolo.isEmpty() ? riga.lista : riga.titolo) + ';';
    dati += Campo(riga.parola) + ';';
    dati += QByteArray::number(riga.tasti) + ';';
    dati += QByteArray::number(riga.rifiutate.size()) + ';';
    dati += Campo(Rifiutate(riga.rifiutate)) + ';';
    dati += secondi.toLatin1() + ';';
    dati += QByteArray::number(riga.ripeti) + "\r\n";
    return dati;
}

QByteArray Csv(const std::vector<DelBambino> &bambini, const QString &lista)
{
    QByteArray dati = QByteArrayLiteral("\xEF\xBB\xBF") + IntestazioneCsv();
    for (const DelBambino &bambino : bambini) {
        if (!bambino.righe)
            continue;
        for (const Riga &riga : *bambino.righe) {
            if (DellaLista(riga, lista))
                dati += RigaCsv(bambino.nome, riga);
        }
    }
    return dati;
}

} // namespace Statistiche
