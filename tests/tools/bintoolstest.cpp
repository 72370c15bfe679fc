// The bin/ tools against the real BLAST+ and HMMER, in a scratch application folder whose
// path has a blank, on databases built from HMMER's tutorial globins.
#include "search/blastresult.h"
#include "search/hmmresult.h"
#include "tools/childprocess.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>

using namespace seqdock;

namespace
{

// Source of the shared protein database and of the protein queries; initTestCase() skips the tests
// when either file is absent.
const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");
const QString kProfile = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins4.hmm");

// Lets the rows below write command lines as plain literals.
QStringList args(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

// How a tool ended. exitCode stays -1 when it could not start, ran out of time or crashed, so a
// test for "not 0" also accepts those.
struct Run {
    int exitCode = -1;
    QString standardError;
};

// Empty for a file that is missing as well as for one that is empty; tests that must tell these
// apart ask QFile::exists() too.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces earlier contents, which the tests use to plant older results. A failing QVERIFY returns
// from this helper alone, so the calling test goes on after the failure is recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The FASTA record of @p name out of the globins file.
QByteArray globinRecord(const QByteArray &name)
{
    // Takes the text from ">" and the name up to the next ">", or to the end of the file for the
    // last record. The name is matched as a prefix and has to be present.
    const QByteArray all = readAll(kGlobins);
    const qsizetype start = all.indexOf(">" + name);
    const qsizetype end = all.indexOf('>', start + 1);
    return all.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

// The tests start the tools as child processes in a scratch application folder, so relative names
// such as temp/1.ts in the rows refer to that folder. initTestCase() builds the protein database
// and the query files that the later tests share. Many tests then plant an older file under the
// output's name, run a tool, and check both the exit code and what stands there afterwards, so
// that a leftover cannot pass for a fresh result. Where possible the expected contents come from
// running BLAST+ directly instead of from fixed text.
class BinToolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void blastallHitsEqualDirectBlast_data();
    void blastallHitsEqualDirectBlast();
    void blastallHtmlReportNamesItsCommand();
    void resultBesideReportEqualsTabular_data();
    void resultBesideReportEqualsTabular();
    void pageSameWithResult_data();
    void pageSameWithResult();
    void failedResultLeavesPage_data();
    void failedResultLeavesPage();
    void pageLineAfterCompletePage_data();
    void pageLineAfterCompletePage();
    void idleChildYields_data();
    void idleChildYields();
    void bl2seqDesignValues_data();
    void bl2seqDesignValues();
    void formatdbThenFastacmd_data();
    void formatdbThenFastacmd();
    void fastacmdNothingFoundLeavesEmptyFile();
    void formatdbMessyFiles_data();
    void formatdbMessyFiles();
    void formatdbFailureLeavesNoDatabase();
    void failingSearchExplainsInReport_data();
    void failingSearchExplainsInReport();
    void missingBlastNamesPackage_data();
    void missingBlastNamesPackage();
    void hmmsearchScript_data();
    void hmmsearchScript();

private:
    // A null path leaves PATH as it is; any other value replaces it. keepResults decides whether
    // the tool is asked for a JSON result beside its report.
    Run run(const QString &program, const QStringList &arguments, const QString &path = QString(),
            bool keepResults = true) const;
    // The tools run from SEQDOCK_APP_DIR; the scratch folder holds just their data.
    QString bin(const QString &tool) const
    {
        return QStringLiteral(SEQDOCK_APP_DIR "/bin/") + tool;
    }
    // For the test's own reading and writing, since the test process does not work in m_app as the
    // tools do.
    QString at(const QString &relative) const { return m_app + QLatin1Char('/') + relative; }

    QTemporaryDir m_root;
    // The folder's name holds a blank, so a tool that fails to quote a path shows up here.
    QString m_app;
    // An existing folder with nothing in it. Used as PATH it makes BLAST+ and HMMER impossible to
    // find.
    QString m_emptyPath;
};

Run BinToolsTest::run(const QString &program, const QStringList &arguments, const QString &path,
                      bool keepResults) const
{
    QProcess p;
    p.setWorkingDirectory(m_app);
    // As the program runs them: keeping the result beside the report.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable is removed as well as set, so that a value inherited from the shell that runs
    // the tests does not decide the outcome.
    if (keepResults)
        env.insert(QStringLiteral("SEQDOCK_KEEP_RESULTS"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("SEQDOCK_KEEP_RESULTS"));
    if (!path.isNull())
        env.insert(QStringLiteral("PATH"), path);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    // Also false when the program could not start. The result then keeps -1 and an empty error
    // text, and destroying the QProcess kills a child still running.
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.standardError = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Skipping or failing here keeps the other tests from running, which they need: they assume the
// database and the files made below.
void BinToolsTest::initTestCase()
{
    for (const char *program :
         {"blastp", "blastn", "blastx", "makeblastdb", "blastdbcmd", "hmmsearch"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP("BLAST+ or HMMER is not installed (Debian packages ncbi-blast+, hmmer)");
    }
    if (!QFile::exists(kGlobins) || !QFile::exists(kProfile))
        QSKIP("HMMER's tutorial files are not installed (Debian package hmmer-examples)");
    QVERIFY(m_root.isValid());
    m_app = m_root.filePath(QStringLiteral("app folder"));
    m_emptyPath = m_root.filePath(QStringLiteral("empty path"));
    QVERIFY(QDir().mkpath(m_app + QStringLiteral("/data/db")));
    QVERIFY(QDir().mkpath(m_app + QStringLiteral("/temp")));
    QVERIFY(QDir().mkpath(m_emptyPath));
    QVERIFY(QFile::copy(kGlobins, at(QStringLiteral("data/db/globins"))));

    // The tool under test builds the database the later tests search, so a broken formatdb stops
    // the whole program here.
    const Run built =
        run(bin(QStringLiteral("formatdb")), args({"-i", "data/db/globins", "-p", "T", "-o", "T"}));
    QVERIFY2(built.exitCode == 0, qPrintable(built.standardError));

    // One query each in 1.ts and 2.ts, and both in 12.ts for the rows with two queries.
    writeFile(at(QStringLiteral("temp/1.ts")), globinRecord("MYG_HORSE"));
    writeFile(at(QStringLiteral("temp/2.ts")), globinRecord("HBA_MACFA"));
    writeFile(at(QStringLiteral("temp/12.ts")),
              globinRecord("MYG_HORSE") + globinRecord("HBA_MACFA"));
    // Inserted right after the ">", so it becomes part of the name: 3 characters 20,000 times make
    // the 60,000 of the row that uses this file. They are angle-bracket markup, which an HTML page
    // cannot take over unescaped without changing its meaning.
    QByteArray longName = globinRecord("MYG_ESCGI");
    longName.insert(1, QByteArray("<i>").repeated(20000));
    writeFile(at(QStringLiteral("temp/long.ts")), longName);
    // Two nucleotide sequences that differ in a few places, and a coding sequence whose
    // translation is a globin, for blastn and blastx.
    const QByteArray dna = "ATGGTGCTGTCTCCTGCCGACAAGACCAACGTCAAGGCCGCCTGGGGTAAGGTCGGCGCGCAC"
                           "GCTGGCGAGTATGGTGCGGAGGCCCTGGAGAGGATGTTCCTGTCCTTCCCCACCACCAAGACC"
                           "TACTTCCCGCACTTCGACCTGAGCCACGGCTCTGCCCAGGTTAAGGGCCACGGCAAGAAGGTG";
    QByteArray changed = dna;
    changed[30] = 'T';
    changed[91] = 'A';
    writeFile(at(QStringLiteral("temp/n1.ts")), ">n1\n" + dna + "\n");
    writeFile(at(QStringLiteral("temp/n2.ts")), ">n2\n" + changed + "\n");
}

// Pairs an old-style command line with the blastp options it should amount to. The output name
// must be the last item of the legacy line, because the test reads it from there.
void BinToolsTest::blastallHitsEqualDirectBlast_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QStringList>("direct");

    // Here "-F F" stands against "-seg no", and "-m 8" against "-outfmt 6". The output name has a
    // blank, so the tool must pass it on as one argument.
    QTest::newRow("filter off") << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins",
                                         "-M", "BLOSUM62", "-e", "10.0", "-F", "F", "-m", "8", "-o",
                                         "temp/ours 1.tsv"})
                                << args({"-query", "temp/1.ts", "-db", "data/db/globins", "-matrix",
                                         "BLOSUM62", "-evalue", "10.0", "-seg", "no", "-outfmt",
                                         "6", "-out", "temp/direct.tsv"});
    // "-g F" stands against "-ungapped". blastp does not combine an ungapped search with
    // composition-based statistics, hence the "F" for those on the direct side.
    QTest::newRow("filter on, ungapped")
        << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins", "-e", "1", "-F", "T",
                 "-g", "F", "-m", "8", "-o", "temp/ours 2.tsv"})
        << args({"-query", "temp/1.ts", "-db", "data/db/globins", "-evalue", "1", "-seg", "yes",
                 "-ungapped", "-comp_based_stats", "F", "-outfmt", "6", "-out", "temp/direct.tsv"});
}

