// The batch search's path helpers, extension rule, folder texts, report names and command lines.
#include "batch/batchsearch.h"
#include "app/filepaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

// Checks how the batch search turns folder boxes, file names and settings into paths and command
// lines. Four tests are tables: a _data method adds the rows, and the method of the same name
// fetches the columns and compares. The pieces meet in commandLines(), where a file's title
// becomes its report's name and both paths become arguments of one command. Only the last test
// touches the disk, in a temporary folder that goes when the test returns.
class BatchSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileExtAndTitle_data();
    void fileExtAndTitle();
    void extensionRule_data();
    void extensionRule();
    void folderText_data();
    void folderText();
    void safeReportName_data();
    void safeReportName();
    void commandLines();
    void sourceFilesSkipFoldersAndUnqualified();
};

void BatchSearchTest::fileExtAndTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/seqs/x.fasta"
                           << "fasta"
                           << "x";
    QTest::newRow("blank in name") << "/seqs/gene 1.fa"
                                   << "fa"
                                   << "gene 1";
    // Only the last dot splits the name; the title keeps the earlier ones.
    QTest::newRow("several dots") << "/seqs/a.b.fa"
                                  << "fa"
                                  << "a.b";
    QTest::newRow("no dot") << "/seqs/x"
                            << ""
                            << "x";
    // The dot has to come after the last slash, or the folder's name would give the extension
    // "seqs/x".
    QTest::newRow("dot only in folder") << "/my.seqs/x"
                                        << ""
                                        << "x";
    // The trailing dot belongs to neither part: the extension is empty and the title loses the
    // dot.
    QTest::newRow("name ends in dot") << "/seqs/abc."
                                      << ""
                                      << "abc";
    QTest::newRow("no folder") << "abc.txt"
                               << "txt"
                               << "abc";
    QTest::newRow("no folder, no dot") << "  abc  "
                                       << ""
                                       << "abc";
    QTest::newRow("ext blanks trimmed") << "/s/x. fa "
                                        << "fa"
                                        << "x";
    // With a dot, only the extension is trimmed; without one, as in the next row, the whole name
    // is.
    QTest::newRow("title blanks kept before dot") << "/s/ x .fa"
                                                  << "fa"
                                                  << " x ";
    QTest::newRow("title blanks trimmed without dot") << "/s/ x "
                                                      << ""
                                                      << "x";
    // Case is kept here, and it matters later: extensionRule_data expects X.FA not to qualify.
    QTest::newRow("upper case") << "/s/X.FA"
                                << "FA"
                                << "X";
    QTest::newRow("double extension") << "/s/x.fa.bak"
                                      << "bak"
                                      << "x.fa";
    QTest::newRow("folder path") << "/s/"
                                 << ""
                                 << "";
}

void BatchSearchTest::fileExtAndTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, ext);
    QFETCH(QString, title);
    QCOMPARE(fileExtension(path), ext);
    QCOMPARE(fileTitle(path), title);
}

void BatchSearchTest::extensionRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("qualifies");
    QTest::newRow("fasta") << "x.fasta" << true;
    QTest::newRow("seq") << "x.seq" << true;
    QTest::newRow("txt") << "x.txt" << true;
    QTest::newRow("aa") << "x.aa" << true;
    QTest::newRow("fa") << "x.fa" << true;
    // Pieces of the longer extensions qualify too: "as" and "f" occur in "fasta", and "xt" occurs
    // in "txt". "fastq" below occurs in neither and fails.
    QTest::newRow("piece as") << "x.as" << true;
    QTest::newRow("piece f") << "x.f" << true;
    QTest::newRow("piece xt") << "x.xt" << true;
    QTest::newRow("no extension") << "x" << true;
    QTest::newRow("upper case") << "X.FA" << false;
    // The last extension alone decides, here "bak".
    QTest::newRow("backup") << "x.fa.bak" << false;
    QTest::newRow("fastq") << "x.fastq" << false;
    QTest::newRow("report") << "x.htm" << false;
}

void BatchSearchTest::extensionRule()
{
    QFETCH(QString, name);
    QFETCH(bool, qualifies);
    QCOMPARE(batchFileQualifies(name), qualifies);
}

void BatchSearchTest::folderText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("folder");
    QTest::newRow("slash appended") << "/out"
                                    << "/out/";
    QTest::newRow("slash kept") << "/out/"
                                << "/out/";
    QTest::newRow("blanks trimmed") << "  /out dir  "
                                    << "/out dir/";
    // An empty box means the root, not the base folder; the base serves only a text that is
    // relative, as in the last row.
    QTest::newRow("empty is root") << ""
                                   << "/";
    QTest::newRow("only blanks is root") << "   "
                                         << "/";
    QTest::newRow("relative made absolute") << "out"
                                            << "/base/out/";
}

void BatchSearchTest::folderText()
{
    QFETCH(QString, box);
    QFETCH(QString, folder);
    QCOMPARE(batchFolderText(box, QStringLiteral("/base")), folder);
}

