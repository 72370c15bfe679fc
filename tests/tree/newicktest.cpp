// Newick read and written: every node as Biopython's Bio.Phylo reads the same text (names,
// lengths, supports, comments, shape), the written text read back by Bio.Phylo, and the
// position given for damaged text.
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
// Debian's python3 has Biopython; a python3 earlier on PATH may not.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Every clade in preorder as Bio.Phylo reads the file.
const char *const phyloDump = R"(
import sys, json
sys.setrecursionlimit(100000)
from Bio import Phylo
tree = Phylo.read(sys.argv[1], "newick")
out = []
for c in tree.find_clades(order="preorder"):
    out.append({"name": c.name or "", "length": c.branch_length, "support": c.confidence,
                "comment": c.comment or "", "children": len(c.clades)})
print(json.dumps(out))
)";

// Writes the text to a temporary file, runs the script above on it and parses the JSON it prints.
// A file that cannot be opened, a script that fails and a timeout all give an empty array.
QJsonArray phyloRead(const QString &text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.nwk"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.toUtf8());
    // Flushes the text to disk before Python opens the file.
    f.close();
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(phyloDump), path});
    // The wait fails on a program that did not start as well as after 60 seconds. What Python
    // wrote to its error stream goes to the test log.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Builds the same objects as the Python script, with the same keys and in the same preorder, so
// that two dumps can be compared as whole arrays.
QJsonArray ourDump(const PhyloTree &tree)
{
    QJsonArray out;
    for (int n : tree.preorder()) {
        const TreeNode &node = tree.node(n);
        QJsonObject o;
        o[QStringLiteral("name")] = node.name;
        // An empty QJsonValue is null, which is what Python's None becomes. A branch without a
        // length thus stays different from one of length 0.
        o[QStringLiteral("length")] = node.hasLength ? QJsonValue(node.length) : QJsonValue();
        o[QStringLiteral("support")] = node.support ? QJsonValue(*node.support) : QJsonValue();
        o[QStringLiteral("comment")] = node.comment;
        // Preorder together with the child counts fixes the shape of the tree, so no nesting is
        // needed in the dump.
        o[QStringLiteral("children")] = int(node.children.size());
        out.append(o);
    }
    return out;
}

// Nests one bracket deeper per leaf. For 3 leaves: ((L0:0.5,L1:0.001):0.01,L2:0.002):0.01; so 500
// leaves give 499 levels, which tries reading and writing at depth.
QString ladder(int leaves)
{
    QString t = QStringLiteral("L0:0.5");
    // The text put in for %1 holds no percent sign, so the later arg calls fill just their own
    // places.
    for (int i = 1; i < leaves; ++i)
        t = QStringLiteral("(%1,L%2:%3):0.01").arg(t).arg(i).arg(i * 0.001);
    return t + u';';
}
} // namespace

class NewickTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsAsBioPhylo_data();
    void readsAsBioPhylo();
    // Qt Test finds a test's table by the _data name, so this lends the reading table to the
    // writing test.
    void writtenTextReadsBackInBioPhylo_data() { readsAsBioPhylo_data(); }
    void writtenTextReadsBackInBioPhylo();
    void quotesInNamesSurviveRoundTrip();
    void damagedTextGivesPosition_data();
    void damagedTextGivesPosition();
};

// The texts have no expected values beside them: what Bio.Phylo reads is the expectation.
void NewickTest::readsAsBioPhylo_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lengths") << QStringLiteral("((A:0.1,B:0.2):0.05,C:0.3);");
    QTest::newRow("no lengths") << QStringLiteral("((A,B),(C,D),E);");
    QTest::newRow("spaces in quoted names")
        << QStringLiteral("(('Homo sapiens':0.1,'Mus musculus':0.2):0.3,'Rattus norvegicus');");
    QTest::newRow("punctuation in quoted names")
        << QStringLiteral("('a,b':1,'c(d)':2,'e:f;g':3,'[x]':4);");
    // Some readers turn underscores in unquoted names into blanks; here they must stay.
    QTest::newRow("underscores kept") << QStringLiteral("(Homo_sapiens,Mus_musculus,Rattus);");
    // A number after a closing bracket is a support, while the next row has words in the same
    // place, which are names.
    QTest::newRow("supports") << QStringLiteral("((A:1,B:2)95:0.5,(C:1,D:1)0.87:0.2,E:1);");
    QTest::newRow("internal names") << QStringLiteral("((A,B)Primates:1,(C,D)Rodents:2)Root;");
    QTest::newRow("comments") << QStringLiteral("((A[&rate=1]:1,B:2)[clade note]:0.5,C[x y]);");
    QTest::newRow("exponents and signs") << QStringLiteral("(A:1e-05,B:2.5E+2,C:-0.1);");
    QTest::newRow("blanks and lines")
        << QStringLiteral("(\n  A : 0.1 ,\n\tB:0.2 ,\r\n (C,D) 80 :0.3\n);\n");
    QTest::newRow("no semicolon") << QStringLiteral("(A:1,B:2)");
    // Nothing between two separators is still a leaf, with an empty name. This text has six nodes:
    // the root, an unnamed leaf, an inner node with an unnamed leaf and B, and C.
    QTest::newRow("empty leaves") << QStringLiteral("(,(,B),C);");
    QTest::newRow("root length") << QStringLiteral("(A:1,B:2):0.5;");
    QTest::newRow("one leaf") << QStringLiteral("A;");
    QTest::newRow("ladder of 500") << ladder(500);
}

