// The cluster batch: its sbatch line, job script and readings of Slurm's output, and whole
// batches on a real one-node Slurm cluster started for the test, against the same batch run on
// this computer.
#include "batch/slurmbatch.h"
#include "batch/slurmcommands.h"
#include "slurmsubmit.h"
#include "slurmtestcluster.h"
#include "testappfolder.h"
#include "tools/chunkrun.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <signal.h>

#include <numeric>

using namespace seqdock;

// Checks the cluster batch at two levels: the texts exchanged with Slurm, tried as plain calls or
// run by /bin/sh, and whole batches submitted to a real cluster. initTestCase starts that cluster
// once and prepares an application folder with a formatted database; the tests that need them
// share both and skip when needCluster() is false. A cluster test writes query files with
// writeQueries(), submits, waits for the finished signal and then reads the destination folder.
// Environment variables belong to the whole process, so a test that changes them holds an
// EnvironmentGuard.
Q_DECLARE_METATYPE(seqdock::ClusterSettings)

namespace
{

// Serves as the database and as the source of the queries, so each query searches a database that
// contains it. Where the file is absent, initTestCase fails at its copy instead of skipping.
const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");

// One search for all the batches here. The local and the cluster run must use the same settings,
// because clusterReportsEqualLocal compares their files byte for byte.
const BatchSettings kSearch{QStringLiteral("blastp"), QStringLiteral("globins"),
                            QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

// A file that is missing or cannot be opened reads as empty, so callers judge the content and need
// no separate check that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The records of a FASTA text, each with its header line.
QList<QByteArray> records(const QByteArray &fasta)
{
    QList<QByteArray> found;
    // Text before the first '>' is skipped, and a text without one gives an empty list.
    qsizetype start = fasta.indexOf('>');
    while (start >= 0) {
        // Only a '>' at the start of a line opens a record, so one inside a header does no harm.
        // In ">a\nMV\n>b\nGH\n" the search from 0 finds the line break at 5: the first record is
        // the 6 bytes from 0, its line break included, and the next starts at 6. For the last
        // record next is -1, and mid() with length -1 takes the rest.
        const qsizetype next = fasta.indexOf("\n>", start);
        found.append(fasta.mid(start, next < 0 ? -1 : next + 1 - start));
        start = next < 0 ? -1 : next + 1;
    }
    return found;
}

// Hidden entries and subfolders are listed too, so a forgotten work folder shows up. The order is
// sorted, which lets two folders be compared as lists; a folder that does not exist gives an empty
// list.
QStringList visibleFiles(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// What is left of the batch in a folder besides the reports: the work folder, partial files.
QStringList leftovers(const QString &folder)
{
    QStringList left;
    // Goes by the leading dot alone: a stray file without one is not reported here, and tests that
    // must rule it out compare visibleFiles() instead.
    for (const QString &name : visibleFiles(folder))
        if (name.startsWith(u'.'))
            left.append(name);
    return left;
}

// Job ids the cluster still holds (pending or running).
QByteArray queuedJobs()
{
    QProcess squeue;
    // squeue asks the cluster that SLURM_CONF names at this moment, so the answer depends on which
    // cluster the test has selected. Empty output means an empty queue, but also a squeue that
    // could not run; tests that changed PATH put it back before calling this.
    squeue.start(QStringLiteral("squeue"),
                 {QStringLiteral("-h"), QStringLiteral("-o"), QStringLiteral("%A")});
    squeue.waitForFinished(10000);
    return squeue.readAllStandardOutput().trimmed();
}

// Restores an environment variable when the test ends, however it ends.
struct EnvironmentGuard {
    // The pointer is kept, not the text, so the name must outlive the guard; the string literals
    // used here do.
    explicit EnvironmentGuard(const char *name)
        : name(name), wasSet(qEnvironmentVariableIsSet(name)), value(qgetenv(name))
    {
    }
    ~EnvironmentGuard()
    {
        // qgetenv gives an empty value both for an empty variable and for one that is not set.
        // wasSet tells them apart, so a variable that did not exist is removed again rather than
        // left empty.
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    const char *name;
    bool wasSet;
    QByteArray value;
};

// An application folder whose chunk program first marks that its task started (a file
// "started-<task>-<restarts>" in marks) and waits while marks/hold exists, then runs the real
// one: a test holds a task running until its node fails. Everything else links to appDir.
bool writeHeldAppFolder(const QString &folder, const QString &appDir, const QString &marks)
{
    // Resolved through links, so that the new links and the script's exec line name the folder
    // that really holds the programs.
    const QDir realBin(QFileInfo(appDir + QStringLiteral("/bin")).canonicalFilePath());
    // bin becomes a real folder because one of its entries will differ, while data is a single
    // link and the database is shared with appDir. The folder must exist before the link is made
    // in it.
    if (!QDir().mkpath(folder + QStringLiteral("/bin")) || !QDir().mkpath(marks) ||
        !QFile::link(appDir + QStringLiteral("/data"), folder + QStringLiteral("/data")))
        return false;
    const QString chunk = QStringLiteral("blastchunk");
    // blastchunk is left out of the links: opening a link for writing would follow it and
    // overwrite the real program with the script.
    for (const QString &name : realBin.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name != chunk &&
            !QFile::link(realBin.filePath(name), folder + QStringLiteral("/bin/") + name))
            return false;
    QFile held(folder + QStringLiteral("/bin/") + chunk);
    // SLURM_RESTART_COUNT is not set on a first run, hence the default 0: task 0 leaves
    // started-0-0, and after one requeue started-0-1. The mark comes before the wait, so a test
    // can see that the task has started while it is still held. exec puts the real program in the
    // shell's place, and its exit status becomes the task's. Both paths go through one arg() call,
    // so a %2 inside the first path is not replaced.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "marks=%1\n"
                       "touch \"$marks/started-$SLURM_ARRAY_TASK_ID-${SLURM_RESTART_COUNT:-0}\"\n"
                       "while [ -e \"$marks/hold\" ]; do sleep 0.1; done\n"
                       "exec %2 \"$@\"\n")
            .arg(shellQuoted(marks), shellQuoted(realBin.filePath(chunk)));
    // The file closes when the function returns, so the whole script is on disk before a caller
    // submits anything that runs it.
    return held.open(QIODevice::WriteOnly) && held.write(script.toUtf8()) > 0 &&
           held.setPermissions(held.permissions() | QFileDevice::ExeOwner);
}

// One field of squeue -O for the tasks of a job still queued, a line each.
QByteArray queuedField(const QString &jobId, const QString &field)
{
    QProcess squeue;
    // -r gives each array task its own line. A batch of several tasks therefore returns several
    // lines, and a comparison with a single value, as in requeueAfterNodeFailure, needs a batch of
    // one task.
    squeue.start(QStringLiteral("squeue"),
                 {QStringLiteral("-h"), QStringLiteral("-r"), QStringLiteral("-j"), jobId,
                  QStringLiteral("-O"), field + u':'});
    squeue.waitForFinished(10000);
    return squeue.readAllStandardOutput().trimmed();
}

} // namespace

// Qt Test runs the slots in the order of their declaration, with initTestCase first and
// cleanupTestCase last. The tests of texts and scripts come before those that submit batches, and
// they also run where Slurm is not installed, because initTestCase then records a reason and
// returns without failing.
class SlurmBatchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void shellQuotedReadsBack_data();
    void shellQuotedReadsBack();
    void taskCount_data();
    void taskCount();
    void timeLimitSeconds_data();
    void timeLimitSeconds();
    void chunkPlan_data();
    void chunkPlan();
    void sbatchLine_data();
    void sbatchLine();
    void requeuedOnce_data();
    void requeuedOnce();
    void taskRounds_data();
    void taskRounds();
    void slurmOutput();
    void clusterSettings();

    void slurmMissing_data();
    void slurmMissing();

    void clusterReportsEqualLocal();
    void failingTaskOthersFinish();
    void commandsLeaveTheThreadFree();
    void cancelBeforeSubmittingSubmitsNothing();
    void cancelLeavesOnlyCompleteReports_data();
    void cancelLeavesOnlyCompleteReports();
    void workFolderReportsMovedToDestination();
    void cancelKeepsFinishedChunksAndResumes_data();
    void cancelKeepsFinishedChunksAndResumes();
    void missingResultsOnly_data();
    void missingResultsOnly();
    void requeueAfterNodeFailure_data();
    void requeueAfterNodeFailure();
    void fixtureLeavesNothingBehind();

private:
    bool needCluster();
    QList<BatchQuery> writeQueries(const QString &folder, int count, const QString &reports);

    // The cluster tests share one queue, so a job left behind by one test would show in the next
    // one's queuedJobs() check. requeueAfterNodeFailure and fixtureLeavesNothingBehind start
    // clusters of their own.
    SlurmTestCluster m_cluster;
    // Why the cluster tests cannot run here, shown by their QSKIP; empty when the programs were
    // found.
    QString m_skip;
    // Stays null until the shared cluster has started, which is why slurmMissing tests it before
    // use.
    std::unique_ptr<TestAppFolder> m_app;
};

void SlurmBatchTest::initTestCase()
{
    const QStringList missing = SlurmTestCluster::missingPrograms();
    if (!missing.isEmpty()) {
        // A QSKIP in initTestCase would skip the whole class, including the tests that need no
        // cluster. The reason is kept instead, and each cluster test skips by itself.
        m_skip = QStringLiteral("Slurm is not installed (packages slurm-wlm, munge): missing ") +
                 missing.join(QStringLiteral(", "));
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("blastp")).isEmpty()) {
        m_skip = QStringLiteral("BLAST+ is not installed (package ncbi-blast+)");
        return;
    }
    const QString error = m_cluster.start(4);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    m_app = std::make_unique<TestAppFolder>(true);
    // QFile::copy creates no folders, so the database folder has to exist first.
    QVERIFY(QDir().mkpath(m_app->paths().dbPath));
    QVERIFY(QFile::copy(kGlobins, m_app->path(QStringLiteral("data/db/globins"))));
    QProcess formatdb;
    // The database path is relative and resolves against this folder. It is the same
    // data/db/globins that the search's -d switch names, so formatdb and the searches must agree
    // on it.
    formatdb.setWorkingDirectory(m_app->paths().appDir);
    formatdb.start(m_app->path(QStringLiteral("bin/formatdb")),
                   {QStringLiteral("-i"), QStringLiteral("data/db/globins"), QStringLiteral("-p"),
                    QStringLiteral("T"), QStringLiteral("-o"), QStringLiteral("T")});
    QVERIFY(formatdb.waitForFinished(60000));
    QCOMPARE(formatdb.exitCode(), 0);
}

