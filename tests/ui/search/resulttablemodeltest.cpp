// The hit tables follow their column lists: what the window shows, what it sorts by, and
// what "Save table..." and "Copy" write (the model's saved table) come from one list, so an
// entry added to it reaches all of them.
#include "ui/search/resulttablemodel.h"

#include <QTest>

using namespace seqdock;
using namespace seqdock::search;
using seqdock::ui::BlastHitModel;
using seqdock::ui::HmmTargetModel;

// QTest stores data columns by metatype, so both list types are declared to Qt before the data
// functions use them.
Q_DECLARE_METATYPE(QList<seqdock::search::BlastColumn>)
Q_DECLARE_METATYPE(QList<seqdock::search::HmmColumn>)

namespace
{

// Makes one segment pair of ten columns, so hitTo is hitFrom + 9 (100 gives 109). The E-value is
// derived from the score, so the pair with more bits also has the smaller E-value and the two
// agree on which pair is best.
Hsp hsp(double bits, qint64 hitFrom, int hitFrame)
{
    Hsp h;
    h.bitScore = bits;
    h.evalue = 1e-3 / bits;
    h.identity = 9;
    h.alignLength = 10;
    h.queryFrom = 1;
    h.queryTo = 10;
    h.hitFrom = hitFrom;
    h.hitTo = hitFrom + 9;
    h.hitFrame = hitFrame;
    h.querySequence = h.hitSequence = QStringLiteral("MKV-LAAGIV");
    return h;
}

// Two hits, the first with two segment pairs.
QueryResult twoHits()
{
    QueryResult q;
    q.queryId = QStringLiteral("Query_1");
    q.queryTitle = QStringLiteral("HBB_HUMAN beta");
    q.queryLength = 20;
    Hit a;
    a.id = QStringLiteral("MYG_HORSE");
    a.title = QStringLiteral("myoglobin");
    a.length = 153;
    // The two pairs differ in score, hit start and frame, so a cell shows which pair it was read
    // from: 3 belongs to the 90-bit pair, -2 to the 20-bit one.
    a.hsps = {hsp(90, 5, 3), hsp(20, 100, -2)};
    Hit b;
    b.id = QStringLiteral("HBA_HUMAN");
    b.title = QStringLiteral("alpha");
    b.length = 141;
    b.hsps = {hsp(80, 11, 1)};
    q.hits = {a, b};
    return q;
}

HmmResult twoTargets()
{
    HmmResult r;
    r.profileName = QStringLiteral("globins4");
    r.profileLength = 149;
    for (const char *name : {"MYG_HORSE", "HBA_HUMAN"}) {
        HmmTarget t;
        t.name = QString::fromLatin1(name);
        t.description = QStringLiteral("globin");
        t.length = name[0] == 'M' ? 153 : 141;
        // These two values order differently as numbers and as text: 1e-60 is the smaller number,
        // but "1e-50" comes first as a string. The sort check at the end of the HMM test depends
        // on that.
        t.evalue = name[0] == 'M' ? 1e-60 : 1e-50;
        t.domainCount = 1;
        r.targets << t;
    }
    return r;
}

QStringList headersOf(const QAbstractItemModel &model)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

// Splits a saved table into lines and cells. Empty lines are dropped, so a closing newline adds no
// line, while empty cells are kept so that the cell counts stay true.
QList<QStringList> linesOf(const QString &table)
{
    QList<QStringList> out;
    for (const QString &line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << line.split(QLatin1Char('\t'));
    return out;
}

// The first text is the window's header and the second the saved table's name for the column. The
// two variants below leave one of them empty, which keeps the column out of that table.
const BlastColumn kFrame{QStringLiteral("Frame"), QStringLiteral("sframe"),
                         [](const HitCell &c) -> QVariant { return c.hsp.hitFrame; }, nullptr,
                         true};
const BlastColumn kFrameShown{
    QStringLiteral("Frame"), {}, [](const HitCell &c) -> QVariant { return c.hsp.hitFrame; }};
const BlastColumn kFrameSaved{
    {}, QStringLiteral("sframe"), [](const HitCell &c) -> QVariant { return c.hsp.hitFrame; }};
const HmmColumn kLength{QStringLiteral("Length"), QStringLiteral("tlen"),
                        [](const HmmTarget &t) -> QVariant { return t.length; }, nullptr, true};

} // namespace

// QTest runs each _data slot first, then the test of the same name once for each row it added.
class ResultTableModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blastTableFollowsList_data();
    void blastTableFollowsList();
    void hmmTableFollowsList_data();
    void hmmTableFollowsList();
};

void ResultTableModelTest::blastTableFollowsList_data()
{
    // The added columns are the input; the two flags say in which of the tables they are expected
    // to appear.
    QTest::addColumn<QList<BlastColumn>>("added");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("saved");
    QTest::newRow("as listed") << QList<BlastColumn>() << false << false;
    QTest::newRow("a column both show") << QList<BlastColumn>{kFrame} << true << true;
    QTest::newRow("a column of the window only")
        << QList<BlastColumn>{kFrameShown} << true << false;
    QTest::newRow("a column of the saved table only")
        << QList<BlastColumn>{kFrameSaved} << false << true;
}

