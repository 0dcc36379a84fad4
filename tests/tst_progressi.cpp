// The progress files against what a folder may hold instead of them: FIFOs,
// devices, sockets, folders, unreadable files.

#include "Banco.h"
#include "DatiPrecedenti.h"

#include <QElapsedTimer>
#include <QtTest>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Far above a click's time, also under the sanitizers; a blocked read never ends.
constexpr int LimiteMs = 2000;

enum class Ostacolo {
    FifoSenzaScrittore,
    FifoConScrittoreMuto,
    Cartella,
    LinkADevZero,
    LinkAFifo,
    LinkAPipeAperta,
    Socket,
    SenzaPermessoDiLettura,
    LinkAFileRegolare,
};

// Puts the obstacle in place of a progress file, and can free a reader
// blocked on it from another thread.
class Trappola
{
public:
    Trappola(Ostacolo tipo, const QString &percorso, const QString &cartella)
    {
        const QByteArray nome = QFile::encodeName(percorso);
        const QByteArray fifo = QFile::encodeName(cartella + QStringLiteral("/fifo"));
        switch (tipo) {
        case Ostacolo::FifoSenzaScrittore:
            pronta = ::mkfifo(nome.constData(), 0644) == 0;
            fifoDaAprire = nome;
            break;
        case Ostacolo::FifoConScrittoreMuto:
            // Read-write: a writer that exists without a reader, and never writes.
            pronta = ::mkfifo(nome.constData(), 0644) == 0
                && (scrittore = ::open(nome.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) >= 0;
            break;
        case Ostacolo::Cartella:
            pronta = ::mkdir(nome.constData(), 0755) == 0;
            break;
        case Ostacolo::LinkADevZero:
            pronta = ::symlink("/dev/zero", nome.constData()) == 0;
            break;
        case Ostacolo::LinkAFifo:
            pronta = ::mkfifo(fifo.constData(), 0644) == 0 && ::symlink(fifo.constData(), nome.constData()) == 0;
            fifoDaAprire = fifo;
            break;
        case Ostacolo::LinkAPipeAperta: {
            // As "2.txt -> /dev/stdin" with stdin an open pipe.
            int estremi[2];
            pronta = ::pipe2(estremi, O_CLOEXEC) == 0;
            if (pronta) {
                lettore = estremi[0];
                scrittore = estremi[1];
                const QByteArray destinazione = "/proc/self/fd/" + QByteArray::number(lettore);
                pronta = ::symlink(destinazione.constData(), nome.constData()) == 0;
            }
            break;
        }
        case Ostacolo::Socket: {
            sockaddr_un indirizzo{};
            indirizzo.sun_family = AF_UNIX;
            pronta = static_cast<std::size_t>(nome.size()) < sizeof(indirizzo.sun_path);
            if (pronta) {
                std::copy(nome.begin(), nome.end(), indirizzo.sun_path);
                socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                pronta = socket >= 0
                    && ::bind(socket, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof(indirizzo)) == 0
                    && ::listen(socket, 1) == 0;
            }
            break;
        }
        case Ostacolo::SenzaPermessoDiLettura: {
            // The owner may write it but not read it. Root reads anything, so the
            // reading thread takes the file's owner, nobody, as its file-system user.
            pronta = scriviFile(nome, "7\r\n") && ::chmod(nome.constData(), 0200) == 0;
            if (pronta && ::geteuid() == 0) {
                utente = 65534;
                pronta = ::chown(nome.constData(), utente, utente) == 0
                    && ::chmod(QFile::encodeName(cartella).constData(), 0711) == 0;
            }
            break;
        }
        case Ostacolo::LinkAFileRegolare:
            pronta = scriviFile(fifo, "7\r\n") && ::symlink(fifo.constData(), nome.constData()) == 0;
            break;
        }
    }

    ~Trappola()
    {
        for (const int d : {scrittore, lettore, socket})
            if (d >= 0)
                ::close(d);
    }

    bool pronta = false;
    // The file-system user to read as, when not the test's own.
    int utente = -1;

    // From the watchdog: gives a blocked open() its writer and a blocked read() its end of file.
    void libera()
    {
        if (!fifoDaAprire.isEmpty()) {
            const int d = ::open(fifoDaAprire.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (d >= 0)
                ::close(d);
        }
        if (scrittore >= 0) {
            ::close(scrittore);
            scrittore = -1;
        }
    }

private:
    static bool scriviFile(const QByteArray &nome, const QByteArray &contenuto)
    {
        QFile file(QFile::decodeName(nome));
        return file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size();
    }

    QByteArray fifoDaAprire;
    int scrittore = -1;
    int lettore = -1;
    int socket = -1;
};

// Frees the trap if the guarded work has not ended within the limit.
class Guardiano
{
public:
    explicit Guardiano(Trappola &trappola)
        : filo([this, &trappola] {
              std::unique_lock blocco(mutex);
              if (!cv.wait_for(blocco, std::chrono::milliseconds(LimiteMs), [this] { return finito; })) {
                  scattato = true;
                  trappola.libera();
              }
          })
    {
    }

    // True when the guarded work had to be freed.
    bool ferma()
    {
        {
            std::lock_guard blocco(mutex);
            finito = true;
        }
        cv.notify_one();
        filo.join();
        return scattato;
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool finito = false;
    bool scattato = false;
    std::thread filo;
};

} // namespace

class TestProgressi : public QObject
{
    Q_OBJECT

private slots:
    void fileNonRegolari_data();
    void fileNonRegolari();
};

void TestProgressi::fileNonRegolari_data()
{
    QTest::addColumn<Ostacolo>("ostacolo");
    QTest::addColumn<int>("posizione");

    QTest::newRow("FIFO, no writer") << Ostacolo::FifoSenzaScrittore << 0;
    QTest::newRow("FIFO, a writer that never writes") << Ostacolo::FifoConScrittoreMuto << 0;
    QTest::newRow("folder") << Ostacolo::Cartella << 0;
    QTest::newRow("link to /dev/zero") << Ostacolo::LinkADevZero << 0;
    QTest::newRow("link to a FIFO") << Ostacolo::LinkAFifo << 0;
    QTest::newRow("link to an open pipe") << Ostacolo::LinkAPipeAperta << 0;
    QTest::newRow("socket") << Ostacolo::Socket << 0;
    QTest::newRow("no read permission") << Ostacolo::SenzaPermessoDiLettura << 0;
    QTest::newRow("link to a regular file reads as the file") << Ostacolo::LinkAFileRegolare << 7;
}

void TestProgressi::fileNonRegolari()
{
    QFETCH(Ostacolo, ostacolo);
    QFETCH(int, posizione);

    Banco b;
    Form1 &f = b.avvia();
    Trappola trappola(ostacolo, b.percorso(QStringLiteral("3.txt")), b.dir.path());
    QVERIFY2(trappola.pronta, strerror(errno));

    // The reproduction: a click on AUTORI reads 3.txt on the window's thread.
    QElapsedTimer tempo;
    tempo.start();
    Guardiano guardiano(trappola);
    const int utenteDelTest = trappola.utente >= 0 ? ::setfsuid(static_cast<uid_t>(trappola.utente)) : -1;
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    // Only the file's own permission stops that user: the folder lets it through.
    bool soloIlPermesso = true;
    if (ostacolo == Ostacolo::SenzaPermessoDiLettura) {
        const QByteArray nome = QFile::encodeName(b.percorso(QStringLiteral("3.txt")));
        struct stat stato {};
        soloIlPermesso = ::stat(nome.constData(), &stato) == 0 && ::open(nome.constData(), O_RDONLY | O_CLOEXEC) == -1
            && errno == EACCES;
    }
    if (utenteDelTest >= 0)
        ::setfsuid(static_cast<uid_t>(utenteDelTest));
    const bool bloccato = guardiano.ferma();
    const qint64 ms = tempo.elapsed();

    QVERIFY(soloIlPermesso);
    QVERIFY2(!bloccato, "the window waited on the file until the watchdog freed it");
    QVERIFY2(ms < LimiteMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(f.LivelloCorrente, Integer(3));
    QCOMPARE(f.PosizioneParola, Integer(posizione));
    QVERIFY(!f.dispatch().terminato());
    QVERIFY(b.dialoghi.errori.isEmpty());
}

QTEST_MAIN(TestProgressi)
#include "tst_progressi.moc"