void BatchSearchTest::safeReportName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "abc" << true;
    QTest::newRow("blanks") << "HBB human beta" << true;
    // Dots are refused only as the whole name, where "." and ".." stand for folders.
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    // A slash would turn part of the name into a folder, and the report would land outside the
    // chosen one.
    QTest::newRow("slash") << "sp/P68871" << false;
    QTest::newRow("climbs out") << "../../etc/x" << false;
    QTest::newRow("absolute") << "/tmp/x" << false;
    // Joined from pieces to get a NUL inside the QString, which can hold one, while a path handed
    // to the system ends there.
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
}

void BatchSearchTest::safeReportName()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeReportName(name), safe);
}

void BatchSearchTest::commandLines()
{
    // The last field is the filter switch: true gives -F T here, and false gives -F F in the
    // second settings below.
    const BatchSettings s{QStringLiteral("blastp"), QStringLiteral("mydb"),
                          QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), true};
    QCOMPARE(s.programArg(), QStringLiteral(" -p blastp"));
    QCOMPARE(s.searchArgs(), QStringLiteral(" -d data/db/mydb -M BLOSUM62 -e 10.0 -F T -T T"));

    // A single sequence is read from temp/4.ts, named after the number passed in, while a file is
    // read from its own path.
    const ToolCommand seqLine =
        batchSeqCommand(s, 4, batchReportPath(QStringLiteral("/out/"), QStringLiteral("abc")));
    QCOMPARE(seqLine.printable(), QStringLiteral("bin/blastall -p blastp -i temp/4.ts -o "
                                                 "/out/abc.htm -d data/db/mydb -M BLOSUM62 "
                                                 "-e 10.0 -F T -T T"));

    // A path with blanks: printable() shows it in quotes, while the argument list keeps it bare,
    // as the checks on single arguments below show.
    const QString file = QStringLiteral("/my seqs/gene 1.fa");
    const ToolCommand fileLine =
        batchFileCommand(s, file, batchReportPath(QStringLiteral("/my out/"), fileTitle(file)));
    QCOMPARE(fileLine.printable(),
             QStringLiteral("bin/blastall -p blastp -i \"/my seqs/gene 1.fa\" -o "
                            "\"/my out/gene 1.htm\" -d data/db/mydb -M BLOSUM62 -e 10.0 -F T "
                            "-T T"));
    // A chunk: its list stands for -i and -o; the search switches are the batch's.
    const ToolCommand chunkLine = batchChunkCommand(s, QStringLiteral("temp/batch 1/chunk-0001"));
    QCOMPARE(chunkLine.printable(),
             QStringLiteral("bin/blastchunk \"temp/batch 1/chunk-0001\" -p blastp -d data/db/mydb "
                            "-M BLOSUM62 -e 10.0 -F T -T T"));
    // Paths with blanks stay single arguments.
    QCOMPARE(fileLine.arguments.at(3), file);
    // Arguments 0 to 5 are -p, the program, -i, the query, -o and the report.
    QCOMPARE(fileLine.arguments.at(5), QStringLiteral("/my out/gene 1.htm"));

    // An empty database list still runs, against "data/db/" alone; the filter off gives F.
    const BatchSettings empty{QStringLiteral("blastn"), QString(), QStringLiteral("BLOSUM62"),
                              QStringLiteral("1e-5"), false};
    QCOMPARE(empty.searchArgs(), QStringLiteral(" -d data/db/ -M BLOSUM62 -e 1e-5 -F F -T T"));
    // mid(6) skips those first six, leaving the search switches to compare.
    QCOMPARE(batchSeqCommand(empty, 7, QStringLiteral("/o/n.htm")).arguments.mid(6),
             (QStringList{QStringLiteral("-d"), QStringLiteral("data/db/"), QStringLiteral("-M"),
                          QStringLiteral("BLOSUM62"), QStringLiteral("-e"), QStringLiteral("1e-5"),
                          QStringLiteral("-F"), QStringLiteral("F"), QStringLiteral("-T"),
                          QStringLiteral("T")}));
}

void BatchSearchTest::sourceFilesSkipFoldersAndUnqualified()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // X.FA and x.fa.bak must drop out by the extension rule, and the hidden file although its
    // extension qualifies. The files stay empty, since only their names matter.
    for (const char *name : {"gene 1.fa", "x.fasta", "X.FA", "x.fa.bak", "y", ".hidden.fa"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The folder's name would qualify, so it shows that folders are left out whatever they are
    // called.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.fa")));
    QStringList names;
    for (const QFileInfo &info : batchSourceFiles(dir.path()))
        names.append(info.fileName());
    // Sorted so that the check does not depend on the order of the listing.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("gene 1.fa"), QStringLiteral("x.fasta"),
                                 QStringLiteral("y")}));
}

QTEST_GUILESS_MAIN(BatchSearchTest)
#include "batchsearchtest.moc"