void SlurmBatchTest::cleanupTestCase()
{
    m_cluster.stop();
}

// Every cluster test has to ask this before it touches m_app or submits. A cluster that has
// stopped since the start counts as absent too.
bool SlurmBatchTest::needCluster()
{
    return m_skip.isEmpty() && m_cluster.isRunning() && m_app;
}

QList<BatchQuery> SlurmBatchTest::writeQueries(const QString &folder, int count,
                                               const QString &reports)
{
    // Both folders are made here, but of the reports only the paths exist: the batch has to write
    // the files.
    QDir().mkpath(folder);
    QDir().mkpath(reports);
    const QList<QByteArray> all = records(readAll(kGlobins));
    QList<BatchQuery> queries;
    // The list ends with the records of the source file, so it can be shorter than count; an empty
    // list means a file could not be written. Callers compare the size first, because later checks
    // index the list. Query 0 is read from "query 0's.fa" and reports to "query 0's.htm".
    for (int i = 0; i < count && i < all.size(); ++i) {
        // Names with a blank and a quote: every path crosses the job script.
        const QString name = QStringLiteral("query %1's").arg(i);
        QFile file(folder + u'/' + name + QStringLiteral(".fa"));
        if (!file.open(QIODevice::WriteOnly) || file.write(all[i]) != all[i].size())
            return {};
        queries.append({file.fileName(), reports + u'/' + name + QStringLiteral(".htm")});
    }
    return queries;
}

void SlurmBatchTest::shellQuotedReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("data/db/globins");
    QTest::newRow("blank") << QStringLiteral("/tmp/seqdock test/a b.fa");
    QTest::newRow("single quote") << QStringLiteral("it's 'quoted'");
    QTest::newRow("shell specials") << QStringLiteral("$HOME `id` $(id) \\ \" ; & | * ? ~");
    QTest::newRow("newline") << QStringLiteral("a\nb");
    QTest::newRow("empty") << QString();
}

// A real shell is the judge, not an expected spelling of the quotes. printf %s repeats its
// argument without adding a line break, so the output must equal the text. Without quotes
// "/tmp/seqdock test/a b.fa" would arrive as three arguments and be printed without its blanks.
void SlurmBatchTest::shellQuotedReadsBack()
{
    QFETCH(QString, text);
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("printf %s ") + shellQuoted(text)});
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), text);
}

// In these rows the count is the smallest of the queries, maxTasks and 1000. Zero queries give
// zero tasks, not one, and 3000 queries with 5000 tasks allowed stop at 1000.
void SlurmBatchTest::taskCount_data()
{
    QTest::addColumn<int>("queries");
    QTest::addColumn<int>("maxTasks");
    QTest::addColumn<int>("tasks");
    QTest::newRow("fewer queries than tasks") << 3 << 16 << 3;
    QTest::newRow("one wave of the throttle") << 200 << 15 << 15;
    QTest::newRow("one task") << 5 << 1 << 1;
    QTest::newRow("no queries") << 0 << 4 << 0;
    QTest::newRow("array size bound") << 3000 << 5000 << 1000;
}

void SlurmBatchTest::taskCount()
{
    QFETCH(int, queries);
    QFETCH(int, maxTasks);
    QFETCH(int, tasks);
    ClusterSettings settings;
    settings.maxTasks = maxTasks;
    QCOMPARE(clusterTaskCount(queries, settings), tasks);
}

void SlurmBatchTest::timeLimitSeconds_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<qint64>("seconds");
    // What the first number means depends on the form: alone it is minutes, so "30" is 1800 s, but
    // after a dash it is hours, so "1-2" is 86400 + 7200 = 93600 s. "1-0:30" adds 30 minutes to
    // the day and gives 88200 s.
    QTest::newRow("minutes") << QStringLiteral("30") << qint64(1800);
    QTest::newRow("minutes:seconds") << QStringLiteral("1:30") << qint64(90);
    QTest::newRow("hours:minutes:seconds") << QStringLiteral("2:00:05") << qint64(7205);
    QTest::newRow("days-hours") << QStringLiteral("1-2") << qint64(93600);
    QTest::newRow("days-hours:minutes") << QStringLiteral("1-0:30") << qint64(88200);
    QTest::newRow("days-hours:minutes:seconds") << QStringLiteral("0-0:0:45") << qint64(45);
    // Zero stands for no limit. A text that cannot be read, such as four fields joined by colons,
    // gives zero as well and so counts as no limit.
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("unlimited") << QStringLiteral("UNLIMITED") << qint64(0);
    QTest::newRow("unreadable") << QStringLiteral("1:2:3:4") << qint64(0);
}

void SlurmBatchTest::timeLimitSeconds()
{
    QFETCH(QString, limit);
    QFETCH(qint64, seconds);
    QCOMPARE(slurmTimeLimitSeconds(limit), seconds);
}

