// The single-query search's command line, and the texts it leaves for the batch search.
#include "search/blastcommand.h"

#include <QTest>

using namespace seqdock;

// Checks the blastall command built from the search bar's values and a query identifier, along
// with the two texts that repeat parts of it. The line rows compare printed text, and
// valueStaysOneArgument checks the argument list position by position, so that typed text cannot
// turn into a switch. reportStaysInTemp covers the report path, which contains the program text
// and is also the value of -o in the command. The metatype declaration lets a SearchBarValues be a
// test column.
Q_DECLARE_METATYPE(SearchBarValues)

namespace
{

// Fills the struct by position. Four of the values are texts, so two swapped arguments still
// compile and only show as a wrong command.
SearchBarValues bar(const char *program, const char *db, const char *matrix, const char *e,
                    bool filter)
{
    return {QString::fromUtf8(program), QString::fromUtf8(db), QString::fromUtf8(matrix),
            QString::fromUtf8(e), filter};
}

} // namespace

class BlastCommandTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void line_data();
    void line();
    void valueStaysOneArgument_data();
    void valueStaysOneArgument();
    void reportStaysInTemp_data();
    void reportStaysInTemp();
};

void BlastCommandTest::line_data()
{
    QTest::addColumn<SearchBarValues>("values");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("printable");
    QTest::addColumn<QString>("searchArgs");
    // The last column starts with a blank and leaves out -p, -i and -o, the parts that depend on
    // the program or on the single query.
    QTest::newRow("the usual search")
        << bar("blastp", "swissprot", "BLOSUM62", "10.0", false) << 3
        << QStringLiteral("bin/blastall -p blastp -i temp/3.ts -d data/db/swissprot -M BLOSUM62 "
                          "-e 10.0 -F F -o temp/blastp3.htm -T T")
        << QStringLiteral(" -d data/db/swissprot -M BLOSUM62 -e 10.0 -F F -T T");
    QTest::newRow("filter on, small E-value")
        << bar("blastx", "pdbaa", "PAM30", "1e-5", true) << 12
        << QStringLiteral("bin/blastall -p blastx -i temp/12.ts -d data/db/pdbaa -M PAM30 "
                          "-e 1e-5 -F T -o temp/blastx12.htm -T T")
        << QStringLiteral(" -d data/db/pdbaa -M PAM30 -e 1e-5 -F T -T T");
    QTest::newRow("typed program") << bar("blastn", "swissprot", "BLOSUM62", "10.0", false) << 7
                                   << QStringLiteral("bin/blastall -p blastn -i temp/7.ts -d "
                                                     "data/db/swissprot -M BLOSUM62 -e 10.0 -F F "
                                                     "-o temp/blastn7.htm -T T")
                                   << QStringLiteral(" -d data/db/swissprot -M BLOSUM62 -e 10.0 "
                                                     "-F F -T T");
    // The largest 32-bit int has to appear in full, without grouping marks or a sign, in both the
    // query name and the report name.
    QTest::newRow("large identifier")
        << bar("tblastn", "est", "BLOSUM45", "0.001", false) << 2147483647
        << QStringLiteral("bin/blastall -p tblastn -i temp/2147483647.ts -d data/db/est -M "
                          "BLOSUM45 -e 0.001 -F F -o temp/tblastn2147483647.htm -T T")
        << QStringLiteral(" -d data/db/est -M BLOSUM45 -e 0.001 -F F -T T");
}

void BlastCommandTest::line()
{
    QFETCH(SearchBarValues, values);
    QFETCH(int, id);
    QFETCH(QString, printable);
    QFETCH(QString, searchArgs);
    const ToolCommand command = blastallCommand(values, id);
    QCOMPARE(command.program, QStringLiteral("bin/blastall"));
    QCOMPARE(command.printable(), printable);
    // This text starts with a blank as well, so it can be appended to a command without adding a
    // separator.
    QCOMPARE(programArg(values), QStringLiteral(" -p ") + values.program);
    // The :: is needed because the local variable fetched above has the same name and hides the
    // function.
    QCOMPARE(::searchArgs(values), searchArgs);
}

