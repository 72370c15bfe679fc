// Neighbour joining: the worked example of the method (an additive matrix, so the tree must
// give back every distance), and trees equal to quicktree's on the same distances.
#include "tree/neighbourjoining.h"
#include "evolvedalignment.h"
#include "tree/newick.h"
#include "tree/robinsonfoulds.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
// Path length between two leaves.
double patristic(const PhyloTree &tree, int a, int b)
{
    // Collects a and its ancestors up to the root, whose negative parent ends the loop. The list
    // is what shows the climb from b where the two paths meet.
    QVector<int> up;
    for (int n = a; n >= 0; n = tree.node(n).parent)
        up.append(n);
    // Each node's length belongs to the branch above it, so the path is the sum over the nodes
    // strictly below the lowest common ancestor. That ancestor's own length lies outside the path
    // and must stay out of the sum.
    double d = 0;
    int n = b;
    // For two nodes of one tree the root is in the list at the latest, so the climb stops before
    // it runs past the root.
    while (!up.contains(n)) {
        d += tree.node(n).length;
        n = tree.node(n).parent;
    }
    // After the first loop n is the meeting node. When a is itself that node, this part adds
    // nothing.
    for (int m = a; m != n; m = tree.node(m).parent)
        d += tree.node(m).length;
    return d;
}

// Gives the first leaf with this name, or -1 when there is none. The callers hand the result
// straight to patristic, so the name must be in the tree.
int leafNamed(const PhyloTree &tree, const QString &name)
{
    for (int leaf : tree.leaves())
        if (tree.node(leaf).name == name)
            return leaf;
    return -1;
}
} // namespace

class NeighbourJoiningTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExample();
    void smallMatrices_data();
    void smallMatrices();
    void sameTreeAsQuicktree_data();
    void sameTreeAsQuicktree();
    void cancelGivesNoTree();
};

void NeighbourJoiningTest::workedExample()
{
    // The five-taxon example of the method as commonly worked by hand (Wikipedia,
    // "Neighbor joining"): a and b join first, then c, and d with e at the end.
    const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("d"), QStringLiteral("e")};
    // Symmetric with a zero diagonal; the loops below read the half under the diagonal, so a pair
    // is set once.
    const int d[5][5] = {
        {0, 5, 9, 9, 8}, {5, 0, 10, 10, 9}, {9, 10, 0, 8, 7}, {9, 10, 8, 0, 3}, {8, 9, 7, 3, 0}};
    DistanceMatrix m(names);
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < a; ++b)
            m.set(a, b, float(d[a][b]));
    const PhyloTree tree = neighbourJoining(m);
    // The hand tree gives the matrix back: a to d is 2 + 3 + 2 + 2 = 9, b to c is 3 + 3 + 4 = 10.
    const NewickRead byHand = readNewick(u"((a:2,b:3):3,c:4,(d:2,e:1):2);");
    QVERIFY(byHand.ok());
    const RobinsonFoulds rf = robinsonFoulds(tree, *byHand.tree);
    // Must hold before the distance means anything: trees with different leaf names cannot be
    // compared.
    QVERIFY2(rf.ok(), qPrintable(rf.error));
    // Zero says that the splits agree and nothing about lengths, which the checks below cover.
    QCOMPARE(rf.distance, 0);
    // The matrix is additive: the tree holds every distance exactly.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < a; ++b)
            QCOMPARE(patristic(tree, leafNamed(tree, names[a]), leafNamed(tree, names[b])),
                     double(d[a][b]));
    // The first join splits the distance 5 unevenly. The row sums are 31 for a and 34 for b, so a
    // gets 5/2 + (31 - 34)/(2 * 3) = 2 and b the remaining 3.
    QCOMPARE(tree.node(leafNamed(tree, QStringLiteral("a"))).length, 2.0);
    QCOMPARE(tree.node(leafNamed(tree, QStringLiteral("b"))).length, 3.0);
}

// The sizes at which there is no pair, one pair, and just one unrooted shape.
void NeighbourJoiningTest::smallMatrices_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one row") << 1;
    QTest::newRow("two rows") << 2;
    QTest::newRow("three rows") << 3;
}