void SlurmBatchTest::chunkPlan_data()
{
    // Query lengths in letters; the chunks the batch must become, and the most letters a chunk
    // of more than one query may hold; a query named "alone" must have a chunk to itself.
    QTest::addColumn<QList<qint64>>("lengths");
    QTest::addColumn<int>("maxTasks");
    QTest::addColumn<int>("chunkLetters");
    QTest::addColumn<QString>("timeLimit");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<qint64>("most");
    QTest::addColumn<int>("alone");
    const QList<qint64> tenShort(10, 100);
    QList<qint64> longFirst{5000};
    longFirst.append(QList<qint64>(20, 100));
    QList<qint64> longInside(8, 50);
    longInside.insert(3, 4000);
    // 10 queries of 100 letters make 1000; at 300 letters a chunk that takes at least 4 chunks,
    // although only one task runs at a time.
    QTest::newRow("short queries, one task at a time")
        << tenShort << 1 << 300 << QString() << 4 << qint64(300) << -1;
    QTest::newRow("a small batch, one task at a time")
        << QList<qint64>{100, 200, 300} << 1 << 1000 << QString() << 1 << qint64(600) << -1;
    // 8 short queries of 50 and one of 4000 make 4400 letters, 5 chunks of at most 1000. The long
    // query at position 3 cannot be split and exceeds the bound by itself, so no short neighbour
    // may wait behind it in the same chunk.
    QTest::newRow("a long query among short ones, one task")
        << longInside << 1 << 1000 << QString() << 5 << qint64(1000) << 3;
    // The 7000 letters would fit the count of 7 chunks by size, but 16 tasks may run at once, so
    // the batch is cut into 16.
    QTest::newRow("a long query among short ones, 16 at once")
        << longFirst << 16 << 1000 << QString() << 16 << qint64(1000) << 0;
    // Three queries cannot make more than three chunks. With one query in each, the letter bound
    // is not looked at, hence the 0.
    QTest::newRow("fewer queries than tasks at once")
        << QList<qint64>{10, 20, 30} << 16 << 1000 << QString() << 3 << qint64(0) << -1;
    QTest::newRow("a query longer than a chunk")
        << QList<qint64>{9000} << 1 << 1000 << QString() << 1 << qint64(0) << 0;
    // A limit of 30 seconds cuts the chunk to a quarter, from 1200 to 300 letters, so 600 letters
    // need two chunks. A minute halves it, as taskRounds_data shows.
    QTest::newRow("a chunk larger than the time limit allows")
        << QList<qint64>(6, 100) << 1 << 1200 << QStringLiteral("0:30") << 2 << qint64(300) << -1;
    // A long limit only leaves the chunk size alone: the 600 letters still fit one chunk of 1200.
    QTest::newRow("a time limit longer than a chunk")
        << QList<qint64>(6, 100) << 1 << 1200 << QStringLiteral("1:00:00") << 1 << qint64(600)
        << -1;
}

void SlurmBatchTest::chunkPlan()
{
    QFETCH(QList<qint64>, lengths);
    QFETCH(int, maxTasks);
    QFETCH(int, chunkLetters);
    QFETCH(QString, timeLimit);
    QFETCH(int, chunks);
    QFETCH(qint64, most);
    QFETCH(int, alone);
    ClusterSettings settings;
    settings.maxTasks = maxTasks;
    settings.chunkLetters = chunkLetters;
    settings.timeLimit = timeLimit;
    QList<BatchQuery> queries;
    qint64 letters = 0;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        // Each query gets its own report name, because queries that share one are kept in the same
        // chunk and would change the plan.
        queries.append({QStringLiteral("q%1.fa").arg(i), QStringLiteral("q%1.htm").arg(i)});
        letters += lengths[i];
    }
    // Two values steer the plan: the number of chunks wanted for the whole batch and, separately,
    // the letters one chunk may hold. The second has to be passed too, since an even split by
    // count would not by itself keep every chunk below the limit.
    const int wanted = clusterChunkCount(letters, int(queries.size()), settings);
    const QList<QList<qsizetype>> plan =
        planBatchChunks(queries, lengths, wanted, clusterChunkLetters(settings));
    QCOMPARE(plan.size(), chunks);
    // Every query once, in list order.
    QList<qsizetype> order;
    // The chunks are joined again in order and compared with 0, 1, 2 and so on, which catches a
    // query that is lost, repeated or moved.
    for (const QList<qsizetype> &chunk : plan) {
        order.append(chunk);
        qint64 sum = 0;
        for (qsizetype i : chunk)
            sum += lengths[i];
        // A chunk of one query is exempt, because a query longer than the bound still has to be
        // searched.
        if (chunk.size() > 1)
            QVERIFY2(sum <= most, qPrintable(QString::number(sum)));
        if (alone >= 0 && chunk.contains(alone))
            QCOMPARE(chunk.size(), 1);
    }
    QList<qsizetype> all(lengths.size());
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(order, all);
}

void SlurmBatchTest::sbatchLine_data()
{
    QTest::addColumn<ClusterSettings>("settings");
    QTest::addColumn<QStringList>("expected");
    const QStringList common{QStringLiteral("--parsable"),
                             QStringLiteral("--job-name=seqdock-batch")};
    // Slurm replaces %a with the array index, so each task writes its own two log files instead of
    // sharing them.
    const QStringList logs{QStringLiteral("--output=/w/logs/task-%a.out"),
                           QStringLiteral("--error=/w/logs/task-%a.err"),
                           QStringLiteral("--ntasks=1"), QStringLiteral("--requeue")};
    // Ten tasks are numbered from 0, hence 0-9, and the number after % is maxTasks, the most that
    // run at once. Empty partition, account and time limit leave their switches out. The script
    // comes last, since sbatch hands whatever follows it to the script.
    ClusterSettings defaults;
    QTest::newRow("defaults") << defaults
                              << common + QStringList{QStringLiteral("--array=0-9%16")} + logs +
                                     QStringList{QStringLiteral("--cpus-per-task=1"),
                                                 QStringLiteral("/w/array.sh")};
    ClusterSettings all;
    all.partition = QStringLiteral("long");
    // The blank shows that the value stays one list element without quotes: these arguments go to
    // sbatch directly, not through a shell.
    all.account = QStringLiteral("lab 7");
    all.maxTasks = 4;
    all.cpusPerTask = 2;
    all.timeLimit = QStringLiteral("1:00:00");
    QTest::newRow("everything set")
        << all
        << common + QStringList{QStringLiteral("--array=0-9%4")} + logs +
               QStringList{QStringLiteral("--cpus-per-task=2"), QStringLiteral("--partition=long"),
                           QStringLiteral("--account=lab 7"), QStringLiteral("--time=1:00:00"),
                           QStringLiteral("/w/array.sh")};
}

void SlurmBatchTest::sbatchLine()
{
    QFETCH(ClusterSettings, settings);
    QFETCH(QStringList, expected);
    QCOMPARE(sbatchArguments(settings, 10, QStringLiteral("/w/array.sh"), QStringLiteral("/w/logs"),
                             QStringLiteral("seqdock-batch")),
             expected);
}

void SlurmBatchTest::requeuedOnce_data()
{
    // SLURM_RESTART_COUNT as Slurm sets it for a task's first run, its requeue, and a third run.
    QTest::addColumn<QString>("restarts");
    QTest::addColumn<bool>("runs");
    QTest::newRow("first run") << QString() << true;
    QTest::newRow("requeued once") << QStringLiteral("1") << true;
    QTest::newRow("requeued again") << QStringLiteral("2") << false;
}

