// SPDX-License-Identifier: GPL-3.0-or-later
// The word lists letter by letter, and the media that the game reads beside the program:
// every named file present (in the sources, the build's program folder and an install),
// every sound in the format and levels the game expects, every picture fit for the board.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ElenchiParole.h"
#include "ServiziQt.h"

namespace {

const QString MediaSorgente = QStringLiteral(ZIBALDO_MEDIA_SORGENTE);

// The first three lists as the game must hold them, in their order.
const QList<QStringList> ElenchiAttesi{
    {"ABETE", "ABITO", "ALA", "APE", "BALENA", "BANANA", "BARILE", "BEFANA", "CANE", "CONO",
     "DADI", "DADO", "DITO", "DONO", "FATA", "FILO", "FUMO", "FUNE", "GAROFANO", "GELATO",
     "GOMITOLO", "GUFO", "IO", "LAME", "LANA", "LIMONE", "LUCE", "LUNA", "MARE", "MELA",
     "MONETA", "MURO", "NASO", "NATALE", "NAVE", "NEVE", "NIDO", "NOCE", "NOCI", "NODO",
     "NUVOLA", "OCA", "PERA", "PERO", "RAMO", "RANA", "RAPE", "REMO", "ROSA", "SALAME",
     "SETA", "SOLE", "SUB", "TANA", "TOPO", "TORO", "UVA", "VASO", "VINO", "VIPERE",
     "ZERO", "ZUFOLO"},
    {"AEREO", "BAFFI", "BARBA", "BAULE", "CARNEVALE", "ERBA", "FARFALLA", "FIENO", "FUNGO", "FIORE",
     "GATTO", "MAIALE", "PALLA", "PALMA", "SCOPA", "SEDIA", "UOVA", "UOVO", "ZAINO", "ARANCIA",
     "ABITO", "BACIO", "CERVO", "CHIAVE", "CHICCO", "CHIODO", "CIABATTA", "COCCODRILLO", "FICHI",
     "FORCHETTA", "FRECCIA", "GEMELLI", "GHIRO", "GIACCA", "GIGANTE", "GIOSTRA", "GIRANDOLA",
     "GIUDICE", "MAGHI", "MASCHERA", "MOSCHE", "OCHE", "RIGHELLO", "TOSCANO", "SCHIUMA", "CESTO",
     "CIPOLLE", "CULLA", "FOCHE"},
    {"AGLIO", "BAMBINA", "CAMPO", "CASTAGNA", "CIGNO", "COMPAGNO", "CONIGLIO", "FASCINA", "FOGLIA",
     "GNOCCO", "GNOMO", "MAGLIA", "MONTAGNA", "OMBRA", "OMBRELLO", "PESCE", "RAGNO", "SCI",
     "SCIABOLA", "SCIARPA", "SCIENZE", "SCIENZIATO", "SCIVOLO", "SVEGLIA", "TOVAGLIA", "ACQUAZZONE",
     "ACQUEDOTTO", "AQUILA", "CINQUE", "CUOCO", "CUOIO", "CUORE", "LIQUORE", "QUADERNO", "QUADRO",
     "SQUADRA", "TACCUINO", "ACQUARELLI"},
};

const QStringList Effetti{"pulsante", "inizio", "male", "scream"};
const QStringList FileNonNominati{"CREDITS", "inizio.jpg", "fine.jpg", "inizio@2x.jpg", "fine@2x.jpg"};

QStringList elenco(int indice)
{
    QStringList parole;
    for (const std::string_view parola : ElenchiParole::Elenco(indice))
        parole.append(QString::fromUtf8(parola.data(), qsizetype(parola.size())));
    return parole;
}

QStringList voci()
{
    QStringList tutte;
    for (int i = 0; i < ElenchiParole::NumeroElenchi; ++i)
        tutte += elenco(i);
    tutte.removeDuplicates();
    return tutte;
}

QStringList conEstensione(const QStringList &basi, const QString &estensione)
{
    QStringList nomi;
    for (const QString &base : basi)
        nomi.append(base + estensione);
    return nomi;
}

QStringList suoniDelleParole()
{
    return conEstensione(voci(), QStringLiteral(".wav"));
}

QStringList suoniEffetti()
{
    QStringList basi = Effetti;
    for (int cifra = 0; cifra <= 9; ++cifra)
        basi.append(QString::number(cifra));
    return conEstensione(basi, QStringLiteral(".wav"));
}

QStringList immaginiDelleParole()
{
    return conEstensione(voci(), QStringLiteral(".jpg"));
}

// The same pictures at twice the size, for screens scaled above 1.
QStringList immaginiDoppie()
{
    return conEstensione(voci(), QStringLiteral("@2x.jpg"));
}

// Every file that a list entry or an effect names.
QStringList fileNominati()
{
    return suoniDelleParole() + suoniEffetti() + immaginiDelleParole() + immaginiDoppie();
}

QStringList mancanti(const QString &cartella, const QStringList &nomi)
{
    QStringList assenti;
    for (const QString &nome : nomi) {
        if (!QFileInfo(QDir(cartella).filePath(nome)).isFile())
            assenti.append(nome);
    }
    return assenti;
}

struct Wav
{
    int formato = 0;
    int canali = 0;
    int frequenza = 0;
    int bit = 0;
    QList<qint16> campioni;

