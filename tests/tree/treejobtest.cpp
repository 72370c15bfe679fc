// The tree job: FastTree and IQ-TREE give the tree the tool gives when run alone on the same
// alignment (under names the tool can take), with the rows' own names back on the leaves;
// neighbour joining off the thread; a tool's failure with its last error line; Cancel.
#include "tree/treejob.h"
#include "evolvedalignment.h"
#include "tree/neighbourjoining.h"
#include "tree/newick.h"
#include "tree/robinsonfoulds.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
// Row names no tool would take as they are.
std::shared_ptr<Alignment> named(Alignment a)
{
    // Blanks, quotes, brackets and commas have a meaning in Newick, and a FASTA name often ends at
    // the first blank. Row 2 becomes: Taxon 2 (strain 'x', 6).
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        a.setName(r, "Taxon " + QByteArray::number(r) + " (strain 'x', " +
                         QByteArray::number(r * 3) + ")");
    return std::make_shared<Alignment>(std::move(a));
}

// The tree the tool gives run alone, its leaves renamed to the rows' names.
PhyloTree aloneTree(const Alignment &a, const QString &program, QStringList arguments,
                    const QString &treeFile)
{
    // Writes the rows under plain names, runs the program, reads its tree and puts the rows' names
    // back. A failure on the way gives an empty tree, which the caller has to check for.
    QTemporaryDir dir;
    QFile fasta(dir.filePath(QStringLiteral("alone.fasta")));
    if (!fasta.open(QIODevice::WriteOnly))
        return {};
    // The number in the name is the row's index and the one link back to the real name.
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        fasta.write(">row" + QByteArray::number(r) + '\n' + a.rowView(r).toByteArray() + '\n');
    fasta.close();
    // The list was passed by value, so putting the real path in place of %in leaves the test's
    // table as it was.
    arguments.replaceInStrings(QStringLiteral("%in"), fasta.fileName());
    QProcess p;
    // What the program writes to its working directory goes away with the temporary directory.
    p.setWorkingDirectory(dir.path());
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return {};
    // FastTree prints its tree. IQ-TREE prints a log instead and leaves the tree in a file, named
    // by treeFile.
    QByteArray text = p.readAllStandardOutput();
    if (!treeFile.isEmpty()) {
        QFile f(dir.filePath(treeFile));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        text = f.readAll();
    }
    const NewickRead read = readNewick(QString::fromUtf8(text));
    if (!read.ok())
        return {};
    PhyloTree tree = *read.tree;
    for (int leaf : tree.leaves()) {
        // A reference, so that the assignment renames the leaf in the tree. For row7 the part from
        // the fourth character is 7.
        QString &name = tree.node(leaf).name;
        name = QString::fromUtf8(a.name(name.mid(3).toInt()));
    }
    return tree;
}

// Starts at 1 to leave out the root, which has no branch. Moving the root along a branch does not
// change the sum, so trees rooted differently can be compared by it.
double totalLength(const PhyloTree &t)
{
    double sum = 0;
    for (int n = 1; n < t.nodeCount(); ++n)
        sum += t.node(n).length;
    return sum;
}

// Runs a job to its end and gives back its result. The spy listens before the job starts, so the
// signal cannot slip by in between, and waiting on it keeps the event loop turning meanwhile.
TreeResult build(TreeJob &job, std::shared_ptr<const Alignment> a, const TreeRequest &request)
{
    QSignalSpy done(&job, &TreeJob::finished);
    const QString refused = job.start(std::move(a), request);
    // A refused job starts nothing, so there is no signal to wait for; the reason is returned as
    // the result's error.
    if (!refused.isEmpty()) {
        TreeResult r;
        r.error = refused;
        return r;
    }
    if (!done.wait(600000))
        return {};
    return done.first().first().value<TreeResult>();
}
} // namespace

class TreeJobTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameTreeAsToolAlone_data();
    void sameTreeAsToolAlone();
    void neighbourJoiningOffThread_data();
    void neighbourJoiningOffThread();
    void failingToolGivesItsLastErrorLine();
    void refusals_data();
    void refusals();
    void cancelEndsTool();

private:
    // Shared by the tests of this class. Jobs must leave it empty, since the checks on leftovers
    // look at the whole directory.
    QTemporaryDir m_scratch;
};

