// The FASTQ qualities of a workspace, kept in a scratch file in its temp folder: the letters
// handed in and those a read wrote on its threads come back exactly, a record forgotten stays
// forgotten, the file goes once nothing is kept and with the workspace, and a folder that
// cannot be written leaves the records without qualities and says so once.
#include "workspace/fileloader.h"
#include "workspace/workspace.h"

#include "lockedfolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

Q_DECLARE_METATYPE(seqdock::FastaReader::Result)

namespace
{
QStringList scratchFiles(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files);
}

// Lines of at most width bytes (0: one line).
QByteArray wrapped(const QByteArray &line, qsizetype width)
{
    if (width <= 0)
        return line + '\n';
    QByteArray out;
    for (qsizetype at = 0; at < line.size(); at += width)
        out += line.mid(at, width) + '\n';
    return out;
}

// count reads; read i has residues and letters of its own, some longer than a piece of the file.
QByteArray reads(int count, QByteArrayList *letters, qsizetype width = 0)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const int length = i % 997 == 500 ? 300000 : 20 + i % 180;
        QByteArray residues(length, "ACGT"[i % 4]);
        QByteArray quality(length, Qt::Uninitialized);
        for (int k = 0; k < length; ++k)
            quality[k] = char(33 + (i * 7 + k) % 42);
        letters->append(quality);
        text += "@r" + QByteArray::number(i) + '\n' + wrapped(residues, width) + "+\n" +
                wrapped(quality, width);
    }
    return text;
}

FastaReader::Result load(Workspace &workspace, const QString &path)
{
    FileLoader loader(workspace);
    QSignalSpy ended(&loader, &FileLoader::finished);
    loader.start(path);
    if (!ended.wait(60000)) {
        FastaReader::Result none;
        none.status = FastaReader::Status::Cancelled;
        return none;
    }
    return ended.first().at(0).value<FastaReader::Result>();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class QualityStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lettersHandedInComeBack();
    void aReadWritesTheLettersOnItsThreads_data();
    void aReadWritesTheLettersOnItsThreads();
    void aFolderThatCannotBeWrittenKeepsNone();
    void withoutAFolderNothingIsKept();
};

void QualityStoreTest::lettersHandedInComeBack()
{
    QTemporaryDir dir;
    {
        Workspace workspace;
        workspace.setScratchFolder(dir.path());
        std::vector<IncomingSeq> batch;
        batch.push_back({"ACGT", "a", "II#!"});
        batch.push_back({"MKV", "b"}); // none
        batch.push_back({"GG", "c", "@@"});
        batch.push_back({"TTT", "d", "+~5"});
        QCOMPARE(workspace.addCleanedBatch(std::move(batch)), qsizetype(4));
        QCOMPARE(scratchFiles(dir).size(), 1);
        QCOMPARE(workspace.quality(workspace.idAt(0)), QByteArray("II#!"));
        QCOMPARE(workspace.quality(workspace.idAt(1)), QByteArray());
        QCOMPARE(workspace.quality(workspace.idAt(2)), QByteArray("@@"));
        QCOMPARE(workspace.quality(workspace.idAt(3)), QByteArray("+~5"));
        QVERIFY(!workspace.everyEntryHasQuality());
        workspace.removeRows({1});
        QVERIFY(workspace.everyEntryHasQuality());

        // An edit of the residues forgets the letters; one of the name alone keeps them.
        const qint32 c = workspace.idAt(1);
        QVERIFY(workspace.modifySeq(c, "GG", "renamed"));
        QCOMPARE(workspace.quality(c), QByteArray("@@"));
        QVERIFY(workspace.modifySeq(c, "GGA", "renamed"));
        QCOMPARE(workspace.quality(c), QByteArray());
        QCOMPARE(workspace.quality(workspace.idAt(2)), QByteArray("+~5"));

        // Once no record keeps letters, the file goes.
        workspace.removeRows({0, 2});
        QVERIFY(scratchFiles(dir).isEmpty());
        std::vector<IncomingSeq> more;
        more.push_back({"AC", "e", "12"});
        workspace.addCleanedBatch(std::move(more));
        QCOMPARE(workspace.quality(workspace.idAt(1)), QByteArray("12"));
        QCOMPARE(scratchFiles(dir).size(), 1);
    }
    // And with the workspace.
    QVERIFY(scratchFiles(dir).isEmpty());
}

void QualityStoreTest::aReadWritesTheLettersOnItsThreads_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<int>("width");
    // Four-line records are read on several threads, wrapped ones on one.
    QTest::newRow("four-line records") << QByteArray("\n") << 0;
    QTest::newRow("Windows line ends") << QByteArray("\r\n") << 0;
    QTest::newRow("wrapped") << QByteArray("\n") << 60;
}

void QualityStoreTest::aReadWritesTheLettersOnItsThreads()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(int, width);
    QTemporaryDir files;
    QTemporaryDir scratch;
    QByteArrayList letters;
    QByteArray text = reads(12000, &letters, width);
    text.replace("\n", lineEnd);
    const QString path = files.filePath(QStringLiteral("reads.fastq"));
    QVERIFY(writeFile(path, text));
    Workspace workspace;
    workspace.setScratchFolder(scratch.path());
    const FastaReader::Result result = load(workspace, path);
    QCOMPARE(result.status, FastaReader::Status::Ok);
    QVERIFY(result.qualityError.isEmpty());
    QCOMPARE(workspace.entryCount(), qsizetype(letters.size()));
    QVERIFY(workspace.everyEntryHasQuality());
    for (qsizetype row = 0; row < letters.size(); ++row)
        QCOMPARE(workspace.quality(workspace.idAt(row)), letters[row]);
    // Backwards too: a read back is not only in file order.
    for (qsizetype row = letters.size() - 1; row >= 0; row -= 97)
        QCOMPARE(workspace.quality(workspace.idAt(row)), letters[row]);
    QCOMPARE(scratchFiles(scratch).size(), 1);
}

void QualityStoreTest::aFolderThatCannotBeWrittenKeepsNone()
{
    QTemporaryDir files;
    QTemporaryDir scratch;
    QByteArrayList letters;
    const QByteArray text = reads(3000, &letters);
    const QString path = files.filePath(QStringLiteral("reads.fastq"));
    QVERIFY(writeFile(path, text));
    Workspace workspace;
    workspace.setScratchFolder(scratch.path());
    {
        const LockedFolder locked(scratch.path());
        QVERIFY(locked.isLocked());
        const FastaReader::Result result = load(workspace, path);
        QCOMPARE(result.status, FastaReader::Status::Ok);
        QVERIFY2(result.qualityError.contains(QDir::toNativeSeparators(scratch.path())),
                 qPrintable(result.qualityError));
    }
    QCOMPARE(workspace.entryCount(), qsizetype(letters.size()));
    QVERIFY(!workspace.everyEntryHasQuality());
    QCOMPARE(workspace.quality(workspace.idAt(0)), QByteArray());
    QVERIFY(scratchFiles(scratch).isEmpty());
}

void QualityStoreTest::withoutAFolderNothingIsKept()
{
    Workspace workspace;
    std::vector<IncomingSeq> batch;
    batch.push_back({"ACGT", "a", "II#!"});
    workspace.addCleanedBatch(std::move(batch));
    QCOMPARE(workspace.quality(workspace.idAt(0)), QByteArray());
    QVERIFY(!workspace.everyEntryHasQuality());
}

QTEST_GUILESS_MAIN(QualityStoreTest)
#include "qualitystoretest.moc"
