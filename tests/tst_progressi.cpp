// SPDX-License-Identifier: GPL-3.0-or-later
// The progress files against what a folder may hold instead of them (FIFOs,
// devices, sockets, folders, unreadable files) and against saves cut short.

#include "Banco.h"
#include "DatiPrecedenti.h"

#include <QElapsedTimer>
#include <QtTest>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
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
        // encodeName turns the paths into local 8-bit bytes for the POSIX calls below; fifo is a
        // side entry named "fifo" in the folder that the link cases point to.
        const QByteArray nome = QFile::encodeName(percorso);
        const QByteArray fifo = QFile::encodeName(cartella + QStringLiteral("/fifo"));
        switch (tipo) {
        case Ostacolo::FifoSenzaScrittore:
            // With no writer, a reader's open() of this FIFO waits for one; fifoDaAprire lets
            // libera open it as a writer.
            pronta = ::mkfifo(nome.constData(), 0644) == 0;
            fifoDaAprire = nome;
            break;
        // Here a reader's open() returns at once but its read() waits for data; libera closes
        // scrittore so that read sees end of file.
        case Ostacolo::FifoConScrittoreMuto:
            // Read-write: a writer that exists without a reader, and never writes.
            pronta = ::mkfifo(nome.constData(), 0644) == 0
                && (scrittore = ::open(nome.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) >= 0;
            break;
        case Ostacolo::Cartella:
            pronta = ::mkdir(nome.constData(), 0755) == 0;
            break;
        case Ostacolo::LinkADevZero:
            // /dev/zero never reaches end of file and libera has nothing to free for it, so the
            // read must stop on its own to pass.
            pronta = ::symlink("/dev/zero", nome.constData()) == 0;
            break;
        case Ostacolo::LinkAFifo:
            // The progress name is only a link to cartella/fifo, and libera opens that target, not
            // the link.
            pronta = ::mkfifo(fifo.constData(), 0644) == 0 && ::symlink(fifo.constData(), nome.constData()) == 0;
            fifoDaAprire = fifo;
            break;
        case Ostacolo::LinkAPipeAperta: {
            // As "2.txt -> /dev/stdin" with stdin an open pipe.
            int estremi[2];
            // lettore stays open so the /proc/self/fd link resolves to a live pipe; scrittore
            // stays open so a read on it waits instead of getting end of file.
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
            // sun_path must hold the path and its terminating NUL, hence the strict "<"; indirizzo
            // is zeroed by {} so the copy leaves that NUL, and a longer path makes pronta false
            // rather than being truncated.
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
            // As root, the file goes to user 65534 and the folder gets search permission for
            // others, so the folder never stops that user and only the file's own mode can.
            if (pronta && ::geteuid() == 0) {
                utente = 65534;
                pronta = ::chown(nome.constData(), utente, utente) == 0
                    && ::chmod(QFile::encodeName(cartella).constData(), 0711) == 0;
            }
            break;
        }
        case Ostacolo::LinkAFileRegolare:
            // Here "fifo" is a regular file holding 7, so reading through the link should give
            // position 7.
            pronta = scriviFile(fifo, "7\r\n") && ::symlink(fifo.constData(), nome.constData()) == 0;
            break;
        }
    }

    // libera sets scrittore to -1 after closing it, so no descriptor is closed twice here.
    ~Trappola()
    {
        for (const int d : {scrittore, lettore, socket})
            if (d >= 0)
                ::close(d);
    }

    // False until every step of the chosen setup succeeds; errno then still holds the failed
    // call's reason.
    bool pronta = false;
    // The file-system user to read as, when not the test's own.
    int utente = -1;

    // From the watchdog: gives a blocked open() its writer and a blocked read() its end of file.
    void libera()
    {
        // A non-blocking open for writing on a FIFO succeeds only while a reader has it open;
        // opening it wakes that reader's open(), and closing it at once gives the reader end of
        // file.
        if (!fifoDaAprire.isEmpty()) {
            const int d = ::open(fifoDaAprire.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (d >= 0)
                ::close(d);
        }
        // Closing the last write end gives a blocked reader end of file; setting -1 keeps the
        // destructor from closing it again.
        if (scrittore >= 0) {
            ::close(scrittore);
            scrittore = -1;
        }
    }

private:
    // True only when the file opened and every byte of contenuto was written.
    static bool scriviFile(const QByteArray &nome, const QByteArray &contenuto)
    {
        QFile file(QFile::decodeName(nome));
        return file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size();
    }

    // Empty when the obstacle has no FIFO, so libera skips the open.
    QByteArray fifoDaAprire;
    int scrittore = -1;
    int lettore = -1;
    int socket = -1;
};

