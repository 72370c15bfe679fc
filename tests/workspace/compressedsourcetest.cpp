// bzip2, xz and zstd input as the reader takes it, made by the real command-line tools: whole,
// as several streams joined with cat, cut short and followed by other bytes, read in pieces
// of awkward sizes; and the reader giving the records of a compressed file whatever its name.
#include "workspace/compressedsource.h"
#include "workspace/fastareader.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
// The same count gives the same text every time, as the generator starts from a fixed number;
// sample(7) is therefore the beginning of sample(300). A record is a title and one line of 120
// residues: 132 bytes for r0, and 40090 bytes for 300 records.
QByteArray sample(int records)
{
    QByteArray text;
    quint32 x = 11;
    for (int i = 0; i < records; ++i) {
        text += ">r" + QByteArray::number(i) + " sample\n";
        for (int j = 0; j < 120; ++j) {
            // Unsigned arithmetic wraps at 32 bits. The letter comes from the upper half, as the
            // low bits of such a generator repeat quickly. From 11 the first x is 1032213998, its
            // upper half 15750, and 15750 % 20 = 10 picks "M". Text this irregular stays much
            // longer than one pull when compressed.
            x = x * 1664525u + 1013904223u;
            text += "ACDEFGHIKLMNPQRSTVWY"[(x >> 16) % 20];
        }
        text += '\n';
    }
    return text;
}

// The tool's own compression of plain ("bzip2", "xz", "zstd", "gzip").
QByteArray compressedBy(const QString &tool, const QByteArray &plain)
{
    QProcess p;
    // With -c and no file name the tools read standard input and write to standard output.
    p.start(tool, {QStringLiteral("-c")});
    p.write(plain);
    // The tool finishes only at the end of its input; left open, the channel would keep it waiting
    // until the timeout. A failure gives an empty array.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The defaults also stand when no source could be made: Ok with no bytes. The tests still notice,
// as they expect either a text that is not empty or the status Damaged.
struct Decoded {
    QByteArray bytes;
    CompressedSource::Status status = CompressedSource::Status::Ok;
    QString error;
};

Decoded decodeAll(const QByteArray &compressed, qint64 outputChunk)
{
    // The pull function keeps a reference to the device, so the device is declared before the
    // source and outlives it.
    QBuffer device;
    device.setData(compressed);
    device.open(QIODevice::ReadOnly);
    Decoded out;
    auto source = CompressedSource::create(
        CompressedSource::kindOf(compressed),
        // Small pulls, so that streams and blocks end between them.
        [&device](char *data, qint64 max) { return device.read(data, qMin<qint64>(max, 333)); });
    if (!source)
        return out;
    QByteArray piece(outputChunk, Qt::Uninitialized);
    for (;;) {
        // Zero or less ends the loop for the end of the data and for damage alike; the status,
        // asked for afterwards, tells them apart.
        const qint64 n = source->read(piece.data(), piece.size());
        if (n <= 0)
            break;
        out.bytes.append(piece.constData(), n);
    }
    out.status = source->status();
    out.error = source->errorString();
    return out;
}
} // namespace

class CompressedSourceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so a machine lacking one of the tools
        // reports no failures.
        for (const char *tool : {"bzip2", "xz", "zstd", "gzip"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("bzip2, xz-utils, zstd and gzip are needed to make the inputs");
    }
    void decodes_data();
    void decodes();
    void readerTakesCompressedFilesByContent_data();
    void readerTakesCompressedFilesByContent();
};

void CompressedSourceTest::decodes_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("outputChunk");
    // Four tools, four shapes and two piece sizes make 32 rows, such as "xz cut short, pieces of
    // 1". Pieces of one byte make the source stop and resume at every position of its output.
    for (const auto &[tool, kind] : {std::pair{"bzip2", CompressedSource::Kind::Bzip2},
                                     std::pair{"xz", CompressedSource::Kind::Xz},
                                     std::pair{"zstd", CompressedSource::Kind::Zstd},
                                     std::pair{"gzip", CompressedSource::Kind::Gzip}})
        for (const char *shape : {"whole", "two streams", "cut short", "other bytes after"})
            for (const int chunk : {1, 4096})
                QTest::addRow("%s %s, pieces of %d", tool, shape, chunk)
                    << QString::fromLatin1(tool) << int(kind) << QString::fromLatin1(shape)
                    << chunk;
}