// Qt Test runs this first and skips the tests if it fails, so a missing tool shows up once and by
// name.
void TreeJobTest::initTestCase()
{
    // The signal spies keep arguments as QVariant, for which the result type must be known to the
    // meta-object system.
    qRegisterMetaType<TreeResult>();
    for (const char *tool : {"fasttree", "iqtree2"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
}

// The arguments are for the run outside the job and must ask for the same analysis as the job
// does, or the trees could differ for good reasons.
void TreeJobTest::sameTreeAsToolAlone_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("nucleotide");
    QTest::addColumn<int>("bootstrap");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("treeFile");
    // A fixed seed and one thread make IQ-TREE repeatable; without them two runs may end in
    // different trees.
    const QStringList iq{QStringLiteral("-s"),  QStringLiteral("%in"),   QStringLiteral("-m"),
                         QStringLiteral("MFP"), QStringLiteral("-seed"), QStringLiteral("1"),
                         QStringLiteral("-nt"), QStringLiteral("1")};
    QTest::newRow("FastTree, proteins")
        << int(TreeMethod::FastTree) << false << 0 << QStringLiteral("fasttree")
        << QStringList{QStringLiteral("%in")} << QString();
    // For FastTree -nt says that the letters are nucleotides; for IQ-TREE above it is the number
    // of threads.
    QTest::newRow("FastTree, nucleotides")
        << int(TreeMethod::FastTree) << true << 0 << QStringLiteral("fasttree")
        << QStringList{QStringLiteral("-nt"), QStringLiteral("-gtr"), QStringLiteral("%in")}
        << QString();
    // IQ-TREE names its output after the input file, with .treefile added.
    QTest::newRow("IQ-TREE, nucleotides")
        << int(TreeMethod::IqTree) << true << 0 << QStringLiteral("iqtree2") << iq
        << QStringLiteral("alone.fasta.treefile");
    QTest::newRow("IQ-TREE, ultrafast bootstrap")
        << int(TreeMethod::IqTree) << true << 1000 << QStringLiteral("iqtree2")
        << (iq + QStringList{QStringLiteral("-B"), QStringLiteral("1000")})
        << QStringLiteral("alone.fasta.treefile");
}

void TreeJobTest::sameTreeAsToolAlone()
{
    QFETCH(int, method);
    QFETCH(bool, nucleotide);
    QFETCH(int, bootstrap);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, treeFile);
    // Small enough to be quick, and with the fixed seed 5 both runs see the same rows.
    const auto a = named(evolvedAlignment(10, 240, 5, nucleotide));
    TreeJob job(m_scratch.path());
    TreeRequest request;
    request.method = TreeMethod(method);
    request.bootstrap = bootstrap;
    const TreeResult result = build(job, a, request);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const PhyloTree alone = aloneTree(*a, program, arguments, treeFile);
    QVERIFY(!alone.isEmpty());
    const RobinsonFoulds rf = robinsonFoulds(*result.tree, alone);
    // Fails when the leaf names differ, so it also shows that the job put the rows' own names
    // back.
    QVERIFY2(rf.ok(), qPrintable(rf.error));
    QCOMPARE(rf.distance, 0);
    // The distance above sees shape alone. The total length would show a tree with the right
    // splits but other branch lengths.
    QVERIFY(qAbs(totalLength(*result.tree) - totalLength(alone)) < 1e-6);
    // Asks only that supports came through the job; their values are not compared.
    if (bootstrap > 0) {
        int supported = 0;
        for (int n = 0; n < result.tree->nodeCount(); ++n)
            supported += result.tree->node(n).support ? 1 : 0;
        QVERIFY(supported > 0);
    }
    // The scratch files go with the build.
    QCOMPARE(QDir(m_scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

// Both ways of measuring distance, passed as int and cast back in the test.
void TreeJobTest::neighbourJoiningOffThread_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("percent identity") << int(DistanceKind::PercentIdentity);
    QTest::newRow("BLOSUM62") << int(DistanceKind::Blosum62);
}

void TreeJobTest::neighbourJoiningOffThread()
{
    QFETCH(int, kind);
    const auto a = named(evolvedAlignment(40, 300, 9));
    TreeJob job(m_scratch.path());
    // Connected before the job starts, so that early lines are counted as well.
    QSignalSpy progress(&job, &TreeJob::progressLine);
    TreeRequest request;
    request.method = TreeMethod::NeighbourJoining;
    request.distance = DistanceKind(kind);
    const TreeResult result = build(job, a, request);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The same two steps called directly on this thread. The job must come to the same splits,
    // with the awkward names intact.
    const PhyloTree direct = neighbourJoining(DistanceMatrix::compute(*a, DistanceKind(kind)));
    QCOMPARE(robinsonFoulds(*result.tree, direct).distance, 0);
    QCOMPARE(result.tree->leafNames().size(), 40);
    // The job has to report something on the way, though what it says is left open.
    QVERIFY(!progress.isEmpty());
}

void TreeJobTest::failingToolGivesItsLastErrorLine()
{
    // IQ-TREE refuses a character no alphabet has.
    Alignment a = evolvedAlignment(5, 60, 2);
    // The rows are taken out as plain bytes, changed there and put together again as a new
    // alignment.
    QVector<QByteArray> names = a.names(), rows;
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        rows.append(a.rowView(r).toByteArray());
    // Overwrites a letter and inserts none, so the rows keep their equal length and the character
    // is the one thing wrong.
    rows[1][3] = '@';
    TreeJob job(m_scratch.path());
    TreeRequest request;
    request.method = TreeMethod::IqTree;
    const TreeResult result =
        build(job, std::make_shared<Alignment>(Alignment::fromRows(names, rows)), request);
    QVERIFY(!result.ok());
    // A failure and a cancel both leave the result without a tree; the flag keeps them apart.
    QVERIFY(!result.cancelled);
    // The program's name comes first, then the tool's own line. The check below wants the
    // offending character in it, so that the user can find it.
    QVERIFY2(result.error.startsWith(QStringLiteral("IQ-TREE failed: ERROR: ")),
             qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("@")), qPrintable(result.error));
}

// Cases just under a limit; an empty text means that the request is accepted.
void TreeJobTest::refusals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("bootstrap");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("two rows") << 2 << int(TreeMethod::FastTree) << 0
                              << QStringLiteral("A tree needs at least three rows.");
    // 1,000 replicates are enough, so the row count alone is the reason here; the next row has
    // rows enough and too few replicates.
    QTest::newRow("bootstrap of three") << 3 << int(TreeMethod::IqTree) << 1000
                                        << QStringLiteral("A bootstrap needs at least four rows.");
    QTest::newRow("too few replicates")
        << 5 << int(TreeMethod::IqTree) << 100
        << QStringLiteral("IQ-TREE's ultrafast bootstrap takes at least 1,000 replicates.");
    // Three rows are the fewest allowed, so this is the accepted side of the first case.
    QTest::newRow("joining three") << 3 << int(TreeMethod::NeighbourJoining) << 0 << QString();
}

