// The file-loading job: a read returns at once and ends by its signal with every record read
// stored, in file order; a cancel or the loader's end during a read that never finishes (a
// pipe nobody writes to) ends it; one loader reads again after each end.
#include "workspace/fileloader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace seqdock;

Q_DECLARE_METATYPE(seqdock::FastaReader::Result)

namespace
{
QByteArray manyRecords(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += ">r" + QByteArray::number(i) + "\nMKVLAAGW\n";
    return text;
}

bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

class FileLoaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsBySignal_data();
    void endsBySignal();
    void cancelEndsAPipeWithoutWriter();
    void destroyedDuringARead();
};

void FileLoaderTest::endsBySignal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("records");
    QTest::addColumn<FastaReader::Status>("status");
    // More records than a batch and more batches than the worker may queue ahead.
    QTest::newRow("many batches") << QStringLiteral("many.fa") << 40000 << FastaReader::Status::Ok;
    QTest::newRow("one record") << QStringLiteral("one.fa") << 1 << FastaReader::Status::Ok;
    QTest::newRow("empty file") << QStringLiteral("empty.fa") << 0 << FastaReader::Status::Ok;
    QTest::newRow("missing file") << QString() << 0 << FastaReader::Status::NotFound;
}

void FileLoaderTest::endsBySignal()
{
    QFETCH(QString, name);
    QFETCH(int, records);
    QFETCH(FastaReader::Status, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(name.isEmpty() ? QStringLiteral("absent.fa") : name);
    if (!name.isEmpty())
        QVERIFY(write(path, manyRecords(records)));
    Workspace workspace;
    FileLoader loader(workspace);
    QSignalSpy ended(&loader, &FileLoader::finished);
    // Twice over one loader: the second read starts from the end of the first.
    for (int round = 1; round <= 2; ++round) {
        loader.start(path);
        QVERIFY(loader.isReading());
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.size(), 1);
        QVERIFY(!loader.isReading());
        QCOMPARE(ended.takeFirst().at(0).value<FastaReader::Result>().status, status);
        QCOMPARE(workspace.entryCount(), qsizetype(records) * round);
    }
    if (records > 0) {
        QCOMPARE(workspace.store().find(workspace.idAt(0))->name, QByteArray("r0"));
        QCOMPARE(workspace.store().find(workspace.idAt(records - 1))->name,
                 QByteArray("r") + QByteArray::number(records - 1));
    }
}

void FileLoaderTest::cancelEndsAPipeWithoutWriter()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("silent.fa"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Workspace workspace;
    FileLoader loader(workspace);
    QSignalSpy ended(&loader, &FileLoader::finished);
    loader.start(fifo);
    QVERIFY(!ended.wait(200)); // nothing comes through the pipe
    loader.cancel();
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.first().at(0).value<FastaReader::Result>().status,
             FastaReader::Status::Cancelled);
    QCOMPARE(workspace.entryCount(), 0);
}

void FileLoaderTest::destroyedDuringARead()
{
    // The worker refers to the loader: its end waits for the worker, which stops at once.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("silent.fa"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Workspace workspace;
    {
        FileLoader loader(workspace);
        loader.start(fifo);
        QTest::qWait(50);
    }
    QCOMPARE(workspace.entryCount(), 0);
}

QTEST_GUILESS_MAIN(FileLoaderTest)
#include "fileloadertest.moc"
