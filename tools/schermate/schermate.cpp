// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's screenshots of the real window: at the start, and
// during play with a word on the board and two letters typed.
// usage: schermate PROGRAM_FOLDER OUTPUT_FOLDER [intero|scala|angolo|voce]
//   intero: the play shot in full screen, as F11 gives it (run on a 1920 x 1080 screen)
//   scala:  the play shot at the screen's scale factor (run with QT_SCALE_FACTOR=2)
//   angolo: the teacher's corner with a list of hers, put in LIVELLO 2
//   voce:   the teacher recording CANE of LIVELLO 1, its picture and the meter
// schermate.sh runs all three on offscreen screens.

#include "Angolo.h"
#include "Form1.h"
#include "ServiziQt.h"
#include "VoceParola.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        qWarning("usage: schermate PROGRAM_FOLDER OUTPUT_FOLDER [intero|scala]");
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
