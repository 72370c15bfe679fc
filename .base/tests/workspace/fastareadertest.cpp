// The line rules of the sequence file reader, fed whole and byte by byte, and reading files.
#include "workspace/fastareader.h"
#include "gzipped.h"
#include <cerrno>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace seqdock;

namespace
{
// One record as the store sees it: "name=RESIDUES", or "name=!" when it holds no residue.
QStringList parse(const QByteArray &bytes, qsizetype step)
{
    QStringList records;
    // The parser hands on a record when it is complete. A record without residues shows as "!",
    // which tells a refused record from one that was not handed on.
    FastaParser parser([&](IncomingSeq &&r) {
        records.append(
            QString::fromLatin1(r.name) + u'=' +
            (r.sequence.isEmpty() ? QStringLiteral("!") : QString::fromLatin1(r.sequence)));
    });
    // Feeds pieces of step bytes and a shorter last one: 7 bytes with a step of 3 arrive as 3, 3
    // and 1. The step must be above zero, or i would stand still.
    for (qsizetype i = 0; i < bytes.size(); i += step)
        parser.feed(bytes.constData() + i, qMin(step, bytes.size() - i));
    // No later header closes the last record, so finish() has to hand it on; an empty file goes
    // through this call alone.
    parser.finish();
    return records;
}
} // namespace

class FastaReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A writer whose reader has gone gets a failed write, not the end of the test.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void rules_data();
    void rules();
    void readFile();
    void compressedAsPlain_data();
    void compressedAsPlain();
    void missingAndUnreadable();
    void cancelKeepsCompletedRecords();
    void refusesDevices();
    void pipeWithoutWriterCancelled_data();
    void pipeWithoutWriterCancelled();
    void endlessPipeStopsAtCeiling_data();
    void endlessPipeStopsAtCeiling();
};

