// Removing the scratch folder: everything in it goes, nothing a link points to is touched.
#include "app/fsutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace seqdock;

// The removal rows build a small tree beside an "outside" folder that links may point to, then
// check that the tree is gone and the outside files remain.
class FsUtilTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void removeTree_data();
    void removeTree();
    void makeFolderNeverMakesParents();
};

namespace
{
// True only when the one byte was accepted. The parent folder must exist, because opening a file
// for writing does not create it.
bool writeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}
} // namespace

// Further signs in an entry: a trailing "/" makes a folder and a trailing "|" a named pipe;
// anything else becomes a one-byte file. Entries are made in list order, so a folder stands before
// what it holds.
void FsUtilTest::removeTree_data()
{
    // What the scratch folder holds; "->" makes a link to the outside folder (or a file in it).
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("files and nested folders")
        << QStringList{QStringLiteral("a.ts"), QStringLiteral("sub/"), QStringLiteral("sub/b.htm"),
                       QStringLiteral("sub/deep/"), QStringLiteral("sub/deep/c")};
    QTest::newRow("link to a folder") << QStringList{QStringLiteral("out->")};
    QTest::newRow("link to a file") << QStringList{QStringLiteral("f->keep.txt")};
    QTest::newRow("link in a subfolder")
        << QStringList{QStringLiteral("sub/"), QStringLiteral("sub/out->")};
    QTest::newRow("dangling link") << QStringList{QStringLiteral("gone->missing")};
    QTest::newRow("named pipe") << QStringList{QStringLiteral("pipe|")};
    QTest::newRow("the folder itself is a link") << QStringList{QStringLiteral("->")};
}

void FsUtilTest::removeTree()
{
    QFETCH(QStringList, entries);
    QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/inner")));
    QVERIFY(writeFile(outside + QStringLiteral("/keep.txt")));
    QVERIFY(writeFile(outside + QStringLiteral("/inner/keep2.txt")));
    const QString temp = root.filePath(QStringLiteral("temp"));
    // Here temp itself becomes the link, so it must not be created as a folder first.
    if (entries == QStringList{QStringLiteral("->")}) {
        QVERIFY(QFile::link(outside, temp));
    } else {
        QVERIFY(QDir().mkpath(temp));
        for (const QString &e : entries) {
            // "f->keep.txt" gives the link temp/f with the target outside/keep.txt; "out->" has an
            // empty target and points to the outside folder itself.
            const QString path = temp + u'/' + e.section(QStringLiteral("->"), 0, 0);
            if (e.contains(QStringLiteral("->"))) {
                const QString target = e.section(QStringLiteral("->"), 1);
                QVERIFY(QFile::link(target.isEmpty() ? outside : outside + u'/' + target, path));
            } else if (e.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
            } else if (e.endsWith(u'|')) {
                // The "|" is only a mark and is cut from the name. A pipe blocks whoever opens it
                // for reading without a writer, so removal has to unlink it unopened.
                QVERIFY(::mkfifo(QFile::encodeName(path.chopped(1)).constData(), 0600) == 0);
            } else {
                QVERIFY(writeFile(path));
            }
        }
    }
    // The leading :: is needed because the test method of the same name hides the free function.
    // The trailing slash matters when temp is a link, since the system then resolves the path to
    // the folder behind it.
    QVERIFY(::removeTree(temp + u'/'));
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well to
    // catch a link left behind.
    QVERIFY(!QFileInfo(temp).exists() && !QFileInfo(temp).isSymLink());
    QVERIFY(QFile::exists(outside + QStringLiteral("/keep.txt")));
    QVERIFY(QFile::exists(outside + QStringLiteral("/inner/keep2.txt")));
}

void FsUtilTest::makeFolderNeverMakesParents()
{
    QTemporaryDir root;
    // Fails because "data" is absent, and the next check shows that no half of the path was made.
    QCOMPARE(makeFolder(root.filePath(QStringLiteral("data/db/"))), FsStatus::Failed);
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("data"))));
    QCOMPARE(makeFolder(root.filePath(QStringLiteral("temp/"))), FsStatus::Ok);
    // A folder that is already there counts as success, so a repeated call does no harm; a plain
    // file of that name does not.
    QCOMPARE(makeFolder(root.filePath(QStringLiteral("temp/"))), FsStatus::Ok);
    QVERIFY(writeFile(root.filePath(QStringLiteral("file"))));
    QCOMPARE(makeFolder(root.filePath(QStringLiteral("file"))), FsStatus::Failed);
}

QTEST_GUILESS_MAIN(FsUtilTest)
#include "fsutiltest.moc"