// Runs the generated job script with /bin/sh and no Slurm, so the script's own guard decides. On
// the third run it must neither start the chunk program nor end with status 0, or Slurm would
// record the task as completed.
void SlurmBatchTest::requeuedOnce()
{
    QFETCH(QString, restarts);
    QFETCH(bool, runs);
    QTemporaryDir dir;
    // The chunk program stands in as a script that says it ran.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    QFile chunk(dir.filePath(QStringLiteral("bin/blastchunk")));
    QVERIFY(chunk.open(QIODevice::WriteOnly));
    chunk.write("#!/bin/sh\necho ran\n");
    // Closed before it is run: the text may still be buffered, and Linux refuses to execute a file
    // that is open for writing.
    chunk.close();
    QVERIFY(chunk.setPermissions(chunk.permissions() | QFileDevice::ExeOwner));
    QProcess sh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SLURM_ARRAY_TASK_ID"), QStringLiteral("0"));
    // Removed outright, not just left alone, because the environment this test itself runs in may
    // already hold the variable.
    if (restarts.isEmpty())
        environment.remove(QStringLiteral("SLURM_RESTART_COUNT"));
    else
        environment.insert(QStringLiteral("SLURM_RESTART_COUNT"), restarts);
    sh.setProcessEnvironment(environment);
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), arrayScriptText(dir.path(), dir.path(), {})});
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(sh.readAllStandardOutput() == "ran\n", runs);
    QCOMPARE(sh.exitCode() == 0, runs);
}

void SlurmBatchTest::slurmOutput()
{
    QCOMPARE(parseSbatchJobId("42\n"), std::optional<QString>(QStringLiteral("42")));
    QCOMPARE(parseSbatchJobId("42;cluster\n"), std::optional<QString>(QStringLiteral("42")));
    // An error message must give no id at all, or the batch would follow a job that does not
    // exist.
    QCOMPARE(parseSbatchJobId("sbatch: error: invalid partition\n"), std::nullopt);
    // A line counts only when it has a number and a state: "N/A" and the bare "4" are dropped,
    // while the blank before 12 is ignored.
    const QMap<int, QString> queued =
        parseSqueueTasks("0|RUNNING\n3|PENDING\n 12|COMPLETING\nN/A|PENDING\n4\n");
    QCOMPARE(queued.keys(), (QList<int>{0, 3, 12}));
    QCOMPARE(queued.value(3), QStringLiteral("PENDING"));
    // squeue's lines with restarts and requeue: 3 and 5 were requeued and would be again, 4
    // will not be.
    const QByteArray restarts = "0|RUNNING|0|1\n3|PENDING|1|1\n4|RUNNING|1|0\n5|PENDING|2|1\n"
                                "x|PENDING|1|1\n6|PENDING\n";
    // A task is listed when its restart count, the third field, is above 0 and the fourth still
    // allows a requeue. Task 0 has not restarted, 4 is no longer allowed, "x" is no number, and 6
    // lacks both fields.
    QCOMPARE(parseRequeuedTasks(restarts), (QList<int>{3, 5}));
    // The same lines serve both readers, since parseSqueueTasks uses the first two fields and
    // ignores the others.
    QCOMPARE(parseSqueueTasks(restarts).keys(), (QList<int>{0, 3, 4, 5, 6}));
    QCOMPARE(parseSqueueTasks(restarts).value(4), QStringLiteral("RUNNING"));

    // Lines as scontrol show job -o prints them for an array; a pending range has no number.
    const QMap<int, TaskEnd> scontrol = parseScontrolJobs(
        "JobId=3 ArrayJobId=1 ArrayTaskId=1 JobName=x JobState=COMPLETED Reason=None "
        "ExitCode=0:0 RunTime=00:00:01\n"
        "JobId=4 ArrayJobId=1 ArrayTaskId=2 JobName=x JobState=FAILED Reason=NonZeroExitCode "
        "ExitCode=3:0\n"
        "JobId=5 ArrayJobId=1 ArrayTaskId=4 JobState=CANCELLED Reason=None ExitCode=0:15\n"
        "JobId=1 ArrayJobId=1 ArrayTaskId=5-9%3 JobState=PENDING Reason=JobArrayTaskLimit\n");
    // The range 5-9%3 opens into the tasks 5 to 9, each with the state PENDING; the %3 is the
    // throttle and adds no task.
    QCOMPARE(scontrol.keys(), (QList<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(scontrol.value(7).state, QStringLiteral("PENDING"));
    QCOMPARE(scontrol.value(1).text(), QStringLiteral("COMPLETED"));
    // ExitCode holds the exit status, a colon and the signal: 3:0 reads as exit code 3 and 0:15 as
    // signal 15. A reason of None is left out of the text.
    QCOMPARE(scontrol.value(2).text(), QStringLiteral("FAILED (NonZeroExitCode, exit code 3)"));
    QCOMPARE(scontrol.value(4).text(), QStringLiteral("CANCELLED (signal 15)"));

    const QMap<int, TaskEnd> sacct =
        parseSacctJobs("7_0|COMPLETED|0:0|None\n7_1|CANCELLED by "
                       "0|0:9|None\n7_2|TIMEOUT|0:0|TimeLimit\n7|PENDING|0:0|\n");
    // The line for job 7 as a whole has no task number after an underscore and is dropped.
    QCOMPARE(sacct.keys(), (QList<int>{0, 1, 2}));
    // The "by 0" that sacct adds is cut off, so a cancelled task reads the same from sacct as from
    // scontrol.
    QCOMPARE(sacct.value(1).text(), QStringLiteral("CANCELLED (signal 9)"));
    QCOMPARE(sacct.value(2).text(), QStringLiteral("TIMEOUT (TimeLimit)"));

    const QMap<int, QString> status =
        parseChunkStatus("done\t0\nfailed\t2\tblastp failed (exit status 3): no data\nblastchunk: "
                         "x: y\nfailed\t3\n");
    // The blastchunk line is a plain message among the status lines and is skipped. A value of
    // done is an empty text, which is also what value() gives for an unknown key, so the keys have
    // to be checked first.
    QCOMPARE(status.keys(), (QList<int>{0, 2, 3}));
    QCOMPARE(status.value(0), QString());
    QCOMPARE(status.value(2), QStringLiteral("blastp failed (exit status 3): no data"));
    // A failure without a reason still gets a text, so it cannot be mistaken for done.
    QCOMPARE(status.value(3), QStringLiteral("failed"));
}

void SlurmBatchTest::clusterSettings()
{
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::forAppDir(dir.path());
    QVERIFY(QDir().mkpath(paths.dataPath));
    const Settings settings(paths);
    // With no settings file yet, reading gives the defaults, and the batch does not run on the
    // cluster.
    QCOMPARE(ClusterSettings::read(settings), ClusterSettings{});
    QVERIFY(!settings.batchRunsOnCluster());
    QFile file(settings.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three values put the reader to the test: MaxTasks=0 is raised to 1, CpusPerTask=x cannot be
    // read and leaves the default, and the comma stays part of the account's name. The file is
    // written behind the back of the settings object, which must still see it on the next read.
    file.write("[Cluster]\nPartition=short\nAccount=lab,7\nMaxTasks=0\nCpusPerTask=x\n"
               "TimeLimit=10\nWorkFolder=/shared/work\nChunkLetters=5000\n");
    file.close();
    ClusterSettings expected;
    expected.partition = QStringLiteral("short");
    expected.account = QStringLiteral("lab,7");
    expected.maxTasks = 1;
    expected.timeLimit = QStringLiteral("10");
    expected.workFolder = QStringLiteral("/shared/work");
    expected.chunkLetters = 5000;
    QCOMPARE(ClusterSettings::read(settings), expected);
    QVERIFY(settings.setBatchRunsOnCluster(true));
    QVERIFY(settings.batchRunsOnCluster());
    // Read once more, because storing the switch rewrites a value in the same file and must leave
    // the cluster section as it was.
    QCOMPARE(ClusterSettings::read(settings), expected);
}

void SlurmBatchTest::slurmMissing_data()
{
    QTest::addColumn<bool>("emptyPath");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("no Slurm commands")
        << true
        << QStringList{QStringLiteral("sbatch"), QStringLiteral("squeue"),
                       QStringLiteral("slurm-client")};
    QTest::newRow("controller does not answer")
        << false
        << QStringList{QStringLiteral("controller"), QStringLiteral("does not answer"),
                       QStringLiteral("SLURM_CONF")};
}

void SlurmBatchTest::slurmMissing()
{
    QFETCH(bool, emptyPath);
    QFETCH(QStringList, named);
    // Only the second row needs a real scontrol. The first one takes the commands away by itself,
    // so it also runs where Slurm is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("scontrol")).isEmpty() && !emptyPath)
        QSKIP("Slurm's client commands are not installed (package slurm-client)");
    // Asked before PATH and SLURM_CONF change, while squeue can still be found and still means the
    // shared cluster.
    const QByteArray jobsBefore = needCluster() ? queuedJobs() : QByteArray();

    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(destination));
    QFile query(dir.filePath(QStringLiteral("q.fa")));
    QVERIFY(query.open(QIODevice::WriteOnly));
    query.write(">q\nMVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF\n");
    query.close();

    EnvironmentGuard path("PATH");
    EnvironmentGuard conf("SLURM_CONF");
    if (emptyPath) {
        // A folder without programs as the whole PATH: no Slurm command can be found, whatever is
        // installed.
        qputenv("PATH", dir.path().toLocal8Bit());
    } else {
        // A controller on a port nobody listens on.
        const QString dead = dir.filePath(QStringLiteral("slurm.conf"));
        QFile file(dead);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("ClusterName=gone\nSlurmctldHost=nowhere(127.0.0.1)\n"
                                  "SlurmctldPort=9\nAuthType=auth/munge\n"
                                  "AuthInfo=socket=%1/none\nNodeName=nowhere CPUs=1\n"
                                  "PartitionName=p Nodes=nowhere\n")
                       .arg(dir.path())
                       .toLocal8Bit());
        file.close();
        qputenv("SLURM_CONF", dead.toLocal8Bit());
    }

    // Without the prepared folder a bare one will do, since the batch has to be refused before
    // anything in it is run.
    const QString appDir = m_app ? m_app->paths().appDir : dir.path();
    SlurmBatch batch(appDir, ClusterSettings{});
    const QString message = submitAndWait(
        batch, kSearch, {{query.fileName(), destination + QStringLiteral("/q.htm")}}, destination);
    for (const QString &word : named)
        QVERIFY2(message.contains(word), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("Nothing was submitted.")));
    QVERIFY(!batch.isRunning());
    // Even a refused batch must leave nothing, and this listing would show a hidden work folder as
    // well.
    QCOMPARE(visibleFiles(destination), QStringList{});

    if (needCluster()) {
        // The guards restore the variables only when the test returns, but squeue is needed now,
        // so both are set back by hand first.
        qputenv("PATH", path.value);
        qputenv("SLURM_CONF", m_cluster.confPath().toLocal8Bit());
        QCOMPARE(queuedJobs(), jobsBefore);
    }
}

