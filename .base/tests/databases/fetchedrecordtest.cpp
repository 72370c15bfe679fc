// Reading the record fastacmd leaves in the scratch folder.
#include "databases/fetchedrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

// Checks how a fetched record's bytes are split into name and residues, and how the record file is
// taken from disk. The parse rows work on bytes alone, while each take test makes its own
// temporary folder, so the tests share no state and can run in any order. Together the take tests
// fix what each status means for the file: it is gone after Found, and still there after Empty or
// DeleteFailed.
class FetchedRecordTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void take();
    void takeEmptyOrMissing();
    void takeUnreadable();
    void takeReadOnly();
};

void FetchedRecordTest::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("residues");

    QTest::newRow("lcl header") << QByteArray(">lcl|P12345 some protein\nMKV\nLLA\n")
                                << QByteArray("P12345 some protein") << QByteArray("MKV\nLLA\n");
    // Only the phrase is cut out, so the blank before it stays and the name is "P12345 " with a
    // trailing blank.
    QTest::newRow("no definition line") << QByteArray(">lcl|P12345 No definition line found\nMKV\n")
                                        << QByteArray("P12345 ") << QByteArray("MKV\n");
    QTest::newRow("header without lcl keeps its >")
        << QByteArray(">gi|123|sp|P1 x\nMKV\n") << QByteArray(">gi|123|sp|P1 x")
        << QByteArray("MKV\n");
    // The CR of the header's line end must not stay in the name, but the residues keep theirs byte
    // for byte.
    QTest::newRow("CR LF line ends")
        << QByteArray(">lcl|A\r\nMKV\r\n") << QByteArray("A") << QByteArray("MKV\r\n");
    // Only the first line break splits; a later header line is not looked for.
    QTest::newRow("two records: the second is residue text")
        << QByteArray(">lcl|A one\nMK\n>lcl|B two\nVL\n") << QByteArray("A one")
        << QByteArray("MK\n>lcl|B two\nVL\n");
    QTest::newRow("every occurrence removed, spaces kept")
        << QByteArray(">lcl|A >lcl|B  \nM\n") << QByteArray("A B  ") << QByteArray("M\n");
    QTest::newRow("header only, no line break")
        << QByteArray(">lcl|A") << QByteArray("A") << QByteArray();
}

void FetchedRecordTest::parse()
{
    QFETCH(QByteArray, bytes);
    const FetchedRecord record = parseFetchedRecord(bytes);
    QTEST(record.name, "name");
    QTEST(record.residues, "residues");
}

// Comparing the count catches a short write. The file is closed when f goes out of scope, so the
// bytes are flushed before the caller reads the path.
static bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void FetchedRecordTest::take()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temseq"));
    QVERIFY(writeFile(path, ">lcl|HBB_HUMAN\nVHLTPEEK\n"));
    const FetchOutcome outcome = takeFetchedRecord(path);
    QCOMPARE(outcome.status, FetchStatus::Found);
    QCOMPARE(outcome.record.name, QByteArray("HBB_HUMAN"));
    QCOMPARE(outcome.record.residues, QByteArray("VHLTPEEK\n"));
    QVERIFY(!QFile::exists(path));
}

void FetchedRecordTest::takeEmptyOrMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temseq"));
    // Nothing has been written yet, so this is the missing file; the second call below meets a
    // file of zero bytes. Both must give Empty and not an error.
    QCOMPARE(takeFetchedRecord(path).status, FetchStatus::Empty);
    QVERIFY(writeFile(path, ""));
    QCOMPARE(takeFetchedRecord(path).status, FetchStatus::Empty);
    QVERIFY(QFile::exists(path));
}

void FetchedRecordTest::takeUnreadable()
{
    // A folder in the file's place cannot be read, even by the superuser.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temseq"));
    QVERIFY(QDir().mkdir(path));
    const FetchOutcome outcome = takeFetchedRecord(path);
    QCOMPARE(outcome.status, FetchStatus::ReadFailed);
    QVERIFY(!outcome.error.isEmpty());
}

void FetchedRecordTest::takeReadOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temseq"));
    QVERIFY(writeFile(path, ">lcl|A\nMK\n"));
    // The owner may still read, so the record is expected back along with DeleteFailed. On Unix
    // the folder's mode decides whether a file can be unlinked, so the file's mode alone would not
    // make the system refuse.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const FetchOutcome outcome = takeFetchedRecord(path);
    QCOMPARE(outcome.status, FetchStatus::DeleteFailed);
    QCOMPARE(outcome.record.name, QByteArray("A"));
    QVERIFY(QFile::exists(path));
}

QTEST_GUILESS_MAIN(FetchedRecordTest)
#include "fetchedrecordtest.moc"