void BinToolsTest::blastallHitsEqualDirectBlast()
{
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, direct);
    const Run ours = run(bin(QStringLiteral("blastall")), legacy);
    QVERIFY2(ours.exitCode == 0, qPrintable(ours.standardError));
    const Run theirs = run(QStringLiteral("blastp"), direct);
    QVERIFY2(theirs.exitCode == 0, qPrintable(theirs.standardError));
    const QByteArray hits = readAll(at(legacy.last()));
    // Without this two empty files would count as equal.
    QVERIFY(hits.contains("MYG_HORSE"));
    // Compared byte for byte, so the order of the hits and the formatting of the numbers count as
    // well.
    QCOMPARE(hits, readAll(at(QStringLiteral("temp/direct.tsv"))));
}

void BinToolsTest::blastallHtmlReportNamesItsCommand()
{
    // The main window's line, with the database given as a path through a blank.
    const Run r = run(
        bin(QStringLiteral("blastall")),
        {QStringLiteral("-p"), QStringLiteral("blastp"), QStringLiteral("-i"),
         QStringLiteral("temp/1.ts"), QStringLiteral("-d"), at(QStringLiteral("data/db/globins")),
         QStringLiteral("-M"), QStringLiteral("BLOSUM62"), QStringLiteral("-e"),
         QStringLiteral("10.0"), QStringLiteral("-F"), QStringLiteral("F"), QStringLiteral("-o"),
         QStringLiteral("temp/blastp1.htm"), QStringLiteral("-T"), QStringLiteral("T")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    const QByteArray report = readAll(at(QStringLiteral("temp/blastp1.htm")));
    QVERIFY(report.contains("<HTML>") || report.contains("<html>"));
    QVERIFY(report.contains("MYG_HORSE"));
    // The report names the command in BLAST+'s own options, not in the legacy ones the tool was
    // given.
    QVERIFY(report.contains("BLAST+ command: blastp -query temp/1.ts"));
    QVERIFY(report.contains("BLAST+ version: blastp: 2."));
}

// The tool column may hold a command in front of the tool's name, as in "taskset -c 0 blastall";
// the last word is the tool. The direct column begins with the program and leaves out the output
// options, which the test adds.
void BinToolsTest::resultBesideReportEqualsTabular_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QStringList>("direct");
    QTest::newRow("blastall, the main window's line")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins", "-M", "BLOSUM62", "-e",
                 "10.0", "-F", "F", "-o", "temp/blastp1.htm", "-T", "T"})
        << args({"blastp", "-query", "temp/1.ts", "-db", "data/db/globins", "-matrix", "BLOSUM62",
                 "-evalue", "10.0", "-seg", "no"});
    // Five descriptions and three alignments are compared with a search for five targets, so the
    // result has to hold the larger of the two counts, although the page shows fewer alignments.
    // No -F is given, which has to mean filtering, "-seg yes".
    QTest::newRow("blastall, few descriptions, text report")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/2.ts", "-d", "data/db/globins", "-v", "5", "-b", "3",
                 "-o", "temp/few.txt"})
        << args({"blastp", "-query", "temp/2.ts", "-db", "data/db/globins", "-seg", "yes",
                 "-max_target_seqs", "5"});
    // Here the direct side searches a subject file instead of a database.
    QTest::newRow("bl2seq") << "bl2seq"
                            << args({"-i", "temp/1.ts", "-j", "temp/2.ts", "-p", "blastp", "-o",
                                     "temp/bl1_2.htm", "-T", "T"})
                            << args({"blastp", "-query", "temp/1.ts", "-subject", "temp/2.ts",
                                     "-seg", "yes"});
    // A name this long must not cost the page or the result.
    QTest::newRow("definition line of 60,000 characters")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/long.ts", "-d", "data/db/globins", "-F", "F", "-o",
                 "temp/long.htm", "-T", "T"})
        << args({"blastp", "-query", "temp/long.ts", "-db", "data/db/globins", "-seg", "no"});
    // taskset ties the tool and its children to processor 0, so the search cannot leave another
    // one idle.
    QTest::newRow("one processor")
        << "taskset -c 0 blastall"
        << args({"-p", "blastp", "-i", "temp/2.ts", "-d", "data/db/globins", "-o", "temp/one.htm",
                 "-T", "T"})
        << args({"blastp", "-query", "temp/2.ts", "-db", "data/db/globins", "-seg", "yes"});
    // A search that leaves processors idle, and one of several queries, get a twin search.
    QTest::newRow("one thread of several")
        << "taskset -c 0,1 blastall"
        << args({"-p", "blastp", "-i", "temp/2.ts", "-d", "data/db/globins", "-a", "1", "-o",
                 "temp/twin.htm", "-T", "T"})
        << args({"blastp", "-query", "temp/2.ts", "-db", "data/db/globins", "-seg", "yes"});
    // The rows of both queries are compared in one list, so the queries must keep their order in
    // the result.
    QTest::newRow("two queries") << "blastall"
                                 << args({"-p", "blastp", "-i", "temp/12.ts", "-d",
                                          "data/db/globins", "-o", "temp/two.htm", "-T", "T"})
                                 << args({"blastp", "-query", "temp/12.ts", "-db",
                                          "data/db/globins", "-seg", "yes"});
}

