// Command lines of formatdb, fastacmd and hmmsearch.sh as the database commands build them.
#include "databases/dbcommands.h"

#include <QTest>

class DbCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void argumentsStayWhole();
};

void DbCommandsTest::lines_data()
{
    QTest::addColumn<ToolCommand>("command");
    QTest::addColumn<QString>("printable");

    QTest::newRow("formatdb protein") << formatdbCommand(QStringLiteral("myprot"), DbKind::Protein)
                                      << QStringLiteral("bin/formatdb -i data/db/myprot -p T -o T");
    QTest::newRow("formatdb nucleotide")
        << formatdbCommand(QStringLiteral("myprot"), DbKind::Nucleotide)
        << QStringLiteral("bin/formatdb -i data/db/myprot -p F -o T");
    QTest::newRow("fastacmd") << fastacmdCommand(QStringLiteral("mydb"), QStringLiteral("P12345"))
                              << QStringLiteral(
                                     "bin/fastacmd -d data/db/mydb -s P12345 -l 60 -o temp/temseq");
    QTest::newRow("fastacmd no database, empty identifier")
        << fastacmdCommand(QString(), QString())
        << QStringLiteral("bin/fastacmd -d data/db/ -s \"\" -l 60 -o temp/temseq");
    QTest::newRow("hmmsearch")
        << hmmsearchCommand(QStringLiteral("/hmm/kinase.hmm"), QStringLiteral("mydb"))
        << QStringLiteral("bin/hmmsearch.sh /hmm/kinase.hmm data/db/mydb temp/hmmsearch.txt");
    QTest::newRow("hmmsearch profile with spaces")
        << hmmsearchCommand(QStringLiteral("/my hmm/kinase.hmm"), QStringLiteral("mydb"))
        << QStringLiteral(
               "bin/hmmsearch.sh \"/my hmm/kinase.hmm\" data/db/mydb temp/hmmsearch.txt");
    QTest::newRow("hmmsearch no database")
        << hmmsearchCommand(QStringLiteral("/hmm/kinase.hmm"), QString())
        << QStringLiteral("bin/hmmsearch.sh /hmm/kinase.hmm data/db/ temp/hmmsearch.txt");
    QTest::newRow("hmmsearch profile like an option")
        << hmmsearchCommand(QStringLiteral("-x.hmm"), QStringLiteral("mydb"))
        << QStringLiteral("bin/hmmsearch.sh ./-x.hmm data/db/mydb temp/hmmsearch.txt");
}

void DbCommandsTest::lines()
{
    QFETCH(ToolCommand, command);
    QFETCH(QString, printable);
    QCOMPARE(command.printable(), printable);
}

void DbCommandsTest::argumentsStayWhole()
{
    // Spaces inside an identifier or a profile path never split an argument.
    const ToolCommand fetch = fastacmdCommand(QStringLiteral("mydb"), QStringLiteral("P1 P2"));
    QCOMPARE(fetch.arguments.at(3), QStringLiteral("P1 P2"));
    QCOMPARE(fetch.arguments.size(), 8);
    const ToolCommand hmm = hmmsearchCommand(QStringLiteral("/a b/c d.hmm"), QStringLiteral("x"));
    QCOMPARE(hmm.arguments,
             QStringList({QStringLiteral("/a b/c d.hmm"), QStringLiteral("data/db/x"),
                          QStringLiteral("temp/hmmsearch.txt")}));
}

QTEST_GUILESS_MAIN(DbCommandsTest)
#include "dbcommandstest.moc"
