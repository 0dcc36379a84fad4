// SPDX-License-Identifier: GPL-3.0-or-later
// What a child's notebook adds to the key that finishes a word: the same words typed in two real
// windows in turn, one for a child (its line handed to the notebook's thread) and one without, and
// the last key of each word timed. Then the append alone, as it would cost on the key if it were
// made there. Figures only; nothing here fails the suite.

#include "../tests/Banco.h"
#include "Quaderno.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Parole = 200;
constexpr double Limite = 0.2; // ms

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Massimo(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

QString Ms(double valore)
{
    return QString::number(valore, 'f', 3);
}

// A classroom in a folder of its own, for a child or not.
struct Aula
{
    QTemporaryDir dir;
    LettoreRegistratore lettore;
    UscitaRegistratore uscita;
    DialoghiRegistratore dialoghi;
    CasualeFisso casuale;
    CartellaFissa cartella{dir.path(), dir.filePath(QStringLiteral("dati"))};
    std::unique_ptr<Form1> form;
    QString ultima;

    explicit Aula(bool bambino)
    {
        const Giocatore giocatore = bambino ? Giocatore{dir.filePath(QStringLiteral("posizioni")),
                                                        dir.filePath(QString::fromLatin1(Quaderno::NomeFile))}
                                            : Giocatore{};
        form = std::make_unique<Form1>(Servizi{lettore, uscita, dialoghi, casuale, cartella}, Gioco::Elenchi{}, giocatore);
        form->Load();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the classroom was not shown");
        QTest::mouseClick(&form->CmdCassetto(0), Qt::LeftButton);
    }

    // One word typed to its end; the time of its last key in ms, or nothing when that key also
    // ended a chase (the question and the next word come with it).
    std::optional<double> parola()
    {
        Form1 &f = *form;
        if (f.Command3->isVisible())
            QTest::mouseClick(f.Command3, Qt::LeftButton);
        const QString tutta = variabili(f).ParolaCorrente;
        ultima = tutta;
        digita(f, tutta.chopped(1));
        const qsizetype domande = dialoghi.domande.size();
        QElapsedTimer tempo;
        tempo.start();
        digita(f, tutta.right(1));
        const double ms = double(tempo.nsecsElapsed()) / 1e6;
        if (f.Text1->text() != tutta && dialoghi.domande.size() == domande)
            qFatal("the word %s was not finished", qPrintable(tutta));
        if (dialoghi.domande.size() != domande)
            return std::nullopt;
        return ms;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream uscita(stdout);

    std::vector<double> con;
    std::vector<double> senza;
    QStringList finite;
    {
        Aula bambino(true);
        Aula nessuno(false);
        for (int i = 0; i < Parole; ++i) {
            if (const std::optional<double> ms = bambino.parola())
                con.push_back(*ms);
            finite << bambino.ultima;
            if (const std::optional<double> ms = nessuno.parola())
                senza.push_back(*ms);
        }
        const QString file = bambino.dir.filePath(QString::fromLatin1(Quaderno::NomeFile));
        bambino.form.reset();
        const Quaderno::Letto letto = Quaderno::LeggiFile(file);
        QStringList scritte;
        for (const Quaderno::Riga &riga : letto.righe)
            scritte << riga.parola;
        uscita << "notebook: " << letto.righe.size() << " lines for " << Parole << " words finished, "
               << letto.scartate << " damaged, in the order finished: " << (scritte == finite ? "yes" : "no") << "\n";
    }
    const double aggiunto = Mediana(con) - Mediana(senza);
    uscita << "the key that finishes a word, over " << con.size() << " and " << senza.size()
           << " words (those that end a chase left out):\n"
           << "  with the notebook: median " << Ms(Mediana(con)) << " ms, max " << Ms(Massimo(con)) << " ms\n"
           << "  without:           median " << Ms(Mediana(senza)) << " ms, max " << Ms(Massimo(senza)) << " ms\n"
           << "  added: median " << Ms(aggiunto) << " ms, max " << Ms(Massimo(con) - Massimo(senza))
           << " ms; limit " << Limite << " ms: " << (aggiunto <= Limite ? "ok" : "OVER") << "\n";

    // The same line appended on the window's thread instead: what the thread spares the key.
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromLatin1(Quaderno::NomeFile));
    std::vector<double> scritture;
    Quaderno::Riga riga{QDateTime::currentDateTime(), QStringLiteral("livello-1"), QStringLiteral("LIVELLO 1"),
                        QStringLiteral("GOMITOLO"), 9, {{QStringLiteral("N"), 2}}, 6.5, 1};
    for (int i = 0; i < Parole; ++i) {
        QElapsedTimer tempo;
        tempo.start();
        if (!Quaderno::Aggiungi(file, riga))
            qFatal("no line appended");
        scritture.push_back(double(tempo.nsecsElapsed()) / 1e6);
    }
    uscita << "one line appended on the caller's thread: median " << Ms(Mediana(scritture)) << " ms, max "
           << Ms(Massimo(scritture)) << " ms over " << Parole << " lines\n";
    return 0;
}
