// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoceParola.h"

#include "ElenchiParole.h"
#include "Sintesi.h"
#include "livella.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The meter's scale: from -60 dBFS, in tenths of a decibel, up to full scale.
constexpr int FondoMisuratore = 600;
// A take left running this long past the longest it may be is ended: it is refused as too long.
constexpr double OltreIlMassimo = 2;

// Milliseconds on the steady clock, so the waits measured against AttesaServer are unaffected if
// the wall clock changes; only the difference between two calls means anything.
qint64 adesso()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Auto-default is turned off so that Enter in the dialog does not press whichever button happens
// to have the focus.
QPushButton *Bottone(const QString &testo, const QString &nome, QWidget *genitore)
{
    auto *bottone = new QPushButton(testo, genitore);
    bottone->setAccessibleName(nome);
    bottone->setAutoDefault(false);
    return bottone;
}

// nome is the base name of the game's sound file in the program folder, and testo is what is shown
// and said.
struct Frase
{
    const char *nome;
    const char *testo;
};

// What the welcome and the praises say: the game's voice was made from these very words.
constexpr Frase FrasiDelGioco[] = {
    {"inizio", "Ciao! Apri un cassetto per cominciare."},
    {"0", "Benissimo!"}, {"1", "Ottimo!"}, {"2", "Perfetto!"}, {"3", "Esatto!"}, {"4", "Fantastico!"},
    {"5", "Molto bene!"}, {"6", "Giusto!"}, {"7", "Evviva!"}, {"8", "Complimenti!"}, {"9", "Ben fatto!"}};

} // namespace

// Index 4 matches Frasi. Any index outside 0 to 4 gives an empty string through value().
QString NomeDelGioco(int elenco)
{
    static const QStringList Nomi{QStringLiteral("LIVELLO 1"), QStringLiteral("LIVELLO 2"), QStringLiteral("LIVELLO 3"),
                                  QStringLiteral("AUTORI"), QStringLiteral("Benvenuto e lodi")};
    return Nomi.value(elenco);
}

// For Frasi, the eleven phrases come with the Frasi key, a .wav in programma, no picture and
// DurataFrase. For a drawer, each word serves as both name and text. For example, programma "/p"
// and the word CANE give "/p/CANE.wav" and "/p/CANE.jpg".
QList<DaDire> DelGioco(int elenco, const QString &programma)
{
    QList<DaDire> tutte;
    const auto file = [&programma](const QString &nome, const char *estensione) {
        return programma + u'/' + nome + QLatin1String(estensione);
    };
    if (elenco == Frasi) {
        for (const Frase &f : FrasiDelGioco) {
            const QString nome = QString::fromUtf8(f.nome);
            tutte.append({nome, QString::fromUtf8(f.testo), Registrazioni::ChiaveFrasi(), file(nome, ".wav"), {},
                          analisi::presa::DurataFrase});
        }
        return tutte;
    }
    // Any other index gives an empty list, which the dialog meets by disabling Registra.
    if (elenco < 0 || elenco >= ElenchiParole::NumeroElenchi)
        return tutte;
    for (const QString &parola : ElenchiParole::Parole(elenco))
        tutte.append({parola, parola, Registrazioni::ChiaveCassetto(elenco), file(parola, ".wav"), file(parola, ".jpg")});
    return tutte;
}

