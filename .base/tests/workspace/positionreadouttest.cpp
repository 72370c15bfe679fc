// The position readout of the sequence view and the check of a typed range.
#include "workspace/positionreadout.h"

#include <QTest>

using namespace seqdock;

// Checks two pure functions by table: positionReadout, which turns a caret or selection into text,
// and checkRange, which turns two typed strings into a range or nothing. Positions go in counted
// from 0 and come out counted from 1. Each _data slot fills the rows that the slot of the same
// name then runs through one at a time.
class PositionReadoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readout_data();
    void readout();
    void range_data();
    void range();
};

void PositionReadoutTest::readout_data()
{
    QTest::addColumn<qint64>("selStart");
    QTest::addColumn<qint64>("selLength");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("expected");
    // The LL suffixes matter: QTest checks the type of a value against its column, and a plain int
    // does not match qint64.
    QTest::newRow("caret before the first") << 0LL << 0LL << 120LL << QStringLiteral("1");
    QTest::newRow("caret between 9 and 10") << 9LL << 0LL << 120LL << QStringLiteral("10");
    QTest::newRow("caret before the last") << 119LL << 0LL << 120LL << QStringLiteral("120");
    // A caret at 120 of 120 would read 121 by the plus-one rule, so it is held at the length; by
    // the same limit an empty text gives 0.
    QTest::newRow("caret after the last") << 120LL << 0LL << 120LL << QStringLiteral("120");
    QTest::newRow("empty text") << 0LL << 0LL << 0LL << QStringLiteral("0");
    // Start 4 and length 6 give 4 + 1 = 5 for the first residue and 4 + 6 = 10 for the last, with
    // the count in brackets.
    QTest::newRow("residues 5 to 10") << 4LL << 6LL << 120LL << QStringLiteral("5--10(6)");
    QTest::newRow("last alone") << 119LL << 1LL << 120LL << QStringLiteral("120--120(1)");
    QTest::newRow("everything") << 0LL << 120LL << 120LL << QStringLiteral("1--120(120)");
    // The start is above the signed 32-bit limit of 2147483647, so a narrowing to int along the
    // way would show.
    QTest::newRow("beyond 32 bits")
        << 4000000000LL << 0LL << 5000000000LL << QStringLiteral("4000000001");
}

void PositionReadoutTest::readout()
{
    QFETCH(qint64, selStart);
    QFETCH(qint64, selLength);
    QFETCH(qint64, length);
    QFETCH(QString, expected);
    QCOMPARE(positionReadout(selStart, selLength, length), expected);
}

void PositionReadoutTest::range_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("expectedFrom");
    QTest::addColumn<qint64>("expectedTo");
    auto ok = [](const char *name, const char *f, const char *t, qint64 l, qint64 ef, qint64 et) {
        QTest::newRow(name) << QString::fromLatin1(f) << QString::fromLatin1(t) << l << true << ef
                            << et;
    };
    // The two zeros only fill the expected columns; range() does not read them for a refused row.
    auto bad = [](const char *name, const char *f, const char *t, qint64 l) {
        QTest::newRow(name) << QString::fromLatin1(f) << QString::fromLatin1(t) << l << false << 0LL
                            << 0LL;
    };
    ok("whole sequence", "1", "120", 120, 1, 120);
    ok("one residue", "120", "120", 120, 120, 120);
    ok("leading zeros", "007", "9", 120, 7, 9);
    bad("to below from", "5", "4", 120);
    bad("from zero", "0", "4", 120);
    bad("from empty", "", "4", 120);
    bad("to empty", "3", "", 120);
    bad("to beyond the end", "1", "121", 120);
    // With length 0 no range can be accepted, as even position 1 lies beyond the end.
    bad("empty text", "1", "1", 0);
    bad("minus sign", "-1", "4", 120);
    bad("point", "1.5", "4", 120);
    bad("blank inside", "1 ", "4", 120);
    bad("letters pasted", "1", "4a", 120);
    // The number has 23 digits and a qint64 holds at most 19, so it has to be refused and not
    // wrapped into something in range.
    bad("too large to read", "1", "99999999999999999999999", 120);
    ok("No Sequence. text", "1", "12", 12, 1, 12);
}

void PositionReadoutTest::range()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(qint64, length);
    QFETCH(bool, accepted);
    const std::optional<ResidueRange> r = checkRange(from, to, length);
    // A mismatch here returns from the test, so r is dereferenced below only when it holds a
    // range.
    QCOMPARE(r.has_value(), accepted);
    if (accepted) {
        QTEST(r->from, "expectedFrom");
        QTEST(r->to, "expectedTo");
    }
}

QTEST_GUILESS_MAIN(PositionReadoutTest)
#include "positionreadouttest.moc"
