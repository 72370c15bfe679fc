// The store's identifiers, default names and keys; cleanSequence; addSequence.
#include "workspace/cleansequence.h"
#include "workspace/workspace.h"

#include <QSignalSpy>
#include <QTest>

using namespace seqdock;

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row, so a new case is usually just a new row.
class SequenceStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addNames_data();
    void addNames();
    void identifiersNeverReused();
    void keys_data();
    void keys();
    void cleanSeq_data();
    void cleanSeq();
    void addSeqToList_data();
    void addSeqToList();
    void batchKeepsOrderOfRefusals();
};

void SequenceStoreTest::addNames_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<QByteArray>>("stored");
    // The number in a made-up name counts the names made up so far, not the records: the third
    // record here becomes seq2, because x took no number.
    QTest::newRow("empty, plain, spaces")
        << QList<QByteArray>{"", "x", "   "} << QList<QByteArray>{"seq1", "x", "seq2"};
    // A name of spaces is treated as empty, but a tab is stored and takes no number, so the empty
    // name after it gets seq1.
    QTest::newRow("a tab is a name")
        << QList<QByteArray>{"\t", ""} << QList<QByteArray>{"\t", "seq1"};
    QTest::newRow("surrounding spaces kept")
        << QList<QByteArray>{" a b "} << QList<QByteArray>{" a b "};
    QTest::newRow("bytes kept as they are")
        << QList<QByteArray>{"\xff\xfe name"} << QList<QByteArray>{"\xff\xfe name"};
}

void SequenceStoreTest::addNames()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<QByteArray>, stored);
    SequenceStore store;
    for (qsizetype i = 0; i < names.size(); ++i) {
        SequenceRecord *record = store.add("MKV", names[i]);
        QVERIFY(record);
        QCOMPARE(record->id, qint32(i + 1));
        QCOMPARE(record->name, stored[i]);
    }
}

void SequenceStoreTest::identifiersNeverReused()
{
    SequenceStore store;
    store.add("A", "a");
    store.add("C", "b");
    store.add("D", "c");
    QVERIFY(store.remove(QStringLiteral("2")));
    QVERIFY(!store.remove(QStringLiteral("2")));
    // Records 1 and 3 are left, yet the next identifier is 4, not the freed 2, so an old key
    // cannot come to mean another record.
    QCOMPARE(store.add("E", "d")->id, 4);
    QCOMPARE(store.count(), 3);
    QVERIFY(!store.find(QStringLiteral("2")));
    // A record handed out is the stored one.
    store.find(QStringLiteral("1"))->name = "renamed";
    QCOMPARE(store.find(1)->name, QByteArray("renamed"));
    // Emptied slots at the front are given back; the records after them keep id and address.
    const SequenceRecord *fourth = store.find(4);
    QVERIFY(store.remove(1));
    // With 1 and 2 both gone, record 3 is the first one left; looking up a lower identifier must
    // find nothing rather than a neighbour.
    QVERIFY(!store.find(1) && !store.find(2) && !store.remove(1));
    QCOMPARE(store.find(3)->residues, QByteArray("D"));
    QCOMPARE(store.find(4), fourth);
    QVERIFY(store.remove(4) && store.remove(3));
    QCOMPARE(store.count(), 0);
    // Even an emptied store goes on counting: 4 was the last identifier given, so this one is 5.
    QCOMPARE(store.add("F", "e")->id, 5);
    QCOMPARE(store.find(5)->name, QByteArray("e"));
    QVERIFY(!store.find(4));
}

// A key must be the identifier's plain decimal form. The store in keys() holds 1 and 2, so "02"
// and "+2" find nothing although their value is 2.
void SequenceStoreTest::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::newRow("plain") << QStringLiteral("2") << true;
    QTest::newRow("leading zero") << QStringLiteral("02") << false;
    QTest::newRow("leading space") << QStringLiteral(" 2") << false;
    QTest::newRow("sign") << QStringLiteral("+2") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("zero") << QStringLiteral("0") << false;
    QTest::newRow("past the last") << QStringLiteral("3") << false;
    // This is more than a qint32 can hold (2147483647), so it must be turned down rather than wrap
    // round to some identifier.
    QTest::newRow("huge") << QStringLiteral("99999999999999") << false;
}

