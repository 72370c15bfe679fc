// Names, copies, renames and deletions of databases over a temporary database folder.
#include "databases/dbmanager.h"
#include "gzipped.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
// A database folder holding the given (empty unless stated) files.
struct DbFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + u'/'; }
    void add(const QStringList &files, const QByteArray &bytes = {}) const
    {
        for (const QString &f : files) {
            QFile file(path() + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes.isEmpty() ? f.toUtf8() : bytes);
        }
    }
    QStringList files() const
    {
        QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
        names.sort();
        return names;
    }
};

// Sorted file names from a text separated by blanks.
QStringList split(const char *names)
{
    QStringList list = names[0] ? QString::fromLatin1(names).split(u' ') : QStringList();
    list.sort();
    return list;
}
} // namespace

class DbManagerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void checkName_data();
    void checkName();
    void mainKind_data();
    void mainKind();
    void exists();
    void rename_data();
    void rename();
    void renameFailureRollsBack();
    void remove_data();
    void remove();
    void removeLeavesReadOnly();
    void copy();
    void copyRefusals();
    void copyInflatesCompressed_data();
    void copyInflatesCompressed();
    void settle_data();
    void settle();
};

void DbManagerTest::names_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("space removed")
        << QStringLiteral("/seqs/my prot.fasta") << QStringLiteral("myprot");
    QTest::newRow("last dot counts") << QStringLiteral("/s/a.b.fa") << QStringLiteral("a.b");
    QTest::newRow("no extension") << QStringLiteral("/s/globins") << QStringLiteral("globins");
    QTest::newRow("dot only in a folder")
        << QStringLiteral("/s.d/glob in ") << QStringLiteral("globin");
    QTest::newRow("name ending in a dot") << QStringLiteral("/s/x.") << QStringLiteral("x");
    QTest::newRow("nothing left") << QStringLiteral("/s/ .fa") << QString();
    QTest::newRow("dot file") << QStringLiteral("/s/.fasta") << QString();
    QTest::newRow("dot dot") << QStringLiteral("/s/...fa") << QStringLiteral("..");
    QTest::newRow("gzip named for what it holds")
        << QStringLiteral("/s/x.fa.gz") << QStringLiteral("x");
    QTest::newRow("zstd named for what it holds")
        << QStringLiteral("/s/reads.fastq.zst") << QStringLiteral("reads");
    QTest::newRow("bzip2 alone") << QStringLiteral("/s/plasmids.bz2") << QStringLiteral("plasmids");
}

void DbManagerTest::names()
{
    QFETCH(QString, source);
    QTEST(buildDbName(source), "name");
}

void DbManagerTest::checkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<DbNameProblem>("problem");
    QTest::newRow("plain") << QStringLiteral("abc") << DbNameProblem::None;
    QTest::newRow("dots inside") << QStringLiteral("a.b") << DbNameProblem::None;
    QTest::newRow("spaces are kept") << QStringLiteral(" a b") << DbNameProblem::None;
    QTest::newRow("empty") << QString() << DbNameProblem::Empty;
    QTest::newRow("dot") << QStringLiteral(".") << DbNameProblem::NotOneComponent;
    QTest::newRow("dot dot") << QStringLiteral("..") << DbNameProblem::NotOneComponent;
    QTest::newRow("slash") << QStringLiteral("../x") << DbNameProblem::NotOneComponent;
    QTest::newRow("absolute") << QStringLiteral("/tmp/x") << DbNameProblem::NotOneComponent;
    QTest::newRow("line feed") << QStringLiteral("a\nb") << DbNameProblem::NotOneComponent;
    QTest::newRow("carriage return") << QStringLiteral("a\r") << DbNameProblem::NotOneComponent;
}

void DbManagerTest::checkName()
{
    QFETCH(QString, name);
    QTEST(checkDbName(name), "problem");
}

void DbManagerTest::mainKind_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("kind");
    // A program's name decides, whichever kind is on.
    for (int on : {0, 1}) {
        const char *suffix = on == 0 ? ", protein on" : ", nucleotide on";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(suffix)));
        };
        row("blastp") << QStringLiteral("blastp") << on << 0;
        row("blastx") << QStringLiteral("blastx") << on << 0;
        row("blastn") << QStringLiteral("blastn") << on << 1;
        row("tblastn") << QStringLiteral("tblastn") << on << 1;
        row("tblastx") << QStringLiteral("tblastx") << on << 1;
        // A text that names no program keeps the kind on: the same rule as choosing from
        // the program list, so a partial text no longer picks protein by itself.
        row("empty") << QString() << on << on;
        row("partial") << QStringLiteral("blast") << on << on;
        row("letter") << QStringLiteral("p") << on << on;
        row("capitals") << QStringLiteral("BLASTP") << on << on;
        row("blank after") << QStringLiteral("blastn ") << on << on;
    }
}

void DbManagerTest::mainKind()
{
    QFETCH(QString, program);
    QFETCH(int, on);
    QTEST(mainKindIndexForProgram(program, on), "kind");
}