void NewickTest::readsAsBioPhylo()
{
    QFETCH(QString, text);
    const NewickRead read = readNewick(text);
    // Checked first, because the tree is dereferenced below.
    QVERIFY2(read.ok(), qPrintable(read.error));
    const QJsonArray expected = phyloRead(text);
    // Even a single leaf gives one entry, so an empty array means that the script did not do its
    // work.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ourDump(*read.tree), expected);
}

// Checks the writer twice: Bio.Phylo must find the same nodes in the written text as in the first
// one, and so must our own reader. Lengths are compared exactly, so the writer must put out enough
// digits to restore them.
void NewickTest::writtenTextReadsBackInBioPhylo()
{
    QFETCH(QString, text);
    const NewickRead read = readNewick(text);
    QVERIFY2(read.ok(), qPrintable(read.error));
    const QString written = writeNewick(*read.tree);
    QVERIFY(written.endsWith(QStringLiteral(";\n")));
    QCOMPARE(phyloRead(written), phyloRead(text));
    const NewickRead again = readNewick(written);
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(ourDump(*again.tree), ourDump(*read.tree));
}

// The tree is built by hand, so the names reach the writer without having passed through the
// reader.
void NewickTest::quotesInNamesSurviveRoundTrip()
{
    PhyloTree tree;
    const int root = tree.addNode(-1);
    // Newick doubles a quote inside a quoted name, so the name of two quotes takes six in a row:
    // four for itself and two around it.
    const QStringList names{QStringLiteral("O'Brien's clone"), QStringLiteral("''"),
                            QStringLiteral("plain")};
    // The node is added before its reference is taken, so a growing node store cannot leave the
    // reference dangling.
    for (const QString &name : names)
        tree.node(tree.addNode(root)).name = name;
    const NewickRead read = readNewick(writeNewick(tree));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.tree->leafNames(), names);
}

// Lines and columns count from 1, and the position is that of the character to blame.
void NewickTest::damagedTextGivesPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // The bracket left open is reported at its own place, not at the end where its absence shows.
    QTest::newRow("unclosed bracket") << QStringLiteral("((A,B),C;") << 1 << 1;
    QTest::newRow("extra closing bracket") << QStringLiteral("(A,B));") << 1 << 6;
    QTest::newRow("length not a number") << QStringLiteral("(A:0.1,B:x1);") << 1 << 10;
    QTest::newRow("unclosed quote") << QStringLiteral("(A,'B c);") << 1 << 4;
    QTest::newRow("unclosed comment") << QStringLiteral("(A[note,B);") << 1 << 3;
    QTest::newRow("two labels") << QStringLiteral("(A B,C);") << 1 << 4;
    // The second colon is at fault: in the third line a blank, C, a colon and 0.1 take up six
    // characters.
    QTest::newRow("on a later line") << QStringLiteral("(A,\nB,\n C:0.1:0.2);") << 3 << 7;
    QTest::newRow("nothing") << QStringLiteral("  \n") << 2 << 1;
    QTest::newRow("comma outside") << QStringLiteral("A,B;") << 1 << 2;
    QTest::newRow("bracket after clade") << QStringLiteral("(A,B)(C,D);") << 1 << 6;
}

void NewickTest::damagedTextGivesPosition()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    const NewickRead read = readNewick(text);
    QVERIFY(!read.ok());
    QCOMPARE(read.line, line);
    QCOMPARE(read.column, column);
    // The message for the user must carry the same position as the two fields.
    QVERIFY(read.error.startsWith(QStringLiteral("Line %1, character %2: ").arg(line).arg(column)));
}

QTEST_GUILESS_MAIN(NewickTest)
#include "newicktest.moc"