void TreeJobTest::refusals()
{
    QFETCH(int, rows);
    QFETCH(int, method);
    QFETCH(int, bootstrap);
    QFETCH(QString, refusal);
    TreeRequest request;
    request.method = TreeMethod(method);
    request.bootstrap = bootstrap;
    // Called without a job object: the check needs just the alignment and the request, and no tool
    // is run.
    QCOMPARE(TreeJob::refusal(evolvedAlignment(rows, 20, 1), request), refusal);
}

// Cancels a running tool and expects a proper end: one finished signal with the cancelled flag, no
// job left running and no scratch files.
void TreeJobTest::cancelEndsTool()
{
    // Sixty rows with a bootstrap keep IQ-TREE busy long enough for the cancel to come in the
    // middle of its work.
    const auto a = named(evolvedAlignment(60, 600, 4, true));
    TreeJob job(m_scratch.path());
    QSignalSpy done(&job, &TreeJob::finished);
    QSignalSpy progress(&job, &TreeJob::progressLine);
    TreeRequest request;
    request.method = TreeMethod::IqTree;
    request.bootstrap = 1000;
    QVERIFY(job.start(a, request).isEmpty());
    // The first progress line shows that the job is under way. Cancelling straight after the start
    // could miss the running tool.
    QVERIFY(progress.wait(60000));
    job.cancel();
    // The signal must come after a cancel too, since whoever waits for the job has nothing else to
    // go by.
    QVERIFY(done.wait(30000));
    const TreeResult result = done.first().first().value<TreeResult>();
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok());
    QVERIFY(!job.isRunning());
    QCOMPARE(QDir(m_scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

QTEST_GUILESS_MAIN(TreeJobTest)
#include "treejobtest.moc"