void DbManagerTest::exists()
{
    DbFolder db;
    db.add({QStringLiteral("x.nsq"), QStringLiteral("v.00.psq"), QStringLiteral("v.pal")});
    QVERIFY(databaseExists(db.path(), QStringLiteral("x")));
    QVERIFY(!databaseExists(db.path(), QStringLiteral("v")));
    QVERIFY(databaseBuilt(db.path(), QStringLiteral("x"), DbKind::Nucleotide));
    QVERIFY(!databaseBuilt(db.path(), QStringLiteral("x"), DbKind::Protein));
    QVERIFY(databaseBuilt(db.path(), QStringLiteral("v"), DbKind::Protein));
}

void DbManagerTest::rename_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<RenameStatus>("status");
    QTest::addColumn<QStringList>("after");

    const QStringList abc = split("abc abc.phr abc.pin abc.psq abc.nsq abcd.psq");
    QTest::newRow("both kinds and the copy of the source")
        << abc << QStringLiteral("abc") << QStringLiteral("abd") << RenameStatus::Renamed
        << split("abcd.psq abd abd.nsq abd.phr abd.pin abd.psq");
    QTest::newRow("no copy of the source")
        << split("abc.psq abc.phr") << QStringLiteral("abc") << QStringLiteral("abd")
        << RenameStatus::Renamed << split("abd.phr abd.psq");
    QTest::newRow("the copy's new name taken renames nothing")
        << split("a a.psq b") << QStringLiteral("a") << QStringLiteral("b")
        << RenameStatus::Conflict << split("a a.psq b");
    QTest::newRow("same name") << abc << QStringLiteral("abc") << QStringLiteral("abc")
                               << RenameStatus::Unchanged << abc;
    QTest::newRow("cancel") << abc << QStringLiteral("abc") << QString() << RenameStatus::Unchanged
                            << abc;
    QTest::newRow("case counts") << abc << QStringLiteral("abc") << QStringLiteral("ABC")
                                 << RenameStatus::Renamed
                                 << split("ABC ABC.nsq ABC.phr ABC.pin ABC.psq abcd.psq");
    QTest::newRow("conflict renames nothing")
        << split("a.phr a.psq b.psq") << QStringLiteral("a") << QStringLiteral("b")
        << RenameStatus::Conflict << split("a.phr a.psq b.psq");
    QTest::newRow("volumes belong to their own name")
        << split("nr.00.psq nr.01.psq nr.pal") << QStringLiteral("nr") << QStringLiteral("big")
        << RenameStatus::Renamed << split("big.pal nr.00.psq nr.01.psq");
    QTest::newRow("slash refused")
        << abc << QStringLiteral("abc") << QStringLiteral("../abc") << RenameStatus::BadName << abc;
    QTest::newRow("dot dot refused")
        << abc << QStringLiteral("abc") << QStringLiteral("..") << RenameStatus::BadName << abc;
    QTest::newRow("answer used as typed")
        << split("a.psq") << QStringLiteral("a") << QStringLiteral(" a b") << RenameStatus::Renamed
        << QStringList{QStringLiteral(" a b.psq")};
}

void DbManagerTest::rename()
{
    QFETCH(QStringList, before);
    QFETCH(QString, oldName);
    QFETCH(QString, answer);
    DbFolder db;
    db.add(before);
    const RenameResult result = renameDatabase(db.path(), oldName, answer);
    QTEST(result.status, "status");
    QTEST(db.files(), "after");
}

void DbManagerTest::renameFailureRollsBack()
{
    // A target name longer than the file system allows fails at the rename itself.
    DbFolder db;
    db.add(split("a.p a.psq a.phr"));
    // Renaming a.p fits in a name; a.phr and a.psq do not, in whatever order they come.
    const QString answer(253, u'x');
    const RenameResult result = renameDatabase(db.path(), QStringLiteral("a"), answer);
    QCOMPARE(result.status, RenameStatus::Failed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(db.files(), split("a.p a.phr a.psq"));
}

void DbManagerTest::remove_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("both kinds and the copy")
        << split("abc abc.psq abc.nsq abc.pin abcd abcd.psq") << QStringLiteral("abc") << true
        << split("abcd abcd.psq");
    QTest::newRow("volumes are other databases")
        << split("nr.00.psq nr.pal") << QStringLiteral("nr") << true << split("nr.00.psq");
    QTest::newRow("nothing there")
        << split("x.psq") << QStringLiteral("y") << false << split("x.psq");
    QTest::newRow("empty name") << split(".psq .phr x.psq") << QString() << true << split("x.psq");
    QTest::newRow("dot dot") << split("...psq") << QStringLiteral("..") << true << QStringList();
}

void DbManagerTest::remove()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    DbFolder db;
    db.add(before);
    QTEST(deleteDatabase(db.path(), name), "found");
    QTEST(db.files(), "after");
}

void DbManagerTest::removeLeavesReadOnly()
{
    DbFolder db;
    db.add(split("abc abc.psq abc.phr"));
    QVERIFY(QFile::setPermissions(db.path() + QStringLiteral("abc.psq"), QFileDevice::ReadOwner));
    QVERIFY(deleteDatabase(db.path(), QStringLiteral("abc")));
    QCOMPARE(db.files(), split("abc.psq"));
}

