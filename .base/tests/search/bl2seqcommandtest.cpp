// The bl2seq command line built from a parameter set and two identifiers.
#include "search/bl2seqcommand.h"

#include <QTest>

using namespace seqdock;

// Checks the command that bl2seqCommand builds from a parameter set and two identifiers. The line
// rows compare the whole printed command, which fixes the order of the switches;
// valuesStayOneArgument looks into the argument list instead, because the print cannot show where
// an argument ends. Most rows start from designSet, which sets just two fields and takes the rest
// from the defaults of Bl2seqParams, so a changed default shows up in the expected lines.
class Bl2seqCommandTest : public QObject
{
    Q_OBJECT

private:
    static Bl2seqParams designSet()
    {
        Bl2seqParams p;
        // Program and matrix are list positions: 0 prints as blastp and 1 as BLOSUM62. They must
        // be set here because a fresh set has no choice for either and prints both as empty.
        p.program = 0;
        p.matrix = 1;
        return p;
    }

private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<Bl2seqParams>("params");
        QTest::addColumn<int>("idA");
        QTest::addColumn<int>("idB");
        QTest::addColumn<QString>("line");

        QTest::newRow("design values")
            << designSet() << 3 << 7
            << QStringLiteral(
                   "bin/bl2seq -i temp/3.ts -j temp/7.ts -p blastp -M BLOSUM62 -G 0 -W 0 "
                   "-d 0 -e 10.0 -X 0 -E 0 -q -3 -r 1 -F F -g T -o temp/bl3_7.htm -T T");

        // The larger identifier comes first and stays first, in -i and -j as well as in the report
        // name bl12_3.htm; the pair is not sorted.
        QTest::newRow("order kept, plain decimal")
            << designSet() << 12 << 3
            << QStringLiteral(
                   "bin/bl2seq -i temp/12.ts -j temp/3.ts -p blastp -M BLOSUM62 -G 0 -W 0 "
                   "-d 0 -e 10.0 -X 0 -E 0 -q -3 -r 1 -F F -g T -o temp/bl12_3.htm -T T");

        // Every value in its own place: a swapped pair of switches would show.
        Bl2seqParams all;
        all.program = 1;
        all.matrix = 4;
        all.gapOpen = QStringLiteral("5");
        all.wordSize = QStringLiteral("11");
        all.dbSize = QStringLiteral("1000");
        all.eValue = QStringLiteral("1e-5");
        all.xDropoff = QStringLiteral("30");
        all.gapExtend = QStringLiteral("2");
        all.mismatch = QStringLiteral("-2");
        all.match = QStringLiteral("3");
        all.filter = 1;
        all.gapped = 0;
        QTest::newRow("blastn keeps the matrix, every switch")
            << all << 1 << 2
            << QStringLiteral(
                   "bin/bl2seq -i temp/1.ts -j temp/2.ts -p blastn -M PAM70 -G 5 -W 11 "
                   "-d 1000 -e 1e-5 -X 30 -E 2 -q -2 -r 3 -F T -g F -o temp/bl1_2.htm -T T");

        Bl2seqParams grayed = designSet();
        grayed.program = 2;
        // The value 2 is the grayed state of a flag. It prints as T, just like 1; only 0 gives F.
        grayed.filter = 2;
        grayed.gapped = 2;
        QTest::newRow("blastx, grayed flags count as set")
            << grayed << 4 << 5
            << QStringLiteral(
                   "bin/bl2seq -i temp/4.ts -j temp/5.ts -p blastx -M BLOSUM62 -G 0 -W 0 "
                   "-d 0 -e 10.0 -X 0 -E 0 -q -3 -r 1 -F T -g T -o temp/bl4_5.htm -T T");
    }
    void line()
    {
        QFETCH(Bl2seqParams, params);
        QFETCH(int, idA);
        QFETCH(int, idB);
        QFETCH(QString, line);
        QCOMPARE(bl2seqCommand(params, idA, idB).printable(), line);
    }

    // Empty choices and texts, and texts with blanks, stay single arguments: a typed value can
    // never become a second switch.
    void valuesStayOneArgument()
    {
        Bl2seqParams p;
        p.gapOpen = QString();
        p.eValue = QStringLiteral(" 10 -o /etc/x ");
        const ToolCommand cmd = bl2seqCommand(p, 3, 7);
        QCOMPARE(cmd.program, QStringLiteral("bin/bl2seq"));
        // Sixteen switches with one value each make 32, so a dropped empty value or a split text
        // changes the count.
        QCOMPARE(cmd.arguments.size(), 32);
        // Finds the first argument equal to the switch and returns the one after it. An absent
        // switch gives index -1 and so returns argument 0, which the comparisons below would not
        // match.
        auto valueOf = [&](const char *sw) {
            return cmd.arguments.at(cmd.arguments.indexOf(QLatin1String(sw)) + 1);
        };
        QCOMPARE(valueOf("-p"), QString());
        QCOMPARE(valueOf("-M"), QString());
        QCOMPARE(valueOf("-G"), QString());
        QCOMPARE(valueOf("-e"), QStringLiteral(" 10 -o /etc/x "));
        // Counts whole arguments, so the -o inside the E-value text does not add to it.
        QCOMPARE(cmd.arguments.count(QStringLiteral("-o")), 1);
        QCOMPARE(valueOf("-o"), QStringLiteral("temp/bl3_7.htm"));
    }
};

QTEST_GUILESS_MAIN(Bl2seqCommandTest)
#include "bl2seqcommandtest.moc"