// archived says where the page should come from: true when blast_formatter writes it from an
// archive, false when the search writes it and a twin search supplies the result. The rows with
// "-a 1", with two queries and with bl2seq expect the twin.
void BinToolsTest::pageSameWithResult_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<bool>("archived");
    QTest::newRow("blastall html, every processor")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins", "-M", "BLOSUM62", "-e",
                 "10.0", "-F", "F", "-o", "temp/same.htm", "-T", "T"})
        << true;
    // With hit counts and -I the page differs from a default one, so these options must reach the
    // formatter too.
    QTest::newRow("blastall text, hit counts, identifiers shown")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/2.ts", "-d", "data/db/globins", "-v", "4", "-b", "2",
                 "-I", "T", "-o", "temp/same.txt"})
        << true;
    QTest::newRow("blastall html, one thread")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins", "-a", "1", "-o",
                 "temp/same.htm", "-T", "T"})
        << false;
    QTest::newRow("blastall html, two queries")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/12.ts", "-d", "data/db/globins", "-o", "temp/same.htm",
                 "-T", "T"})
        << false;
    QTest::newRow("bl2seq") << "bl2seq"
                            << args({"-i", "temp/n1.ts", "-j", "temp/n2.ts", "-p", "blastn", "-o",
                                     "temp/same.htm", "-T", "T"})
                            << false;
}

