#include "ServiziQt.h"

#include <QApplication>
#include <QMessageBox>

#include <chrono>

void UscitaQt::termina()
{
    // Gone from the screen at once; the event loop ends when the handler has unwound.
    for (QWidget *finestra : QApplication::topLevelWidgets())
        finestra->hide();
    QCoreApplication::exit(0);
}

int DialoghiQt::chiedi(QWidget *genitore, const QString &testo, const QString &titolo)
{
    // The game writes its line breaks as CR LF; a label wants plain line feeds.
    QString righe = testo;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Information, titolo, righe, QMessageBox::Yes | QMessageBox::No, genitore);
    return box.exec() == QMessageBox::Yes ? Si : No;
}

void DialoghiQt::segnalaErrore(QWidget *genitore, const QString &testo)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("zibaldo"), testo, QMessageBox::Ok, genitore);
    box.exec();
}

void CasualeStd::Randomize()
{
    const auto adesso = std::chrono::system_clock::now().time_since_epoch();
    generatore.seed(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::microseconds>(adesso).count()));
}

float CasualeStd::Rnd()
{
    // libstdc++ may round a float draw up to 1, which would name an eleventh praise.
    std::uniform_real_distribution<float> distribuzione(0.0f, 1.0f);
    float r = distribuzione(generatore);
    return r < 1.0f ? r : 0.0f;
}

QString CartellaProgramma::percorso() const
{
    return QCoreApplication::applicationDirPath();
}
