// Inflating gzip streams as the reader does: whole, in members, padded, cut short and damaged,
// read in pieces of awkward sizes.
#include "workspace/gzipsource.h"
#include "gzipped.h"

#include <QBuffer>
#include <QTest>

using namespace seqdock;

using seqdock::GzipSource;

namespace
{
// Runs GzipSource over compressed samples built in memory and checks bytes, status and member
// count. inflateAll drains one stream through a QBuffer in given input and output sizes and
// gathers what came out into an Inflated, which streams() compares with its table rows.
// sourceFailure bypasses that helper, because it needs a source that reports an error itself. The
// sample text comes from a fixed seed, so runs repeat exactly and a shorter sample is a prefix of
// a longer one.
QByteArray sample(int records)
{
    QByteArray text;
    quint32 x = 7;
    for (int i = 0; i < records; ++i) {
        text += ">r" + QByteArray::number(i) + " sample\n";
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 60; ++j) {
                x = x * 1664525u + 1013904223u;
                text += "ACDEFGHIKLMNPQRSTVWY"[(x >> 16) % 20];
            }
            text += '\n';
        }
    }
    return text;
}

// The outcome of draining one stream to its end, so that a test can compare it after the source is
// gone.
struct Inflated {
    QByteArray bytes;
    GzipSource::Status status = GzipSource::Status::Ok;
    int members = 0;
    bool endedOnce = true; // after the end, reads keep giving the same answer
};

Inflated inflateAll(const QByteArray &compressed, qint64 inputChunk, qint64 outputChunk)
{
    QBuffer device;
    device.setData(compressed);
    device.open(QIODevice::ReadOnly);
    // The source pulls its input through this callback, which holds the buffer by reference, so
    // device has to be declared first and outlive source.
    GzipSource source([&device](char *data, qint64 max) { return device.read(data, max); },
                      inputChunk);
    Inflated result;
    QByteArray piece(outputChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(piece.data(), piece.size());
        if (n <= 0) {
            // One more read after the end has to repeat the same result, 0 again after a clean end
            // or the same negative value after a failure.
            result.endedOnce = source.read(piece.data(), piece.size()) == n;
            break;
        }
        result.bytes.append(piece.constData(), n);
    }
    // Status and member count are taken after the loop, when the whole stream has been seen.
    result.status = source.status();
    result.members = source.members();
    // Damage is told in words for the message.
    if (result.status != GzipSource::Status::Ok && source.errorString().isEmpty())
        result.endedOnce = false;
    return result;
}
} // namespace

class GzipSourceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void streams_data();
    void streams();
    void sourceFailure();
    void recognisedByContent_data();
    void recognisedByContent();
};

void GzipSourceTest::streams_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<QByteArray>("plain"); // what a whole read gives, or must begin with
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("members");

    // Sample a comes to 7790 bytes: 40 records of 183 bytes of sequence lines, plus a header of 11
    // bytes for the first ten and 12 for the rest.
    const QByteArray a = sample(40), b = sample(7), c = "ACGT\n";
    const QByteArray ga = gzipped(a), gb = gzipped(b);
    QTest::newRow("one member") << ga << a << false << 1;
    QTest::newRow("stored, no compression") << gzipped(a, 0) << a << false << 1;
    QTest::newRow("three members") << ga + gb + gzipped(c) << a + b + c << false << 3;
    // A member that holds no bytes still counts, hence 3 members for the text of two.
    QTest::newRow("an empty member between") << ga + gzipped({}) + gb << a + b << false << 3;
    // Zero bytes after a member are padding: they end the stream cleanly and add no member.
    QTest::newRow("zero padding after the last member")
        << ga + QByteArray(1000, '\0') << a << false << 1;
    QTest::newRow("empty plain text") << gzipped({}) << QByteArray() << false << 1;

    QTest::newRow("cut in the middle") << ga.left(ga.size() / 2) << a << true << 0;
    // The last 4 bytes of a gzip member hold the plain length, so here the checksum is still
    // present but the length is gone. The member is incomplete and counts as 0.
    QTest::newRow("cut before the trailer") << ga.left(ga.size() - 4) << a << true << 0;
    // The first member was finished before the cut and is counted; the bytes may run on into b, so
    // the prefix is checked against a + b.
    QTest::newRow("second member cut short") << ga + gb.left(gb.size() / 3) << a + b << true << 1;
    QTest::newRow("magic only") << QByteArray("\x1f\x8b") << QByteArray() << true << 0;
    QByteArray badCrc = ga;
    // A gzip member ends in 8 bytes, four of checksum and then four of length. Size - 6 falls in
    // the checksum, and the data before it stays intact.
    badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 0x55);
    QTest::newRow("checksum does not match") << badCrc << a << true << 0;
    QByteArray badLength = ga;
    // Size - 2 is the third byte of the little-endian length, so flipping its lowest bit shifts
    // the stated length by 65536 while the checksum still matches.
    badLength[badLength.size() - 2] = char(badLength[badLength.size() - 2] ^ 0x01);
    QTest::newRow("length does not match") << badLength << a << true << 0;
    QByteArray badData = ga;
    for (qsizetype i = 20; i < 40; ++i)
        badData[i] = char(0xff);
    QTest::newRow("damaged blocks") << badData << a << true << 0;
    QTest::newRow("other bytes after a member") << ga + "ACGT\n" << a << true << 1;
    // Once padding has begun nothing but zeros may follow. Even a valid member is damage here,
    // unlike the members joined directly above.
    QTest::newRow("padding then other bytes") << ga + QByteArray(8, '\0') + ga << a << true << 1;
}