// The page with a result beside it is the one the search writes without it: byte for byte
// when a twin search writes the result, and apart from what BLAST+'s formatter prints
// differently when both come from the archive (its Lambda blocks lack the search's "a",
// "alpha" and "sigma" columns; the trailer names the formatter too).
void BinToolsTest::pageSameWithResult()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, legacy);
    QFETCH(bool, archived);
    // The name after "-o"; the rows place that option at different positions.
    const QString report = at(legacy.at(legacy.indexOf(QStringLiteral("-o")) + 1));
    const QString json = seqdock::tools::resultFilesFor(report).json;
    // Removed first, so that the check after the plain run shows that this run wrote no result.
    QFile::remove(json);
    const Run plain = run(bin(tool), legacy, QString(), false);
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.standardError));
    // Read before the second run, which writes its page to the same name.
    const QByteArray without = readAll(report);
    QVERIFY(!QFile::exists(json));
    const Run kept = run(bin(tool), legacy);
    QVERIFY2(kept.exitCode == 0, qPrintable(kept.standardError));
    QVERIFY(without.contains("Score ="));
    const QByteArray with = readAll(report);
    // The trailer shows which way the page was made, so a row fails when the tool takes the other
    // way, even if the pages agree.
    QCOMPARE(with.contains("BLAST+ formatter: blast_formatter -archive"), archived);
    if (archived) {
        // Drops the trailer from "BLAST+ command:" on, and cuts a "Lambda" heading and the line of
        // values below it to three columns: "Lambda K H a alpha" becomes "Lambda K H". The
        // remaining lines must match exactly.
        auto comparable = [](const QByteArray &page) {
            QByteArrayList lines = page.left(page.indexOf("BLAST+ command:")).split('\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (!lines[i].startsWith("Lambda"))
                    continue;
                for (qsizetype j = i; j <= i + 1 && j < lines.size(); ++j)
                    lines[j] = lines[j].simplified().split(' ').mid(0, 3).join(' ');
            }
            return lines;
        };
        // Makes sure the plain page has the extra columns, so the trimming above is really needed
        // for the comparison.
        QVERIFY(without.contains("alpha"));
        QCOMPARE(comparable(with), comparable(without));
    } else {
        QCOMPARE(with, without);
    }
    QVERIFY(seqdock::search::readBlastJsonFile(json).ok());
}

// pageLine tells whether the tool should announce its page on standard output. The first three
// rows do; a failed search and a run that keeps no result stay silent, the first with exit code 1
// and the second with 0.
void BinToolsTest::pageLineAfterCompletePage_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<bool>("keepResults");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("pageLine");
    const QStringList blastp = args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins",
                                     "-o", "temp/early.htm", "-T", "T"});
    QTest::newRow("blastall") << "blastall" << blastp << true << 0 << true;
    QTest::newRow("blastall, one thread")
        << "blastall" << blastp + args({"-a", "1"}) << true << 0 << true;
    QTest::newRow("bl2seq") << "bl2seq"
                            << args({"-i", "temp/n1.ts", "-j", "temp/n2.ts", "-p", "blastn", "-o",
                                     "temp/early.htm", "-T", "T"})
                            << true << 0 << true;
    QTest::newRow("failed search") << "blastall"
                                   << args({"-p", "blastp", "-i", "temp/1.ts", "-d",
                                            "data/db/nosuchdb", "-o", "temp/early.htm", "-T", "T"})
                                   << true << 1 << false;
    QTest::newRow("result not kept") << "blastall" << blastp << false << 0 << false;
}

// The tool says "page" only once its page is complete (what the program then shows is what
// it finally leaves) and only when the search succeeded; a twin still running then runs idle.
void BinToolsTest::pageLineAfterCompletePage()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, legacy);
    QFETCH(bool, keepResults);
    QFETCH(int, exitCode);
    QFETCH(bool, pageLine);
    const QString report = at(QStringLiteral("temp/early.htm"));
    // A page from the previous row must not be taken for this one's.
    QFile::remove(report);
    // Not through run(), which waits for the end: this test has to look at the page while the tool
    // may still be working.
    QProcess p;
    p.setWorkingDirectory(m_app);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (keepResults)
        env.insert(QStringLiteral("SEQDOCK_KEEP_RESULTS"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("SEQDOCK_KEEP_RESULTS"));
    p.setProcessEnvironment(env);
    QByteArrayList lines;
    QByteArray pageThen;
    QList<int> twinPolicies;
    // Reads the page the moment the line arrives, so that it can be compared with the page at the
    // end. canReadLine() holds back a line that has come in part.
    connect(&p, &QProcess::readyReadStandardOutput, this, [&] {
        while (p.canReadLine()) {
            lines << p.readLine();
            pageThen = readAll(report);
            // The twin, if it still runs: the tool's child searching for -outfmt 15 (the
            // formatter writing it from an archive searches nothing).
            const QString tid = QString::number(p.processId());
            for (const QByteArray &child :
                 readAll(QStringLiteral("/proc/%1/task/%1/children").arg(tid)).split(' ')) {
                // Arguments in cmdline are separated by NUL bytes. For a child that has ended the
                // file is empty or gone, and then no "-outfmt" is found.
                const QByteArrayList argv =
                    readAll(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(child)))
                        .split('\0');
                const qsizetype outfmt = argv.indexOf("-outfmt");
                // toInt() is 0 for the empty piece the split leaves at the end, and value() gives
                // an empty text past the end of the list.
                if (child.toInt() > 0 && outfmt >= 0 && argv.value(outfmt + 1) == "15" &&
                    !argv.value(0).endsWith("blast_formatter"))
                    twinPolicies << sched_getscheduler(child.toInt());
            }
        }
    });
    p.start(bin(tool), legacy);
    QVERIFY(p.waitForStarted());
    // Runs the event loop while it waits, which the handler above needs to be called.
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 300000);
    QCOMPARE(p.exitCode(), exitCode);
    // Exactly one line, or none: repeated announcements or other output on standard output fail as
    // well.
    QCOMPARE(lines, pageLine ? QByteArrayList{"page\n"} : QByteArrayList{});
    if (pageLine) {
        QVERIFY(pageThen.contains("BLAST+ command:"));
        // What was there at the announcement must equal what is there after the end, so nothing
        // may touch the page once it is announced.
        QCOMPARE(pageThen, readAll(report));
    }
    // The list is empty when no twin was seen running, for example because it had already ended;
    // then there is nothing to check.
    for (int policy : twinPolicies)
        QCOMPARE(policy, SCHED_IDLE);
}

