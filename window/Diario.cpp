// SPDX-License-Identifier: GPL-3.0-or-later
#include "Diario.h"

#include "Gioco.h"
#include "Registrazioni.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

Diario::Diario(QString quaderno) : percorso(std::move(quaderno))
{
    scrittore.setMaxThreadCount(1);
    // Woken by the key that finishes a word, it must not take the processor from the window
    // while the key is handled: it runs when the window waits, or on another core.
    scrittore.setThreadPriority(QThread::IdlePriority);
    // The thread is made now and kept, not on the key that finishes the first word.
    scrittore.setExpiryTimeout(-1);
    scrittore.start([] {});
}

Diario::~Diario()
{
    attendi();
}

void Diario::attendi()
{
    scrittore.waitForDone();
}

void Diario::segui(const Esito &esito, const Gioco &regole, const QString &titolo)
{
    // A word presented sends its picture to the board; choosing a drawer clears the board.
    if (esito.figura && !esito.figura->isEmpty())
        presentata(*esito.figura, regole, titolo);
    for (const Evento &evento : esito.eventi) {
        // The runs of the word before may still end after a new word is presented.
        if (!parola || evento.parola != parola->riga.parola)
            continue;
        if (evento.tipo == Evento::Tipo::LetteraRifiutata) {
            // A paste refused is kept by its start: the reader takes a bounded line.
            if (parola->riga.rifiutate.size() < Quaderno::MassimiRifiuti)
                parola->riga.rifiutate.append({evento.lettera.left(Quaderno::MassimoTesto),
                                               std::clamp(evento.posizione, 0, int(Quaderno::MassimoTesto))});
        } else if (evento.tipo == Evento::Tipo::ParolaFinita) {
            finita(regole);
        }
    }
}

void Diario::presentata(const QString &media, const Gioco &regole, const QString &titolo)
{
    const int cassetto = regole.vista().cassettoScelto;
    parola.emplace();
    Quaderno::Riga &riga = parola->riga;
    // A teacher's list names its word by its folder, as her recordings are found.
    riga.lista = QDir::isAbsolutePath(media) ? Registrazioni::ChiaveLista(QFileInfo(media).dir().dirName())
                                             : Registrazioni::ChiaveCassetto(cassetto);
    riga.titolo = titolo;
    riga.parola = regole.variabili().ParolaCorrente;
    parola->orologio.start();
}

void Diario::ripetuta()
{
    if (parola && parola->riga.ripeti < Integer::Massimo)
        ++parola->riga.ripeti;
}

void Diario::finita(const Gioco &regole)
{
    Quaderno::Riga riga = std::move(parola->riga);
    // A word left on the board for months is still a line the reader takes.
    riga.secondi = std::min(double(parola->orologio.nsecsElapsed()) / 1e9, 1e7);
    riga.quando = QDateTime::currentDateTime();
    riga.tasti = regole.variabili().TastiPremuti.valore();
    parola.reset();
    scrittore.start([file = percorso, riga = std::move(riga)]() mutable {
        // Pastes refused many times over must still leave a line the reader takes.
        while (!riga.rifiutate.isEmpty() && Quaderno::Linea(riga).size() > Quaderno::MassimaRiga)
            riga.rifiutate.removeLast();
        QString errore;
        // The child sees nothing; whoever looks after the machine finds one line.
        if (!Quaderno::Aggiungi(file, riga, &errore))
            qWarning("zibaldo: parola non scritta nel quaderno %s: %s", qPrintable(file), qPrintable(errore));
    });
}
