// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's screenshots of the real window: at the start, and
// during play with a word on the board and two letters typed.
// usage: schermate PROGRAM_FOLDER OUTPUT_FOLDER [intero|scala|angolo|voce]
//   intero: the play shot in full screen, as F11 gives it (run on a 1920 x 1080 screen)
//   scala:  the play shot at the screen's scale factor (run with QT_SCALE_FACTOR=2)
//   angolo: the teacher's corner with a list of hers, put in LIVELLO 2
//   voce:   the teacher recording CANE of LIVELLO 1, its picture and the meter
//   quaderno: the children's notebooks, a child of a class of five two weeks into LIVELLO 3
//   chigioca: "Chi gioca?" for a class of five, each with a picture of the game's
// schermate.sh runs them all on offscreen screens.

#include "Angolo.h"
#include "Bambini.h"
#include "ChiGioca.h"
#include "ElenchiParole.h"
#include "Form1.h"
#include "QuadernoVista.h"
#include "ServiziQt.h"
#include "VoceParola.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {

class Muto : public Lettore
{
public:
    void suona(const QString &) override {}
};

// A microphone in the middle of a word: recording, at a voice's level.
class MicrofonoAMetaParola : public Microfono
{
public:
    void avvia() override {}
    void ferma() override {}
    void annulla() override {}
    Stato stato() const override { return Stato::Registra; }
    float livello() override { return 0.3f; }
    std::vector<float> campioni() override { return {}; }
    int frequenza() const override { return 48000; }
    QString errore() const override { return {}; }
};