// The normal row is the counterpart: it shows that the low priority comes from the argument and
// not from the way children are started.
void BinToolsTest::idleChildYields_data()
{
    QTest::addColumn<bool>("idle");
    QTest::newRow("idle") << true;
    QTest::newRow("normal") << false;
}

// A child started idle gets the processors only when nothing else wants them.
void BinToolsTest::idleChildYields()
{
    QFETCH(bool, idle);
    using seqdock::tools::ChildProcess;
    // sleep is there to be looked at: its 60 seconds outlast the checks, and it is killed
    // afterwards.
    ChildProcess child;
    QVERIFY(child.start(seqdock::tools::findOnPath(QStringLiteral("sleep")), {QStringLiteral("60")},
                        false, QString(),
                        idle ? ChildProcess::Priority::Idle : ChildProcess::Priority::Normal));
    // Both values are read while the child lives; after finish() its process id no longer stands
    // for it.
    const int policy = sched_getscheduler(child.pid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(child.pid()));
    child.kill();
    // A child ended by a signal reports 128 plus the signal's number, as shells do: 128 + 9 = 137
    // here.
    QCOMPARE(child.finish(), 128 + SIGKILL);
    // Either the idle scheduling policy or the lowest nice value, 19, will do. A normal child must
    // have the nice value of the test itself, which need not be 0.
    if (idle)
        QVERIFY2(policy == SCHED_IDLE || nice == 19, qPrintable(QString::number(policy)));
    else
        QVERIFY(policy != SCHED_IDLE && nice == getpriority(PRIO_PROCESS, 0));
}

// The added arguments choose the way the result is made: none leaves it to the archive, "-a 1"
// asks for a twin search.
void BinToolsTest::failedResultLeavesPage_data()
{
    QTest::addColumn<QStringList>("more");
    QTest::newRow("from the archive") << QStringList();
    QTest::newRow("from a twin search") << args({"-a", "1"});
}

// A JSON result that cannot be written leaves the page and no result, and says why.
void BinToolsTest::failedResultLeavesPage()
{
    QFETCH(QStringList, more);
    const QString report = QStringLiteral("temp/nojson.htm");
    const QString json = at(QStringLiteral("temp/nojson.json"));
    // Planted so that the last check shows the old result was removed, not just that no new one
    // was written.
    writeFile(json, "an older result");
    // BLAST+ cannot write its JSON where a folder stands.
    QVERIFY(QDir().mkpath(json + QStringLiteral(".part")));
    const Run r = run(bin(QStringLiteral("blastall")),
                      args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins", "-o",
                            "temp/nojson.htm", "-T", "T"}) +
                          more);
    // rmdir() succeeds only on an existing, empty folder, so the tool must have left it alone. It
    // also clears the way for the next row.
    QVERIFY(QDir().rmdir(json + QStringLiteral(".part")));
    // The search itself succeeded, so losing the result must not turn into a failing exit code.
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    QVERIFY2(r.standardError.contains(QLatin1String("no JSON result")),
             qPrintable(r.standardError));
    QVERIFY(readAll(at(report)).contains("Score ="));
    QVERIFY(!QFile::exists(json));
}

