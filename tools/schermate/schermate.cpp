// Takes the README's screenshots of the real window: at the start, and
// during play with a word on the board and two letters typed.
// usage: schermate PROGRAM_FOLDER OUTPUT_FOLDER

#include "Form1.h"
#include "ServiziQt.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Muto : public Lettore
{
public:
    void suona(const QString &) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        qWarning("usage: schermate PROGRAM_FOLDER OUTPUT_FOLDER");
        return 2;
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

    const QDir uscitaDir(QString::fromLocal8Bit(argv[2]));
    form.grab().save(uscitaDir.filePath(QStringLiteral("schermata-inizio.png")));

    QTest::mouseClick(&form.CmdCassetto(0), Qt::LeftButton);
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    QTest::keyClicks(form.Text1, QStringLiteral("ca"));
    form.dispatch().esegui([&] { form.Timer1_Timer(); });
    form.grab().save(uscitaDir.filePath(QStringLiteral("schermata-gioco.png")));

    // The reward, too: the word finished, the hand raised, the mouse one step on.
    QTest::keyClicks(form.Text1, QStringLiteral("NE"));
    form.grab().save(uscitaDir.filePath(QStringLiteral("schermata-premio.png")));
    return 0;
}
