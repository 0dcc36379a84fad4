// SPDX-License-Identifier: GPL-3.0-or-later
// What the child hears and when: from a key to its click, and from NUOVA PAROLA to the word, on a private
// null sink, in the real window and in the floor (a plain text box and button on the same player, which
// play the same files and do nothing else). Prints, never fails.

#include "../tests/Banco.h"
#include "ElenchiParole.h"
#include "LettorePulse.h"
#include "ProvaAudio.h"
#include "ServiziQt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <functional>

using namespace ProvaAudio;

namespace {

const QString CartellaDelProgramma = QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);

constexpr int Tasti = 20;
constexpr int PausaTasto = 300;
constexpr int Parole = 8;
constexpr int PausaParola = 1500;

// The floor: a text box that clicks on every key, and a button that says a word.
class Minimo : public QWidget
{
public:
    explicit Minimo(Lettore &suoni) : lettore(suoni)
    {
        casella = new Casella(*this);
        casella->setGeometry(24, 397, 416, 68);
        pulsante = new QPushButton(QStringLiteral("NUOVA PAROLA"), this);
        pulsante->setGeometry(202, 144, 84, 54);
        QObject::connect(pulsante, &QPushButton::clicked, this, [this] {
            lettore.suona(CartellaDelProgramma + QStringLiteral("/COCCODRILLO.wav"));
        });
        resize(800, 600);
    }

    class Casella : public QLineEdit
    {
    public:
        explicit Casella(Minimo &finestra) : QLineEdit(&finestra), minimo(finestra) {}

    protected:
        void keyPressEvent(QKeyEvent *evento) override
        {
            minimo.lettore.suona(CartellaDelProgramma + QStringLiteral("/pulsante.wav"));
            QLineEdit::keyPressEvent(evento);
        }

    private:
        Minimo &minimo;
    };

    Lettore &lettore;
    Casella *casella = nullptr;
    QPushButton *pulsante = nullptr;
};

// Each action, once the sounds before it are over; then the first sound after each in the recording.
QList<double> ritardi(Registratore &registratore, int volte, int pausa, const std::function<void(int)> &azione,
                      const std::function<void()> &prepara = {})
{
    QList<qint64> istanti;
    for (int i = 0; i < volte; ++i) {
        if (prepara) {
            prepara();
            attendi(pausa);
        }
        istanti.append(adesso());
        azione(i);
        attendi(pausa);
    }
    QList<double> esito;
    for (const qint64 istante : istanti) {
        const qint64 trovato = primoSuono(registratore.campioni(), registratore.indiceAl(istante - 20000000));
        if (trovato >= 0)
            esito.append((registratore.istanteDi(trovato) - istante) / 1e6);
    }
    return esito;
}

QString riga(const QString &titolo, const QList<double> &gioco, const QList<double> &minimo, double buffer)
{
    const double g = mediana(gioco) + buffer;
    const double m = mediana(minimo) + buffer;
    return QStringLiteral("%1 game %2 ms (%3 heard)  floor %4 ms (%5 heard)  ratio %6\n")
        .arg(titolo, -26)
        .arg(g, 6, 'f', 1)
        .arg(gioco.size())
        .arg(m, 6, 'f', 1)
        .arg(minimo.size())
        .arg(m > 0 ? QString::number(g / m, 'f', 2) : QStringLiteral("none"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream uscita(stdout);
    if (!ServerProva::installato()) {
        uscita << "pulseaudio or parec not installed: nothing measured\n";
        return 0;
    }
    ServerProva server;
    QString errore;
    if (!server.avvia(&errore)) {
        uscita << "no private sound server: " << errore << "\n";
        return 0;
    }
    server.indirizzaClienti();

    LettorePulse lettore;
    lettore.avvia();
    const QDeadlineTimer scadenza(10000);
    while (!lettore.attivo() && !scadenza.hasExpired())
        attendi(1);
    if (!lettore.attivo()) {
        uscita << "the player never reached the sound server\n";
        return 0;
    }
    Registratore registratore(server);
    if (!registratore.avvia(&errore)) {
        uscita << errore << "\n";
        return 0;
    }

    // The game in its real window, with the real media, on LIVELLO 2; its positions go to a folder of its own.
    QTemporaryDir dati;
    QFile posizione(dati.filePath(QStringLiteral("1.txt")));
    if (posizione.open(QIODevice::WriteOnly))
        posizione.write("0\r\n");
    posizione.close();
    UscitaRegistratore fine;
    DialoghiQt dialoghi;
    CasualeStd casuale;
    CartellaFissa cartella(CartellaDelProgramma, dati.path());
    cartella.programmaScrivibile = false;
    Form1 form(Servizi{lettore, fine, dialoghi, casuale, cartella});
    form.Load();
    form.show();
    QTest::mouseClick(&form.CmdCassetto(1), Qt::LeftButton);
    attendi(PausaTasto);

    // The word typed whole brings NUOVA PAROLA back, and its praise is over before the next click.
    const auto livello2 = ElenchiParole::Elenco(1);
    int presentate = 0;
    const QList<double> parolaGioco = ritardi(
        registratore, Parole, PausaParola,
        [&](int) {
            QTest::mouseClick(form.Command3, Qt::LeftButton);
            ++presentate;
        },
        [&] {
            if (presentate > 0) {
                const std::string_view parola = livello2[std::size_t(presentate - 1)];
                QTest::keyClicks(form.Text1, QString::fromLatin1(parola.data(), qsizetype(parola.size())));
            }
        });
    const QList<double> tastoGioco = ritardi(registratore, Tasti, PausaTasto, [&](int i) {
        QTest::keyClick(form.Text1, i % 2 ? Qt::Key_Return : Qt::Key_Q);
    });
    form.hide();

    Minimo minimo(lettore);
    minimo.show();
    attendi(PausaTasto);
    const QList<double> parolaMinimo = ritardi(registratore, Parole, PausaParola, [&](int) {
        QTest::mouseClick(minimo.pulsante, Qt::LeftButton);
    });
    const QList<double> tastoMinimo = ritardi(registratore, Tasti, PausaTasto, [&](int i) {
        QTest::keyClick(minimo.casella, i % 2 ? Qt::Key_Return : Qt::Key_Q);
    });

    const double buffer = bufferSink();
    uscita << "From the action to its first sound on a private null sink (median, the sink's buffer included):\n"
           << riga(QStringLiteral("key to click:"), tastoGioco, tastoMinimo, buffer)
           << riga(QStringLiteral("NUOVA PAROLA to the word:"), parolaGioco, parolaMinimo, buffer);
    return 0;
}