// The rows come in contrasting pairs, because the first line of a file follows other rules than
// the lines after it, and a header followed by no line differs from one followed by a line without
// residues.
void FastaReaderTest::rules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("records");
    auto list = [](std::initializer_list<const char *> l) {
        QStringList out;
        for (const char *s : l)
            out.append(QString::fromLatin1(s));
        return out;
    };
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("blank lines only") << QByteArray("\n  \n\r\n") << QStringList{};
    // With no sequence line at all the header vanishes. Compare the digits-only row below, where a
    // line was there and the record is handed on empty.
    QTest::newRow("header without sequence") << QByteArray(">a\n") << QStringList{};
    QTest::newRow("two headers in a row") << QByteArray(">a\n>b\nMKV\n") << list({"b=MKV"});
    QTest::newRow("no header") << QByteArray("ACGT\nTTGA\n") << list({"=ACGTTTGA"});
    // Text before the first header forms a record without a name. Blanks and the letter O are not
    // kept, so "some words" becomes SMEWRDS.
    QTest::newRow("words then record")
        << QByteArray("some words\n>x\nMKV") << list({"=SMEWRDS", "x=MKV"});
    QTest::newRow("first line header trimmed") << QByteArray("  >abc  \nA\n") << list({"abc=A"});
    // The first header keeps the blanks behind its ">", while a later header loses them.
    QTest::newRow("first header keeps blanks after >")
        << QByteArray(">  abc\nA\n>  abc\nC\n") << list({"  abc=A", "abc=C"});
    QTest::newRow("whole header is the name") << QByteArray(">abc def\nA") << list({"abc def=A"});
    // After the first line a header needs ">" in the first column. The tab makes this line
    // sequence; the tab and the ">" are dropped and XYZ joins the M before it.
    QTest::newRow("tab before > is sequence") << QByteArray(">a\nM\n\t>xyz\n") << list({"a=MXYZ"});
    QTest::newRow("spaces inside lines") << QByteArray(">a\n ACG  T \ntt\n") << list({"a=ACGTTT"});
    QTest::newRow("blank lines inside") << QByteArray(">a\n\nAC\n\nGT\n") << list({"a=ACGT"});
    QTest::newRow("bare > first then sequence") << QByteArray(">\nACG\n") << list({"=ACG"});
    // As the first line a bare ">" opens a nameless record, which is handed on empty when the next
    // header comes.
    QTest::newRow("bare > first then header") << QByteArray(">\n>y\nMK\n") << list({"=!", "y=MK"});
    // Further down, a bare ">" followed by a header leaves no record behind. If residues follow,
    // as in the next row, they form a record without a name.
    QTest::newRow("bare > later is dropped")
        << QByteArray(">a\nM\n>\n>b\nK\n") << list({"a=M", "b=K"});
    QTest::newRow("bare > later names nothing")
        << QByteArray(">a\nM\n>\nK\n") << list({"a=M", "=K"});
    // The record keeps its place in the order although it holds no residue, so whoever takes the
    // records can report it there.
    QTest::newRow("digits only is refused in its place")
        << QByteArray(">a\n12\n>b\nMK\n") << list({"a=!", "b=MK"});
    QTest::newRow("three records")
        << QByteArray(">1\nA\n>2\nC\n>3\nG\n") << list({"1=A", "2=C", "3=G"});
    QTest::newRow("CR LF line ends") << QByteArray(">a b\r\nMK\r\nV\r\n") << list({"a b=MKV"});
    QTest::newRow("CR only line ends") << QByteArray(">a\rMK\r>b\rV\r") << list({"a=MK", "b=V"});
    QTest::newRow("no final line break") << QByteArray(">a\nMKV") << list({"a=MKV"});
    QTest::newRow("UTF-8 byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBF>hb\nMKV\n") << list({"hb=MKV"});
    // Two of the three bytes are no mark, so the line does not begin with ">" and counts as
    // sequence: HB from this line and MKV from the next.
    QTest::newRow("partial mark is text") << QByteArray("\xEF\xBB>hb\nMKV\n") << list({"=HBMKV"});
    // The length is given because the constructor would otherwise stop at the NUL byte, after four
    // of the seven bytes.
    QTest::newRow("NUL bytes") << QByteArray(">a\nM\0K\n", 7) << list({"a=MK"});
    QTest::newRow("binary noise") << QByteArray("\x01\x02\xff\xfe\x80", 5) << list({"=!"});
}

void FastaReaderTest::rules()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, records);
    QCOMPARE(parse(file, qMax<qsizetype>(1, file.size())), records);
    // Pieces of one byte put every boundary inside a header, a CR LF pair and the mark.
    QCOMPARE(parse(file, 1), records);
    // Three bytes are the size of the mark, so here it arrives whole in the first piece and the
    // header starts the second.
    QCOMPARE(parse(file, 3), records);
}

void FastaReaderTest::readFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many records.fa"));
    QByteArray text;
    // Each record has two sequence lines, and the names count from r0 to r999, so the last name
    // shows that the order was kept to the end.
    for (int i = 0; i < 1000; ++i)
        text += ">r" + QByteArray::number(i) + "\nMKV\nLL\n";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QList<qsizetype> batchSizes;
    qint64 total = 0;
    QByteArray last;
    const FastaReader::Result r = FastaReader::readFile(
        path,
        [&](std::vector<IncomingSeq> &&batch) {
            batchSizes.append(qsizetype(batch.size()));
            total += qint64(batch.size());
            // Reading back() relies on a batch holding at least one record.
            last = batch.back().name;
        },
        nullptr, {}, FastaReadOptions{.threads = 1, .batchRecords = 300});
    QCOMPARE(r.status, FastaReader::Status::Ok);
    QCOMPARE(total, 1000);
    QCOMPARE(last, QByteArray("r999"));
    // A batch is handed on when it is full, and the rest follows at the end: 1000 records in
    // batches of 300 leave 100 for the last.
    QCOMPARE(batchSizes, (QList<qsizetype>{300, 300, 300, 100}));
    QCOMPARE(r.bytesRead, qint64(text.size()));
}