// Frees the trap if the guarded work has not ended within the limit.
class Guardiano
{
public:
    // The thread starts with the object and holds a reference to trappola, so the trap must
    // outlive it; ferma must be called before destruction, since destroying a joinable std::thread
    // calls std::terminate.
    explicit Guardiano(Trappola &trappola)
        : filo([this, &trappola] {
              std::unique_lock blocco(mutex);
              // The predicate form also covers a ferma that set finito before this wait began, and
              // spurious wakeups.
              if (!cv.wait_for(blocco, std::chrono::milliseconds(LimiteMs), [this] { return finito; })) {
                  // Written before join in ferma returns, so ferma reads it without a race.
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
            // finito is set under the mutex so the watchdog cannot check it, miss the change and
            // then wait the full limit.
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
    // Declared last so the thread starts only after the mutex, the condition variable and both
    // flags it uses are constructed.
    std::thread filo;
};

// Runs a save in a child process that the kernel kills at its first call of
// one of the given system calls; true when it died there.
bool salvaEMuoriA(const QString &percorso, int posizione, const QList<int> &chiamate)
{
#if defined(__x86_64__)
    // The filter first checks the architecture, since system call numbers differ from one ABI to
    // another.
    constexpr unsigned architettura = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned architettura = AUDIT_ARCH_AARCH64;
#else
#error "the seccomp filter needs this architecture's audit number"
#endif
    // If arch matches, the jump skips the ALLOW that follows; a call from any other ABI is
    // allowed. The last statement loads the call number.
    std::vector<sock_filter> filtro{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, architettura, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Each listed call gets a pair: on a match fall through to KILL, otherwise skip it. With
    // chiamate {a, b} the program has 9 statements: the four above, two pairs, and the final
    // ALLOW.
    for (const int chiamata : chiamate) {
        filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(chiamata), 0, 1));
        filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // sock_fprog counts its statements in an unsigned short.
    const sock_fprog programma{static_cast<unsigned short>(filtro.size()), filtro.data()};

    // Only the child installs the filter, so the test process keeps all its system calls.
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        // No core file from the kill, and no child left behind if the save hangs.
        const rlimit nessuno{0, 0};
        ::setrlimit(RLIMIT_CORE, &nessuno);
        ::alarm(10);
        // Without root, the kernel installs a seccomp filter only after PR_SET_NO_NEW_PRIVS; exit
        // code 2 lets the parent see a normal exit and return false.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
            || ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &programma) != 0)
            ::_exit(2);
        // If the save never makes a listed call, the child exits with 0 and the result is false.
        DatiPrecedenti::Scrivi(percorso, posizione);
        ::_exit(0);
    }
    int stato = 0;
    // SECCOMP_RET_KILL_PROCESS ends the child with SIGSYS; a failed fork, the alarm's SIGALRM or a
    // normal exit all give false.
    return figlio > 0 && ::waitpid(figlio, &stato, 0) == figlio && WIFSIGNALED(stato) && WTERMSIG(stato) == SIGSYS;
}

QByteArray contenuto(const QString &percorso)
{
    QFile file(percorso);
    // "(missing)" is not a progress line, so a file that cannot be opened stays distinct from an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList elenco(const QTemporaryDir &cartella)
{
    // Hidden and System entries are listed too, so a leftover FIFO, socket or broken link shows
    // up; sorting makes the list comparable.
    QStringList nomi = QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    nomi.sort();
    return nomi;
}

} // namespace

class TestProgressi : public QObject
{
    Q_OBJECT

private slots:
    void fileNonRegolari_data();
    void fileNonRegolari();
    void temporaneiAvanzati_data();
    void temporaneiAvanzati();
    void salvataggioInterrotto_data();
    void salvataggioInterrotto();
};

