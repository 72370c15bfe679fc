// The store's identifiers, default names and keys; CleanSeq; AddSeqToList.
#include "workspace/cleanseq.h"
#include "workspace/workspace.h"

#include <QSignalSpy>
#include <QTest>

class SeqStoreTest : public QObject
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

void SeqStoreTest::addNames_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<QByteArray>>("stored");
    QTest::newRow("empty, plain, spaces")
        << QList<QByteArray>{"", "x", "   "} << QList<QByteArray>{"seq1", "x", "seq2"};
    QTest::newRow("a tab is a name") << QList<QByteArray>{"\t", ""} << QList<QByteArray>{"\t", "seq1"};
    QTest::newRow("surrounding spaces kept")
        << QList<QByteArray>{" a b "} << QList<QByteArray>{" a b "};
    QTest::newRow("bytes kept as they are")
        << QList<QByteArray>{"\xff\xfe name"} << QList<QByteArray>{"\xff\xfe name"};
}

void SeqStoreTest::addNames()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<QByteArray>, stored);
    seqs store;
    for (qsizetype i = 0; i < names.size(); ++i) {
        seq *record = store.Add("MKV", names[i]);
        QVERIFY(record);
        QCOMPARE(record->seqid, qint32(i + 1));
        QCOMPARE(record->seqSeqname, stored[i]);
    }
}

void SeqStoreTest::identifiersNeverReused()
{
    seqs store;
    store.Add("A", "a");
    store.Add("C", "b");
    store.Add("D", "c");
    QVERIFY(store.Delete(QStringLiteral("2")));
    QVERIFY(!store.Delete(QStringLiteral("2")));
    QCOMPARE(store.Add("E", "d")->seqid, 4);
    QCOMPARE(store.Count(), 3);
    QVERIFY(!store.GetSeq(QStringLiteral("2")));
    // A record handed out is the stored one.
    store.GetSeq(QStringLiteral("1"))->seqSeqname = "renamed";
    QCOMPARE(store.GetSeq(1)->seqSeqname, QByteArray("renamed"));
    // Emptied slots at the front are given back; the records after them keep id and address.
    const seq *fourth = store.GetSeq(4);
    QVERIFY(store.Delete(1));
    QVERIFY(!store.GetSeq(1) && !store.GetSeq(2) && !store.Delete(1));
    QCOMPARE(store.GetSeq(3)->seqSequence, QByteArray("D"));
    QCOMPARE(store.GetSeq(4), fourth);
    QVERIFY(store.Delete(4) && store.Delete(3));
    QCOMPARE(store.Count(), 0);
    QCOMPARE(store.Add("F", "e")->seqid, 5);
    QCOMPARE(store.GetSeq(5)->seqSeqname, QByteArray("e"));
    QVERIFY(!store.GetSeq(4));
}

void SeqStoreTest::keys_data()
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
    QTest::newRow("huge") << QStringLiteral("99999999999999") << false;
}

void SeqStoreTest::keys()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    seqs store;
    store.Add("A", "a");
    store.Add("C", "b");
    QCOMPARE(store.GetSeq(key) != nullptr, found);
}

void SeqStoreTest::cleanSeq_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cleaned");
    QTest::newRow("gaps, digits, J and O") << QByteArray("mkv-lo 12\nj*") << QByteArray("MKVL*");
    QTest::newRow("nucleotides") << QByteArray("acgu n") << QByteArray("ACGUN");
    QTest::newRow("digits only") << QByteArray("12 34") << QByteArray();
    QTest::newRow("B U X Z stay") << QByteArray("buxz") << QByteArray("BUXZ");
    QTest::newRow("high bytes and NUL dropped")
        << QByteArray("A\xe9\x00" "C\xff" "G", 6) << QByteArray("ACG");
    QTest::newRow("CR and tab dropped") << QByteArray("A\r\tC") << QByteArray("AC");
}

void SeqStoreTest::cleanSeq()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, cleaned);
    QCOMPARE(CleanSeq(text), cleaned);
}

void SeqStoreTest::addSeqToList_data()
{
    QTest::addColumn<QByteArray>("sequence");
    QTest::addColumn<bool>("added");
    QTest::newRow("residues") << QByteArray("mkv 12") << true;
    QTest::newRow("digits only") << QByteArray("12 34") << false;
}

void SeqStoreTest::addSeqToList()
{
    QFETCH(QByteArray, sequence);
    QFETCH(bool, added);
    Workspace ws;
    ws.AddSeqToList("A", "first");
    QSignalSpy refused(&ws, &Workspace::seqRefused);
    QSignalSpy announced(&ws, &Workspace::seqsAdded);
    const Workspace::AddResult result = ws.AddSeqToList(sequence, {});
    QCOMPARE(result == Workspace::AddResult::Added, added);
    QCOMPARE(refused.count(), added ? 0 : 1);
    QCOMPARE(announced.count(), added ? 1 : 0);
    QCOMPARE(ws.CurSeqID(), added ? 2 : 1);
    QCOMPARE(ws.store().Count(), added ? 2 : 1);
    if (added) {
        QCOMPARE(ws.current()->seqSequence, QByteArray("MKV"));
        QCOMPARE(ws.current()->seqSeqname, QByteArray("seq1"));
    }
}

void SeqStoreTest::batchKeepsOrderOfRefusals()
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
    QCOMPARE(ws.CurSeqID(), 3);
}

QTEST_GUILESS_MAIN(SeqStoreTest)
#include "seqstoretest.moc"