void SlurmBatchTest::clusterReportsEqualLocal()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    // The blank in the folder's name runs through every path of the batch: queries, reports and
    // work folder.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cluster batch XXXXXX"));
    const QString local = dir.filePath(QStringLiteral("local"));
    const QString cluster = dir.filePath(QStringLiteral("on the cluster"));
    // Both runs get the same list with the same report paths, because a report contains its own
    // path and would differ otherwise.
    const QList<BatchQuery> queries =
        writeQueries(dir.filePath(QStringLiteral("my seqs")), 10, cluster);
    QCOMPARE(queries.size(), 10);

    // On this computer: the batch job over every core, reports and their results in the local
    // folder.
    {
        BatchJob job(m_app->paths().appDir, kSearch, queries, 4, dir.path());
        job.setKeepResults(true);
        QSignalSpy localFinished(&job, &BatchJob::finished);
        job.start();
        // The job may already have finished inside start(), and wait() sees only signals that come
        // after it is called. The count is therefore looked at first.
        QVERIFY(localFinished.count() > 0 || localFinished.wait(120000));
        QCOMPARE(job.missing(), 0);
    }
    // The reports name their own paths: moved aside for the cluster's run into the same ones.
    QVERIFY(QDir().rename(cluster, local));
    QVERIFY(QDir().mkpath(cluster));

    ClusterSettings settings;
    // Three tasks for ten queries, so a task has several reports to write and the tasks run side
    // by side.
    settings.maxTasks = 3;
    SlurmBatch batch(m_app->paths().appDir, settings);
    batch.setKeepResults(true);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    // When the reports' array has ended: every report complete, no result searched yet.
    int reportsAtEnd = -1;
    int resultsAtEnd = -1;
    // The folder has to be read while the signal is being delivered; once the loop goes on,
    // results start to appear. The counters begin at -1, which tells a signal that never came from
    // a folder that was empty.
    connect(&batch, &SlurmBatch::reportsFinished, this, [&] {
        const QStringList names = visibleFiles(cluster);
        reportsAtEnd = resultsAtEnd = 0;
        for (const QString &name : names) {
            if (name.endsWith(QLatin1String(".json")))
                ++resultsAtEnd;
            else if (tools::isCompleteReport(readAll(cluster + u'/' + name)))
                ++reportsAtEnd;
        }
    });
    const QString message = submitAndWait(batch, kSearch, queries, cluster);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(batch.isRunning());
    QVERIFY(!batch.jobId().isEmpty());
    // Reports and results are two arrays, submitted one after the other, and jobId() gives the
    // current one. The first id is kept to prove below that it changed.
    const QString reportsJob = batch.jobId();
    QVERIFY(finished.wait(180000));
    QCOMPARE(reportsAtEnd, 10);
    QCOMPARE(resultsAtEnd, 0);
    QVERIFY(batch.jobId() != reportsJob);
    QCOMPARE(batch.resultsDone(), 10);
    QVERIFY2(batch.failures().isEmpty(),
             qPrintable(QStringList(batch.failures().values()).join(u'\n')));
    QCOMPARE(batch.done(), 10);
    QCOMPARE(batch.total(), 10);

    // The names are compared first, so that a missing or an extra file fails here and the loop
    // below need only compare contents.
    QStringList names = visibleFiles(local);
    QCOMPARE(visibleFiles(cluster), names);
    QCOMPARE(names.filter(QStringLiteral(".json")).size(), 10);
    for (const QString &name : names) {
        const QByteArray file = readAll(cluster + u'/' + name);
        if (name.endsWith(QLatin1String(".json")))
            QVERIFY2(file.contains("\"BlastOutput2\""), qPrintable(name));
        else
            QVERIFY(tools::isCompleteReport(file));
        QVERIFY2(file == readAll(local + u'/' + name), qPrintable(name));
    }
}

void SlurmBatchTest::failingTaskOthersFinish()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 3, out);
    QCOMPARE(queries.size(), 3);
    // A record without residues: BLAST+ refuses it.
    QFile bad(dir.filePath(QStringLiteral("seqs/empty.fa")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(">empty\n");
    bad.close();
    // Put between good queries, not at the end, so the test also shows that those after it are
    // searched. The good ones are now at 0, 2 and 3.
    queries.insert(1, {bad.fileName(), out + QStringLiteral("/empty.htm")});

    ClusterSettings settings;
    // As many tasks as queries, so that each query can have a task of its own and the bad one
    // fails alone.
    settings.maxTasks = 4;
    SlurmBatch batch(m_app->paths().appDir, settings);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    const QString message = submitAndWait(batch, kSearch, queries, out);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(finished.wait(180000));

    QCOMPARE(batch.done(), 3);
    QCOMPARE(batch.failed(), 1);
    // Failures are looked up by the path of the report, not by the query.
    const QString reason = batch.failures().value(out + QStringLiteral("/empty.htm"));
    // The reason joins two sources: Slurm's word on how the task ended, then after the colon what
    // the chunk program said about this query.
    QVERIFY2(reason.startsWith(QStringLiteral("FAILED (NonZeroExitCode, exit code 1): ")),
             qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("no data")), qPrintable(reason));
    for (int i : {0, 2, 3})
        QVERIFY(tools::isCompleteReport(readAll(queries[i].report)));
    // A failed task must not keep the work folder from being cleared away.
    QCOMPARE(leftovers(out), QStringList{});
}