    double secondi(qsizetype n) const { return double(n) / frequenza; }
    double durata() const { return secondi(campioni.size()); }
};

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

// RIFF chunks in any order, other chunks skipped; the samples only for 16-bit PCM.
std::optional<Wav> leggiWav(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray dati = file.readAll();
    if (dati.size() < 12 || !dati.startsWith("RIFF") || dati.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wav wav;
    bool formatoLetto = false;
    for (qsizetype pos = 12; pos + 8 <= dati.size();) {
        const char *blocco = dati.constData() + pos;
        const qsizetype lunghezza = le32(blocco + 4);
        if (pos + 8 + lunghezza > dati.size())
            return std::nullopt;
        const QByteArray nome(blocco, 4);
        if (nome == "fmt " && lunghezza >= 16) {
            wav.formato = le16(blocco + 8);
            wav.canali = le16(blocco + 10);
            wav.frequenza = int(le32(blocco + 12));
            wav.bit = le16(blocco + 22);
            formatoLetto = true;
        } else if (nome == "data") {
            if (!formatoLetto || wav.frequenza <= 0)
                return std::nullopt;
            if (wav.formato == 1 && wav.bit == 16) {
                for (qsizetype i = 0; i + 1 < lunghezza; i += 2)
                    wav.campioni.append(qint16(le16(blocco + 8 + i)));
            }
            return wav;
        }
        pos += 8 + lunghezza + (lunghezza & 1);
    }
    return std::nullopt;
}

double decibel(double ampiezza)
{
    return 20 * std::log10(ampiezza / 32768.0);
}

int picco(const Wav &wav)
{
    int massimo = 0;
    for (const qint16 s : wav.campioni)
        massimo = std::max(massimo, std::abs(int(s)));
    return massimo;
}

// Samples below -40 dBFS count as silence.
constexpr int SogliaSilenzio = 328;

qsizetype silenzioIniziale(const Wav &wav)
{
    const auto primo = std::find_if(wav.campioni.cbegin(), wav.campioni.cend(),
                                    [](qint16 s) { return std::abs(int(s)) >= SogliaSilenzio; });
    return primo - wav.campioni.cbegin();
}

qsizetype silenzioFinale(const Wav &wav)
{
    const auto ultimo = std::find_if(wav.campioni.crbegin(), wav.campioni.crend(),
                                     [](qint16 s) { return std::abs(int(s)) >= SogliaSilenzio; });
    return ultimo - wav.campioni.crbegin();
}

// Sign changes per second: high for a click's hiss, low for a soft low tone.
double passaggiPerZero(const Wav &wav)
{
    int passaggi = 0;
    for (qsizetype i = 1; i < wav.campioni.size(); ++i) {
        if ((wav.campioni[i - 1] < 0) != (wav.campioni[i] < 0))
            ++passaggi;
    }
    return passaggi / wav.durata();
}

Wav caricaWav(const QString &nome)
{
    const auto wav = leggiWav(QDir(MediaSorgente).filePath(nome));
    return wav.value_or(Wav{});
}

// Below this distance two thumbnails show the same drawing; distinct words lie far above.
constexpr double SogliaSomiglianza = 6;

bool bianco(QRgb c)
{
    return std::min({qRed(c), qGreen(c), qBlue(c)}) >= 235;
}

// The part of a picture that is drawn, white margins left out.
QRect disegno(const QImage &img)
{
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (!bianco(riga[x])) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Drawn for sure: darker than JPEG's faint ringing around a drawing's edge.
bool disegnato(QRgb c)
{
    return std::min({qRed(c), qGreen(c), qBlue(c)}) < 200;
}

// The white between the drawing and the nearest edge of the picture, in pixels.
int margine(const QImage &img)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    int x0 = rgb.width(), y0 = rgb.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (disegnato(riga[x])) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return std::min(rgb.width(), rgb.height()) / 2;
    return std::min({x0, y0, rgb.width() - 1 - x1, rgb.height() - 1 - y1});
}

// Nothing runs into the board's frame: at 1x every drawing keeps this much white round it.
constexpr int MargineMinimo = 6;

// A thumbnail to compare pictures by: colours survive, detail and placement do not.
QImage impronta(const QImage &img, bool soloDisegno)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    const QImage parte = soloDisegno ? rgb.copy(disegno(rgb)) : rgb;
    return parte.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Mean difference of the colour channels, 0 (equal) to 255.
double distanza(const QImage &a, const QImage &b)
{
    double somma = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            somma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return somma / (3.0 * a.width() * a.height());
}

QImage leggiJpeg(const QString &nome, QString &errore)
{
    QImageReader lettore(QDir(MediaSorgente).filePath(nome));
    lettore.setDecideFormatFromContent(true);
    if (lettore.format() != "jpeg") {
        errore = nome + u": not a JPEG file"_qs;
        return {};
    }
    QImage img = lettore.read();
    if (img.isNull())
        errore = nome + u": "_qs + lettore.errorString();
    return img;
}

// "ALICE 2" -> "ALICE": the two entries of one author are one person.
QString persona(const QString &voce)
{
    static const QRegularExpression numero(QStringLiteral(" [0-9]$"));
    return QString(voce).remove(numero);
}

// Where a picture's colour changes sharply: the lines of the drawing, whatever its colours.
// A drawing recoloured keeps its outline and its edges; another drawing does not.
constexpr int LatoSagoma = 32;
constexpr int SogliaBordo = 40; // a step between neighbours in one channel; JPEG noise stays below

struct Sagoma
{
    QList<double> pieno; // share of drawn pixels in each cell of the cut-out drawing
    QList<double> bordi; // share of edge pixels in each cell
};

bool bordo(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
           >= SogliaBordo;
}

Sagoma sagoma(const QImage &img)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    const QRect parte = disegno(rgb);
    Sagoma s{QList<double>(LatoSagoma * LatoSagoma, 0), QList<double>(LatoSagoma * LatoSagoma, 0)};
    if (parte.isEmpty())
        return s;
    QList<int> conteggio(LatoSagoma * LatoSagoma, 0);
    for (int y = parte.top(); y <= parte.bottom(); ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const auto *sotto = reinterpret_cast<const QRgb *>(rgb.constScanLine(std::min(y + 1, parte.bottom())));
        const int cy = (y - parte.top()) * LatoSagoma / parte.height();
        for (int x = parte.left(); x <= parte.right(); ++x) {
            const int cella = cy * LatoSagoma + (x - parte.left()) * LatoSagoma / parte.width();
            ++conteggio[cella];
            if (!bianco(riga[x]))
                s.pieno[cella] += 1;
            if (bordo(riga[x], riga[std::min(x + 1, parte.right())]) || bordo(riga[x], sotto[x]))
                s.bordi[cella] += 1;
        }
    }
    for (int i = 0; i < conteggio.size(); ++i) {
        s.pieno[i] /= std::max(1, conteggio[i]);
        s.bordi[i] /= std::max(1, conteggio[i]);
    }
    return s;
}

// 0 for one drawing in any colours; the mean difference of outline and edges otherwise.
double scartoSagome(const Sagoma &a, const Sagoma &b)
{
    double somma = 0;
    for (int i = 0; i < a.pieno.size(); ++i)
        somma += std::abs(a.pieno[i] - b.pieno[i]) + 2 * std::abs(a.bordi[i] - b.bordi[i]);
    return somma / (3.0 * a.pieno.size());
}

// Below this two pictures are one drawing in other colours; distinct words lie far above.
constexpr double SogliaRicolorata = 0.04;

// The same picture in other colours: the channels swapped and the hues turned.
QImage ricolorata(const QImage &img)
{
    QImage altra = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < altra.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(altra.scanLine(y));
        for (int x = 0; x < altra.width(); ++x) {
            if (!bianco(riga[x]))
                riga[x] = qRgb(qBlue(riga[x]), qRed(riga[x]), qGreen(riga[x]));
        }
    }
    return altra;
}

} // namespace