// Runs the tool, reads the JSON result beside its report, turns it into tabular rows and compares
// these with what BLAST+ writes for "-outfmt 6". Then the same line is run with a query that does
// not exist, to see the result go.
void BinToolsTest::resultBesideReportEqualsTabular()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, direct);
    const QString report = legacy.at(legacy.indexOf(QStringLiteral("-o")) + 1);
    // Replaces the report's ending: temp/blastp1.htm gives temp/blastp1.json, and temp/few.txt
    // gives temp/few.json.
    const QString json =
        report.left(report.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".json");
    writeFile(at(json), "an older result");
    // "taskset -c 0 blastall" becomes the program taskset with "-c", "0" and the full path of
    // blastall; plain "blastall" becomes the program itself and leaves no words. The split comes
    // before bin() adds the folder, so a blank in that path does no harm.
    QStringList words = tool.split(QLatin1Char(' '));
    const QString program = words.size() > 1 ? words.takeFirst() : bin(words.takeFirst());
    if (!words.isEmpty())
        words.last() = bin(words.last());
    const Run ours = run(program, words + legacy);
    QVERIFY2(ours.exitCode == 0, qPrintable(ours.standardError));
    const QByteArray page = readAll(at(report));
    QVERIFY(page.contains("Score =") && page.contains("BLAST+ command: blastp -query"));
    // The unfinished name must be gone once the tool has ended well.
    QVERIFY(!QFile::exists(at(json) + QStringLiteral(".part")));

    // The first item is the program and the rest its arguments; the tabular output options are
    // added here.
    const Run theirs =
        run(direct.first(), direct.mid(1)
                                << QStringLiteral("-outfmt") << QStringLiteral("6")
                                << QStringLiteral("-out") << QStringLiteral("temp/direct.tsv"));
    QVERIFY2(theirs.exitCode == 0, qPrintable(theirs.standardError));
    const seqdock::search::BlastResultRead read = seqdock::search::readBlastJsonFile(at(json));
    QVERIFY2(read.ok(), qPrintable(read.error));
    // One row for each HSP, by query, then hit, then HSP, the order in which BLAST+ writes its
    // table.
    QStringList rows;
    for (const seqdock::search::QueryResult &query : read.result.queries) {
        for (const seqdock::search::Hit &hit : query.hits) {
            for (const seqdock::search::Hsp &hsp : hit.hsps)
                rows << seqdock::search::tabularFields(query, hit, hsp).join(QLatin1Char('\t'));
        }
    }
    QStringList expected = QString::fromUtf8(readAll(at(QStringLiteral("temp/direct.tsv"))))
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards against two empty lists being equal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(rows, expected);

    // A search that fails leaves no result of an earlier run behind.
    QStringList failing = legacy;
    failing[failing.indexOf(QStringLiteral("-i")) + 1] = QStringLiteral("temp/no such query.ts");
    QVERIFY(run(program, words + failing).exitCode != 0);
    QVERIFY(!QFile::exists(at(json)));
}

// One row for each kind of search: protein against protein, nucleotide against nucleotide, and
// translated nucleotide against protein.
void BinToolsTest::bl2seqDesignValues_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("subject");
    QTest::newRow("blastp") << "blastp"
                            << "temp/1.ts"
                            << "temp/2.ts";
    QTest::newRow("blastn") << "blastn"
                            << "temp/n1.ts"
                            << "temp/n2.ts";
    QTest::newRow("blastx") << "blastx"
                            << "temp/n1.ts"
                            << "temp/2.ts";
}

void BinToolsTest::bl2seqDesignValues()
{
    QFETCH(QString, program);
    QFETCH(QString, query);
    QFETCH(QString, subject);
    // The report's name holds a blank: for blastp it is "temp/bl blastp.htm".
    const QString report = QStringLiteral("temp/bl %1.htm").arg(program);
    QStringList line = {QStringLiteral("-i"), query,  QStringLiteral("-j"), subject,
                        QStringLiteral("-p"), program};
    // The same options go to the three programs, including those that mean nothing to one of them,
    // such as a matrix for blastn or match scores for blastp. Zeros are passed too. The tool has
    // to turn this into a line BLAST+ accepts, and the search must still find an alignment.
    line << args({"-M", "BLOSUM62", "-G", "0",  "-W", "0",  "-d", "0",  "-X", "0", "-E",
                  "0",  "-q",       "-3", "-r", "1",  "-F", "F",  "-g", "T",  "-o"})
         << report << QStringLiteral("-T") << QStringLiteral("T");
    const Run r = run(bin(QStringLiteral("bl2seq")), line);
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    const QByteArray html = readAll(at(report));
    QVERIFY(html.contains("<HTML>") || html.contains("<html>"));
    QVERIFY2(html.contains("Score =") && html.contains("Identities ="),
             html.left(2000).constData());
    QVERIFY(html.contains("BLAST+ command: " + program.toLatin1()));
}

// The first row uses the database initTestCase() built; the second has one built in a folder whose
// name holds a blank.
void BinToolsTest::formatdbThenFastacmd_data()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("data/db") << "data/db/globins";
    QTest::newRow("folder with a blank") << "data/my dbs/globins";
}

