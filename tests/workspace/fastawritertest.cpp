// The bytes FastaWriter puts into files and onto the clipboard, its all-or-nothing replace of
// the target, and the round trip through the reader.
#include "workspace/fastawriter.h"
#include "workspace/fastareader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace seqdock;

namespace
{
using Records = QList<QPair<QByteArray, QByteArray>>; // name, residues

FastaWriter::RecordAt from(const Records &records)
{
    return [&records](qsizetype i) -> std::optional<FastaWriter::Record> {
        return FastaWriter::Record{records[i].first, records[i].second};
    };
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class FastaWriterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileBytes_data();
    void fileBytes();
    void clipboardBytes_data();
    void clipboardBytes();
    void replacesExistingFile();
    void failedWriteLeavesOldFileWhole_data();
    void failedWriteLeavesOldFileWhole();
    void specialFileIsNeverReplaced_data();
    void specialFileIsNeverReplaced();
    void roundTrip();
};

void FastaWriterTest::fileBytes_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray long5000(5000, 'A');
    // Larger than the writer's gathering buffer, between small records.
    const QByteArray huge = QByteArray(5 << 20, 'W') + "K";
    QTest::newRow("one record") << Records{{"abc", "MKV"}} << QByteArray(">abc\r\nMKV\r\n");
    QTest::newRow("three in order") << Records{{"a", "MK"}, {"b", "GG"}, {"c", "W"}}
                                    << QByteArray(">a\r\nMK\r\n>b\r\nGG\r\n>c\r\nW\r\n");
    QTest::newRow("empty residues")
        << Records{{"e", ""}, {"f", "K"}} << QByteArray(">e\r\n\r\n>f\r\nK\r\n");
    QTest::newRow("5000 residues on one line")
        << Records{{"x", long5000}} << QByteArray(">x\r\n" + long5000 + "\r\n");
    QTest::newRow("names byte for byte")
        << Records{{" sp ace\tTab ", "M"}, {"caf\xe9", "K"}, {"\xe8\x9b\x8b\xe7\x99\xbd", "G"}}
        << QByteArray("> sp ace\tTab \r\nM\r\n>caf\xe9\r\nK\r\n>\xe8\x9b\x8b\xe7\x99\xbd\r\nG\r\n");
    QTest::newRow("record beyond the buffer")
        << Records{{"s1", "MK"}, {"big", huge}, {"s3", "GG"}}
        << QByteArray(">s1\r\nMK\r\n>big\r\n" + huge + "\r\n>s3\r\nGG\r\n");
    QTest::newRow("no records") << Records{} << QByteArray();
}

void FastaWriterTest::fileBytes()
{
    QFETCH(Records, records);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    QString error;
    QVERIFY2(FastaWriter::writeFile(path, records.size(), from(records), &error),
             qPrintable(error));
    QCOMPARE(readAll(path), expected);
    if (records.size() == 1)
        QCOMPARE(FastaWriter::recordBytes(records[0].first, records[0].second), expected);
}

void FastaWriterTest::clipboardBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("residues");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArray("abc") << QByteArray("MKV") << QByteArray(">abc\r\nMKV");
    QTest::newRow("empty residues") << QByteArray("e") << QByteArray() << QByteArray(">e\r\n");
    QTest::newRow("spaces and bytes kept")
        << QByteArray(" a b\t\xe9") << QByteArray("K") << QByteArray("> a b\t\xe9\r\nK");
}

void FastaWriterTest::clipboardBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, residues);
    QFETCH(QByteArray, expected);
    QCOMPARE(FastaWriter::clipboardBytes(name, residues), expected);
}

void FastaWriterTest::replacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seqs.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));
    old.close();
    const Records records{{"n", "K"}};
    QVERIFY(FastaWriter::writeFile(path, 1, from(records)));
    QCOMPARE(readAll(path), QByteArray(">n\r\nK\r\n"));
}

void FastaWriterTest::failedWriteLeavesOldFileWhole_data()
{
    QTest::addColumn<QString>("target");    // relative to the temporary folder
    QTest::addColumn<int>("missingRecord"); // -1: every record is found
    QTest::newRow("record not found half-way") << QStringLiteral("old.txt") << 2;
    QTest::newRow("first record not found") << QStringLiteral("old.txt") << 0;
    QTest::newRow("missing folder") << QStringLiteral("no such folder/old.txt") << -1;
    QTest::newRow("target is a folder") << QStringLiteral("folder") << -1;
}

void FastaWriterTest::failedWriteLeavesOldFileWhole()
{
    QFETCH(QString, target);
    QFETCH(int, missingRecord);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QByteArray before(">old\r\nMKV\r\n");
    QFile old(dir.filePath(QStringLiteral("old.txt")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();
    const Records records{{"a", "MK"}, {"b", "GG"}, {"c", "W"}};
    auto recordAt = [&](qsizetype i) -> std::optional<FastaWriter::Record> {
        if (i == missingRecord)
            return std::nullopt;
        return FastaWriter::Record{records[i].first, records[i].second};
    };
    QString error;
    QVERIFY(!FastaWriter::writeFile(dir.filePath(target), records.size(), recordAt, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("old.txt"))), before);
    // Nothing is left behind beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}

void FastaWriterTest::specialFileIsNeverReplaced_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("pipe") << false;
    QTest::newRow("link to a pipe") << true;
}

// Renaming a new file over a pipe (or a device) would put a regular file in its place.
void FastaWriterTest::specialFileIsNeverReplaced()
{
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.fa"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString target = fifo;
    if (throughLink) {
        target = dir.filePath(QStringLiteral("link.fa"));
        QVERIFY(QFile::link(fifo, target));
    }
    const Records records{{"a", "MK"}};
    QString error;
    // Refused at once: no one reads the pipe, so writing into it would wait for ever.
    QVERIFY(!FastaWriter::writeFile(target, 1, from(records), &error));
    QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    struct stat st {
    };
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    if (throughLink)
        QVERIFY(QFileInfo(target).isSymLink());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), throughLink ? 2 : 1);
}

void FastaWriterTest::roundTrip()
{
    const Records records{{"first one", "MKVLA"},
                          {"caf\xe9\tx", "GGW*"},
                          {"\xe8\x9b\x8b\xe7\x99\xbd", QByteArray(70000, 'K')},
                          {"first one", "P"}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.txt"));
    QVERIFY(FastaWriter::writeFile(path, records.size(), from(records)));
    Records read;
    const FastaReader::Result result =
        FastaReader::readFile(path, [&](std::vector<IncomingSeq> &&batch) {
            for (IncomingSeq &in : batch)
                read.append({in.name, in.sequence});
        });
    QCOMPARE(result.status, FastaReader::Status::Ok);
    QCOMPARE(read, records);
}

QTEST_GUILESS_MAIN(FastaWriterTest)
#include "fastawritertest.moc"