class TestMedia : public QObject
{
    Q_OBJECT

private slots:
    void elenchiLivelli_data();
    void elenchiLivelli();
    void elencoAutori();

    void presentiInCartella_data();
    void presentiInCartella();
    void presentiNellInstallazione();
    void nessunFileOrfano();

    void suono_data();
    void suono();
    void effettiRiconoscibili();
    void lodiTutteDiverse();

    void immagine_data();
    void immagine();
    void immaginiTutteDiverse();
    void fileImmagineUnici_data();
    void fileImmagineUnici();
    void sagomaRiconosceRicolorate_data();
    void sagomaRiconosceRicolorate();
    void nessunDisegnoRicolorato();
};

void TestMedia::elenchiLivelli_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("LIVELLO 1") << 0 << ElenchiAttesi[0];
    QTest::newRow("LIVELLO 2") << 1 << ElenchiAttesi[1];
    QTest::newRow("LIVELLO 3") << 2 << ElenchiAttesi[2];
}

void TestMedia::elenchiLivelli()
{
    QFETCH(int, indice);
    QFETCH(QStringList, attese);
    const QStringList parole = elenco(indice);
    QCOMPARE(parole.size(), attese.size());
    for (qsizetype i = 0; i < parole.size(); ++i)
        QVERIFY2(parole[i] == attese[i], qPrintable(QStringLiteral("position %1: %2, expected %3")
                                                         .arg(i).arg(parole[i], attese[i])));
}

