// The source of a read: special files refused by name, FIFOs with and without a writer, cancel
// while a pipe waits, and the memory the machine can spare.
#include "workspace/readsource.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace seqdock;

using seqdock::ReadSource;

// Opens real file system objects through ReadSource and checks what open, size and read report for
// devices, a socket, a folder, a regular file and FIFOs. The FIFO tests open the reading end first
// and then let a writer arrive, stay away or leave at once, using a second thread where the read
// has to wait meanwhile. The tests share one temporary directory, so the names they create in it
// must differ.
class ReadSourceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void regularFile();
    void fifoWithWriter();
    void fifoWithoutWriterIsCancelled();
    void fifoWriterLeavingWithoutWriting();
    void spareMemory();

private:
    QTemporaryDir m_dir;
    QString fifo(const char *name)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        // mkfifo fails if the name already exists; the empty string then returned is what the
        // callers check for before they open anything.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }
};

void ReadSourceTest::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::newRow("endless zeros")
        << QStringLiteral("/dev/zero") << QStringLiteral("a character device");
    QTest::newRow("endless noise")
        << QStringLiteral("/dev/urandom") << QStringLiteral("a character device");
    QTest::newRow("nothing") << QStringLiteral("/dev/null") << QStringLiteral("a character device");
    // This path and the empty one below are markers, which the test replaces with a socket and a
    // folder inside its own temporary directory.
    QTest::newRow("socket") << QStringLiteral("socket") << QStringLiteral("a socket");
    QTest::newRow("folder") << QString() << QStringLiteral("a folder");
}

void ReadSourceTest::refusesWhatIsNoFile()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    int sock = -1;
    if (path == QLatin1String("socket")) {
        path = m_dir.filePath(QStringLiteral("a socket"));
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // The address was zeroed and the path is copied without its terminator, so it must be
        // shorter than the field to leave a closing zero byte.
        QVERIFY(size_t(native.size()) < sizeof addr.sun_path);
        std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    } else if (path.isEmpty()) {
        path = m_dir.path();
    }
    ReadSource source;
    const ReadSource::Opened opened = source.open(path);
    if (sock >= 0)
        ::close(sock);
    // The socket is closed before this point because a failed comparison returns from the function
    // at once.
    QCOMPARE(opened.status, ReadSource::OpenStatus::NotAFile);
    // The two-argument form of arg fills both places in one pass, so a percent sign in the path is
    // not taken for a placeholder.
    QCOMPARE(opened.error, QStringLiteral("\"%1\" is %2, not a file of sequences: nothing was read "
                                          "from it.")
                               .arg(path, kind));
}

void ReadSourceTest::regularFile()
{
    const QString path = m_dir.filePath(QStringLiteral("a.fa"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(">a\nMKV\n");
    // Closing flushes the text to disk, so that the source finds all 7 bytes: 3 in the header line
    // and 4 in the sequence line.
    f.close();
    ReadSource source;
    QCOMPARE(source.open(path).status, ReadSource::OpenStatus::Ok);
    QVERIFY(!source.isPipe());
    QCOMPARE(source.size(), 7);
    char buffer[16];
    // The buffer is larger than the file: the first read returns the short count 7 and the next
    // one 0 for the end.
    QCOMPARE(source.read(buffer, sizeof buffer), 7);
    QCOMPARE(QByteArray(buffer, 7), QByteArray(">a\nMKV\n"));
    QCOMPARE(source.read(buffer, sizeof buffer), 0);

    ReadSource missing;
    QCOMPARE(missing.open(m_dir.filePath(QStringLiteral("none"))).status,
             ReadSource::OpenStatus::NotFound);
}

void ReadSourceTest::fifoWithWriter()
{
    // What a shell's <(zcat f.gz) hands over: the writer comes after the open and sends its
    // bytes in pieces, with pauses between them.
    const QString path = fifo("with writer");
    QVERIFY(!path.isEmpty());
    ReadSource source;
    QCOMPARE(source.open(path).status, ReadSource::OpenStatus::Ok);
    QVERIFY(source.isPipe());
    // The size of a pipe cannot be known in advance and is reported as 0, so it says nothing about
    // whether data will come.
    QCOMPARE(source.size(), 0);
    QByteArray sent;
    // This makes 201290 bytes, which the writer sends in three pieces of 70000, 70000 and 61290.
    for (int i = 0; i < 200; ++i)
        sent += ">r" + QByteArray::number(i) + "\n" + QByteArray(1000, 'A') + "\n";
    std::thread writer([&] {
        // The delay lets the read below start while there is no writer yet, a state that must not
        // be taken for the end of the data.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        for (qsizetype at = 0; at < sent.size(); at += 70000) {
            qsizetype n = qMin<qsizetype>(70000, sent.size() - at);
            // A write may take fewer bytes than asked, so the rest is sent again from where it
            // stopped.
            for (const char *p = sent.constData() + at; n > 0;) {
                const ssize_t w = ::write(fd, p, size_t(n));
                if (w <= 0)
                    break;
                p += w;
                n -= w;
            }
            // The writer keeps the FIFO open during the pause: an empty pipe is not the end until
            // the writer has closed it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fd);
    });
    QByteArray got;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 n;
    while ((n = source.read(buffer.data(), buffer.size())) > 0)
        got.append(buffer.constData(), n);
    // Joined before the comparisons, since a failed one returns early and destroying a thread that
    // is still joinable ends the program.
    writer.join();
    QCOMPARE(n, 0);
    QCOMPARE(got, sent);
}

void ReadSourceTest::fifoWithoutWriterIsCancelled()
{
    // Nobody ever writes: the open does not wait, and the read ends soon after the cancel.
    const QString path = fifo("no writer");
    QVERIFY(!path.isEmpty());
    ReadSource source;
    QCOMPARE(source.open(path).status, ReadSource::OpenStatus::Ok);
    // Written by one thread while the other reads it, hence atomic; it must also outlive the read,
    // which is given its address.
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    char buffer[64];
    const qint64 n = source.read(buffer, sizeof buffer, &cancel);
    canceller.join();
    // A cancelled read has its own result, so a caller can tell it from the 0 of a finished pipe.
    QCOMPARE(n, ReadSource::Cancelled);
}

void ReadSourceTest::fifoWriterLeavingWithoutWriting()
{
    const QString path = fifo("empty writer");
    QVERIFY(!path.isEmpty());
    ReadSource source;
    QCOMPARE(source.open(path).status, ReadSource::OpenStatus::Ok);
    // With O_NONBLOCK, opening a FIFO for writing fails unless a reader has it open, so this
    // succeeds only because the source was opened first.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    ::close(fd);
    char buffer[64];
    // The writer came and went before the first read, which must still report the end and not wait
    // for another writer.
    QCOMPARE(source.read(buffer, sizeof buffer), 0);
}

void ReadSourceTest::spareMemory()
{
    // The namespace is needed because the test slot has the same name and would otherwise hide the
    // function.
    const qint64 spare = seqdock::spareMemory();
    QVERIFY(spare > 0);
}

QTEST_GUILESS_MAIN(ReadSourceTest)
#include "readsourcetest.moc"