// posizione is clamped into the list. For example, primo 7 with 5 words gives 4, and a negative
// primo gives 0. An empty list also gives 0, because max(0, -1) is 0, and every later use of
// corrente() is then guarded by the empty check.
VoceParola::VoceParola(Microfono &m, Lettore &l, const Registrazioni &r, QList<DaDire> daDire, qsizetype primo,
                       bool tutteLeParole, QWidget *genitore)
    : QDialog(genitore), microfono(m), lettore(l), registrazioni(r), elenco(std::move(daDire)),
      posizione(std::clamp<qsizetype>(primo, 0, std::max<qsizetype>(0, elenco.size() - 1))), tutte(tutteLeParole)
{
    figura = new QLabel(this);
    figura->setAccessibleName(QStringLiteral("Figura della parola"));
    figura->setFixedSize(300, 220);
    figura->setAlignment(Qt::AlignCenter);
    figura->setFrameShape(QFrame::StyledPanel);
    testo = new QLabel(this);
    testo->setAccessibleName(QStringLiteral("Da dire"));
    QFont grande = testo->font();
    grande.setPointSizeF(grande.pointSizeF() * 2.2);
    grande.setBold(true);
    testo->setFont(grande);
    testo->setWordWrap(true);
    livello = new QProgressBar(this);
    livello->setAccessibleName(QStringLiteral("Livello del microfono"));
    livello->setRange(0, FondoMisuratore);
    livello->setValue(0);
    livello->setTextVisible(false);
    messaggio = new QLabel(this);
    messaggio->setAccessibleName(QStringLiteral("Avviso sulla voce"));
    messaggio->setWordWrap(true);
    messaggio->setMinimumWidth(320);

    bottoneRegistra = Bottone(QStringLiteral("Registra (R)"), QStringLiteral("Registra"), this);
    bottoneAscolta = Bottone(QStringLiteral("&Ascolta"), QStringLiteral("Ascolta"), this);
    bottoneTieni = Bottone(QStringLiteral("&Tieni"), QStringLiteral("Tieni"), this);
    bottoneRifai = Bottone(QStringLiteral("Ri&fai"), QStringLiteral("Rifai"), this);
    bottoneOriginale = Bottone(QStringLiteral("&Voce originale"), QStringLiteral("Voce originale"), this);
    bottoneSalta = Bottone(QStringLiteral("&Salta"), QStringLiteral("Salta"), this);
    // Salta is shown only when walking a whole list.
    bottoneSalta->setVisible(tutte);
    auto *bottoneChiudi = Bottone(QStringLiteral("Chiudi"), QStringLiteral("Chiudi"), this);

    auto *destra = new QVBoxLayout;
    destra->addWidget(testo);
    destra->addWidget(livello);
    destra->addWidget(messaggio, 1);
    auto *sopra = new QHBoxLayout;
    sopra->addWidget(figura);
    sopra->addLayout(destra, 1);
    auto *bottoni = new QHBoxLayout;
    for (QPushButton *b : {bottoneRegistra, bottoneAscolta, bottoneTieni, bottoneRifai, bottoneOriginale, bottoneSalta})
        bottoni->addWidget(b);
    bottoni->addStretch();
    bottoni->addWidget(bottoneChiudi);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(sopra);
    tutto->addLayout(bottoni);

    // One key starts a take and stops it: no button needs the focus for it.
    auto *tasto = new QShortcut(QKeySequence(Qt::Key_R), this);
    connect(tasto, &QShortcut::activated, this, &VoceParola::registraOFerma);
    connect(bottoneRegistra, &QPushButton::clicked, this, &VoceParola::registraOFerma);
    connect(bottoneAscolta, &QPushButton::clicked, this, &VoceParola::ascolta);
    connect(bottoneTieni, &QPushButton::clicked, this, &VoceParola::tieni);
    connect(bottoneRifai, &QPushButton::clicked, this, &VoceParola::rifai);
    connect(bottoneOriginale, &QPushButton::clicked, this, &VoceParola::voceOriginale);
    connect(bottoneSalta, &QPushButton::clicked, this, &VoceParola::salta);
    connect(bottoneChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // One timer drives every read in all three take phases: opening, recording and getting ready.
    lettura.setInterval(Lettura);
    lettura.setTimerType(Qt::PreciseTimer);
    connect(&lettura, &QTimer::timeout, this, &VoceParola::leggiMicrofono);

    // This runs before the branch so that the title, text and picture are set. On an empty list it
    // returns without touching them.
    mostra();
    if (elenco.isEmpty()) {
        avvisa(QStringLiteral("Nessuna parola da registrare."));
        bottoneRegistra->setEnabled(false);
    } else if (tutte) {
        avvisa(QStringLiteral("Una parola alla volta: premere R e dirla; si ferma da sé dopo la parola. "
                              "Una voce buona è tenuta e viene la parola dopo."));
    } else {
        // For a single word, the take starts as soon as the dialog is built.
        registra();
    }
}

// Order matters here. The reads stop first, and a take still open is cancelled. Then the
// preparation thread is joined, because it holds this and because destroying a joinable
// std::thread terminates the program.
VoceParola::~VoceParola()
{
    lettura.stop();
    if (fase == Fase::Apertura || fase == Fase::Registra || fase == Fase::Prepara)
        microfono.annulla();
    attendiPreparazione();
}

// Raising numero makes a preparation that finishes later fail the check in preparata, so its
// result is dropped.
void VoceParola::done(int esito)
{
    // A take still running is dropped; what was kept stays.
    if (fase == Fase::Apertura || fase == Fase::Registra || fase == Fase::Prepara) {
        lettura.stop();
        microfono.annulla();
        ++numero;
        fase = Fase::Pronto;
    }
    QDialog::done(esito);
}

// This joins only a thread that was started and not yet joined. It runs before every new
// preparation, because assigning to a joinable std::thread would terminate the program.
void VoceParola::attendiPreparazione()
{
    if (preparazione.joinable())
        preparazione.join();
}

void VoceParola::avvisa(const QString &testoAvviso)
{
    messaggio->setText(testoAvviso);
    // Its name is fixed: a screen reader finds the message itself in the description.
    messaggio->setAccessibleDescription(testoAvviso);
}

// For example, walking 10 words at position 2 on CANE gives the title "Registra tutte: CANE (3 di
// 10)". A missing or unreadable picture leaves a text placeholder. Otherwise the image is scaled
// into the 300×220 label, keeping its ratio.
void VoceParola::mostra()
{
    if (elenco.isEmpty())
        return;
    const DaDire &d = corrente();
    setWindowTitle(tutte ? QStringLiteral("Registra tutte: %1 (%2 di %3)").arg(d.testo).arg(posizione + 1).arg(elenco.size())
                         : QStringLiteral("La voce di %1").arg(d.testo));
    testo->setText(d.testo);
    const QImage immagine = d.figura.isEmpty() ? QImage() : QImage(d.figura);
    if (immagine.isNull()) {
        figura->setPixmap({});
        figura->setText(QStringLiteral("(senza figura)"));
    } else {
        figura->setPixmap(QPixmap::fromImage(immagine.scaled(figura->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    figura->setAccessibleDescription(immagine.isNull() ? QStringLiteral("senza figura") : d.testo);
    aggiorna();
}

// Every button's state is derived here from fase, the list, and whether the teacher already has
// her own recording (sua). Salta is off on the last word. The meter falls to 0 whenever no take is
// open.
void VoceParola::aggiorna()
{
    const bool inCorso = fase == Fase::Apertura || fase == Fase::Registra;
    const bool sua = !elenco.isEmpty() && registrazioni.trova(corrente().chiave, corrente().nome).has_value();
    bottoneRegistra->setText(inCorso ? QStringLiteral("Ferma (R)") : QStringLiteral("Registra (R)"));
    bottoneRegistra->setAccessibleName(inCorso ? QStringLiteral("Ferma") : QStringLiteral("Registra"));
    bottoneRegistra->setEnabled(!elenco.isEmpty() && fase != Fase::Prepara);
    bottoneAscolta->setEnabled(!inCorso && fase != Fase::Prepara && !elenco.isEmpty());
    bottoneTieni->setEnabled(fase == Fase::Presa);
    bottoneRifai->setEnabled(fase == Fase::Presa || fase == Fase::Rifiutata);
    bottoneOriginale->setEnabled(sua && !inCorso && fase != Fase::Prepara);
    bottoneSalta->setEnabled(tutte && !inCorso && fase != Fase::Prepara && posizione + 1 < elenco.size());
    if (!inCorso)
        livello->setValue(0);
}

// R does nothing while a take is getting ready. From Pronto, Presa or Rifiutata it starts a fresh
// take, so R also redoes one.
void VoceParola::registraOFerma()
{
    if (fase == Fase::Apertura || fase == Fase::Registra)
        ferma();
    else if (fase != Fase::Prepara && !elenco.isEmpty())
        registra();
}

// Raising numero orphans any preparation still running. frequenza is reset to 0 so that the first
// read with a known rate builds a new FineParola for this take. avvio starts the clock for the
// server timeout.
void VoceParola::registra()
{
    ++numero;
    campioni.clear();
    fine.reset();
    frequenza = 0;
    presa.clear();
    filePresa.clear();
    microfono.livello();
    microfono.avvia();
    fase = Fase::Apertura;
    avvio = adesso();
    lettura.start();
    avvisa(QStringLiteral("Si apre il microfono…"));
    aggiorna();
}

// While still opening, there is no stream to keep, so the take is cancelled. While recording, the
// timer keeps running into Prepara, and avvio restarts so that Prepara gets its own AttesaServer.
void VoceParola::ferma()
{
    if (fase == Fase::Apertura) {
        lettura.stop();
        microfono.annulla();
        fase = Fase::Pronto;
        avvisa(QStringLiteral("Registrazione annullata."));
    } else if (fase == Fase::Registra) {
        // The last samples come with the end: the reads go on until it.
        microfono.ferma();
        fase = Fase::Prepara;
        avvio = adesso();
        avvisa(QStringLiteral("Preparo la voce…"));
    }
    aggiorna();
}

// This runs once per timer tick. An error ends any phase. Samples are appended in every phase,
// including Prepara, where the last ones arrive.
void VoceParola::leggiMicrofono()
{
    const Microfono::Stato stato = microfono.stato();
    if (stato == Microfono::Stato::Errore) {
        lettura.stop();
        fase = Fase::Pronto;
        avvisa(microfono.errore());
        aggiorna();
        return;
    }
    const std::vector<float> nuovi = microfono.campioni();
    // The rate is known only once the stream is open, so FineParola is built at the first read
    // that has it, once per take.
    if (frequenza == 0 && microfono.frequenza() > 0) {
        frequenza = microfono.frequenza();
        fine = std::make_unique<analisi::FineParola>(frequenza);
    }
    campioni.insert(campioni.end(), nuovi.begin(), nuovi.end());
    // The level maps to tenths of a dB: 200·log10. For example, 1.0 gives 600 (full), 0.1 gives
    // 400 and 0.001 gives 0. The 1e-6 floor avoids log10(0), and its result of −600 is clamped to
    // 0.
    const float forte = microfono.livello();
    if (fase == Fase::Apertura || fase == Fase::Registra)
        livello->setValue(std::clamp(int(std::lround(FondoMisuratore + 200 * std::log10(std::max(forte, 1e-6f)))), 0,
                                     FondoMisuratore));

    if (fase == Fase::Apertura) {
        if (stato == Microfono::Stato::Registra) {
            fase = Fase::Registra;
            avvisa(QStringLiteral("Registro: dire «%1». Si ferma da sé dopo la parola, o con R.").arg(corrente().testo));
            aggiorna();
        } else if (adesso() - avvio > AttesaServer) {
            lettura.stop();
            microfono.annulla();
            fase = Fase::Pronto;
            avvisa(QStringLiteral("Il server audio non risponde: il microfono non si può usare. Riprovare tra poco."));
            aggiorna();
        }
        return;
    }
    if (fase == Fase::Registra) {
        // The take ends either when FineParola reports the word over or when it runs too long. For
        // example, at 48000 Hz with a 3 s maximum, it ends past 240000 samples.
        const bool finita = fine && fine->aggiungi(nuovi.data(), nuovi.size());
        const bool troppa = frequenza > 0 && double(campioni.size()) / frequenza > corrente().durataMassima + OltreIlMassimo;
        if (finita || troppa)
            ferma();
        return;
    }
    if (fase != Fase::Prepara)
        return;
    // This waits for the microphone to report the take finished, with its own timeout since
    // ferma().
    if (stato != Microfono::Stato::Finita) {
        if (adesso() - avvio > AttesaServer) {
            lettura.stop();
            microfono.annulla();
            fase = Fase::Pronto;
            avvisa(QStringLiteral("Il server audio non risponde: la registrazione è scartata. Riprovare tra poco."));
            aggiorna();
        }
        return;
    }

    // Made ready on a thread of its own: the levelling of a long take would hold the window.
    lettura.stop();
    // Joining here lets the previous preparation thread be replaced safely.
    attendiPreparazione();
    // questa pins the take's number so that preparata can tell whether the take is still current.
    const int questa = numero;
    analisi::Suono grezzo{frequenza, {campioni.begin(), campioni.end()}};
    campioni.clear();
    const double massimo = corrente().durataMassima;
    // Each take gets its own file, such as presa-3.wav, so a later take never overwrites one that
    // may be playing.
    const QString file = lavoro.filePath(QStringLiteral("presa-%1.wav").arg(questa));
    // The thread works only on its copies and touches no widget. Its result goes back through a
    // queued call to this, so preparata runs on the window's thread.
    preparazione = std::thread([this, questa, grezzo = std::move(grezzo), massimo, file]() mutable {
        auto pronta = std::make_shared<analisi::Presa>(analisi::preparaPresa(std::move(grezzo), voce::Impostazioni{}.volume, massimo));
        QByteArray wav;
        if (pronta->tenuta()) {
            const std::string byte = analisi::wav16(pronta->suono);
            wav = QByteArray(byte.data(), qsizetype(byte.size()));
            QFile copia(file);
            // If the file fails to open, or the write comes up short, the WAV is emptied.
            // preparata then reports the folder as unwritable.
            if (!copia.open(QIODevice::WriteOnly) || copia.write(wav) != wav.size())
                wav.clear();
        }
        QMetaObject::invokeMethod(this, [this, questa, pronta, wav, file] { preparata(questa, std::move(*pronta), wav, file); },
                                  Qt::QueuedConnection);
    });
}

// This runs on the window's thread with the thread's result.
void VoceParola::preparata(int questa, analisi::Presa pronta, QByteArray wav, QString file)
{
    // A take dropped or done again meanwhile.
    if (questa != numero || fase != Fase::Prepara)
        return;
    if (!pronta.tenuta()) {
        fase = Fase::Rifiutata;
        avvisa(QString::fromStdString(pronta.motivo));
    } else if (wav.isEmpty()) {
        fase = Fase::Rifiutata;
        avvisa(QStringLiteral("Non si può scrivere la registrazione in %1: rifare.").arg(lavoro.path()));
    } else {
        fase = Fase::Presa;
        presa = std::move(wav);
        filePresa = std::move(file);
        // When walking a list, a good take is kept without asking.
        if (tutte) {
            tieni();
            return;
        }
        avvisa(QStringLiteral("Pronta: «Ascolta» per sentirla, «Tieni» per tenerla, «Rifai» (o R) per rifarla."));
    }
    aggiorna();
}

// This plays the first sound found: the fresh take, then her saved recording, then the game's own
// voice, and otherwise says the word has none.
void VoceParola::ascolta()
{
    if (elenco.isEmpty())
        return;
    if (fase == Fase::Presa) {
        lettore.suona(filePresa);
        return;
    }
    if (const std::optional<QString> sua = registrazioni.trova(corrente().chiave, corrente().nome)) {
        lettore.suona(*sua);
        return;
    }
    if (QFile::exists(corrente().originale))
        lettore.suona(corrente().originale);
    else
        avvisa(QStringLiteral("«%1» non ha ancora una voce.").arg(corrente().testo));
}

// A failed save leaves fase at Presa, so Tieni can be tried again. The take is not lost.
void VoceParola::tieni()
{
    if (fase != Fase::Presa)
        return;
    QString errore;
    if (!registrazioni.salva(corrente().chiave, corrente().nome, presa, errore)) {
        avvisa(errore);
        return;
    }
    ++quante;
    fase = Fase::Pronto;
    presa.clear();
    // When walking a list, avanti() has already refreshed the buttons through mostra(). The kept
    // message is put before its prompt, as in "«CANE» ora ha la tua voce. Ora «GATTO»: premere R e
    // dirla."
    const QString tenuta = QStringLiteral("«%1» ora ha la tua voce.").arg(corrente().testo);
    if (tutte) {
        avanti();
        avvisa(tenuta + u' ' + messaggio->text());
        return;
    }
    avvisa(tenuta);
    aggiorna();
}

// Redoing is possible only after a take has been made ready or refused.
void VoceParola::rifai()
{
    if (fase == Fase::Presa || fase == Fase::Rifiutata)
        registra();
}

// The button is enabled only when her recording exists. Removing it gives the word back the game's
// own voice.
void VoceParola::voceOriginale()
{
    QString errore;
    if (!registrazioni.togli(corrente().chiave, corrente().nome, errore)) {
        avvisa(errore);
        return;
    }
    avvisa(QStringLiteral("«%1» torna con la voce del gioco.").arg(corrente().testo));
    aggiorna();
}

// Skipping is refused while any take is open or getting ready.
void VoceParola::salta()
{
    if (tutte && fase != Fase::Apertura && fase != Fase::Registra && fase != Fase::Prepara)
        avanti();
}

// On the last word, the position stays put and the count of kept recordings is reported.
// Otherwise, the next word is shown.
void VoceParola::avanti()
{
    fase = Fase::Pronto;
    presa.clear();
    if (posizione + 1 >= elenco.size()) {
        avvisa(QStringLiteral("Fine della lista: %1 voci tenute. «Chiudi» per tornare all'angolo.").arg(quante));
        aggiorna();
        return;
    }
    ++posizione;
    mostra();
    avvisa(QStringLiteral("Ora «%1»: premere R e dirla.").arg(corrente().testo));
}
