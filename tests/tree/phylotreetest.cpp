// Rootings: midpoint rooting as Bio.Phylo's root_at_midpoint places the root (the two sides
// of the root and every leaf's distance from it), and rooting on a branch keeping every
// leaf-to-leaf distance.
#include "tree/phylotree.h"
#include "tree/newick.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
// The system's Python comes first because Debian's Biopython package installs for that one;
// another on PATH may lack it.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// The root's sides (sorted leaf names of each, sorted), each leaf's distance from the root, and
// whether Bio.Phylo kept every leaf-to-leaf distance (Biopython 1.80 does not when the midpoint
// falls inside a leaf's branch).
const char *const midpoint = R"(
import sys, json, itertools
from Bio import Phylo
tree = Phylo.read(sys.argv[1], "newick")
leaves = tree.get_terminals()
before = {(a.name, b.name): tree.distance(a, b) for a, b in itertools.combinations(leaves, 2)}
tree.root_at_midpoint()
kept = all(abs(tree.distance(a, b) - before[(a.name, b.name)]) < 1e-9
           for a, b in itertools.combinations(tree.get_terminals(), 2) if (a.name, b.name) in before)
sides = sorted(sorted(t.name for t in c.get_terminals()) for c in tree.root.clades)
depth = {t.name: tree.distance(tree.root, t) for t in tree.get_terminals()}
print(json.dumps({"sides": sides, "depth": depth, "kept": kept}))
)";

// Runs the script above on a temporary copy of the tree. An empty object stands for each failure:
// no file, no start, a timeout or a Python error.
QJsonObject bioMidpoint(const QString &newick)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("t.nwk")));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(newick.toUtf8());
    // Python opens the file by its name, so the text must be on disk first.
    f.close();
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(midpoint), f.fileName()});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Adds the branch lengths from both leaves up to their lowest common ancestor. The ancestor's own
// length is left out, as its branch is not on the path.
double pathLength(const PhyloTree &t, int a, int b)
{
    QVector<int> up;
    for (int n = a; n >= 0; n = t.node(n).parent)
        up.append(n);
    double d = 0;
    int n = b;
    // Ends at the root at the latest, which is an ancestor of both when the nodes are of one tree.
    for (; !up.contains(n); n = t.node(n).parent)
        d += t.node(n).length;
    for (int m = a; m != n; m = t.node(m).parent)
        d += t.node(m).length;
    return d;
}
} // namespace

class PhyloTreeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void midpointAsBioPhylo_data();
    void midpointAsBioPhylo();
    void rootingKeepsDistances();
    void rootingsOfOddTrees_data();
    void rootingsOfOddTrees();
};

// The midpoint is half way along the longest leaf-to-leaf path, so the rows differ in where that
// point falls.
void PhyloTreeTest::midpointAsBioPhylo_data()
{
    QTest::addColumn<QString>("newick");
    // The longest path is D to E, 6 + 0.2 + 4 = 10.2. Its middle is 5.1 from D and still on D's
    // own branch, so D stands alone on one side.
    QTest::newRow("unrooted") << QStringLiteral("((A:1,B:2):0.5,(C:1,D:6):0.2,E:4);");
    QTest::newRow("long leaf") << QStringLiteral("(A:0.1,B:0.2,(C:0.3,(D:0.4,E:9):0.5):0.6);");
    // E is 11.25 from A, B, C and D alike. The tie does no harm: the middle, 5.625 from E, is on
    // E's branch whichever path is taken.
    QTest::newRow("rooted off centre")
        << QStringLiteral("((((A:1,B:1):1,C:2):1,D:3):1,(E:7,F:0.5):0.25);");
    // A to D is 1 + 3 + 1 + 0.2 + 1 = 6.2. The middle is 3.1 from A, so 2.1 up the branch over A
    // and B.
    QTest::newRow("midpoint on an inner branch")
        << QStringLiteral("((A:1,B:1):3,(C:1,(D:1,E:0.5):0.2):1);");
    // B to C is 1.5 + 2 + 1.5 + 1 = 6. The middle is 1.5 up the branch over A and B, which leaves
    // the other four leaves together on the second side.
    QTest::newRow("midpoint on an inner branch, unrooted")
        << QStringLiteral("((A:1,B:1.5):2,(C:1,D:1):1.5,(E:0.5,F:0.5):0.1);");
    // A to B is 11, so the root goes 5.5 from A, with 4.5 of the branch left on the other side.
    QTest::newRow("midpoint inside a leaf branch") << QStringLiteral("(A:10,B:1,C:1);");
}

