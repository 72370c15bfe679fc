// The program's own options and the files named after them.
#include "app/commandline.h"

#include <QTest>

using namespace seqdock;

// Checks how an argument list is split into an action and a list of files, and the fixed parts of
// the version and help texts. Qt Test runs parse once for each row that parse_data adds, and texts
// once on its own. The arguments go straight to parseCommandLine as a list, so no process is
// started.
class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void texts();
};

void CommandLineTest::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    // Held as int, a type that QFETCH and QCOMPARE already know and can print when a row fails.
    const int run = int(CommandLine::Action::Run);
    const int version = int(CommandLine::Action::Version);
    const int help = int(CommandLine::Action::Help);
    QTest::newRow("nothing") << QStringList{} << run << QStringList{};
    // Spaces, quotes and even an empty argument survive: three arguments in, three files out.
    QTest::newRow("files unchanged")
        << QStringList{QStringLiteral("a b.fa"), QStringLiteral("\"q\".fa"), QString()} << run
        << QStringList{QStringLiteral("a b.fa"), QStringLiteral("\"q\".fa"), QString()};
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << version
                             << QStringList{};
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << help << QStringList{};
    QTest::newRow("short help") << QStringList{QStringLiteral("-h")} << help << QStringList{};
    // a.fa stays in files although the action becomes Version.
    QTest::newRow("option after a file")
        << QStringList{QStringLiteral("a.fa"), QStringLiteral("--version")} << version
        << QStringList{QStringLiteral("a.fa")};
    // The second option neither changes the action nor turns into a file.
    QTest::newRow("first option wins")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--version")} << help
        << QStringList{};
    // Only the first -- is taken away; the second is a file name, like the --help before it.
    QTest::newRow("after -- everything is a file")
        << QStringList{QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("--")} << run
        << QStringList{QStringLiteral("--help"), QStringLiteral("--")};
    // Other dashes are file names as before; the toolkit's own options never reach here.
    QTest::newRow("other dashes are files")
        << QStringList{QStringLiteral("-v"), QStringLiteral("--versions"), QStringLiteral("-")}
        << run
        << QStringList{QStringLiteral("-v"), QStringLiteral("--versions"), QStringLiteral("-")};
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.files, files);
}

void CommandLineTest::texts()
{
    QVERIFY(versionText().startsWith(QStringLiteral("seqdock " SEQDOCK_VERSION "\n")));
    const QString help = helpText();
    QVERIFY(help.startsWith(QStringLiteral("Usage: seqdock [FILE]...\n")));
    // The option doubles as the failure message, so a failed check names the one the help lacks.
    for (const char *option : {"--version", "--help", "-h", "--"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(help.endsWith(u'\n'));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandlinetest.moc"