// Two weeks of LIVELLO 3 for a class of five: each child slips most at GN, GL, SC and QU, and
// Sara, the one shown, more at the start than at the end.
void Classe(const Bambini &bambini)
{
    std::mt19937 caso(7);
    const QStringList parole = ElenchiParole::Parole(2);
    QString errore;
    for (const char *nome : {"Sara", "Luca", "Giulia", "Matteo", "Sofia"}) {
        const std::optional<QString> id = bambini.crea(QString::fromUtf8(nome), {}, {}, errore);
        if (!id) {
            qWarning("%s", qPrintable(errore));
            return;
        }
        int n = 0;
        for (QDate giorno(2026, 11, 2); giorno <= QDate(2026, 11, 13); giorno = giorno.addDays(1)) {
            if (giorno.dayOfWeek() > 5)
                continue;
            const int quante = std::uniform_int_distribution<>(8, 16)(caso);
            const double stanchezza = 1.2 - 0.07 * giorno.day();
            for (int i = 0; i < quante; ++i, ++n) {
                Quaderno::Riga riga;
                riga.quando = QDateTime(giorno, QTime(9, 10).addSecs(i * 150), Qt::OffsetFromUTC, 3600);
                riga.lista = QStringLiteral("livello-3");
                riga.titolo = QStringLiteral("LIVELLO 3");
                riga.parola = parole.at(n % parole.size());
                const bool sbaglia = std::uniform_real_distribution<>(0, 1)(caso) < 0.5 * stanchezza;
                for (const QString &gruppo : Statistiche::Gruppi()) {
                    const qsizetype dove = riga.parola.indexOf(gruppo);
                    if (dove < 0)
                        continue;
                    if (!sbaglia)
                        break;
                    if (gruppo == QStringLiteral("GN"))
                        riga.rifiutate = {{QStringLiteral("N"), int(dove)}, {QStringLiteral("I"), int(dove)}};
                    else if (gruppo.startsWith(QStringLiteral("GL")))
                        riga.rifiutate = {{QStringLiteral("L"), int(dove)}};
                    else if (gruppo == QStringLiteral("QU"))
                        riga.rifiutate = {{QStringLiteral("C"), int(dove)}};
                    else if (gruppo == QStringLiteral("CQ"))
                        riga.rifiutate = {{QStringLiteral("Q"), int(dove)}};
                    else if (gruppo == QStringLiteral("SCI"))
                        riga.rifiutate = {{QStringLiteral("I"), int(dove) + 1}};
                    else
                        riga.rifiutate = {{QStringLiteral("E"), int(dove) + 1}};
                    break;
                }
                if (std::uniform_real_distribution<>(0, 1)(caso) < 0.25 * stanchezza)
                    riga.rifiutate.append({QStringLiteral("E"), int(riga.parola.size()) - 1});
                riga.tasti = int(riga.parola.size() + riga.rifiutate.size());
                riga.secondi = 3 + riga.parola.size() * 1.2 + riga.rifiutate.size() * 2;
                if (!Quaderno::Aggiungi(bambini.quaderno(*id), riga, &errore))
                    qWarning("%s", qPrintable(errore));
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        qWarning("usage: schermate PROGRAM_FOLDER OUTPUT_FOLDER [intero|scala|angolo|voce|quaderno|chigioca]");
        return 2;
    }
    const QString modo = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (modo == QStringLiteral("voce")) {
        QTemporaryDir casa;
        const Registrazioni registrazioni(casa.path());
        const QString programma = QString::fromLocal8Bit(argv[1]);
        const QList<DaDire> livello1 = DelGioco(0, programma);
        const auto cane = std::find_if(livello1.begin(), livello1.end(), [](const DaDire &d) { return d.nome == QStringLiteral("CANE"); });
        Muto muto;
        MicrofonoAMetaParola microfono;
        VoceParola voce(microfono, muto, registrazioni, livello1, cane - livello1.begin(), false);
        voce.show();
        QTest::qWait(200);
        voce.grab().save(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("schermata-voce.png")));
        return 0;
    }
    if (modo == QStringLiteral("quaderno")) {
        QTemporaryDir casa;
        Classe(Bambini(casa.path()));
        const Liste liste(casa.path(), {});
        QuadernoVista vista(liste, QString::fromLocal8Bit(argv[1]));
        vista.resize(1100, 760);
        vista.show();
        if (!QTest::qWaitFor([&] { return vista.pronta(); }, 10000))
            qWarning("the notebooks were not read");
        QComboBox *bambino = vista.findChild<QComboBox *>();
        bambino->setCurrentIndex(bambino->findText(QStringLiteral("Sara")));
        QTest::qWait(100);
        vista.grab().save(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("schermata-quaderno.png")));
        return 0;
    }
    if (modo == QStringLiteral("chigioca")) {
        QTemporaryDir casa;
        const Bambini bambini(casa.path());
        const QString programma = QString::fromLocal8Bit(argv[1]);
        const std::pair<const char *, const char *> classe[] = {
            {"Sara", "GATTO"}, {"Luca", "CANE"}, {"Giulia", "FIORE"}, {"Matteo", "PALLA"}, {"Sofia", "SOLE"}};
        for (const auto &[nome, parola] : classe) {
            // A picture of the game's, square as the corner draws a child's.
            const QImage figura = QImage(programma + QLatin1Char('/') + QString::fromLatin1(parola) + QStringLiteral(".jpg"))
                                      .scaled(ChiGioca::LatoFigura, ChiGioca::LatoFigura, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            figura.save(&buffer, "PNG");
            QString errore;
            if (!bambini.crea(QString::fromUtf8(nome), png, QString::fromLatin1(parola), errore))
                qWarning("%s", qPrintable(errore));
        }
        ChiGioca chi(bambini, bambini.tutti());
        chi.resize(800, 600);
        chi.show();
        QTest::qWait(1500);
        chi.grab().save(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("schermata-chigioca.png")));
        return 0;
    }
    if (modo == QStringLiteral("angolo")) {
        QTemporaryDir casa;
        const Liste liste(casa.path(), {});
        Lista lista;
        lista.nome = QStringLiteral("GN E GL");
        for (const char *parola : {"GNOMO", "AGLIO", "FOGLIA", "GNU", "CONIGLIO", "BAGNO"})
            lista.parole.append({QString::fromUtf8(parola), {}});
        QString errore;
        if (!liste.salva(QStringLiteral("gn-e-gl"), lista, errore) || !liste.metti(1, QStringLiteral("gn-e-gl"), errore))
            qWarning("%s", qPrintable(errore));
        Muto muto;
        MicrofonoAMetaParola microfono;
        Angolo angolo(liste, muto, nullptr, QString::fromLocal8Bit(argv[1]), &microfono);
        angolo.resize(900, 520);
        angolo.show();
        QTest::qWait(50);
        angolo.findChild<QListWidget *>()->setCurrentRow(0);
        angolo.grab().save(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("schermata-angolo.png")));
        return 0;
    }
    // A copy of the program folder, so that no progress file of the real one changes.
    QTemporaryDir copia;
    const QDir sorgente(QString::fromLocal8Bit(argv[1]));
    for (const QString &nome : sorgente.entryList(QDir::Files))
        QFile::copy(sorgente.filePath(nome), copia.filePath(nome));
    QFile::remove(copia.filePath(QStringLiteral("3.txt")));
    QFile progresso(copia.filePath(QStringLiteral("0.txt")));
    if (progresso.open(QIODevice::WriteOnly))
        progresso.write("8\r\n");
    progresso.close();

    Muto lettore;
    UscitaQt uscita;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    CartellaProgramma cartella(copia.path());
    Form1 form(Servizi{lettore, uscita, dialoghi, casuale, cartella});
    form.Load();
    form.show();
    QTest::qWait(50);
    if (modo == QStringLiteral("intero")) {
        QTest::keyClick(&form, Qt::Key_F11);
        if (!QTest::qWaitFor([&] { return form.size() == form.screen()->geometry().size(); }, 2000))
            qWarning("the window did not go full screen");
    }

    const QDir uscitaDir(QString::fromLocal8Bit(argv[2]));
    if (modo.isEmpty())
        form.grab().save(uscitaDir.filePath(QStringLiteral("schermata-inizio.png")));

    QTest::mouseClick(&form.CmdCassetto(0), Qt::LeftButton);
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    QTest::keyClicks(form.Text1, QStringLiteral("ca"));
    // One tick of the pulse, as the timer gives it: NUOVA PAROLA large and yellow.
    QMetaObject::invokeMethod(form.Timer1, "timeout", Qt::DirectConnection);
    const QString gioco = modo.isEmpty() ? QStringLiteral("schermata-gioco.png")
                                         : QStringLiteral("schermata-%1.png").arg(modo);
    form.grab().save(uscitaDir.filePath(gioco));
    if (!modo.isEmpty())
        return 0;

    // The reward, too: the word finished, the hand raised, the mouse one step on.
    QTest::keyClicks(form.Text1, QStringLiteral("NE"));
    form.grab().save(uscitaDir.filePath(QStringLiteral("schermata-premio.png")));
    return 0;
}