void FastaReaderTest::compressedAsPlain_data()
{
    // A file of varied records (CR LF and LF, long and short lines, blank lines), read plain
    // and compressed in several ways; the compressed file's name says nothing.
    QByteArray plain;
    // A fixed start value gives the same file on each run. The unsigned product wraps around,
    // which C++ defines.
    quint32 x = 99;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray end = i % 4 ? "\n" : "\r\n";
        plain += ">rec" + QByteArray::number(i) + " of the file" + end;
        // The top four bits give 0 to 15, hence 1 to 16 lines for a record. Below, the top six
        // bits give lines of 1 to 64 letters, and a blank line follows each fifth one.
        const int lines = 1 + int((x = x * 1664525u + 1013904223u) >> 28);
        for (int l = 0; l < lines; ++l)
            plain +=
                QByteArray(1 + int((x = x * 1664525u + 1013904223u) >> 26), "acgtMKVW"[l % 8]) +
                end + (l % 5 == 4 ? end : QByteArray());
    }
    const QByteArray whole = gzipped(plain);
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("one member") << plain << whole << false;
    // Gzip members may follow one another, and their texts join. The cuts at 10001 and 17778
    // (10001 + 7777) ignore line ends, so a line may begin in one member and end in the next.
    QTest::newRow("three members cut inside lines")
        << plain
        << gzipped(plain.left(10001)) + gzipped(plain.mid(10001, 7777), 1) +
               gzipped(plain.mid(17778), 9)
        << false;
    QTest::newRow("cut short") << plain << whole.left(whole.size() / 2) << true;
    QByteArray badCrc = whole;
    // A gzip member ends with four bytes of checksum and four of length. The seventh byte from the
    // end lies in the checksum, so the text still unpacks in full and the fault shows only at the
    // very end.
    badCrc[badCrc.size() - 7] = char(badCrc[badCrc.size() - 7] ^ 0x10);
    QTest::newRow("checksum does not match") << plain << badCrc << true;
    // The first 20000 bytes of text are sound and the second member breaks off, so the damage
    // comes after many complete records.
    QTest::newRow("second member damaged")
        << plain << gzipped(plain.left(20000)) + gzipped(plain.mid(20000)).left(5000) << true;
    // Compressing nothing still gives a file with a header and a trailer; it must read as an empty
    // file and not as a damaged one.
    QTest::newRow("empty text") << QByteArray() << gzipped({}) << false;
}

void FastaReaderTest::compressedAsPlain()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, file);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    const QString plainPath = dir.filePath(QStringLiteral("plain.fa"));
    const QString packedPath = dir.filePath(QStringLiteral("packed.txt"));
    for (const auto &[path, bytes] : {std::pair{plainPath, plain}, std::pair{packedPath, file}}) {
        // The file object lives for one pass of the loop; its destructor closes it, so the bytes
        // are on disk before the reading starts.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Joins the batches into one list, so that runs with different batch limits can be compared,
    // and passes the result out through r.
    auto records = [](const QString &path, const FastaReadOptions &options,
                      FastaReader::Result *r) {
        QList<QPair<QByteArray, QByteArray>> out;
        *r = FastaReader::readFile(
            path,
            [&](std::vector<IncomingSeq> &&batch) {
                for (IncomingSeq &in : batch)
                    out.append({in.name, in.sequence});
            },
            nullptr, {}, options);
        return out;
    };
    FastaReader::Result r;
    // The plain file read on one thread is the measure for the compressed runs.
    const auto expected = records(plainPath, {.threads = 1}, &r);
    QCOMPARE(r.status, FastaReader::Status::Ok);
    // One thread and several, in pieces small enough to cut the text anywhere.
    for (const FastaReadOptions &options :
         {FastaReadOptions{.threads = 1}, FastaReadOptions{.threads = 4, .chunkSize = 4096}}) {
        const auto got = records(packedPath, options, &r);
        if (!damaged) {
            QCOMPARE(r.status, FastaReader::Status::Ok);
            QCOMPARE(got, expected);
            // The count is of unpacked text, not of the bytes in the compressed file.
            QCOMPARE(r.bytesRead, qint64(plain.size()));
        } else {
            // The records before the damage, each whole; the one it cut is left out.
            QCOMPARE(r.status, FastaReader::Status::Damaged);
            QVERIFY(!r.error.isEmpty());
            // At least one record must be missing. This holds for the wrong checksum too, where
            // the text is complete but the fault is known only after the last line, so the last
            // record is held back.
            QVERIFY(got.size() < expected.size());
            // What was handed on must be an unbroken run from the start of the file, equal record
            // for record.
            QCOMPARE(got, expected.first(got.size()));
        }
    }
}

