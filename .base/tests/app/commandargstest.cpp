// Splitting a command line text into arguments, and the quote removal of the start-up.
#include "app/commandargs.h"

#include <QTest>

using namespace seqdock;

// Each row runs through both steps in the start-up's order: splitCommandArgs cuts the text and
// leaves the quotes in, then removeQuotes strips them from each argument.
class CommandArgsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
};

void CommandArgsTest::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("paths");
    // Writes every capital Q as a double quote, which spares the rows escaped quotes; a row
    // therefore cannot hold a literal Q.
    auto q = [](const char *s) { return QString::fromLatin1(s).replace(u'Q', u'"'); };
    QTest::newRow("two plain") << q("a.fa b.fa") << 10 << QStringList{q("a.fa"), q("b.fa")}
                               << QStringList{q("a.fa"), q("b.fa")};
    QTest::newRow("spaces around and between")
        << q("  a.fa    b.fa  ") << 10 << QStringList{q("a.fa"), q("b.fa")}
        << QStringList{q("a.fa"), q("b.fa")};
    QTest::newRow("quoted with space")
        << q("Q/My Files/x.faQ") << 10 << QStringList{q("Q/My Files/x.faQ")}
        << QStringList{q("/My Files/x.fa")};
    // A quote that does not open the argument groups nothing, so the blank after abQc still
    // splits; removeQuotes drops it all the same.
    QTest::newRow("quote inside plain")
        << q("abQc dQ") << 10 << QStringList{q("abQc"), q("dQ")} << QStringList{q("abc"), q("d")};
    // No blank is needed after the closing quote: c starts a second argument at once.
    QTest::newRow("closing quote ends argument")
        << q("Qa bQc") << 10 << QStringList{q("Qa bQ"), q("c")} << QStringList{q("a b"), q("c")};
    QTest::newRow("unclosed quote")
        << q("Qa b") << 10 << QStringList{q("Qa b")} << QStringList{q("a b")};
    // The pair survives splitting as one argument and becomes an empty path, not a missing one.
    QTest::newRow("quotes only") << q("QQ") << 10 << QStringList{q("QQ")} << QStringList{QString()};
    QTest::newRow("tab is ordinary")
        << q("a\tb c") << 10 << QStringList{q("a\tb"), q("c")} << QStringList{q("a\tb"), q("c")};
    QTest::newRow("empty") << QString() << 10 << QStringList{} << QStringList{};
    // With limit 2 the texts 3 and 4 are dropped, not joined to the last argument.
    QTest::newRow("limit keeps the first ones")
        << q("1 2 3 4") << 2 << QStringList{q("1"), q("2")} << QStringList{q("1"), q("2")};
}

void CommandArgsTest::split()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QStringList, args);
    QFETCH(QStringList, paths);
    const QStringList got = splitCommandArgs(text, limit);
    QCOMPARE(got, args);
    QStringList opened;
    for (const QString &a : got)
        opened.append(removeQuotes(a));
    QCOMPARE(opened, paths);
}

QTEST_GUILESS_MAIN(CommandArgsTest)
#include "commandargstest.moc"
