// Command lines of formatdb, fastacmd and hmmsearch.sh as the database commands build them.
#include "databases/dbcommands.h"

#include <QTest>

using namespace seqdock;

using namespace Qt::StringLiterals;

// Checks the text and the argument list that the database command builders produce, one table row
// per case. lines_data calls the builder while it fills the table, so each row carries the
// finished DbToolLine beside the two expected forms, and lines compares them. Both forms are
// needed because the printed text cannot show where one argument ends and the next begins. The
// metatype declaration lets a DbToolLine travel through a test column.
Q_DECLARE_METATYPE(DbToolLine)

class DbCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
};

void DbCommandsTest::lines_data()
{
    QTest::addColumn<DbToolLine>("line");
    QTest::addColumn<QString>("printable");
    QTest::addColumn<QStringList>("arguments");

    // The print has two blanks before -o, yet the argument list has no empty entry there, so the
    // print is not simply the arguments joined by single blanks.
    QTest::newRow("formatdb protein")
        << formatdbLine(QStringLiteral("myprot"), DbKind::Protein)
        << QStringLiteral("bin/formatdb -i data/db/myprot -p T  -o T")
        << QStringList{u"-i"_s, u"data/db/myprot"_s, u"-p"_s, u"T"_s, u"-o"_s, u"T"_s};
    QTest::newRow("formatdb nucleotide")
        << formatdbLine(QStringLiteral("myprot"), DbKind::Nucleotide)
        << QStringLiteral("bin/formatdb -i data/db/myprot -p F  -o T")
        << QStringList{u"-i"_s, u"data/db/myprot"_s, u"-p"_s, u"F"_s, u"-o"_s, u"T"_s};
    QTest::newRow("fastacmd") << fastacmdLine(QStringLiteral("mydb"), QStringLiteral("P12345"))
                              << QStringLiteral(
                                     "bin/fastacmd -d data/db/mydb -s P12345 -l 60 -o temp/temseq")
                              << QStringList{u"-d"_s, u"data/db/mydb"_s, u"-s"_s, u"P12345"_s,
                                             u"-l"_s, u"60"_s,           u"-o"_s, u"temp/temseq"_s};
    // Spaces inside an identifier stay in its one argument; nothing is quoted in the print.
    QTest::newRow("fastacmd two identifiers")
        << fastacmdLine(QStringLiteral("mydb"), QStringLiteral("P1 P2"))
        << QStringLiteral("bin/fastacmd -d data/db/mydb -s P1 P2 -l 60 -o temp/temseq")
        << QStringList{u"-d"_s, u"data/db/mydb"_s, u"-s"_s, u"P1 P2"_s,
                       u"-l"_s, u"60"_s,           u"-o"_s, u"temp/temseq"_s};
    // An empty identifier must still take its place after -s. If it were dropped, -l would follow
    // -s directly and be read as its value.
    QTest::newRow("fastacmd no database, empty identifier")
        << fastacmdLine(QString(), QString())
        << QStringLiteral("bin/fastacmd -d data/db/ -s  -l 60 -o temp/temseq")
        << QStringList{u"-d"_s, u"data/db/"_s, u"-s"_s, QString(),
                       u"-l"_s, u"60"_s,       u"-o"_s, u"temp/temseq"_s};
    // The quotes around the profile belong to the print only; the argument holds the bare path,
    // since no shell takes quotes away from an argument list.
    QTest::newRow("hmmsearch")
        << hmmsearchLine(QStringLiteral("/hmm/kinase.hmm"), QStringLiteral("mydb"))
        << QStringLiteral("bin/hmmsearch.sh \"/hmm/kinase.hmm\" data/db/mydb temp/hmmsearch.txt")
        << QStringList{u"/hmm/kinase.hmm"_s, u"data/db/mydb"_s, u"temp/hmmsearch.txt"_s};
    QTest::newRow("hmmsearch profile with spaces")
        << hmmsearchLine(QStringLiteral("/my hmm/kinase.hmm"), QStringLiteral("mydb"))
        << QStringLiteral("bin/hmmsearch.sh \"/my hmm/kinase.hmm\" data/db/mydb temp/hmmsearch.txt")
        << QStringList{u"/my hmm/kinase.hmm"_s, u"data/db/mydb"_s, u"temp/hmmsearch.txt"_s};
    QTest::newRow("hmmsearch no database")
        << hmmsearchLine(QStringLiteral("/hmm/kinase.hmm"), QString())
        << QStringLiteral("bin/hmmsearch.sh \"/hmm/kinase.hmm\" data/db/ temp/hmmsearch.txt")
        << QStringList{u"/hmm/kinase.hmm"_s, u"data/db/"_s, u"temp/hmmsearch.txt"_s};
    // A profile name that starts with a dash gets ./ in front, in both forms, so the script
    // receives a path and not something that looks like an option: -x.hmm becomes ./-x.hmm.
    QTest::newRow("hmmsearch profile like an option")
        << hmmsearchLine(QStringLiteral("-x.hmm"), QStringLiteral("mydb"))
        << QStringLiteral("bin/hmmsearch.sh \"./-x.hmm\" data/db/mydb temp/hmmsearch.txt")
        << QStringList{u"./-x.hmm"_s, u"data/db/mydb"_s, u"temp/hmmsearch.txt"_s};
}

void DbCommandsTest::lines()
{
    QFETCH(DbToolLine, line);
    QFETCH(QString, printable);
    QFETCH(QStringList, arguments);
    QCOMPARE(line.printable, printable);
    // Compares count, order and content, so a value split at a blank fails here even when the
    // print looks right.
    QCOMPARE(line.command.arguments, arguments);
    // The program is the part of the print before its first blank.
    QCOMPARE(line.command.program, printable.section(u' ', 0, 0));
}

QTEST_GUILESS_MAIN(DbCommandsTest)
#include "dbcommandstest.moc"