void FastaReaderTest::missingAndUnreadable()
{
    QTemporaryDir dir;
    auto sink = [](std::vector<IncomingSeq> &&) {};
    QCOMPARE(FastaReader::readFile(dir.filePath(QStringLiteral("none")), sink).status,
             FastaReader::Status::NotFound);
    // An empty path counts as a file that is not there.
    QCOMPARE(FastaReader::readFile(QString(), sink).status, FastaReader::Status::NotFound);
    // A folder is no file to read.
    QCOMPARE(FastaReader::readFile(dir.path(), sink).status, FastaReader::Status::NotAFile);
    // A refusal left over from earlier work on this thread is not this read's.
    errno = EACCES;
    // The error number is set by hand to a refusal before each call. If the reader took it over
    // without a failed call of its own, the status would be PermissionDenied.
    QCOMPARE(FastaReader::readFile(QString(), sink).status, FastaReader::Status::NotFound);
    errno = EACCES;
    QVERIFY(FastaReader::readFile(dir.path(), sink).status !=
            FastaReader::Status::PermissionDenied);
    errno = EACCES;
    QCOMPARE(FastaReader::readFile(dir.filePath(QStringLiteral("none")), sink).status,
             FastaReader::Status::NotFound);
    // The superuser may read a file whatever its permission bits say, so the check would fail
    // there and is left out.
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QFile f(locked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(">a\nM\n");
        f.close();
        // The owner may write but not read, so opening the file for reading is what fails.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        QCOMPARE(FastaReader::readFile(locked, sink).status, FastaReader::Status::PermissionDenied);
    }
}

void FastaReaderTest::cancelKeepsCompletedRecords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.fa"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A record takes 1004 bytes: 3 for the header line, 1000 residues and a line break.
    const QByteArray record = ">r\n" + QByteArray(1000, 'A') + "\n";
    for (int i = 0; i < 20000; ++i) // about 20 MB: several chunks
        f.write(record);
    f.close();
    std::atomic<bool> cancel{false};
    qint64 got = 0;
    // The first progress report sets the flag, so the read has to stop soon after it began. No
    // thread count or piece size is given; the test holds with the defaults.
    const FastaReader::Result r = FastaReader::readFile(
        path, [&](std::vector<IncomingSeq> &&batch) { got += qint64(batch.size()); }, &cancel,
        [&](qint64, qint64) { cancel = true; });
    QCOMPARE(r.status, FastaReader::Status::Cancelled);
    // Both bounds matter: records complete before the stop must be handed on, and the read must
    // not run on to the end of the file.
    QVERIFY(got > 0);
    QVERIFY(got < 20000);
    // The count in the result has to match what the receiver really got, also after a cancelled
    // read.
    QCOMPARE(got, r.records);
}

// These devices can be opened and deliver bytes without end, so they must be refused before the
// first byte is read. A count of zero bytes and no batch prove that.
void FastaReaderTest::refusesDevices()
{
    qint64 got = 0;
    auto sink = [&](std::vector<IncomingSeq> &&batch) { got += qint64(batch.size()); };
    for (const char *device : {"/dev/zero", "/dev/urandom"}) {
        const FastaReader::Result r = FastaReader::readFile(QLatin1String(device), sink);
        QCOMPARE(r.status, FastaReader::Status::NotAFile);
        QVERIFY(r.error.contains(QLatin1String(device)));
        QCOMPARE(r.bytesRead, 0);
    }
    QCOMPARE(got, 0);
}