void TestMedia::elencoAutori()
{
    const QStringList nomi = elenco(3);
    QCOMPARE(nomi.size(), 20);
    QStringList ordinati = nomi;
    ordinati.sort();
    QCOMPARE(nomi, ordinati);
    QCOMPARE(QSet<QString>(nomi.cbegin(), nomi.cend()).size(), nomi.size());

    static const QRegularExpression semplice(QStringLiteral("^[A-Z]+$"));
    static const QRegularExpression numerato(QStringLiteral("^([A-Z]+) ([12])$"));
    const QList<int> primiDiCoppia{0, 6, 14};
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        const bool primo = primiDiCoppia.contains(int(i)), secondo = primiDiCoppia.contains(int(i) - 1);
        if (!primo && !secondo) {
            QVERIFY2(semplice.match(nomi[i]).hasMatch(), qPrintable(nomi[i]));
            continue;
        }
        const auto m = numerato.match(nomi[i]);
        QVERIFY2(m.hasMatch(), qPrintable(nomi[i]));
        QCOMPARE(m.captured(2), primo ? QStringLiteral("1") : QStringLiteral("2"));
        if (secondo)
            QCOMPARE(m.captured(1), numerato.match(nomi[i - 1]).captured(1));
    }
}

void TestMedia::presentiInCartella_data()
{
    QTest::addColumn<QString>("cartella");
    QTest::newRow("sources") << MediaSorgente;
    QTest::newRow("program folder") << QStringLiteral(ZIBALDO_CARTELLA_PROGRAMMA);
}