void SequenceStoreTest::keys()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    SequenceStore store;
    store.add("A", "a");
    store.add("C", "b");
    QCOMPARE(store.find(key) != nullptr, found);
}

void SequenceStoreTest::cleanSeq_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cleaned");
    QTest::newRow("gaps, digits, J and O") << QByteArray("mkv-lo 12\nj*") << QByteArray("MKVL*");
    QTest::newRow("nucleotides") << QByteArray("acgu n") << QByteArray("ACGUN");
    QTest::newRow("digits only") << QByteArray("12 34") << QByteArray();
    QTest::newRow("B U X Z stay") << QByteArray("buxz") << QByteArray("BUXZ");
    // The length 6 is given because a plain C string would end at the NUL. The literal is broken
    // after \x00 since a hex escape takes in the hex digits that follow, and C is one.
    QTest::newRow("high bytes and NUL dropped") << QByteArray("A\xe9\x00"
                                                              "C\xff"
                                                              "G",
                                                              6)
                                                << QByteArray("ACG");
    QTest::newRow("CR and tab dropped") << QByteArray("A\r\tC") << QByteArray("AC");
}

void SequenceStoreTest::cleanSeq()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, cleaned);
    QCOMPARE(cleanSequence(text), cleaned);
}

void SequenceStoreTest::addSeqToList_data()
{
    QTest::addColumn<QByteArray>("sequence");
    QTest::addColumn<bool>("added");
    QTest::newRow("residues") << QByteArray("mkv 12") << true;
    QTest::newRow("digits only") << QByteArray("12 34") << false;
}

void SequenceStoreTest::addSeqToList()
{
    QFETCH(QByteArray, sequence);
    QFETCH(bool, added);
    Workspace ws;
    ws.addSequence("A", "first");
    // The spies start after the first sequence, so they count the signals of the second one alone.
    QSignalSpy refused(&ws, &Workspace::seqRefused);
    QSignalSpy announced(&ws, &Workspace::seqsAdded);
    const Workspace::AddResult result = ws.addSequence(sequence, {});
    QCOMPARE(result == Workspace::AddResult::Added, added);
    QCOMPARE(refused.count(), added ? 0 : 1);
    QCOMPARE(announced.count(), added ? 1 : 0);
    // A refusal leaves the current sequence at 1; adding moves it to the new record, 2.
    QCOMPARE(ws.currentId(), added ? 2 : 1);
    QCOMPARE(ws.store().count(), added ? 2 : 1);
    if (added) {
        QCOMPARE(ws.current()->residues, QByteArray("MKV"));
        // The second record is named seq1, since the first came with a name of its own.
        QCOMPARE(ws.current()->name, QByteArray("seq1"));
    }
}

// An entry without residues is refused, and the rest of the batch still goes in. Each unbroken run
// of added records gets one signal, sent before the refusal that ends it: 1-2, the refusal, then
// 3-3. The refused entry uses up no identifier.
void SequenceStoreTest::batchKeepsOrderOfRefusals()
{
    Workspace ws;
    QStringList events;
    connect(&ws, &Workspace::seqsAdded, this, [&](qint32 a, qint32 b) {
        events.append(QStringLiteral("added %1-%2").arg(a).arg(b));
    });
    connect(&ws, &Workspace::seqRefused, this, [&] { events.append(QStringLiteral("refused")); });
    std::vector<IncomingSeq> batch;
    batch.push_back({"A", "a"});
    batch.push_back({"C", "b"});
    batch.push_back({{}, "bad"});
    batch.push_back({"G", "c"});
    QCOMPARE(ws.addCleanedBatch(std::move(batch)), qsizetype(3));
    QCOMPARE(events, (QStringList{QStringLiteral("added 1-2"), QStringLiteral("refused"),
                                  QStringLiteral("added 3-3")}));
    QCOMPARE(ws.currentId(), 3);
}

QTEST_GUILESS_MAIN(SequenceStoreTest)
#include "sequencestoretest.moc"