// The Slurm commands run beside the caller's event loop: with the controller stopped,
// `scontrol ping` cannot answer, yet the loop goes on delivering a timer, whose fifth tick
// lets the controller go on; only then is the batch submitted. A ping that blocked the thread
// would end refused before any tick.
void SlurmBatchTest::commandsLeaveTheThreadFree()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 1, out);
    SlurmBatch batch(m_app->paths().appDir, ClusterSettings{});
    QSignalSpy submitted(&batch, &SlurmBatch::submitted);
    QSignalSpy refused(&batch, &SlurmBatch::refused);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    const auto controller = pid_t(m_cluster.controllerPid());
    QVERIFY(controller > 0);
    // Stopped before the batch starts, so that its first question is sure to meet a controller
    // that cannot answer.
    QCOMPARE(::kill(controller, SIGSTOP), 0);
    // Whatever happens below, the controller runs again for the tests after this one.
    struct Resume {
        pid_t pid;
        // A continue signal to a process that already runs changes nothing, so it does not matter
        // whether the fifth tick has sent one before.
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{controller};
    int ticks = 0;
    int ticksAtAnswer = -1;
    QTimer tick;
    tick.setInterval(20);
    // Ticks are 20 ms apart, so the controller stays stopped for about 100 ms. These ticks can
    // only come while the caller's event loop is free.
    connect(&tick, &QTimer::timeout, this, [&] {
        if (++ticks == 5)
            ::kill(controller, SIGCONT);
    });
    connect(&batch, &SlurmBatch::submitted, this, [&] { ticksAtAnswer = ticks; });
    connect(&batch, &SlurmBatch::refused, this, [&] { ticksAtAnswer = ticks; });
    tick.start();
    batch.start(kSearch, queries, out);
    // start() has returned without an answer from the controller, yet the batch already counts as
    // running.
    QVERIFY(batch.isRunning());
    // If the batch is refused, the wait for submitted runs out; the second half lets the test go
    // on to the next line, which prints the reason for the refusal.
    QVERIFY(submitted.wait(60000) || !refused.isEmpty());
    QVERIFY2(refused.isEmpty(), qPrintable(refused.value(0).value(0).toString()));
    QVERIFY2(ticksAtAnswer >= 5, qPrintable(QString::number(ticksAtAnswer)));
    QVERIFY(finished.wait(180000));
    QCOMPARE(batch.done(), 1);
    QCOMPARE(leftovers(out), QStringList{});
}

// A cancel while the controller is still being asked (the batch's start has returned, its
// ping has not answered): nothing reaches Slurm, the batch ends cancelled, nothing stays.
void SlurmBatchTest::cancelBeforeSubmittingSubmitsNothing()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    const QByteArray jobsBefore = queuedJobs();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 2, out);
    QVERIFY(QDir().mkpath(out));
    SlurmBatch batch(m_app->paths().appDir, ClusterSettings{});
    QSignalSpy submitted(&batch, &SlurmBatch::submitted);
    QSignalSpy refused(&batch, &SlurmBatch::refused);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    batch.start(kSearch, queries, out);
    // No event loop runs between these two calls, so the answer to the ping cannot be delivered
    // before the cancel.
    batch.cancel();
    // The cancel does not end the batch at once: finished comes later, through the event loop, and
    // only then may the state be checked.
    QVERIFY(finished.wait(60000));
    QVERIFY(batch.wasCancelled());
    QVERIFY(!batch.isRunning());
    QCOMPARE(submitted.count(), 0);
    QCOMPARE(refused.count(), 0);
    QVERIFY(batch.jobId().isEmpty());
    QCOMPARE(queuedJobs(), jobsBefore);
    // Stronger than the check for leftovers: no report may be there either.
    QCOMPARE(visibleFiles(out), QStringList{});
    QCOMPARE(leftovers(out), QStringList{});
}

void SlurmBatchTest::cancelLeavesOnlyCompleteReports_data()
{
    // Cancelled at once, or once the results' array runs after every report is in place.
    QTest::addColumn<bool>("whileResultsRun");
    QTest::newRow("reports") << false;
    QTest::newRow("results") << true;
}

void SlurmBatchTest::cancelLeavesOnlyCompleteReports()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QFETCH(bool, whileResultsRun);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    // Forty queries at two tasks at once, so that the cancel finds work still to be done; a short
    // batch could be over first.
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 40, out);
    QCOMPARE(queries.size(), 40);

    ClusterSettings settings;
    settings.maxTasks = 2;
    SlurmBatch batch(m_app->paths().appDir, settings);
    batch.setKeepResults(whileResultsRun);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    const QString message = submitAndWait(batch, kSearch, queries, out);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    if (whileResultsRun) {
        // progressChanged also comes while the cancel is under way, and wasCancelled() keeps it
        // from being cancelled a second time.
        connect(&batch, &SlurmBatch::progressChanged, this, [&batch] {
            if (batch.reportsAreDone() && batch.isRunning() && !batch.wasCancelled())
                batch.cancel();
        });
    } else {
        batch.cancel();
    }
    QVERIFY(finished.wait(120000));
    // A cancelled batch also finishes exactly once, though its tasks may end one after another.
    QCOMPARE(finished.count(), 1);
    QVERIFY(batch.wasCancelled());
    // No query stays open: each is counted as done or as failed, whichever came first for it.
    QCOMPARE(batch.done() + batch.failed(), 40);
    if (whileResultsRun) {
        // Every report stays; the results array's tasks all ended, cancelled or done.
        QCOMPARE(batch.done(), 40);
        QCOMPARE(batch.resultsDone() + batch.resultsFailed(), 40);
        // Shows that the cancel did stop something. If every result had been ready by then, the
        // checks below would prove nothing.
        QVERIFY(batch.resultsFailed() > 0);
    } else {
        QVERIFY(batch.failed() > 0);
    }
    for (const QString &reason : batch.failures())
        QVERIFY2(reason.startsWith(QStringLiteral("CANCELLED")), qPrintable(reason));

    QCOMPARE(queuedJobs(), QByteArray());
    QCOMPARE(leftovers(out), QStringList{});
    int results = 0;
    for (const QString &name : visibleFiles(out)) {
        const QByteArray file = readAll(out + u'/' + name);
        if (name.endsWith(QLatin1String(".json"))) {
            ++results;
            // A result cut off while being written would not parse as JSON, so this stands for
            // completeness as isCompleteReport does for the reports.
            QVERIFY2(QJsonDocument::fromJson(file).isObject(), qPrintable(name));
        } else {
            QVERIFY2(tools::isCompleteReport(file), qPrintable(name));
        }
    }
    // The batch's own count must match the files, so that no result is counted without being in
    // place.
    QCOMPARE(results, batch.resultsDone());
}