void NeighbourJoiningTest::smallMatrices()
{
    QFETCH(int, size);
    QStringList names;
    for (int i = 0; i < size; ++i)
        names.append(QStringLiteral("r%1").arg(i));
    DistanceMatrix m(names);
    // With three rows the distances are 1, 2 and 3. Three distances always fit a three-leaf star
    // exactly, here with branches 0, 1 and 2, so the exact comparison below is fair. With one row
    // neither loop sets anything.
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < a; ++b)
            m.set(a, b, float(a + b));
    const PhyloTree tree = neighbourJoining(m);
    // Leaf order depends on the joins, so the names are sorted; r0 to r2 are in sorted order
    // already.
    QStringList leaves = tree.leafNames();
    leaves.sort();
    QCOMPARE(leaves, names);
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < a; ++b)
            QCOMPARE(patristic(tree, leafNamed(tree, names[a]), leafNamed(tree, names[b])),
                     double(a + b));
}

// The kind travels as an int and is cast back in the test.
void NeighbourJoiningTest::sameTreeAsQuicktree_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("nucleotide");
    QTest::newRow("identity, 8 proteins") << 8 << int(DistanceKind::PercentIdentity) << false;
    QTest::newRow("identity, 60 proteins") << 60 << int(DistanceKind::PercentIdentity) << false;
    QTest::newRow("identity, 400 nucleotides") << 400 << int(DistanceKind::PercentIdentity) << true;
    QTest::newRow("BLOSUM62, 60 proteins") << 60 << int(DistanceKind::Blosum62) << false;
    QTest::newRow("BLOSUM62, 400 proteins") << 400 << int(DistanceKind::Blosum62) << false;
}

void NeighbourJoiningTest::sameTreeAsQuicktree()
{
    QFETCH(int, rows);
    QFETCH(int, kind);
    QFETCH(bool, nucleotide);
    const QString quicktree = QStandardPaths::findExecutable(QStringLiteral("quicktree"));
    // A missing tool fails the test instead of skipping it.
    QVERIFY2(!quicktree.isEmpty(), "quicktree is not installed (Debian package quicktree)");
    // Rows and kind both enter the seed, so a data row sees the same alignment on each run.
    const Alignment alignment = evolvedAlignment(rows, 700, quint32(rows * 7 + kind), nucleotide);
    const DistanceMatrix m = DistanceMatrix::compute(alignment, DistanceKind(kind));
    QCOMPARE(m.size(), rows);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("d.phy")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m.toPhylip());
    // Closed before the tool starts, so that buffered text is on disk when the other process reads
    // it.
    file.close();
    QProcess p;
    p.start(quicktree, {QStringLiteral("-in"), QStringLiteral("m"), QStringLiteral("-out"),
                        QStringLiteral("t"), file.fileName()});
    // Also false when the program could not be started, so the exit code is looked at only after a
    // finished run.
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const NewickRead theirs = readNewick(QString::fromUtf8(p.readAllStandardOutput()));
    QVERIFY2(theirs.ok(), qPrintable(theirs.error));
    const RobinsonFoulds rf = robinsonFoulds(neighbourJoining(m), *theirs.tree);
    QVERIFY2(rf.ok(), qPrintable(rf.error));
    // An unrooted tree of n leaves with no multifurcation has n - 3 inner splits, so two of them
    // have 2 * (n - 3): 10 for 8 rows. A node left unresolved in either tree would lower the
    // maximum.
    QCOMPARE(rf.maximum, 2 * (rows - 3)); // both fully resolved
    QCOMPARE(rf.distance, 0);
}

void NeighbourJoiningTest::cancelGivesNoTree()
{
    const Alignment alignment = evolvedAlignment(50, 100, 3);
    // Set before the calls, so both meet a cancel that is already there and the outcome does not
    // hang on timing.
    std::atomic_bool cancel{true};
    QVERIFY(DistanceMatrix::compute(alignment, DistanceKind::PercentIdentity, &cancel).size() == 0);
    // Computed again without the flag: joining needs a full matrix here, or an empty tree would
    // say nothing about its own cancel.
    const DistanceMatrix m = DistanceMatrix::compute(alignment, DistanceKind::PercentIdentity);
    QVERIFY(neighbourJoining(m, &cancel).isEmpty());
}

QTEST_GUILESS_MAIN(NeighbourJoiningTest)
#include "neighbourjoiningtest.moc"