void BinToolsTest::formatdbThenFastacmd()
{
    QFETCH(QString, database);
    // The .psq file shows that the protein database exists already, so only the second row builds
    // one.
    if (!QFile::exists(at(database + QStringLiteral(".psq")))) {
        QVERIFY(QDir().mkpath(QFileInfo(at(database)).absolutePath()));
        QFile::copy(kGlobins, at(database));
        const Run built = run(bin(QStringLiteral("formatdb")),
                              {QStringLiteral("-i"), database, QStringLiteral("-p"),
                               QStringLiteral("T"), QStringLiteral("-o"), QStringLiteral("T")});
        QVERIFY2(built.exitCode == 0, qPrintable(built.standardError));
    }
    const Run r = run(bin(QStringLiteral("fastacmd")),
                      {QStringLiteral("-d"), database, QStringLiteral("-s"),
                       QStringLiteral("HBB_RABIT"), QStringLiteral("-l"), QStringLiteral("60"),
                       QStringLiteral("-o"), QStringLiteral("temp/temseq")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    const QList<QByteArray> lines = readAll(at(QStringLiteral("temp/temseq"))).split('\n');
    // At least the definition line, one full line of sequence and what follows it, so that the
    // indexes below are valid.
    QVERIFY(lines.size() >= 3);
    // The identifier whole, as fastacmd wrote it.
    QVERIFY2(lines.at(0).startsWith(">lcl|HBB_RABIT"), lines.at(0).constData());
    // The width asked for with "-l 60" must be exact.
    QCOMPARE(lines.at(1).size(), 60);
    QVERIFY(lines.at(1).startsWith("VHLSSEEKSAVTALWGKV"));
    // No scratch folder of the build is left beside the database.
    const QStringList left = QDir(QFileInfo(at(database)).absolutePath())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : left)
        QVERIFY2(!name.startsWith(QLatin1String(".formatdb")), qPrintable(name));
}

void BinToolsTest::fastacmdNothingFoundLeavesEmptyFile()
{
    // An earlier fetch under the same name. A reader that ignores the exit code must find an empty
    // file, not this old sequence.
    writeFile(at(QStringLiteral("temp/temseq")), ">older fetch\nMKV\n");
    const Run r = run(
        bin(QStringLiteral("fastacmd")),
        args({"-d", "data/db/globins", "-s", "NO_SUCH_ENTRY", "-l", "60", "-o", "temp/temseq"}));
    QVERIFY(r.exitCode != 0);
    QVERIFY(QFile::exists(at(QStringLiteral("temp/temseq"))));
    QCOMPARE(QFileInfo(at(QStringLiteral("temp/temseq"))).size(), 0);
}

// Inputs that the strict way of building refuses but that must still end in a usable database;
// note is a part of the message that has to tell the user about it.
void BinToolsTest::formatdbMessyFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("fasta");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("note");

    // Two records share the identifier "same", which does not allow an index by identifier.
    QTest::newRow("duplicate identifier")
        << "dup" << QByteArray(">same one\nMKVLAAGIVALLLAA\n>same two\nMKVLAAGIVGLLLAA\n") << "T"
        << "without -parse_seqids";
    // The first identifier is 60 letters and a digit, 61 characters, against the limit of 50.
    QTest::newRow("identifier over 50 characters")
        << "long"
        << QByteArray(">" + QByteArray(60, 'A') + "1 long\nMKVLAAGIVAL\n>short\nMKKKLLL\n") << "T"
        << "without -parse_seqids";
    // Protein letters read as nucleotides: the build has to go through, with a message about the
    // invalid residues.
    QTest::newRow("protein built as nucleotide") << "protnuc" << readAll(kGlobins) << "F"
                                                 << "invalid residues";
}

void BinToolsTest::formatdbMessyFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, fasta);
    QFETCH(QString, kind);
    QFETCH(QString, note);
    const QString input = QStringLiteral("data/db/") + name;
    writeFile(at(input), fasta);
    const Run r =
        run(bin(QStringLiteral("formatdb")), {QStringLiteral("-i"), input, QStringLiteral("-p"),
                                              kind, QStringLiteral("-o"), QStringLiteral("T")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    QVERIFY2(r.standardError.contains(note), qPrintable(r.standardError));
    // At most three lines, so that makeblastdb's own complaints do not flood the message.
    QVERIFY2(r.standardError.count(QLatin1Char('\n')) <= 3, qPrintable(r.standardError));
    // The file of sequences ends in .psq for a protein database and in .nsq for a nucleotide one.
    const QString marker =
        kind == QLatin1String("T") ? QStringLiteral(".psq") : QStringLiteral(".nsq");
    QVERIFY(QFile::exists(at(input + marker)));
}

void BinToolsTest::formatdbFailureLeavesNoDatabase()
{
    // An input of no bytes, from which no database can be made.
    writeFile(at(QStringLiteral("data/db/empty")), QByteArray());
    const Run r =
        run(bin(QStringLiteral("formatdb")), args({"-i", "data/db/empty", "-p", "T", "-o", "T"}));
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.standardError.contains(QLatin1String("data/db/empty is empty")),
             qPrintable(r.standardError));
    // "empty.*" matches files a build would leave but not the input "empty" itself, which has no
    // ending. Hidden entries are included for the scratch folder.
    const QStringList left =
        QDir(at(QStringLiteral("data/db")))
            .entryList({QStringLiteral("empty.*"), QStringLiteral(".formatdb*")},
                       QDir::AllEntries | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// reason is a text the page must hold. It comes from BLAST+ in some rows and from the tool's own
// check of its arguments in the E-value row, where the quotes appear escaped as in any HTML text.
void BinToolsTest::failingSearchExplainsInReport_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("database gone") << "blastall"
                                   << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/gone",
                                            "-o", "temp/fail.htm", "-T", "T"})
                                   << "No alias or index file found";
    QTest::newRow("query file missing") << "bl2seq"
                                        << args({"-i", "temp/none.ts", "-j", "temp/2.ts", "-p",
                                                 "blastp", "-o", "temp/fail.htm", "-T", "T"})
                                        << "none.ts";
    QTest::newRow("E-value text") << "blastall"
                                  << args({"-p", "blastp", "-i", "temp/1.ts", "-d",
                                           "data/db/globins", "-e", "ten", "-o", "temp/fail.htm",
                                           "-T", "T"})
                                  << "bad value &quot;ten&quot; for -e";
    // Both numbers are valid by themselves; the search refuses the pair, so this failure arises
    // later than that of an unreadable value.
    QTest::newRow("gap costs the matrix lacks")
        << "blastall"
        << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins", "-G", "3", "-E", "3",
                 "-o", "temp/fail.htm", "-T", "T"})
        << "Gap existence and extension values of 3 and 3 not supported";
}