void GzipSourceTest::streams()
{
    QFETCH(QByteArray, compressed);
    QFETCH(QByteArray, plain);
    QFETCH(bool, damaged);
    QFETCH(int, members);
    // Pieces of input and output of sizes that cut members, headers and trailers anywhere.
    const std::pair<qint64, qint64> sizes[] = {{1 << 20, 1 << 20}, {64, 7}, {64, 1}, {4096, 333}};
    for (const auto &[in, out] : sizes) {
        const Inflated got = inflateAll(compressed, in, out);
        const QByteArray where = QByteArray::number(in) + "/" + QByteArray::number(out);
        QVERIFY2(got.endedOnce, where.constData());
        QCOMPARE(got.members, members);
        if (!damaged) {
            QCOMPARE(got.status, GzipSource::Status::Ok);
            QCOMPARE(got.bytes, plain);
        } else {
            // How much is delivered before the damage is left open, as it varies with the piece
            // sizes; even no bytes at all pass the prefix check.
            QCOMPARE(got.status, GzipSource::Status::Damaged);
            // What came out before the damage is true to the plain text.
            QVERIFY2(plain.startsWith(got.bytes), where.constData());
        }
    }
}

void GzipSourceTest::sourceFailure()
{
    // A source that fails part-way: what came before is given, then the failure, which is
    // the source's and not damage.
    const QByteArray plain = sample(30), compressed = gzipped(plain);
    qsizetype given = 0;
    GzipSource source(
        [&](char *data, qint64 max) -> qint64 {
            // Half of the compressed bytes are handed out, then each further call fails with -1
            // and not with 0, which would mean the end of input.
            if (given >= compressed.size() / 2)
                return -1;
            const qint64 n = qMin<qint64>(max, compressed.size() / 2 - given);
            memcpy(data, compressed.constData() + given, size_t(n));
            given += n;
            return n;
        },
        100);
    QByteArray out;
    char piece[500];
    qint64 n;
    // n is declared outside the loop because its last value tells a failure, -1, from an ordinary
    // end, 0.
    while ((n = source.read(piece, sizeof piece)) > 0)
        out.append(piece, n);
    QCOMPARE(n, qint64(-1));
    QCOMPARE(source.status(), GzipSource::Status::ReadFailed);
    QVERIFY(!out.isEmpty());
    QVERIFY(plain.startsWith(out));
}

void GzipSourceTest::recognisedByContent_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("compressed");
    // Four bytes from the front of a real stream are enough to recognise it, while the single
    // first byte below is not.
    QTest::newRow("gzip") << gzipped("ACGT").left(4) << true;
    QTest::newRow("FASTA") << QByteArray(">a\nMK") << false;
    QTest::newRow("one byte of the magic") << QByteArray("\x1f") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void GzipSourceTest::recognisedByContent()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, compressed);
    QCOMPARE(GzipSource::looksCompressed(head), compressed);
}

QTEST_GUILESS_MAIN(GzipSourceTest)
#include "gzipsourcetest.moc"
