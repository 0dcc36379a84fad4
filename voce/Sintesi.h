// SPDX-License-Identifier: GPL-3.0-or-later
// A new word's voice, made as the built-in words were: festival's Italian voice shaped by
// voce.scm, high-passed and resampled by sox, levelled by livella. Qt Core alone.
#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <optional>

class QProcess;

namespace voce {

// Where the voice's parts lie, and how long each step may take.
struct Impostazioni
{
    QString festival = QStringLiteral("festival");
    QString sox = QStringLiteral("sox");
    QString scm;                                      // voce.scm
    QString voce = QStringLiteral("voice_lp_diphone"); // festvox-italp16k
    double volume = -12;                              // LUFS, as every built-in word
    int avvioMs = 20000;                              // festival's start with the voice loaded
    int parolaMs = 10000;                             // one word, festival and sox together

    // voce.scm lies with the media, in the program's folder or the installed data folder.
    static Impostazioni dallaCartella(const QString &cartellaMedia);
};

// The most characters festival is given: far more than a word or a name needs.
constexpr int LunghezzaMassima = 60;

// What festival says for a word: how it is said when given, else the word in lower case.
// Only letters, accented vowels, the apostrophe, the space, the digits, hyphen, comma and full
// stop pass, so that nothing typed can reach festival's Scheme; otherwise the Italian reason.
std::optional<QString> testoDaDire(const QString &parola, const QString &pronuncia, QString *errore);

// Makes voices one after the other, on the thread that made it. Festival runs as a child kept
// warm with the voice loaded: starting it takes seconds, a word then takes milliseconds.
class Voce
{
public:
    explicit Voce(Impostazioni impostazioni);
    ~Voce();
    Voce(const Voce &) = delete;
    Voce &operator=(const Voce &) = delete;

    // Starts festival and loads the voice, when not yet running: empty, or what went wrong.
    QString prepara();
    // Writes the word's levelled voice to fileWav (16-bit mono, 22.05 kHz) in one step: empty, or
    // the Italian message, and then nothing written.
    QString parla(const QString &parola, const QString &pronuncia, const QString &fileWav);
    // The running festival's process id, 0 when none.
    qint64 processoFestival() const;

private:
    QString ferma(const QString &messaggio);
    std::optional<QByteArray> riga(const QByteArray &inizio, int attesaMs);

    Impostazioni impostazioni;
    QTemporaryDir lavoro;
    std::unique_ptr<QProcess> festival;
    QByteArray uscita;
    int numero = 0;
};

// The same off the caller's thread: parla returns at once, and pronta or fallita follows.
class Sintesi : public QObject
{
    Q_OBJECT

public:
    explicit Sintesi(Impostazioni impostazioni, QObject *genitore = nullptr);
    ~Sintesi() override;

    // Starts festival ahead of the first word, so that the first word is quick too.
    void prepara();
    void parla(const QString &parola, const QString &pronuncia, const QString &fileWav);

signals:
    void pronta(const QString &fileWav);
    void fallita(const QString &fileWav, const QString &messaggio);
    void preparata(const QString &messaggio);

private:
    QThread filo;
    QObject *lavoratore = nullptr; // lives on filo, holds the Voce
    std::unique_ptr<Voce> voce;   // made, used and destroyed on filo
};

} // namespace voce