// posizione is the PosizioneParola expected after the click: 0 for each obstacle, 7 only where the
// link reaches a regular file.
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
    // errno still holds the reason of the setup call that failed.
    QVERIFY2(trappola.pronta, strerror(errno));

    // The reproduction: a click on AUTORI reads 3.txt on the window's thread.
    QElapsedTimer tempo;
    tempo.start();
    // Started after the timer and before the click, so a click stuck on the file is freed within
    // LimiteMs.
    Guardiano guardiano(trappola);
    // setfsuid returns the previous file-system user, kept to restore it; only the
    // no-read-permission row run as root switches.
    const int utenteDelTest = trappola.utente >= 0 ? ::setfsuid(static_cast<uid_t>(trappola.utente)) : -1;
    QTest::mouseClick(&f.CmdCassetto(3), Qt::LeftButton);
    // Only the file's own permission stops that user: the folder lets it through.
    bool soloIlPermesso = true;
    // Still as that user: stat must work, so the folder lets it through, while open must fail with
    // EACCES, so the file's own mode is what refuses.
    if (ostacolo == Ostacolo::SenzaPermessoDiLettura) {
        const QByteArray nome = QFile::encodeName(b.percorso(QStringLiteral("3.txt")));
        struct stat stato {};
        soloIlPermesso = ::stat(nome.constData(), &stato) == 0 && ::open(nome.constData(), O_RDONLY | O_CLOEXEC) == -1
            && errno == EACCES;
    }
    // Restored before any QVERIFY can leave the function early.
    if (utenteDelTest >= 0)
        ::setfsuid(static_cast<uid_t>(utenteDelTest));
    // ferma comes before every check, so the thread is joined on each path.
    const bool bloccato = guardiano.ferma();
    const qint64 ms = tempo.elapsed();

    QVERIFY(soloIlPermesso);
    QVERIFY2(!bloccato, "the window waited on the file until the watchdog freed it");
    // Even when the watchdog did not fire, the click itself must have taken less than the limit.
    QVERIFY2(ms < LimiteMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(variabili(f).LivelloCorrente, Integer(3));
    QCOMPARE(variabili(f).PosizioneParola, Integer(posizione));
    QVERIFY(!f.terminato());
    QVERIFY(b.dialoghi.errori.isEmpty());
}

void TestProgressi::temporaneiAvanzati_data()
{
    // A row expects removal only for a regular file named "0.txt." plus six letters whose content
    // is empty or at most a progress line (8 bytes in "-32768\r\n"); each row differs from the
    // first in one respect.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<char>("tipo");
    QTest::addColumn<QByteArray>("dentro");
    QTest::addColumn<bool>("rimosso");

    // f: regular file, d: folder, l: link to a file outside, p: FIFO.
    QTest::newRow("a stray of this file") << "0.txt.RNbWmv" << 'f' << QByteArray("12\r\n") << true;
    QTest::newRow("an empty stray") << "0.txt.aRbPYm" << 'f' << QByteArray() << true;
    QTest::newRow("a stray cut short") << "0.txt.QwErTy" << 'f' << QByteArray("-3") << true;
    QTest::newRow("the longest line") << "0.txt.QwErTy" << 'f' << QByteArray("-32768\r\n") << true;
    QTest::newRow("another list's stray") << "1.txt.RNbWmv" << 'f' << QByteArray("12\r\n") << false;
    QTest::newRow("five letters") << "0.txt.RNbWm" << 'f' << QByteArray("12\r\n") << false;
    QTest::newRow("seven letters") << "0.txt.RNbWmvx" << 'f' << QByteArray("12\r\n") << false;
    QTest::newRow("a digit in the name") << "0.txt.RN1Wmv" << 'f' << QByteArray("12\r\n") << false;
    QTest::newRow("the name in capitals") << "0.TXT.RNbWmv" << 'f' << QByteArray("12\r\n") << false;
    QTest::newRow("a teacher's note so named") << "0.txt.appunt" << 'f' << QByteArray("da rifare\n") << false;
    QTest::newRow("longer than a progress line") << "0.txt.RNbWmv" << 'f' << QByteArray("123456789") << false;
    QTest::newRow("a folder so named") << "0.txt.RNbWmv" << 'd' << QByteArray() << false;
    QTest::newRow("a link so named") << "0.txt.RNbWmv" << 'l' << QByteArray("12\r\n") << false;
    QTest::newRow("a FIFO so named") << "0.txt.RNbWmv" << 'p' << QByteArray() << false;
}