void TestMedia::presentiInCartella()
{
    QFETCH(QString, cartella);
    const QStringList nomi = fileNominati();
    QCOMPARE(nomi.size(), 168 * 3 + 14);
    const QStringList assenti = mancanti(cartella, nomi);
    QVERIFY2(assenti.isEmpty(), qPrintable(u"missing: "_qs + assenti.join(u", ")));
}

void TestMedia::presentiNellInstallazione()
{
    QTemporaryDir destinazione;
    QVERIFY(destinazione.isValid());
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(ZIBALDO_CMAKE),
                {u"--install"_qs, QStringLiteral(ZIBALDO_CARTELLA_BUILD), u"--prefix"_qs, destinazione.path()});
    QVERIFY(cmake.waitForFinished(120000));
    QVERIFY2(cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0, cmake.readAll().constData());

    // The installed program looks for its media where the install put them.
    const QFileInfo eseguibile(destinazione.filePath(u"bin/zibaldo"_qs));
    QVERIFY2(eseguibile.isFile() && eseguibile.isExecutable(), qPrintable(eseguibile.filePath()));
    const QString programma = CartellaProgramma(eseguibile.path()).percorso();
    QCOMPARE(programma, destinazione.filePath(u"share/zibaldo"_qs));
    const QStringList assenti = mancanti(programma, fileNominati());
    QVERIFY2(assenti.isEmpty(), qPrintable(u"missing: "_qs + assenti.join(u", ")));
}

void TestMedia::nessunFileOrfano()
{
    const QStringList nominati = fileNominati() + FileNonNominati;
    QStringList orfani;
    for (const QString &nome : QDir(MediaSorgente).entryList(QDir::Files | QDir::Hidden)) {
        if (!nominati.contains(nome))
            orfani.append(nome);
    }
    QVERIFY2(orfani.isEmpty(), qPrintable(u"named by nothing: "_qs + orfani.join(u", ")));
}

void TestMedia::suono_data()
{
    QTest::addColumn<QString>("nome");
    for (const QString &nome : suoniDelleParole() + suoniEffetti())
        QTest::newRow(qPrintable(nome)) << nome;
}

void TestMedia::suono()
{
    QFETCH(QString, nome);
    const auto wav = leggiWav(QDir(MediaSorgente).filePath(nome));
    QVERIFY2(wav, "not a readable RIFF WAVE file");
    QCOMPARE(wav->formato, 1); // PCM
    QCOMPARE(wav->canali, 1);
    QCOMPARE(wav->bit, 16);
    QVERIFY(wav->frequenza >= 16000 && wav->frequenza <= 48000);
    QVERIFY(wav->durata() > 0.02 && wav->durata() < 5.0);

    const double iniziale = wav->secondi(silenzioIniziale(*wav));
    QVERIFY2(iniziale < 0.020, qPrintable(QStringLiteral("%1 s of silence before the sound").arg(iniziale)));
    const double finale = wav->secondi(silenzioFinale(*wav));
    QVERIFY2(finale < 0.020, qPrintable(QStringLiteral("%1 s of silence after the sound").arg(finale)));
    const double massimo = decibel(picco(*wav));
    // Levelled by loudness, so a sound may peak well below the ceiling, but never above it.
    QVERIFY2(massimo > -20 && massimo <= -1.0, qPrintable(QStringLiteral("peak at %1 dBFS").arg(massimo)));
}

void TestMedia::effettiRiconoscibili()
{
    const Wav clic = caricaWav(u"pulsante.wav"_qs);
    const Wav errore = caricaWav(u"male.wav"_qs);
    const Wav urlo = caricaWav(u"scream.wav"_qs);
    QVERIFY(!clic.campioni.isEmpty() && !errore.campioni.isEmpty() && !urlo.campioni.isEmpty());
    QVERIFY2(clic.durata() < 0.060, qPrintable(QString::number(clic.durata())));
    QVERIFY2(urlo.durata() < 2.0, qPrintable(QString::number(urlo.durata())));
    QVERIFY(urlo.durata() > 0.5);
    // The wrong-letter sound is a longer, lower sound than the key's click.
    QVERIFY(errore.durata() > 3 * clic.durata());
    QVERIFY2(passaggiPerZero(errore) * 4 < passaggiPerZero(clic),
             qPrintable(QStringLiteral("%1 against %2 crossings per second")
                            .arg(passaggiPerZero(errore)).arg(passaggiPerZero(clic))));
}

