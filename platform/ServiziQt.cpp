// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiziQt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>

#include <chrono>

void UscitaQt::termina()
{
    // Gone from the screen at once; the event loop ends when the handler has unwound.
    for (QWidget *finestra : QApplication::topLevelWidgets())
        finestra->hide();
    QCoreApplication::exit(0);
}

TraduzioniQt::TraduzioniQt()
{
    if (traduttore.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduttore);
    else
        qWarning("zibaldo: traduzioni italiane di Qt mancanti (qt6-translations-l10n)");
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

CartellaProgramma::CartellaProgramma() : CartellaProgramma(QCoreApplication::applicationDirPath()) {}

CartellaProgramma::CartellaProgramma(const QString &cartellaEseguibile)
{
    // Relative, so that a copy installed under any prefix finds its data.
    const QString dati = QDir::cleanPath(cartellaEseguibile + QStringLiteral("/" ZIBALDO_DATI_DA_BIN));
    installata = QFileInfo(dati).isDir();
    cartella = installata ? dati : QDir::cleanPath(cartellaEseguibile);
}

bool CartellaProgramma::scrivibile() const
{
    // Nothing is ever written into an installed copy, not even by root. A portable
    // one is asked with a real file, which rights and read-only mounts both refuse.
    if (installata)
        return false;
    QTemporaryFile prova(cartella + QStringLiteral("/.zibaldo-prova-XXXXXX"));
    return prova.open();
}

QString CartellaProgramma::datiUtente() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

namespace {

class PrimoFotogramma : public QObject
{
public:
    PrimoFotogramma(QWidget &finestra, std::function<void()> daFare)
        : QObject(&finestra), azione(std::move(daFare))
    {
        finestra.winId();
        finestra.windowHandle()->installEventFilter(this);
        QTimer::singleShot(1000, this, &PrimoFotogramma::esegui);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // The window paints and flushes its frame while it handles the exposure: queued
        // behind it, the action comes after the frame.
        if (evento->type() == QEvent::Expose && static_cast<QWindow *>(oggetto)->isExposed())
            QMetaObject::invokeMethod(this, &PrimoFotogramma::esegui, Qt::QueuedConnection);
        return false;
    }

private:
    void esegui()
    {
        if (fatto)
            return;
        fatto = true;
        azione();
        deleteLater();
    }

    std::function<void()> azione;
    bool fatto = false;
};

} // namespace

void DopoPrimoFotogramma(QWidget &finestra, std::function<void()> azione)
{
    new PrimoFotogramma(finestra, std::move(azione));
}