void BinToolsTest::failingSearchExplainsInReport()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, line);
    QFETCH(QString, reason);
    // The older report must give way to the explanation, or a reader would take it for the result
    // of this run.
    writeFile(at(QStringLiteral("temp/fail.htm")), "an older report");
    const Run r = run(bin(tool), line);
    QVERIFY(r.exitCode != 0);
    // No line break after trimming means one line at most, short enough to show as a message.
    QCOMPARE(r.standardError.trimmed().count(QLatin1Char('\n')), 0);
    const QString page = QString::fromUtf8(readAll(at(QStringLiteral("temp/fail.htm"))));
    // The page starts afresh with the document type, so nothing was appended to the older report.
    QVERIFY(page.startsWith(QLatin1String("<!DOCTYPE html>")));
    QVERIFY2(page.contains(reason), qPrintable(page));
}

// report is empty for the two tools that write no report page; for them the message on standard
// error is enough.
void BinToolsTest::missingBlastNamesPackage_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("report");
    QTest::newRow("blastall") << "blastall"
                              << args({"-p", "blastp", "-i", "temp/1.ts", "-d", "data/db/globins",
                                       "-o", "temp/nb.htm", "-T", "T"})
                              << "temp/nb.htm";
    QTest::newRow("bl2seq") << "bl2seq"
                            << args({"-i", "temp/1.ts", "-j", "temp/2.ts", "-p", "blastp", "-o",
                                     "temp/nb2.htm", "-T", "T"})
                            << "temp/nb2.htm";
    QTest::newRow("formatdb") << "formatdb" << args({"-i", "data/db/globins", "-p", "T", "-o", "T"})
                              << "";
    QTest::newRow("fastacmd") << "fastacmd"
                              << args({"-d", "data/db/globins", "-s", "HBB_RABIT", "-l", "60", "-o",
                                       "temp/temseq"})
                              << "";
}

void BinToolsTest::missingBlastNamesPackage()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, line);
    QFETCH(QString, report);
    // PATH is the empty folder, so the tool is started by its full path and then fails to find
    // BLAST+.
    const Run r = run(bin(tool), line, m_emptyPath);
    // 127 is the code shells use for a command that was not found, which sets this case apart from
    // a search that failed.
    QCOMPARE(r.exitCode, 127);
    QVERIFY2(r.standardError.contains(QLatin1String("install the Debian package ncbi-blast+")),
             qPrintable(r.standardError));
    if (!report.isEmpty())
        QVERIFY(readAll(at(report)).contains("install the Debian package ncbi-blast+"));
}

// report tells whether a good result is expected. The FASTA file in the second row exists and can
// be read but is no profile, so hmmsearch itself has to refuse it.
void BinToolsTest::hmmsearchScript_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("withHmmer");
    QTest::addColumn<bool>("report");
    QTest::newRow("packaged profile") << kProfile << true << true;
    QTest::newRow("not a profile") << "data/db/globins" << true << false;
    QTest::newRow("hmmer missing") << kProfile << false << false;
}

void BinToolsTest::hmmsearchScript()
{
    QFETCH(QString, profile);
    QFETCH(bool, withHmmer);
    QFETCH(bool, report);
    // Both names hold a blank. The script is given the first; the table of domains is expected
    // beside it under the ending .domtbl.
    const QString output = QStringLiteral("temp/hmm search.txt");
    const QString domains = QStringLiteral("temp/hmm search.domtbl");
    writeFile(at(output), "an older result");
    writeFile(at(domains), "an older table");
    // The shell is named by its full path because PATH is the empty folder in the last row.
    const Run r = run(
        QStringLiteral("/bin/sh"),
        {bin(QStringLiteral("hmmsearch.sh")), profile, QStringLiteral("data/db/globins"), output},
        withHmmer ? QString() : m_emptyPath);
    const QByteArray text = readAll(at(output));
    if (report) {
        QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
        QVERIFY(text.contains("Query:") && text.contains("MYG_HORSE"));
        // Reading the table through the program's own reader shows that the script asked for the
        // format this reader understands.
        const seqdock::search::HmmResultRead table =
            seqdock::search::readDomainTableFile(at(domains));
        QVERIFY2(table.ok(), qPrintable(table.error));
        QVERIFY(!table.result.targets.isEmpty());
    } else {
        // On failure the table may be missing or empty, while the output file has to exist and be
        // empty; the older contents planted above must be gone from both.
        QVERIFY(!QFile::exists(at(domains)) || readAll(at(domains)).isEmpty());
        QVERIFY(r.exitCode != 0);
        QVERIFY(QFile::exists(at(output)));
        QCOMPARE(text.size(), 0);
        if (!withHmmer)
            QVERIFY(r.standardError.contains(QLatin1String("Debian package hmmer")));
    }
}

// Needs no display, since it makes a QCoreApplication. The moc output is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(BinToolsTest)
#include "bintoolstest.moc"