void DbManagerTest::copy()
{
    DbFolder db;
    QTemporaryDir src;
    const QString source = src.filePath(QStringLiteral("my prot.fasta"));
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(">a\nMKV\n");
    }
    db.add({QStringLiteral("myprot")}, "old copy");
    const DbFileResult result = copySourceToDb(source, db.path(), QStringLiteral("myprot"));
    QVERIFY2(result.ok, qPrintable(result.error));
    QFile copy(db.path() + QStringLiteral("myprot"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray(">a\nMKV\n"));
    // The earlier copy waits aside until the build has ended.
    QVERIFY(!result.previous.isEmpty());
    QCOMPARE(db.files(),
             QStringList({QStringLiteral(".myprot.before-build"), QStringLiteral("myprot")}));
}

void DbManagerTest::settle_data()
{
    QTest::addColumn<bool>("hadCopy");
    QTest::addColumn<bool>("keepNew");
    QTest::addColumn<QByteArray>("left"); // the copy's content afterwards; empty: no copy

    QTest::newRow("built over an earlier copy") << true << true << QByteArray(">new\nMKV\n");
    QTest::newRow("built, first copy") << false << true << QByteArray(">new\nMKV\n");
    QTest::newRow("failed over an earlier copy") << true << false << QByteArray("old copy");
    QTest::newRow("failed, first copy") << false << false << QByteArray();
}

void DbManagerTest::settle()
{
    QFETCH(bool, hadCopy);
    QFETCH(bool, keepNew);
    QFETCH(QByteArray, left);
    DbFolder db;
    db.add({QStringLiteral("abc.psq")}, "old database");
    if (hadCopy)
        db.add({QStringLiteral("abc")}, "old copy");
    QTemporaryDir src;
    const QString source = src.filePath(QStringLiteral("abc.fa"));
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(">new\nMKV\n");
    }
    const DbFileResult copied = copySourceToDb(source, db.path(), QStringLiteral("abc"));
    QVERIFY2(copied.ok, qPrintable(copied.error));
    settleSourceCopy(copied, db.path(), QStringLiteral("abc"), keepNew);
    QCOMPARE(db.files(), left.isEmpty() ? split("abc.psq") : split("abc abc.psq"));
    if (!left.isEmpty()) {
        QFile copy(db.path() + QStringLiteral("abc"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), left);
    }
}

void DbManagerTest::copyInflatesCompressed_data()
{
    QByteArray plain;
    for (int i = 0; i < 2000; ++i)
        plain += ">p" + QByteArray::number(i) + "\nMKVLAAGWWTTRRPQ\n";
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("copy"); // empty: refused, nothing in place
    QTest::newRow("one member") << gzipped(plain) << plain;
    QTest::newRow("two members") << gzipped(plain.left(777)) + gzipped(plain.mid(777)) << plain;
    QTest::newRow("cut short") << gzipped(plain).left(300) << QByteArray();
    // Another format than FASTA is converted: its records as the list names them.
    QTest::newRow("genbank converted")
        << gzipped("LOCUS       A\nDEFINITION  first.\nVERSION     A.1\nORIGIN\n 1 mkv\n//\n"
                   "LOCUS       C\nCONTIG      join(A:1..3)\n//\n")
        << QByteArray(">A.1 first\nMKV\n");
}

void DbManagerTest::copyInflatesCompressed()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, copy);
    DbFolder db;
    QTemporaryDir src;
    const QString path = src.filePath(QStringLiteral("prot.fa.gz"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(source);
    }
    const DbFileResult result = copySourceToDb(path, db.path(), QStringLiteral("prot"));
    if (copy.isEmpty()) {
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("The source file %1 is damaged: it ends before its "
                                              "compressed data does.")
                                   .arg(path));
        QCOMPARE(db.files(), QStringList{});
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.error));
    QFile written(db.path() + QStringLiteral("prot"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), copy);
}

void DbManagerTest::copyRefusals()
{
    DbFolder db;
    db.add({QStringLiteral("x")}, "the copy");
    // The copy itself as the source: refused, the copy kept.
    DbFileResult result =
        copySourceToDb(db.path() + QStringLiteral("x"), db.path(), QStringLiteral("x"));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QFile kept(db.path() + QStringLiteral("x"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the copy"));
    // A folder in the copy's place: nothing written.
    QVERIFY(QDir(db.path()).mkdir(QStringLiteral("sub")));
    result = copySourceToDb(db.path() + QStringLiteral("x"), db.path(), QStringLiteral("sub"));
    QVERIFY(!result.ok);
    // A missing database folder.
    result = copySourceToDb(db.path() + QStringLiteral("x"), db.path() + QStringLiteral("none/"),
                            QStringLiteral("y"));
    QVERIFY(!result.ok);
}

QTEST_GUILESS_MAIN(DbManagerTest)
#include "dbmanagertest.moc"
