// neatenDatabases and reading the catalogue files.
#include "databases/catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace seqdock;

namespace
{
// The marker text keeps an absent file apart from an empty one, so a row that expects an empty
// catalogue still fails when the file was never written.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// Splits at LF only, so each entry keeps its CR. An empty catalogue line therefore stays in the
// set as "\r", while the empty piece after the last LF is dropped.
QSet<QByteArray> lines(const QByteArray &text)
{
    QSet<QByteArray> set;
    for (const QByteArray &l : text.split('\n'))
        if (!l.isEmpty())
            set.insert(l);
    return set;
}
} // namespace

// Every test works in its own temporary folder. The first group drives neatenDatabases, which
// writes pdb.des and ndb.des from the marker files in db/; the read tests put their own bytes in
// place or start with no file.
class CatalogueTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void neaten_data();
    void neaten();
    void missingDbFolderWritesNothing();
    void readKeepsEveryLine();
    void readCreatesMissingFile();
    void refusedWriteIsReported();
};

void CatalogueTest::neaten_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QByteArray>("pdb"); // lines, as a set when several
    QTest::addColumn<QByteArray>("ndb");
    // Only the .psq and .nsq files yield entries; the index and header files beside them must not
    // add the same name again.
    QTest::newRow("one of each")
        << QStringList{QStringLiteral("swissprot.psq"), QStringLiteral("swissprot.pin"),
                       QStringLiteral("swissprot.phr"), QStringLiteral("ecoli.nsq"),
                       QStringLiteral("ecoli.nin"),     QStringLiteral("ecoli.nhr")}
        << QStringList{} << QByteArray("swissprot\r\n") << QByteArray("ecoli\r\n");
    // The suffix match is case-sensitive, even though the file itself is found.
    QTest::newRow("capitals are not markers")
        << QStringList{QStringLiteral("X.PSQ")} << QStringList{} << QByteArray() << QByteArray();
    // Only the suffix is cut, so each volume keeps its number and is listed by itself; the .pal
    // file adds nothing.
    QTest::newRow("volumes") << QStringList{QStringLiteral("nr.00.psq"),
                                            QStringLiteral("nr.01.psq"), QStringLiteral("nr.pal")}
                             << QStringList{} << QByteArray("nr.00\r\nnr.01\r\n") << QByteArray();
    // Cutting the suffix from ".psq" leaves an empty name, which is still written as a line of its
    // own. The leading dot also makes this a hidden file on Unix, so the listing has to include
    // those.
    QTest::newRow("bare marker gives an empty line")
        << QStringList{QStringLiteral(".psq")} << QStringList{} << QByteArray("\r\n")
        << QByteArray();
    // A folder whose name ends in the marker is no database, so both catalogues stay empty.
    QTest::newRow("subfolder not listed")
        << QStringList{} << QStringList{QStringLiteral("a.psq")} << QByteArray() << QByteArray();
    QTest::newRow("both kinds of one name")
        << QStringList{QStringLiteral("x.psq"), QStringLiteral("x.nsq")} << QStringList{}
        << QByteArray("x\r\n") << QByteArray("x\r\n");
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << QByteArray() << QByteArray();
    QTest::newRow("name with spaces") << QStringList{QStringLiteral("my db.psq")} << QStringList{}
                                      << QByteArray("my db\r\n") << QByteArray();
}

void CatalogueTest::neaten()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QByteArray, pdb);
    QFETCH(QByteArray, ndb);
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data/");
    const QString db = data + QStringLiteral("db/");
    QVERIFY(QDir().mkpath(db));
    for (const QString &f : files) {
        QFile file(db + f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const QString &f : folders)
        QVERIFY(QDir().mkpath(db + f));
    QFile::remove(data + QStringLiteral("pdb.des"));
    QCOMPARE(neatenDatabases(data, db).status, FsStatus::Ok);
    // The folder's listing order is kept; compare as sets where it is not fixed.
    QCOMPARE(lines(readAll(data + QStringLiteral("pdb.des"))), lines(pdb));
    // The set comparison hides repeated lines, so the byte count is checked too: the volumes row
    // expects 14 bytes, and a second "nr.00" line would make it 21.
    QCOMPARE(readAll(data + QStringLiteral("pdb.des")).size(), pdb.size());
    // No row expects more than one nucleotide line, so order cannot matter and the bytes are
    // compared directly.
    QCOMPARE(readAll(data + QStringLiteral("ndb.des")), ndb);
}

// An existing catalogue must survive a failed listing: the old pdb.des keeps its content and no
// ndb.des appears, so the folder has to be read before either file is opened for writing.
void CatalogueTest::missingDbFolderWritesNothing()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/");
    QFile old(data + QStringLiteral("pdb.des"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    QVERIFY(neatenDatabases(data, data + QStringLiteral("db/")).status != FsStatus::Ok);
    QCOMPARE(readAll(data + QStringLiteral("pdb.des")), QByteArray("old\r\n"));
    QVERIFY(!QFile::exists(data + QStringLiteral("ndb.des")));
}

void CatalogueTest::readKeepsEveryLine()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/");
    QFile f(data + QStringLiteral("ndb.des"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Four lines: the blank one stays as an empty string, which keeps later positions unchanged,
    // and "last" counts although no line end follows it.
    f.write("a\r\n\r\nb c\r\nlast");
    f.close();
    QCOMPARE(readCatalogue(data, DbKind::Nucleotide),
             (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b c"),
                          QStringLiteral("last")}));
}

void CatalogueTest::readCreatesMissingFile()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/");
    // Starts as Failed so that the Ok checked below can only come from the call.
    FsStatus status = FsStatus::Failed;
    QVERIFY(readCatalogue(data, DbKind::Protein, &status).isEmpty());
    QCOMPARE(status, FsStatus::Ok);
    QVERIFY(QFile::exists(data + QStringLiteral("pdb.des")));
}

void CatalogueTest::refusedWriteIsReported()
{
    // Root passes over permission bits, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        QSKIP("root may write into a read-only folder");
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data/");
    QVERIFY(QDir().mkpath(data + QStringLiteral("db")));
    // Without the write right no file can be created in data/, while the execute right still lets
    // db/ be reached and listed; the refusal thus comes from writing, not from reading the folder.
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QCOMPARE(neatenDatabases(data, data + QStringLiteral("db/")).status,
             FsStatus::PermissionDenied);
    // The write right is given back so that QTemporaryDir can delete the folder's contents when it
    // goes out of scope.
    QFile::setPermissions(data,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "cataloguetest.moc"