void SlurmBatchTest::workFolderReportsMovedToDestination()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    // The blank is deliberate here too, since the job script has to name this folder.
    const QString work = dir.filePath(QStringLiteral("shared work"));
    QVERIFY(QDir().mkpath(work));
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 3, out);
    QCOMPARE(queries.size(), 3);

    ClusterSettings settings;
    settings.maxTasks = 2;
    settings.workFolder = work;
    SlurmBatch batch(m_app->paths().appDir, settings);
    batch.setKeepResults(true);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    const QString message = submitAndWait(batch, kSearch, queries, out);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    // The destination holds nothing of the batch's own while it runs.
    QCOMPARE(leftovers(out), QStringList{});
    QVERIFY(finished.wait(180000));
    QCOMPARE(batch.done(), 3);
    for (const BatchQuery &query : queries) {
        const QByteArray report = readAll(query.report);
        QVERIFY(tools::isCompleteReport(report));
        // Written in the work folder, it names that place in its last line.
        QVERIFY(report.contains(work.toUtf8()));
        // Its result came along.
        QVERIFY(readAll(tools::resultFilesFor(query.report).json).contains("\"BlastOutput2\""));
    }
    // The work folder belongs to the user and stays; only what the batch put into it goes.
    QCOMPARE(visibleFiles(work), QStringList{});
    QCOMPARE(leftovers(out), QStringList{});
}

void SlurmBatchTest::cancelKeepsFinishedChunksAndResumes_data()
{
    QTest::addColumn<QString>("workFolder");
    QTest::newRow("in place") << QString();
    QTest::newRow("work folder") << QStringLiteral("shared work");
}

void SlurmBatchTest::cancelKeepsFinishedChunksAndResumes()
{
    // One task at a time over small chunks, cancelled once the first chunk's reports are in:
    // they stay in the destination, and a batch over the queries without a report searches
    // only those and leaves the kept ones as they were.
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QFETCH(QString, workFolder);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 40, out);
    QCOMPARE(queries.size(), 40);
    ClusterSettings settings;
    settings.maxTasks = 1;
    // Chunks of 1000 letters, worked one at a time, leave a moment between two chunks in which the
    // batch can be cancelled.
    settings.chunkLetters = 1000;
    if (!workFolder.isEmpty()) {
        settings.workFolder = dir.filePath(workFolder);
        QVERIFY(QDir().mkpath(settings.workFolder));
    }
    SlurmBatch batch(m_app->paths().appDir, settings);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    // Connected before the batch is submitted, so that the first progress is not missed. done()
    // counts reports in place, which is what the cancel waits for.
    connect(&batch, &SlurmBatch::progressChanged, this, [&batch] {
        if (batch.done() > 0 && batch.isRunning() && !batch.wasCancelled())
            batch.cancel();
    });
    const QString message = submitAndWait(batch, kSearch, queries, out);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(finished.wait(180000));
    QVERIFY(batch.wasCancelled());
    // Both counts must be above 0, or the cancel did not fall between chunks and there is nothing
    // to resume.
    QVERIFY(batch.done() > 0);
    QVERIFY(batch.failed() > 0);
    QCOMPARE(batch.done() + batch.failed(), 40);

    // Sorted by what lies on disk, not by what the batch reports; the size check below then shows
    // that both agree.
    QList<BatchQuery> rest;
    QMap<QString, QByteArray> kept;
    for (const BatchQuery &query : queries) {
        const QByteArray report = readAll(query.report);
        if (tools::isCompleteReport(report))
            kept.insert(query.report, report);
        else
            rest.append(query);
    }
    QCOMPARE(kept.size(), batch.done());
    QCOMPARE(leftovers(out), QStringList{});
    if (!workFolder.isEmpty())
        QCOMPARE(visibleFiles(settings.workFolder), QStringList{});

    SlurmBatch resumed(m_app->paths().appDir, settings);
    QSignalSpy resumedEnd(&resumed, &SlurmBatch::finished);
    const QString again = submitAndWait(resumed, kSearch, rest, out);
    QVERIFY2(again.isEmpty(), qPrintable(again));
    QVERIFY(resumedEnd.wait(300000));
    // The total is that of the rest alone: the kept reports take no part in the second batch, not
    // even as done.
    QCOMPARE(resumed.total(), int(rest.size()));
    QCOMPARE(resumed.done(), int(rest.size()));
    for (const BatchQuery &query : queries) {
        const QByteArray report = readAll(query.report);
        QVERIFY2(tools::isCompleteReport(report), qPrintable(query.report));
        // A kept report must be the same bytes as before, which shows that it was not searched
        // again.
        if (kept.contains(query.report))
            QCOMPARE(report, kept.value(query.report));
    }
    QCOMPARE(leftovers(out), QStringList{});
}

void SlurmBatchTest::missingResultsOnly_data()
{
    QTest::addColumn<QString>("workFolder");
    QTest::newRow("in place") << QString();
    QTest::newRow("work folder") << QStringLiteral("shared work");
}

void SlurmBatchTest::missingResultsOnly()
{
    // A batch run again whose reports are complete but whose results are missing: only the
    // results' array runs, and the reports stay as they were.
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QFETCH(QString, workFolder);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 3, out);
    QCOMPARE(queries.size(), 3);
    {
        // setKeepResults is not called, so this run writes reports only and leaves the state the
        // test needs: reports without results.
        BatchJob job(m_app->paths().appDir, kSearch, queries, 2, dir.path());
        QSignalSpy localFinished(&job, &BatchJob::finished);
        job.start();
        QVERIFY(localFinished.count() > 0 || localFinished.wait(120000));
        QCOMPARE(job.missing(), 0);
    }
    QList<QByteArray> reports;
    for (const BatchQuery &query : queries) {
        reports.append(readAll(query.report));
        QVERIFY(!QFileInfo::exists(tools::resultFilesFor(query.report).json));
    }

    ClusterSettings settings;
    settings.maxTasks = 2;
    if (!workFolder.isEmpty()) {
        settings.workFolder = dir.filePath(workFolder);
        QVERIFY(QDir().mkpath(settings.workFolder));
    }
    SlurmBatch batch(m_app->paths().appDir, settings);
    batch.setKeepResults(true);
    // Queries without a result are handed over separately from those without a report, and the
    // list given to submitAndWait below is empty.
    batch.setMissingResults(queries);
    QSignalSpy reportsFinished(&batch, &SlurmBatch::reportsFinished);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    const QString message = submitAndWait(batch, kSearch, {}, out);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(finished.wait(180000));
    // The signal comes once even though no reports' array ran, so a listener can rely on it in
    // both cases.
    QCOMPARE(reportsFinished.count(), 1);
    // total() counts the reports to be made, hence 0; the three results have their own count.
    QCOMPARE(batch.total(), 0);
    QCOMPARE(batch.resultsDone(), 3);
    for (qsizetype i = 0; i < queries.size(); ++i) {
        QCOMPARE(readAll(queries.at(i).report), reports.at(i));
        QVERIFY(
            readAll(tools::resultFilesFor(queries.at(i).report).json).contains("\"BlastOutput2\""));
    }
    QCOMPARE(leftovers(out), QStringList{});
    if (!workFolder.isEmpty())
        QCOMPARE(visibleFiles(settings.workFolder), QStringList{});
}

void SlurmBatchTest::requeueAfterNodeFailure_data()
{
    QTest::addColumn<int>("nodeFailures");
    QTest::newRow("node fails once: requeued, then done") << 1;
    QTest::newRow("node fails twice: Slurm's reason") << 2;
}