void PhyloTreeTest::midpointAsBioPhylo()
{
    QFETCH(QString, newick);
    const NewickRead read = readNewick(newick);
    QVERIFY(read.ok());
    const PhyloTree t = read.tree->midpointRooted();
    const QJsonObject bio = bioMidpoint(newick);
    QVERIFY(!bio.isEmpty());
    // Names are sorted within a side and the sides among themselves, as the script does, so the
    // order of the root's children does not count.
    QList<QStringList> sides;
    for (int c : t.node(t.root()).children) {
        QStringList names;
        for (int leaf : t.cladeLeaves(c))
            names.append(t.node(leaf).name);
        names.sort();
        sides.append(names);
    }
    std::sort(sides.begin(), sides.end());
    QList<QStringList> bioSides;
    for (const QJsonValue &side : bio[QStringLiteral("sides")].toArray()) {
        QStringList names;
        for (const QJsonValue &n : side.toArray())
            names.append(n.toString());
        bioSides.append(names);
    }
    // The sides are compared whatever the peer did with the lengths; its depths count only if it
    // kept the distances.
    QCOMPARE(sides, bioSides);
    if (bio[QStringLiteral("kept")].toBool()) {
        const QJsonObject depth = bio[QStringLiteral("depth")].toObject();
        // Leaves are looked up by name, since the two programs share no node numbers.
        for (int leaf : t.leaves())
            QVERIFY(qAbs(t.rootDistance(leaf) - depth[t.node(leaf).name].toDouble()) < 1e-9);
        return;
    }
    // Where the peer's lengths are off, the midpoint itself: the farthest leaf on each side of
    // the root is as far from it as the farthest on the other.
    QList<double> farthest;
    for (int c : t.node(t.root()).children) {
        double far = 0;
        for (int leaf : t.cladeLeaves(c))
            far = std::max(far, t.rootDistance(leaf));
        farthest.append(far);
    }
    // For the tree A:10, B:1, C:1 both are 5.5: A on its part of the branch, B and C with 4.5 + 1.
    // First and last are the two sides of the root.
    QVERIFY(qAbs(farthest.first() - farthest.last()) < 1e-9);
}

void PhyloTreeTest::rootingKeepsDistances()
{
    const NewickRead read = readNewick(u"((A:1,B:2)90:0.5,(C:1,(D:3,E:0.25)75:0.7)60:0.2,F:4);");
    QVERIFY(read.ok());
    const PhyloTree &t = *read.tree;
    const QVector<int> leaves = t.leaves();
    // Node 0 is taken as the root, which has no branch above it to hold a new root. The other nine
    // nodes give nine rootings.
    for (int n = 1; n < t.nodeCount(); ++n) {
        // A root set into a branch cuts its length in two. The parts must add up to the old
        // length, or the leaf pairs on opposite sides of it would change their distance.
        const PhyloTree r = t.rootedAbove(n, 0.25);
        const QVector<int> rl = r.leaves();
        QCOMPARE(rl.size(), leaves.size());
        // Nodes may be numbered anew in the rooted tree, so leaves are matched by name. This needs
        // names that occur once, as they do here.
        auto find = [&](const QString &name) {
            for (int l : rl)
                if (r.node(l).name == name)
                    return l;
            return -1;
        };
        // The condition takes a pair once and skips a leaf with itself: 15 pairs for six leaves.
        for (int a : leaves)
            for (int b : leaves)
                if (a < b)
                    QVERIFY(qAbs(pathLength(t, a, b) - pathLength(r, find(t.node(a).name),
                                                                  find(t.node(b).name))) < 1e-12);
        // Supports stay with their splits: every support of the tree is still there.
        QList<double> before, after;
        // 90, 75 and 60 for this tree.
        for (int i = 0; i < t.nodeCount(); ++i)
            if (t.node(i).support)
                before.append(*t.node(i).support);
        // The root is left out because no branch lies above it, so a support there would belong to
        // no split.
        for (int i = 0; i < r.nodeCount(); ++i)
            if (r.node(i).support && i != r.root())
                after.append(*r.node(i).support);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        // Looks for presence and not for equal lists: the cut branch becomes two branches of one
        // split, and both may carry its support.
        for (double s : before)
            QVERIFY2(after.contains(s), qPrintable(QString::number(n)));
    }
}

// Shapes in which turning the parent links round can go wrong at a node with few children.
void PhyloTreeTest::rootingsOfOddTrees_data()
{
    QTest::addColumn<QString>("newick");
    // Rooting elsewhere takes the old root's only child away. If the old root stayed, it would
    // become a leaf without a name.
    QTest::newRow("root with one child") << QStringLiteral("((A:0.1,B:0.2,C:1)59:0.3);");
    // The root and its child have one child each, so two such nodes follow one another above the
    // first real fork.
    QTest::newRow("chain of single children") << QStringLiteral("((((A:1,B:2)7:1,C:3)));");
    // Neighbour joining can produce negative lengths, so a path may get shorter as it grows;
    // rooting must still end with the same leaves.
    QTest::newRow("negative lengths") << QStringLiteral("((A:-1,B:2):0.5,(C:1,D:-3):0.2,E:4);");
    QTest::newRow("single child inside") << QStringLiteral("(((A:1):1,B:1):1,C:1,D:2);");
}

void PhyloTreeTest::rootingsOfOddTrees()
{
    // Every rooting keeps the leaves, named, and nothing else becomes a leaf.
    QFETCH(QString, newick);
    const NewickRead read = readNewick(newick);
    QVERIFY(read.ok());
    const PhyloTree &t = *read.tree;
    QStringList names = t.leafNames();
    names.sort();
    // Sorted lists compared whole show a lost leaf, a doubled one and an unnamed extra one alike.
    auto check = [&names](const PhyloTree &r) {
        QStringList got = r.leafNames();
        got.sort();
        return got == names;
    };
    // The node number in the message tells which rooting failed.
    for (int n = 1; n < t.nodeCount(); ++n)
        QVERIFY2(check(t.rootedAbove(n)), qPrintable(QString::number(n)));
    QVERIFY(check(t.midpointRooted()));
}

QTEST_GUILESS_MAIN(PhyloTreeTest)
#include "phylotreetest.moc"