void ResultTableModelTest::blastTableFollowsList()
{
    QFETCH(QList<BlastColumn>, added);
    QFETCH(bool, shown);
    QFETCH(bool, saved);
    const QStringList windowHeaders =
        QString::fromLatin1("Rank|ID|Description|Length|Bits|E-value|Identity %|Coverage %|HSPs")
            .split(QLatin1Char('|'));
    // The extra column goes to the end of the list, so the checks below can find it as the last
    // column or the last cell.
    const BlastHitModel model(twoHits(), blastColumns() + added);
    QCOMPARE(headersOf(model),
             windowHeaders + (shown ? QStringList{QStringLiteral("Frame")} : QStringList()));
    // The saved table: one line a segment pair of the rows asked for, in their order.
    const QList<QStringList> lines = linesOf(model.savedTable({1, 0}));
    // One header line, one pair of HBA_HUMAN (row 1) and two pairs of MYG_HORSE (row 0).
    QCOMPARE(lines.size(), 1 + 1 + 2);
    QCOMPARE(lines.first().join(QLatin1Char('\t')),
             tableHeader() + (saved ? QStringLiteral("\tsframe") : QString()));
    // A column that reached the header but not the data lines, or the reverse, would show here as
    // a differing cell count.
    for (const QStringList &line : lines)
        QCOMPARE(line.size(), lines.first().size());
    QCOMPARE(lines.at(1).at(1), QStringLiteral("HBA_HUMAN"));
    QCOMPARE(lines.at(2).at(1), QStringLiteral("MYG_HORSE"));
    QCOMPARE(lines.at(3).at(6), QStringLiteral("1")); // qstart of the second pair
    // The hit start of the 20-bit pair; the first pair of the same hit would give 5.
    QCOMPARE(lines.at(3).at(8), QStringLiteral("100"));
    if (saved) {
        // In the saved table each line takes the frame of its own pair, so the second pair of
        // MYG_HORSE gives -2 here although the window shows 3 for that hit.
        QCOMPARE(lines.at(1).last(), QStringLiteral("1"));
        QCOMPARE(lines.at(3).last(), QStringLiteral("-2"));
    } else {
        // Without the added column a line ends with the hit's title.
        QCOMPARE(lines.at(1).last(), QStringLiteral("alpha"));
    }
    if (shown) {
        // The window shows a hit by its best pair and sorts the column by its value.
        const int frame = model.columnCount() - 1;
        QCOMPARE(model.index(0, frame).data().toInt(), 3);
        QCOMPARE(model.index(1, frame).data(Qt::UserRole).toInt(), 1);
    }
    // The numbers of the listed columns sort as numbers.
    QCOMPARE(model.index(0, 4).data(Qt::UserRole).toDouble(), 90.0);
    // The rank sorts by the row number counted from 0 but is shown counted from 1, so row 1 sorts
    // as 1 and reads 2.
    QCOMPARE(model.index(1, 0).data(Qt::UserRole).toInt(), 1);
    QCOMPARE(model.index(1, 0).data().toInt(), 2);
}

void ResultTableModelTest::hmmTableFollowsList_data()
{
    QTest::addColumn<QList<HmmColumn>>("added");
    QTest::newRow("as listed") << QList<HmmColumn>();
    QTest::newRow("a column added") << QList<HmmColumn>{kLength};
}

void ResultTableModelTest::hmmTableFollowsList()
{
    QFETCH(QList<HmmColumn>, added);
    const HmmTargetModel model(twoTargets(), hmmColumns() + added);
    QStringList headers = QString::fromLatin1("Target|Accession|Description|E-value|Score|Bias|"
                                              "Domains")
                              .split(QLatin1Char('|'));
    QString header = QStringLiteral("target\taccession\tdescription\tevalue\tscore\tbias\tdomains");
    // One entry in the column list has to lengthen both the window's headers and the saved header,
    // each under its own name.
    if (!added.isEmpty()) {
        headers << QStringLiteral("Length");
        header += QStringLiteral("\ttlen");
    }
    QCOMPARE(headersOf(model), headers);
    const QList<QStringList> lines = linesOf(model.savedTable({1, 0}));
    // The header and one line for each of the two targets, again with row 1 asked for first.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.first().join(QLatin1Char('\t')), header);
    QCOMPARE(lines.at(1).first(), QStringLiteral("HBA_HUMAN"));
    QCOMPARE(lines.at(1).at(3), QStringLiteral("1e-50"));
    // No HMM column here belongs to one table alone, so a saved line has as many cells as the
    // window has headers.
    QCOMPARE(lines.at(2).size(), headers.size());
    if (!added.isEmpty())
        QCOMPARE(lines.at(2).last(), QStringLiteral("153"));
    // E-values sort as numbers, not as their texts.
    QVERIFY(model.index(0, 3).data(Qt::UserRole).toDouble() <
            model.index(1, 3).data(Qt::UserRole).toDouble());
}

// The include below brings in the moc output, which is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(ResultTableModelTest)
#include "resulttablemodeltest.moc"
