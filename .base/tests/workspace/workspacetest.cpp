// The list order the workspace keeps: adding appends, removing keeps the rest in order and
// announces itself around the change, and the one way to change a record.
#include "workspace/workspace.h"

#include <QSignalSpy>
#include <QTest>

using namespace seqdock;

namespace
{
// Goes from row to identifier to record, so it checks the list and the store together; it relies
// on each listed identifier having a record.
QList<QByteArray> namesInOrder(const Workspace &ws)
{
    QList<QByteArray> names;
    for (qsizetype row = 0; row < ws.entryCount(); ++row)
        names.append(ws.store().find(ws.idAt(row))->name);
    return names;
}

// Gives rows 0 to 4 the names a to e. A failed QCOMPARE leaves this helper, not the test that
// called it.
void addFive(Workspace &ws)
{
    for (const char *name : {"a", "b", "c", "d", "e"})
        QCOMPARE(ws.addSequence("MKV", name), Workspace::AddResult::Added);
}
} // namespace

class WorkspaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addingAppends();
    void removeRows_data();
    void removeRows();
    void modifySeq();
};

void WorkspaceTest::addingAppends()
{
    Workspace ws;
    QCOMPARE(ws.addSequence("MK", "one"), Workspace::AddResult::Added);
    // Cleaning "123" leaves no residues, so nothing is listed and the next record follows "one"
    // directly.
    QCOMPARE(ws.addSequence("123", "refused"), Workspace::AddResult::Refused);
    std::vector<IncomingSeq> batch;
    batch.push_back({"GG", "two"});
    batch.push_back({{}, "refused too"});
    batch.push_back({"W", "three"});
    QCOMPARE(ws.addCleanedBatch(std::move(batch)), qsizetype(2));
    QCOMPARE(namesInOrder(ws), (QList<QByteArray>{"one", "two", "three"}));
    // The last record added is the current one: "three" at row 2, as the refused entries take no
    // row.
    QCOMPARE(ws.rowOf(ws.currentId()), qsizetype(2));
    // A row outside the list gives 0, which is no record's identifier, and an unknown identifier
    // gives row -1.
    QCOMPARE(ws.idAt(3), 0);
    QCOMPARE(ws.idAt(-1), 0);
    QCOMPARE(ws.rowOf(99), qsizetype(-1));
}

void WorkspaceTest::removeRows_data()
{
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<QList<QByteArray>>("left");
    QTest::newRow("first") << QVector<int>{0} << QList<QByteArray>{"b", "c", "d", "e"};
    QTest::newRow("last") << QVector<int>{4} << QList<QByteArray>{"a", "b", "c", "d"};
    // The rows are positions before the removal: 0, 2 and 3 are a, c and d, so b and e stay.
    // Taking them out one by one from the front would shift the later ones.
    QTest::newRow("several") << QVector<int>{0, 2, 3} << QList<QByteArray>{"b", "e"};
    QTest::newRow("all") << QVector<int>{0, 1, 2, 3, 4} << QList<QByteArray>{};
}

void WorkspaceTest::removeRows()
{
    QFETCH(QVector<int>, rows);
    QFETCH(QList<QByteArray>, left);
    Workspace ws;
    addFive(ws);
    // The identifiers must be noted first, since after the removal the same rows hold other
    // records or none.
    QList<qint32> gone;
    for (int row : rows)
        gone.append(ws.idAt(row));
    // Listeners see the entries still in place before, and gone after.
    int countBefore = -1;
    connect(&ws, &Workspace::rowsAboutToBeRemoved, this,
            [&] { countBefore = int(ws.entryCount()); });
    QSignalSpy removed(&ws, &Workspace::rowsRemoved);
    ws.removeRows(rows);
    // A value of -1 would mean that the signal never came, and a smaller count that it came too
    // late.
    QCOMPARE(countBefore, 5);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.front().front().value<QVector<int>>(), rows);
    QCOMPARE(namesInOrder(ws), left);
    QCOMPARE(ws.store().count(), qint32(left.size()));
    for (qint32 id : gone)
        QVERIFY(!ws.store().find(id));
}

void WorkspaceTest::modifySeq()
{
    Workspace ws;
    addFive(ws);
    const qint32 id = ws.idAt(1);
    QSignalSpy changed(&ws, &Workspace::seqChanged);
    // The new text is cleaned like an added one: the blank, the line break and the 1 go, leaving
    // WWX.
    QVERIFY(ws.modifySeq(id, "w w\r\n1x", "renamed"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.front().at(0).value<qint32>(), id);
    QCOMPARE(changed.front().at(1).value<qsizetype>(), qsizetype(1));
    QCOMPARE(ws.store().find(id)->residues, QByteArray("WWX"));
    QCOMPARE(ws.store().find(id)->name, QByteArray("renamed"));
    // A record no longer listed is not brought back.
    ws.removeRows({1});
    QVERIFY(!ws.modifySeq(id, "MK", "again"));
    QVERIFY(!ws.modifySeq(0, "MK", "none"));
    // The two refused changes sent no signal, so the count is still that of the first change.
    QCOMPARE(changed.size(), 1);
}

QTEST_GUILESS_MAIN(WorkspaceTest)
#include "workspacetest.moc"