// Texts of the bar are values, never switches: each stays one argument at its own place.
void BlastCommandTest::valueStaysOneArgument_data()
{
    QTest::addColumn<SearchBarValues>("values");
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QString>("value");
    QTest::newRow("E-value with a switch") << bar("blastp", "sp", "BLOSUM62", "10 -o x", false)
                                           << QStringLiteral("-e") << QStringLiteral("10 -o x");
    QTest::newRow("E-value with blanks around") << bar("blastp", "sp", "BLOSUM62", " 10 ", false)
                                                << QStringLiteral("-e") << QStringLiteral(" 10 ");
    // The empty text has to stay as an argument; without it, -F would become the value of -e.
    QTest::newRow("empty E-value")
        << bar("blastp", "sp", "BLOSUM62", "", false) << QStringLiteral("-e") << QString();
    // Here the value equals a real switch, so searching the list for -o would find the wrong
    // place. That is why the test goes by position.
    QTest::newRow("program like a switch")
        << bar("-o", "sp", "BLOSUM62", "10", false) << QStringLiteral("-p") << QStringLiteral("-o");
    QTest::newRow("program with shell signs")
        << bar("blastp; rm -rf ~", "sp", "BLOSUM62", "10", false) << QStringLiteral("-p")
        << QStringLiteral("blastp; rm -rf ~");
    QTest::newRow("database with a blank")
        << bar("blastp", "my db", "BLOSUM62", "10", false) << QStringLiteral("-d")
        << QStringLiteral("data/db/my db");
}

void BlastCommandTest::valueStaysOneArgument()
{
    QFETCH(SearchBarValues, values);
    QFETCH(QString, switchName);
    QFETCH(QString, value);
    const QStringList args = blastallCommand(values, 5).arguments;
    // Eight switches, each with exactly one value.
    QCOMPARE(args.size(), 16);
    const QStringList switches{QStringLiteral("-p"), QStringLiteral("-i"), QStringLiteral("-d"),
                               QStringLiteral("-M"), QStringLiteral("-e"), QStringLiteral("-F"),
                               QStringLiteral("-o"), QStringLiteral("-T")};
    // Switches sit at the even positions and each value follows its switch. For -e, the fifth in
    // the list, that means position 8 with its value at 9.
    for (int i = 0; i < switches.size(); ++i)
        QCOMPARE(args.at(2 * i), switches.at(i));
    QCOMPARE(args.at(switches.indexOf(switchName) * 2 + 1), value);
    // Position 13 is the value of -o. It must be the same path that reportRelative gives, or
    // whoever opens the report would look for another file than the one blastall writes.
    QCOMPARE(args.at(13), reportRelative(values.program, 5));
}

// A typed program text becomes part of the report's file name: it cannot lead out of temp/.
void BlastCommandTest::reportStaysInTemp_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("report");
    QTest::newRow("plain") << QStringLiteral("blastp") << QStringLiteral("temp/blastp4.htm");
    // Each slash becomes an underscore while the dots stay. With no separator left, the dots are
    // plain characters of one file name inside temp/.
    QTest::newRow("parent folders")
        << QStringLiteral("../../x") << QStringLiteral("temp/.._.._x4.htm");
    QTest::newRow("absolute") << QStringLiteral("/etc/x") << QStringLiteral("temp/_etc_x4.htm");
    QTest::newRow("backslash") << QStringLiteral("..\\x") << QStringLiteral("temp/.._x4.htm");
    // An empty program leaves just the identifier as the name, so the result is still a valid file
    // name.
    QTest::newRow("empty") << QString() << QStringLiteral("temp/4.htm");
}

void BlastCommandTest::reportStaysInTemp()
{
    QFETCH(QString, program);
    QFETCH(QString, report);
    QCOMPARE(reportRelative(program, 4), report);
}

QTEST_GUILESS_MAIN(BlastCommandTest)
#include "blastcommandtest.moc"