void CompressedSourceTest::decodes()
{
    QFETCH(QString, tool);
    QFETCH(int, kind);
    QFETCH(QString, shape);
    QFETCH(int, outputChunk);
    const QByteArray a = sample(300);
    const QByteArray b = sample(7);
    const QByteArray ca = compressedBy(tool, a);
    QVERIFY(!ca.isEmpty());
    QCOMPARE(int(CompressedSource::kindOf(ca)), kind);
    QByteArray input = ca;
    QByteArray expected = a;
    bool damaged = false;
    // Joined streams must decode as one text, with no stop at the end of the first.
    if (shape == QLatin1String("two streams")) {
        input += compressedBy(tool, b);
        expected += b;
    } else if (shape == QLatin1String("cut short")) {
        // Drops the last third: 9000 compressed bytes would keep 6000. The expected text stays
        // whole, since the output need only be a prefix of it.
        input.chop(ca.size() / 3);
        damaged = true;
    } else if (shape == QLatin1String("other bytes after")) {
        // The first stream is complete here, yet the bytes after it must still be reported as
        // damage.
        input += "not compressed text\n";
        damaged = true;
    }
    const Decoded got = decodeAll(input, outputChunk);
    if (!damaged) {
        QCOMPARE(got.status, CompressedSource::Status::Ok);
        QCOMPARE(got.bytes, expected);
        return;
    }
    // The prefix check below also holds for no bytes at all, so the test doesn't fix how much is
    // delivered before the damage.
    QCOMPARE(got.status, CompressedSource::Status::Damaged);
    QVERIFY(!got.error.isEmpty());
    // What came before the damage is a prefix of the text, nothing invented.
    QVERIFY(expected.startsWith(got.bytes) || a.startsWith(got.bytes));
}

void CompressedSourceTest::readerTakesCompressedFilesByContent_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("bzip2 named .txt") << QStringLiteral("bzip2") << QStringLiteral("a.txt");
    QTest::newRow("xz named .fa") << QStringLiteral("xz") << QStringLiteral("a.fa");
    // The loop in the test writes FASTA as well as FASTQ under each name, so here the name is
    // wrong for one of the two.
    QTest::newRow("zstd named .fastq.zst")
        << QStringLiteral("zstd") << QStringLiteral("reads.fastq.zst");
}

void CompressedSourceTest::readerTakesCompressedFilesByContent()
{
    QFETCH(QString, tool);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QByteArray fastq = "@r1 one\nACGT\n+\nIIII\n@r2\nGG\n+\n##\n";
    const QByteArray fasta = sample(50);
    for (const QByteArray &plain : {fasta, fastq}) {
        const QString path = dir.filePath(fileName);
        // Both texts go to the same path in turn, so the file is truncated; closing it writes out
        // the buffered bytes before the reader opens it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(compressedBy(tool, plain));
        f.close();
        std::vector<IncomingSeq> got;
        const FastaReader::Result r =
            FastaReader::readFile(path, [&](std::vector<IncomingSeq> &&b) {
                // Records arrive in batches; moving them out in order lets the checks below use
                // positions in the file.
                for (IncomingSeq &s : b)
                    got.push_back(std::move(s));
            });
        QCOMPARE(r.status, FastaReader::Status::Ok);
        if (plain == fastq) {
            QCOMPARE(r.format, SeqFormat::Fastq);
            QCOMPARE(got.size(), size_t(2));
            // The name is the whole title line without its "@", not just the first word.
            QCOMPARE(got[0].name, QByteArray("r1 one"));
            QCOMPARE(got[1].quality, QByteArray("##"));
        } else {
            QCOMPARE(r.format, SeqFormat::Fasta);
            QCOMPARE(got.size(), size_t(50));
            QCOMPARE(got[49].name, QByteArray("r49 sample"));
        }
    }
}

QTEST_GUILESS_MAIN(CompressedSourceTest)
#include "compressedsourcetest.moc"