void FastaReaderTest::pipeWithoutWriterCancelled_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("several threads") << 4;
}

void FastaReaderTest::pipeWithoutWriterCancelled()
{
    QFETCH(int, threads);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("silent"));
    // A pipe opened for reading normally blocks until a writer opens the other end. None comes
    // here, so the reader has to watch the flag while it waits.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> cancel{false};
    // The read occupies this thread, so a second one sets the flag after 300 milliseconds, when
    // the reader should be waiting already.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const FastaReader::Result r = FastaReader::readFile(
        fifo, [](std::vector<IncomingSeq> &&) {}, &cancel, {},
        FastaReadOptions{.threads = threads});
    // The thread is joined before the checks: a failed check returns from the function, and
    // destroying a thread that was not joined ends the program.
    canceller.join();
    QCOMPARE(r.status, FastaReader::Status::Cancelled);
    QCOMPARE(r.records, 0);
}

void FastaReaderTest::endlessPipeStopsAtCeiling_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QByteArray>("unit");
    const QByteArray record = ">r\n" + QByteArray(1000, 'A') + "\n";
    QTest::newRow("records, one thread") << 1 << record;
    QTest::newRow("records, several threads") << 4 << record;
    // One record that never ends: the ceiling counts the record still being read.
    QTest::newRow("one endless record, one thread") << 1 << QByteArray(4096, 'A');
    QTest::newRow("one endless line, several threads") << 4 << QByteArray(4096, 'A');
    // Each line ends here but no header follows, so the lines add up to one nameless record that
    // is not completed.
    QTest::newRow("endless lines, several threads") << 4 << QByteArray(4095, 'A') + "\n";
}

void FastaReaderTest::endlessPipeStopsAtCeiling()
{
    // A writer that never stops: the read stops once its records hold the ceiling, keeps
    // what it completed, and the writer sees its reader go.
    QFETCH(int, threads);
    QFETCH(QByteArray, unit);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("endless"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::thread writer([&] {
        // Opening for writing waits until the reader has opened the pipe, so the two threads need
        // no other signal to begin.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd < 0)
            return;
        // Small units are joined into blocks of about 64 KB: 65 records of 1004 bytes or 16 units
        // of 4096. A unit larger than that would still be written once.
        const QByteArray block = unit.repeated(qMax<qsizetype>(1, 65536 / unit.size()));
        // The loop ends when the reader closes its end. The write then returns -1 and does not
        // kill the process, because initTestCase ignores the signal.
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd); // the reader closed its end: the write failed
    });
    // Eight times 2^20 bytes, which the message checked below shows as 8 MB.
    const qint64 ceiling = qint64(8) << 20;
    qint64 held = 0;
    const FastaReader::Result r = FastaReader::readFile(
        fifo,
        [&](std::vector<IncomingSeq> &&batch) {
            // Adds up the residues, the name and a fixed overhead for each record, so that many
            // short records weigh more than their letters.
            for (const IncomingSeq &s : batch)
                held += s.sequence.size() + s.name.size() + FastaReader::RecordOverhead;
        },
        nullptr, {}, FastaReadOptions{.threads = threads, .memoryCeiling = ceiling});
    // This returns only after the writer's loop has ended, so a reader that left the pipe open
    // would leave the test waiting here.
    writer.join();
    QCOMPARE(r.status, FastaReader::Status::MemoryCeiling);
    QVERIFY(r.error.contains(fifo));
    QVERIFY(r.error.contains(QStringLiteral("more memory than this computer can spare (8 MB)")));
    // What was handed on stays below the ceiling by at most the pieces under way.
    QVERIFY2(held <= ceiling + (qint64(16) << 20), qPrintable(QString::number(held)));
    // Only units with a header complete records before the ceiling; for the endless ones the
    // number of records is left open.
    if (unit.startsWith('>'))
        QVERIFY(r.records > 0);
}

// Reading files needs no window, so the tests run in a core application.
QTEST_GUILESS_MAIN(FastaReaderTest)
#include "fastareadertest.moc"