void TestMedia::lodiTutteDiverse()
{
    QList<QByteArray> contenuti;
    for (int cifra = 0; cifra <= 9; ++cifra) {
        QFile file(QDir(MediaSorgente).filePath(QStringLiteral("%1.wav").arg(cifra)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray dati = file.readAll();
        QVERIFY2(!contenuti.contains(dati), qPrintable(QStringLiteral("%1.wav repeats another praise").arg(cifra)));
        contenuti.append(dati);
    }
}

void TestMedia::immagine_data()
{
    QTest::addColumn<QString>("voce");
    for (const QString &voce : voci())
        QTest::newRow(qPrintable(voce)) << voce;
}

void TestMedia::immagine()
{
    QFETCH(QString, voce);
    QString errore;
    const QImage img = leggiJpeg(voce + u".jpg"_qs, errore);
    QVERIFY2(!img.isNull(), qPrintable(errore));
    const QImage doppia = leggiJpeg(voce + u"@2x.jpg"_qs, errore);
    QVERIFY2(!doppia.isNull(), qPrintable(errore));

    // The board shows the 1x picture centred at its own size.
    QVERIFY2(img.width() <= 435 && img.height() <= 302,
             qPrintable(QStringLiteral("%1 x %2").arg(img.width()).arg(img.height())));
    QVERIFY(img.width() >= 100 && img.height() >= 100);
    QCOMPARE(doppia.size(), img.size() * 2);

    for (const QImage &i : {img, doppia}) {
        // White at the corners, and a drawing in the middle.
        for (const QPoint angolo : {QPoint(1, 1), QPoint(i.width() - 2, 1), QPoint(1, i.height() - 2),
                                    QPoint(i.width() - 2, i.height() - 2)}) {
            const QColor c = i.pixelColor(angolo);
            QVERIFY2(bianco(c.rgb()), qPrintable(c.name()));
        }
        const QImage rgb = i.convertToFormat(QImage::Format_RGB32);
        qsizetype disegnati = 0;
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                if (std::min({qRed(riga[x]), qGreen(riga[x]), qBlue(riga[x])}) < 200)
                    ++disegnati;
            }
        }
        QVERIFY2(disegnati * 20 > qsizetype(i.width()) * i.height(),
                 qPrintable(QStringLiteral("only %1 drawn pixels").arg(disegnati)));
        const int scala = i.width() / img.width();
        QVERIFY2(margine(i) >= MargineMinimo * scala,
                 qPrintable(QStringLiteral("drawn %1 px from the edge at %2x").arg(margine(i)).arg(scala)));
    }

    // The 2x picture is the same drawing, not another one of the right size.
    const double scarto = distanza(impronta(img, false), impronta(doppia, false));
    QVERIFY2(scarto < 3, qPrintable(QStringLiteral("the 2x picture differs by %1").arg(scarto)));
}

// No two words share a picture: the same drawing, even moved or resized, looks alike once
// its white margins are cut and it is shrunk to a thumbnail.
void TestMedia::immaginiTutteDiverse()
{
    const QStringList tutte = voci();
    QList<QImage> impronte;
    for (const QString &voce : tutte) {
        QString errore;
        const QImage img = leggiJpeg(voce + u".jpg"_qs, errore);
        QVERIFY2(!img.isNull(), qPrintable(errore));
        impronte.append(impronta(img, true));
    }
    QStringList uguali;
    for (qsizetype i = 0; i < tutte.size(); ++i) {
        for (qsizetype j = i + 1; j < tutte.size(); ++j) {
            if (persona(tutte[i]) == persona(tutte[j]))
                continue;
            const double d = distanza(impronte[i], impronte[j]);
            if (d < SogliaSomiglianza)
                uguali.append(QStringLiteral("%1 ~ %2 (%3)").arg(tutte[i], tutte[j]).arg(d, 0, 'f', 1));
        }
    }
    QVERIFY2(uguali.isEmpty(), qPrintable(u"pictures too much alike: "_qs + uguali.join(u", ")));
}