void SlurmBatchTest::requeueAfterNodeFailure()
{
    // The node fails (slurmd and the task's step killed) while the task runs: Slurm requeues
    // it and, the node back, it runs again and writes every report. Should the node fail
    // again, the task is not requeued a second time: its queries fail with NODE_FAIL.
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    QFETCH(int, nodeFailures);
    // Starting a cluster points SLURM_CONF at it. The guard is declared before the cluster and so
    // is destroyed after it: the variable goes back to the shared cluster last, once this one has
    // stopped.
    EnvironmentGuard conf("SLURM_CONF");
    // A cluster of its own, whose controller gives up on a silent node within seconds.
    SlurmTestCluster cluster;
    const QString error = cluster.start(2, 5);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("app"));
    const QString marks = dir.filePath(QStringLiteral("marks"));
    QVERIFY(writeHeldAppFolder(appDir, m_app->paths().appDir, marks));
    const auto started = [&marks](int restarts) {
        return QFileInfo::exists(marks + QStringLiteral("/started-0-%1").arg(restarts));
    };
    // The hold has to exist before the batch is submitted, or the task could run through before
    // its node fails.
    QFile hold(marks + QStringLiteral("/hold"));
    QVERIFY(hold.open(QIODevice::WriteOnly));
    hold.close();

    const QString out = dir.filePath(QStringLiteral("out"));
    const QList<BatchQuery> queries = writeQueries(dir.filePath(QStringLiteral("seqs")), 3, out);
    QCOMPARE(queries.size(), 3);
    ClusterSettings settings;
    settings.maxTasks = 1;
    settings.chunkLetters = 1000000; // one task for the three
    SlurmBatch batch(appDir, settings);
    QSignalSpy finished(&batch, &SlurmBatch::finished);
    const QString message = submitAndWait(batch, kSearch, queries, out);
    QVERIFY2(message.isEmpty(), qPrintable(message));

    // The node may fail only once the task runs on it, since a task still pending would simply
    // wait and not be requeued.
    QTRY_VERIFY_WITH_TIMEOUT(started(0), 60000);
    QVERIFY2(cluster.failNode(60000), qPrintable(cluster.logTail()));
    // Taken away while the node is down, so that the requeued run goes straight through. For two
    // failures the hold stays, and the second run waits as the first did.
    if (nodeFailures == 1)
        QVERIFY(hold.remove());
    QVERIFY2(cluster.restartNode(60000), qPrintable(cluster.logTail()));
    if (nodeFailures == 2) {
        QTRY_VERIFY_WITH_TIMEOUT(started(1), 60000);
        // The batch has told Slurm not to requeue it again.
        QTRY_COMPARE_WITH_TIMEOUT(queuedField(batch.jobId(), QStringLiteral("Requeue")),
                                  QByteArray("0"), 60000);
        // Failing the node before that setting has arrived would let Slurm requeue the task once
        // more, so the wait above has to come first.
        QVERIFY2(cluster.failNode(60000), qPrintable(cluster.logTail()));
    }
    QVERIFY(finished.count() > 0 || finished.wait(120000));
    QVERIFY(started(1));
    // Together with the line above: one requeue took place, and there was no third run.
    QVERIFY(!started(2));
    // SLURM_CONF still names this test's own cluster, so it is that queue which must be empty.
    QCOMPARE(queuedJobs(), QByteArray());
    if (nodeFailures == 1) {
        QCOMPARE(batch.done(), 3);
        QCOMPARE(batch.failed(), 0);
        for (const BatchQuery &query : queries)
            QVERIFY2(tools::isCompleteReport(readAll(query.report)), qPrintable(query.report));
    } else {
        QCOMPARE(batch.done(), 0);
        QCOMPARE(batch.failed(), 3);
        for (const QString &reason : batch.failures())
            QVERIFY2(reason.startsWith(QStringLiteral("NODE_FAIL (NodeDown)")), qPrintable(reason));
    }
    QCOMPARE(leftovers(out), QStringList{});
}

void SlurmBatchTest::fixtureLeavesNothingBehind()
{
    if (!needCluster())
        QSKIP(qPrintable(m_skip));
    // Covers a test that ends early. On the normal way the cluster itself has to put the variable
    // back, which the last line checks while this guard is still alive.
    EnvironmentGuard conf("SLURM_CONF");
    QString folder;
    QString confPath;
    {
        // The inner block ends the cluster through its destructor alone, without a call to stop().
        // Its paths are copied out first, because they are needed after it is gone.
        SlurmTestCluster second;
        const QString error = second.start(2);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        folder = second.folder();
        confPath = second.confPath();
        QCOMPARE(qgetenv("SLURM_CONF"), confPath.toLocal8Bit());
        // A job still running when the cluster stops.
        QProcess sbatch;
        sbatch.start(QStringLiteral("sbatch"),
                     {QStringLiteral("--parsable"), QStringLiteral("--output=/dev/null"),
                      QStringLiteral("--wrap=sleep 300")});
        QVERIFY(sbatch.waitForFinished(30000));
        QCOMPARE(sbatch.exitCode(), 0);
        // The cluster must not stop before the job is in the queue, or the case of unfinished work
        // would not be tried.
        QTRY_VERIFY_WITH_TIMEOUT(!queuedJobs().isEmpty(), 10000);
    }
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(SlurmTestCluster::processesUsing(confPath), QList<qint64>{});
    QCOMPARE(qgetenv("SLURM_CONF"), m_cluster.confPath().toLocal8Bit());
}

void SlurmBatchTest::taskRounds_data()
{
    QTest::addColumn<int>("chunkLetters");
    QTest::addColumn<QString>("timeLimit");
    QTest::addColumn<QByteArray>("seen");
    // A round is an eighth of the chunk.
    QTest::newRow("as shipped") << int(Settings::DefaultChunkLetters) << QString()
                                << QByteArray::number(Settings::DefaultChunkLetters / 8);
    // The minute halves the chunk from 80000 to 40000 letters, and an eighth of that is 5000.
    QTest::newRow("a one-minute limit halves the chunk and its rounds")
        << 80000 << QStringLiteral("1") << QByteArray("5000");
    // An eighth of 3 would be 0 in whole numbers, and 0 means that no round size is asked for, so
    // it is raised to 1.
    QTest::newRow("a round is at least one letter") << 3 << QString() << QByteArray("1");
}

void SlurmBatchTest::taskRounds()
{
    // The task's chunk program sees the round size the batch chose, whatever the environment
    // sbatch passed on, and no round size when the batch asks for none.
    QFETCH(int, chunkLetters);
    QFETCH(QString, timeLimit);
    QFETCH(QByteArray, seen);
    ClusterSettings settings;
    settings.chunkLetters = chunkLetters;
    settings.timeLimit = timeLimit;
    const qint64 round = clusterRoundLetters(settings);
    QCOMPARE(QByteArray::number(round), seen);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    QFile chunk(dir.filePath(QStringLiteral("bin/blastchunk")));
    QVERIFY(chunk.open(QIODevice::WriteOnly));
    // The form with a plain minus prints "unset" only for a variable that does not exist; an empty
    // one would give an empty line and fail the check.
    chunk.write("#!/bin/sh\necho \"${SEQDOCK_ROUND_LETTERS-unset}\"\n");
    chunk.close();
    QVERIFY(chunk.setPermissions(chunk.permissions() | QFileDevice::ExeOwner));
    for (const qint64 asked : {round, qint64(0)}) {
        QProcess sh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SLURM_ARRAY_TASK_ID"), QStringLiteral("0"));
        // A value planted as if sbatch had passed it on. The script has to replace 77 with the
        // size asked for and, when 0 is asked, remove the variable instead of letting 77 through.
        environment.insert(QString::fromLatin1(tools::kRoundLettersVariable), QStringLiteral("77"));
        sh.setProcessEnvironment(environment);
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  arrayScriptText(dir.path(), dir.path(), {}, false, false, asked)});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(sh.readAllStandardOutput(), (asked > 0 ? seen : QByteArray("unset")) + '\n');
    }
}

// No test needs a display, but the application object is still needed: timers, processes and the
// waits of the signal spies all depend on its event loop.
QTEST_GUILESS_MAIN(SlurmBatchTest)
#include "slurmbatchtest.moc"
