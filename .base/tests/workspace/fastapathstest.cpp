// Every reading path over the table of awkward files: the streaming parser fed whole or byte
// by byte, and the file reader on one thread or several, with pieces so small that cuts fall
// inside headers, between CR and LF and inside a byte-order mark. All must hand on the same
// records in the same order.
#include "messyfasta.h"
#include "workspace/fastareader.h"

#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

using messyfasta::Record;

namespace
{
QByteArrayList show(const QList<Record> &records)
{
    QByteArrayList out;
    for (const Record &r : records)
        out << r.name.toPercentEncoding(" ") + " | " +
                   (r.residues.isEmpty() ? "(refused)" : r.residues);
    return out;
}

QList<Record> parseWhole(const QByteArray &input, qsizetype step)
{
    QList<Record> out;
    FastaParser parser([&](IncomingSeq &&s) { out.append({s.name, s.sequence}); });
    for (qsizetype i = 0; i < input.size(); i += step)
        parser.feed(input.constData() + i, qMin(step, input.size() - i));
    parser.finish();
    return out;
}

struct ReadOutcome {
    QList<Record> records;
    FastaReader::Result result;
    int batches = 0;
};

ReadOutcome readPath(const QString &path, const FastaReader::Options &options,
                     const std::atomic<bool> *cancel = nullptr,
                     const FastaReader::Progress &progress = {})
{
    ReadOutcome out;
    out.result = FastaReader::readFile(
        path,
        [&](std::vector<IncomingSeq> &&batch) {
            ++out.batches;
            for (IncomingSeq &s : batch)
                out.records.append({s.name, s.sequence});
        },
        cancel, progress, options);
    return out;
}

// Thread counts and piece sizes that put cuts everywhere.
QList<FastaReader::Options> allOptions()
{
    QList<FastaReader::Options> list;
    for (int threads : {1, 2, 3})
        for (qint64 chunk : {1, 2, 3, 5, 7, 64, 4 << 20})
            list.append({threads, chunk, chunk < 7 ? 2 : 65536});
    return list;
}

QString describe(const FastaReader::Options &o)
{
    return QStringLiteral("threads %1, pieces of %2 bytes").arg(o.threads).arg(o.chunkSize);
}
} // namespace

class FastaPathsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void table_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<Record>>("expected");
        for (const messyfasta::Case &c : messyfasta::cases())
            QTest::newRow(c.tag) << c.input << c.expected;
    }
    void table()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<Record>, expected);
        QCOMPARE(show(parseWhole(input, qMax<qsizetype>(1, input.size()))), show(expected));
        QCOMPARE(show(parseWhole(input, 1)), show(expected));
        const QString path = write(input);
        for (const FastaReader::Options &options : allOptions()) {
            const ReadOutcome got = readPath(path, options);
            if (show(got.records) != show(expected))
                qWarning() << describe(options);
            QCOMPARE(show(got.records), show(expected));
            QCOMPARE(got.result.status, FastaReader::Status::Ok);
            QCOMPARE(got.result.bytesRead, qint64(input.size()));
            QCOMPARE(got.result.records, qint64(expected.size()));
        }
    }

    // Many records with every kind of line end: the paths agree record for record, and the
    // batches keep the file order whatever their size.
    void mixedFileAllPathsAgree()
    {
        const QByteArray input = messyfasta::mixedFile(3000);
        const QByteArrayList expected = show(parseWhole(input, input.size()));
        QVERIFY(expected.size() > 2000);
        const QString path = write(input);
        for (int threads : {1, 2, 4})
            for (qint64 chunk : {7, 1000, 65536, 4 << 20}) {
                const ReadOutcome got = readPath(path, {threads, chunk, 97});
                if (show(got.records) != expected)
                    qWarning() << describe({threads, chunk, 97});
                QCOMPARE(show(got.records), expected);
                QVERIFY(got.batches >= expected.size() / 97);
            }
    }

    // One record over many pieces is joined whole; its residues are exact, whether its lines
    // are short, one line of the whole record (as "SaveSeqs" writes it) or ended by lone CRs.
    void oneLongRecordOverManyPieces_data()
    {
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<QByteArray>("lineEnds");
        QTest::newRow("lines of 60, LF and CR LF") << 60 << QByteArray("mixed");
        QTest::newRow("one line") << 0 << QByteArray("\r\n");
        QTest::newRow("lines of 60, lone CRs") << 60 << QByteArray("\r");
    }
    void oneLongRecordOverManyPieces()
    {
        QFETCH(int, lineLength);
        QFETCH(QByteArray, lineEnds);
        QByteArray input = ">chr1 whole" + (lineEnds == "mixed" ? QByteArray("\r\n") : lineEnds);
        QByteArray residues;
        for (int i = 0; i < 20000; ++i) {
            const QByteArray line = QByteArray("ACGTN").repeated(12).left(60 - i % 5);
            input += line.toLower();
            if (lineLength)
                input += lineEnds == "mixed" ? QByteArray(i % 2 ? "\n" : "\r\n") : lineEnds;
            residues += line;
        }
        if (!lineLength)
            input += lineEnds;
        const QString path = write(input);
        for (int threads : {1, 3})
            for (qint64 chunk : {1000, 65536}) {
                const ReadOutcome got = readPath(path, {threads, chunk, 65536});
                QCOMPARE(got.records.size(), 1);
                QCOMPARE(got.records[0].name, QByteArray("chr1 whole"));
                QVERIFY(got.records[0].residues == residues);
            }
    }

    // A cancelled read hands on a leading run of the file's records, each one complete.
    void cancelKeepsTheRecordsReadSoFar_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("chunk");
        QTest::newRow("one thread") << 1 << qint64(4096);
        QTest::newRow("three threads") << 3 << qint64(4096);
        // Pieces so small that most lines are longer than a few of them: read as they come.
        QTest::newRow("three threads, lines longer than pieces") << 3 << qint64(5);
    }
    void cancelKeepsTheRecordsReadSoFar()
    {
        QFETCH(int, threads);
        QFETCH(qint64, chunk);
        const QByteArray input = messyfasta::mixedFile(3000);
        const QList<Record> all = parseWhole(input, input.size());
        const QString path = write(input);
        std::atomic<bool> cancel{false};
        const ReadOutcome got =
            readPath(path, {threads, chunk, 50}, &cancel, [&](qint64 done, qint64) {
                if (done >= input.size() / 3)
                    cancel = true;
            });
        QCOMPARE(got.result.status, FastaReader::Status::Cancelled);
        QVERIFY(got.records.size() > 0);
        QVERIFY(got.records.size() < all.size());
        QCOMPARE(show(got.records), show(all.mid(0, got.records.size())));

        std::atomic<bool> before{true};
        const ReadOutcome none = readPath(path, {threads, chunk, 50}, &before);
        QCOMPARE(none.result.status, FastaReader::Status::Cancelled);
        QCOMPARE(none.records.size(), 0);
    }

    // A read stopped inside a header line longer than many pieces: that header is not
    // complete, so the record before it is the one being read and is dropped with it.
    void cancelInsideALongHeader_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("three threads") << 3;
    }
    void cancelInsideALongHeader()
    {
        QFETCH(int, threads);
        QByteArray input;
        qint64 stopAt = 0;
        for (int i = 1; i <= 12; ++i) {
            if (i == 10)
                stopAt = input.size() + 150;
            input += ">r" + QByteArray::number(i) + ' ' + QByteArray(300, 'n') + "\nMKV\nLLW\n";
        }
        const QString path = write(input);
        std::atomic<bool> cancel{false};
        const ReadOutcome got = readPath(path, {threads, 5, 50}, &cancel, [&](qint64 done, qint64) {
            if (done >= stopAt)
                cancel = true;
        });
        QCOMPARE(got.result.status, FastaReader::Status::Cancelled);
        QCOMPARE(got.records.size(), 8);
        QCOMPARE(got.records.back().name, "r8 " + QByteArray(300, 'n'));
        QCOMPARE(got.records.back().residues, QByteArray("MKVLLW"));
    }

    void missingFile()
    {
        for (int threads : {1, 2}) {
            const ReadOutcome got =
                readPath(m_dir.filePath(QStringLiteral("none.fa")), {threads, 64, 10});
            QCOMPARE(got.result.status, FastaReader::Status::NotFound);
            QCOMPARE(got.records.size(), 0);
        }
    }

private:
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("in%1.fa").arg(m_files++));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(FastaPathsTest)
#include "fastapathstest.moc"
