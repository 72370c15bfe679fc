// Robinson-Foulds distances of small trees whose splits can be counted by eye, rooting that
// must not change them, and trees on different leaves.
#include "tree/robinsonfoulds.h"
#include "tree/newick.h"

#include <QTest>

using namespace seqdock;

namespace
{
// A text that does not parse is a mistake in the test's own data, so the run is aborted rather
// than one case failed. The tree is copied out because the reader's result ends with this
// function.
PhyloTree tree(const QString &newick)
{
    const NewickRead r = readNewick(newick);
    if (!r.ok())
        qFatal("%s", qPrintable(r.error));
    return *r.tree;
}
} // namespace

class RobinsonFouldsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void distance_data();
    void distance();
    void rootingKeepsSplits_data();
    void rootingKeepsSplits();
    void differentLeaves();
};

// The expected number counts the inner splits found in one tree but not in the other, from both
// sides. Leaf branches cut off a single leaf in either tree and so cannot differ.
void RobinsonFouldsTest::distance_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("expected");
    QTest::newRow("same") << QStringLiteral("((A,B),(C,D),E);")
                          << QStringLiteral("((A,B),(C,D),E);") << 0;
    QTest::newRow("children in another order")
        << QStringLiteral("((A,B),(C,D),E);") << QStringLiteral("(E,(D,C),(B,A));") << 0;
    // Both have the splits AB|CDE and ABC|DE; the root merely sits on another branch.
    QTest::newRow("rooted elsewhere")
        << QStringLiteral("((A,B),(C,(D,E)));") << QStringLiteral("(((A,B),C),(D,E));") << 0;
    // One inner split each, AB|CD and AC|BD, and neither is in the other tree: 1 + 1.
    QTest::newRow("quartet swapped")
        << QStringLiteral("((A,B),(C,D));") << QStringLiteral("((A,C),(B,D));") << 2;
    // The star has no inner split, so both splits of the resolved tree count.
    QTest::newRow("star against resolved")
        << QStringLiteral("(A,B,C,D,E);") << QStringLiteral("((A,B),C,(D,E));") << 2;
    QTest::newRow("one of two splits differs")
        << QStringLiteral("((A,B),C,(D,E));") << QStringLiteral("((A,B),D,(C,E));") << 2;
    // AB, ABC and EF against AD, ADE and CF: three splits on each side and none in common.
    QTest::newRow("nothing shared") << QStringLiteral("(((A,B),C),(D,(E,F)));")
                                    << QStringLiteral("(((A,D),E),(B,(C,F)));") << 6;
    // Six splits each, four of them shared: 12, 123, 789 and 89. The first tree alone has 45 and
    // 6789, the second 46 and 5789.
    QTest::newRow("nine leaves") << QStringLiteral("(((1,2),3),((4,5),(6,(7,(8,9)))));")
                                 << QStringLiteral("(((1,2),3),((4,6),(5,(7,(8,9)))));") << 4;
}

void RobinsonFouldsTest::distance()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, expected);
    const RobinsonFoulds rf = robinsonFoulds(tree(first), tree(second));
    QVERIFY2(rf.ok(), qPrintable(rf.error));
    QCOMPARE(rf.distance, expected);
    // The measure is symmetric, so swapping the trees must not change it.
    QCOMPARE(robinsonFoulds(tree(second), tree(first)).distance, expected);
}

void RobinsonFouldsTest::rootingKeepsSplits_data()
{
    QTest::addColumn<QString>("newick");
    QTest::newRow("unrooted") << QStringLiteral("((A:1,B:2):0.5,(C:1,D:3):0.2,E:4);");
    // The two branches at a root with two children are one split, here ABC|DE, which must not be
    // counted twice.
    QTest::newRow("rooted") << QStringLiteral("(((A:1,B:2):0.5,C:1):0.3,(D:3,E:4):0.1);");
    QTest::newRow("no lengths") << QStringLiteral("((A,B),(C,(D,(E,F))),G);");
}

void RobinsonFouldsTest::rootingKeepsSplits()
{
    QFETCH(QString, newick);
    const PhyloTree t = tree(newick);
    // Begins at 1 because node 0, the root, has no branch to put a new root on.
    for (int n = 1; n < t.nodeCount(); ++n) {
        const PhyloTree rooted = t.rootedAbove(n);
        QCOMPARE(robinsonFoulds(t, rooted).distance, 0);
        // The two parts of the cut branch. The old root must not be left hanging as a third child
        // or a leaf.
        QCOMPARE(rooted.node(rooted.root()).children.size(), 2);
        QCOMPARE(rooted.leaves().size(), t.leaves().size());
        QVERIFY(qAbs(rooted.rootDistance(rooted.root()) - 0) < 1e-12);
    }
    QCOMPARE(robinsonFoulds(t, t.midpointRooted()).distance, 0);
}

// Trees over different leaves get no distance; the result lists the names that each has alone.
void RobinsonFouldsTest::differentLeaves()
{
    const RobinsonFoulds rf = robinsonFoulds(tree(QStringLiteral("((A,B),(C,D));")),
                                             tree(QStringLiteral("((A,B),(C,X),Y);")));
    QVERIFY(!rf.ok());
    QCOMPARE(rf.onlyFirst, QStringList{QStringLiteral("D")});
    QCOMPARE(rf.onlySecond, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    // A name that occurs twice cannot be matched to one leaf, so this is refused too, with the
    // name in the message.
    const RobinsonFoulds repeated =
        robinsonFoulds(tree(QStringLiteral("((A,A),B);")), tree(QStringLiteral("((A,B),C);")));
    QVERIFY(!repeated.ok());
    QVERIFY(repeated.error.contains(QStringLiteral("A")));
}

QTEST_GUILESS_MAIN(RobinsonFouldsTest)
#include "robinsonfouldstest.moc"