void TestMedia::fileImmagineUnici_data()
{
    QTest::addColumn<QString>("estensione");
    QTest::newRow("1x") << u".jpg"_qs;
    QTest::newRow("2x") << u"@2x.jpg"_qs;
}

// Every entry, the two of one name too, has a picture file of its own.
void TestMedia::fileImmagineUnici()
{
    QFETCH(QString, estensione);
    QHash<QByteArray, QString> visti;
    QStringList doppi;
    for (const QString &voce : voci()) {
        QFile file(QDir(MediaSorgente).filePath(voce + estensione));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray impronta = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        if (visti.contains(impronta))
            doppi.append(visti[impronta] + u" = "_qs + voce);
        else
            visti.insert(impronta, voce);
    }
    QVERIFY2(doppi.isEmpty(), qPrintable(u"the same file: "_qs + doppi.join(u", ")));
}

void TestMedia::sagomaRiconosceRicolorate_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("altra");
    // A portrait, a scene that fills its box, and an object on much white.
    QTest::newRow("portrait") << u"CARLO"_qs << u"MARTINA"_qs;
    QTest::newRow("scene") << u"MARE"_qs << u"CAMPO"_qs;
    QTest::newRow("object") << u"MELA"_qs << u"PERA"_qs;
}

// The check below sees through a change of colours, and still tells two drawings apart.
void TestMedia::sagomaRiconosceRicolorate()
{
    QFETCH(QString, voce);
    QFETCH(QString, altra);
    QString errore;
    const QImage img = leggiJpeg(voce + u".jpg"_qs, errore);
    QVERIFY2(!img.isNull(), qPrintable(errore));
    const QImage diversa = leggiJpeg(altra + u".jpg"_qs, errore);
    QVERIFY2(!diversa.isNull(), qPrintable(errore));
    const QImage cambiata = ricolorata(img);
    QVERIFY(distanza(impronta(img, true), impronta(cambiata, true)) > SogliaSomiglianza);
    const double stessa = scartoSagome(sagoma(img), sagoma(cambiata));
    QVERIFY2(stessa < SogliaRicolorata / 2, qPrintable(QString::number(stessa)));
    const double due = scartoSagome(sagoma(img), sagoma(diversa));
    QVERIFY2(due > SogliaRicolorata, qPrintable(QString::number(due)));
}

// No two entries show one drawing in other colours, the two of one name included.
void TestMedia::nessunDisegnoRicolorato()
{
    const QStringList tutte = voci();
    QList<Sagoma> sagome;
    for (const QString &voce : tutte) {
        QString errore;
        const QImage img = leggiJpeg(voce + u".jpg"_qs, errore);
        QVERIFY2(!img.isNull(), qPrintable(errore));
        sagome.append(sagoma(img));
    }
    QStringList uguali;
    for (qsizetype i = 0; i < tutte.size(); ++i) {
        for (qsizetype j = i + 1; j < tutte.size(); ++j) {
            const double d = scartoSagome(sagome[i], sagome[j]);
            if (qEnvironmentVariableIsSet("ZIBALDO_SAGOME"))
                qInfo("%s ~ %s %.4f", qPrintable(tutte[i]), qPrintable(tutte[j]), d);
            if (d < SogliaRicolorata)
                uguali.append(QStringLiteral("%1 ~ %2 (%3)").arg(tutte[i], tutte[j]).arg(d, 0, 'f', 3));
        }
    }
    QVERIFY2(uguali.isEmpty(), qPrintable(u"one drawing in other colours: "_qs + uguali.join(u", ")));
}

QTEST_GUILESS_MAIN(TestMedia)
#include "tst_media.moc"