void TestProgressi::temporaneiAvanzati()
{
    QFETCH(QString, nome);
    QFETCH(char, tipo);
    QFETCH(QByteArray, dentro);
    QFETCH(bool, rimosso);

    QTemporaryDir cartella;
    // altrove is outside the folder being saved into, so the link's target can be checked after
    // the save.
    QTemporaryDir altrove;
    const QString file = cartella.filePath(QStringLiteral("0.txt"));
    const QString piantato = cartella.filePath(nome);
    const QString bersaglio = altrove.filePath(QStringLiteral("bersaglio"));
    // The first save makes 0.txt exist before the leftover is planted.
    QVERIFY(DatiPrecedenti::Scrivi(file, 3));
    switch (tipo) {
    case 'f': {
        QFile f(piantato);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(dentro), dentro.size());
        break;
    }
    case 'd':
        QVERIFY(QDir().mkdir(piantato));
        break;
    case 'l': {
        QFile f(bersaglio);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(dentro), dentro.size());
        QVERIFY(QFile::link(bersaglio, piantato));
        break;
    }
    case 'p':
        QCOMPARE(::mkfifo(QFile::encodeName(piantato).constData(), 0644), 0);
        break;
    }

    // Only this second save may clear the planted entry.
    QVERIFY(DatiPrecedenti::Scrivi(file, 5));

    QCOMPARE(contenuto(file), QByteArray("5\r\n"));
    // exists() follows a link, so isSymLink also counts a link as still present.
    QCOMPARE(QFileInfo::exists(piantato) || QFileInfo(piantato).isSymLink(), !rimosso);
    QStringList attesi{QStringLiteral("0.txt")};
    if (!rimosso)
        attesi << nome;
    attesi.sort();
    // The listing shows both that the save left no temporary of its own and which entries
    // survived.
    QCOMPARE(elenco(cartella), attesi);
    if (tipo == 'f' && !rimosso)
        QCOMPARE(contenuto(piantato), dentro);
    // The file a link points to must keep its content, whatever happens to the link.
    if (tipo == 'l')
        QCOMPARE(contenuto(bersaglio), dentro);
}

void TestProgressi::salvataggioInterrotto_data()
{
    // Each row lists the calls at which the child dies, several per step because the save may use
    // any of them; avanzo says whether a temporary is left behind.
    QTest::addColumn<QList<int>>("chiamate");
    QTest::addColumn<QByteArray>("vecchio");
    QTest::addColumn<bool>("avanzo");

    const QList<int> scrittura{SYS_write, SYS_pwrite64, SYS_writev, SYS_pwritev};
    const QList<int> sincronia{SYS_fdatasync, SYS_fsync};
    // SYS_link and SYS_rename exist only on some architectures, hence the #ifdef guards.
    QList<int> collegamento{SYS_linkat};
    QList<int> rinomina{SYS_renameat, SYS_renameat2};
#ifdef SYS_link
    collegamento << SYS_link;
#endif
#ifdef SYS_rename
    rinomina << SYS_rename;
#endif
    const QByteArray vecchio("3\r\n");
    QTest::newRow("at the write") << scrittura << vecchio << false;
    QTest::newRow("at the sync") << sincronia << vecchio << false;
    QTest::newRow("at the link") << collegamento << vecchio << false;
    // The temporary is in the folder under its own name by then.
    QTest::newRow("at the rename") << rinomina << vecchio << true;
    // With no old file, dying at the link must leave 0.txt missing.
    QTest::newRow("first save, at the link") << collegamento << QByteArray() << false;
}

void TestProgressi::salvataggioInterrotto()
{
    QFETCH(QList<int>, chiamate);
    QFETCH(QByteArray, vecchio);
    QFETCH(bool, avanzo);

    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("0.txt"));
    // "3\r\n" trimmed gives 3, so the old file comes from a normal save.
    if (!vecchio.isEmpty())
        QVERIFY(DatiPrecedenti::Scrivi(file, vecchio.trimmed().toInt()));

    // 12 is the position the killed save tried to write.
    QVERIFY2(salvaEMuoriA(file, 12, chiamate), "the save did not die at that call");

    // The old file whole, or none as before.
    QCOMPARE(contenuto(file), vecchio.isEmpty() ? QByteArray("(missing)") : vecchio);
    const QStringList dopoLaMorte = elenco(cartella);
    if (avanzo)
        QCOMPARE(dopoLaMorte.filter(QRegularExpression(QStringLiteral("^0\\.txt\\.[A-Za-z]{6}$"))).size(), 1);

    // The next save of that file puts the new line in place and leaves nothing else.
    QVERIFY(DatiPrecedenti::Scrivi(file, 5));
    QCOMPARE(contenuto(file), QByteArray("5\r\n"));
    QCOMPARE(elenco(cartella), QStringList{QStringLiteral("0.txt")});
}

QTEST_MAIN(TestProgressi)
#include "tst_progressi.moc"
