// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistiche.h"

#include "Registrazioni.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace Statistiche {

namespace {

using Quaderno::Riga;

// Where each letter group of the word lies, left to right, the longest group first at each place.
struct Tratto
{
    qsizetype inizio = 0;
    qsizetype fine = 0;
};

std::vector<Tratto> Tratti(const QString &parola)
{
    std::vector<Tratto> tratti;
    const QStringList &gruppi = Gruppi();
    for (qsizetype i = 0; i < parola.size();) {
        const auto gruppo = std::find_if(gruppi.begin(), gruppi.end(),
                                         [&](const QString &g) { return QStringView(parola).sliced(i).startsWith(g); });
        if (gruppo == gruppi.end()) {
            ++i;
            continue;
        }
        tratti.push_back({i, i + gruppo->size()});
        i += gruppo->size();
    }
    return tratti;
}

// The same substitutions counted together, keeping the first seen order for the sort to break ties.
class Conteggio
{
public:
    void aggiungi(const Sostituzione &s, const QDateTime &quando, int volte = 1)
    {
        const QString chiave = s.scritto + QChar(0x1f) + s.atteso;
        const auto trovata = indici.constFind(chiave);
        if (trovata == indici.constEnd()) {
            indici.insert(chiave, tutte.size());
            tutte.push_back({s.scritto, s.atteso, volte, quando});
            return;
        }
        Sostituzione &vista = tutte[std::size_t(*trovata)];
        vista.volte += volte;
        if (quando > vista.ultima)
            vista.ultima = quando;
    }

    std::vector<Sostituzione> ordinate() &&
    {
        std::stable_sort(tutte.begin(), tutte.end(), [](const Sostituzione &a, const Sostituzione &b) {
            if (a.volte != b.volte)
                return a.volte > b.volte;
            return a.ultima > b.ultima;
        });
        return std::move(tutte);
    }

private:
    QHash<QString, qsizetype> indici;
    std::vector<Sostituzione> tutte;
};

// A word's tries gathered while the lines go by.
struct Parola
{
    Difficile difficile;
    Conteggio sostituzioni;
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

// The passes over the lines that the view needs, each taken only when asked for.
struct Raccolta
{
    bool giorni = false;
    bool parole = false;
    bool sostituzioni = false;

    Riassunto riassumi(const Righe &righe, const QString &lista, qsizetype quante) const
    {
        Riassunto riassunto;
        std::map<qint64, Periodo> perGiorno;
        QHash<QString, Parola> perParola;
        Conteggio tutte;
        for (const Riga &riga : righe) {
            if (!DellaLista(riga, lista))
                continue;
            const int rifiutate = int(riga.rifiutate.size());
            ++riassunto.parole;
            riassunto.rifiutate += rifiutate;
            if (giorni) {
                const QDate data = riga.quando.date();
                Periodo &giorno = perGiorno[data.toJulianDay()];
                giorno.inizio = data;
                ++giorno.parole;
                giorno.rifiutate += rifiutate;
            }
            if (!parole && !sostituzioni)
                continue;
            const std::vector<Sostituzione> queste = rifiutate > 0 ? Statistiche::Sostituzioni(riga) : std::vector<Sostituzione>();
            for (const Sostituzione &s : queste)
                tutte.aggiungi(s, riga.quando);
            if (!parole)
                continue;
            Parola &p = perParola[riga.parola];
            Difficile &d = p.difficile;
            d.rifiutate += rifiutate;
            ++d.volte;
            if (d.parola.isEmpty() || riga.quando >= d.ultima) {
                d.parola = riga.parola;
                d.ultima = riga.quando;
                d.lista = riga.lista;
            }
            for (const Sostituzione &s : queste)
                p.sostituzioni.aggiungi(s, riga.quando);
        }
        for (const auto &[giorno, periodo] : perGiorno)
            riassunto.giorni.push_back(periodo);
        for (auto &p : perParola) {
            if (p.difficile.rifiutate == 0)
                continue;
            p.difficile.sostituzioni = std::move(p.sostituzioni).ordinate();
            riassunto.difficili.push_back(std::move(p.difficile));
        }
        Ordina(riassunto.difficili);
        if (quante >= 0 && qsizetype(riassunto.difficili.size()) > quante)
            riassunto.difficili.resize(std::size_t(quante));
        riassunto.sostituzioni = std::move(tutte).ordinate();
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
    const QString &parola = riga.parola;
    std::vector<Tratto> tratti;
    bool trattiCercati = false;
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
        if (!trattiCercati) {
            tratti = Tratti(parola);
            trattiCercati = true;
        }
        const auto tratto = std::find_if(tratti.begin(), tratti.end(),
                                         [&](const Tratto &t) { return t.inizio <= posizione && posizione < t.fine; });
        if (tratto != tratti.end()) {
            const qsizetype lunghezza = tratto->fine - tratto->inizio;
            QString scritto = parola.mid(tratto->inizio, posizione - tratto->inizio);
            for (qsizetype j = i; j < fine && scritto.size() < lunghezza; ++j)
                scritto += riga.rifiutate.at(j).lettera;
            scritto.truncate(lunghezza);
            const QString atteso = parola.mid(tratto->inizio, lunghezza);
            // A try that brought only deletions left nothing written in the group's place.
            if (scritto.size() > posizione - tratto->inizio && scritto != atteso)
                trovate.push_back({scritto, atteso, 1, riga.quando});
        } else {
            for (qsizetype j = i; j < fine; ++j) {
                const QString &lettera = riga.rifiutate.at(j).lettera;
                if (lettera.size() == 1 && lettera.at(0) != parola.at(posizione))
                    trovate.push_back({lettera, QString(parola.at(posizione)), 1, riga.quando});
            }
        }
        i = fine;
    }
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
