// The store's identifiers, default names and keys; its blocks under mixed adds, deletes, edits
// and compaction against a plain list; cleanSequence; addSequence.
#include "workspace/cleansequence.h"
#include "workspace/packedbytes.h"
#include "workspace/workspace.h"

#include <QSignalSpy>
#include <QTest>

using namespace seqdock;

// Checks the sequence store directly and through the workspace that owns it, along with the
// cleaning of pasted text. The table-driven tests pair a _data method, which fills the rows, with
// a method of the same name that runs once per row on a fresh store or workspace. The largest
// test, mixedChanges, runs scripts of text steps: StoreScript makes each change both to a
// Workspace and to a plain list, then compares the two. Generated residues and names come from a
// running seed, so a failing script fails the same way again.
class SequenceStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addNames_data();
    void addNames();
    void identifiersNeverReused();
    void keys_data();
    void keys();
    void mixedChanges_data();
    void mixedChanges();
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
    // The number in a default name counts the default names given, not the records: "   " is the
    // third record, yet it becomes seq2 because "x" used up no number.
    QTest::newRow("empty, plain, spaces")
        << QList<QByteArray>{"", "x", "   "} << QList<QByteArray>{"seq1", "x", "seq2"};
    QTest::newRow("a tab is a name")
        << QList<QByteArray>{"\t", ""} << QList<QByteArray>{"\t", "seq1"};
    QTest::newRow("surrounding spaces kept")
        << QList<QByteArray>{" a b "} << QList<QByteArray>{" a b "};
    // These bytes are not valid UTF-8, so a name that passed through QString on its way into the
    // store would come back changed.
    QTest::newRow("bytes kept as they are")
        << QList<QByteArray>{"\xff\xfe name"} << QList<QByteArray>{"\xff\xfe name"};
}

void SequenceStoreTest::addNames()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<QByteArray>, stored);
    SequenceStore store;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qint32 id = store.add("MKV", names[i]);
        // Identifiers start at 1 in a new store and rise by one for each add, whatever the name
        // was.
        QCOMPARE(id, qint32(i + 1));
        QCOMPARE(store.find(id)->name, stored[i]);
    }
}

void SequenceStoreTest::identifiersNeverReused()
{
    SequenceStore store;
    store.add("A", "a");
    store.add("C", "b");
    store.add("D", "c");
    QVERIFY(store.remove(QStringLiteral("2")));
    // Removing the same identifier twice must report failure the second time, even though its
    // neighbours 1 and 3 are still there.
    QVERIFY(!store.remove(QStringLiteral("2")));
    // The freed 2 is not handed out again: four adds and one removal leave the three records 1, 3
    // and 4.
    QCOMPARE(store.add("E", "d"), 4);
    QCOMPARE(store.count(), 3);
    QVERIFY(!store.find(QStringLiteral("2")));
    // A view keeps what it showed; the store changes only through its methods.
    RecordView first = store.find(QStringLiteral("1"));
    QVERIFY(store.replace(1, "W", "renamed"));
    QCOMPARE(store.find(1)->name, QByteArray("renamed"));
    // The view was taken before the replace, so it has to go on showing the old name while a new
    // find shows the new one.
    QCOMPARE(first.name, QByteArray("a"));
    first.residues[0] = 'K'; // copies the view first
    QCOMPARE(store.find(1)->residues, QByteArray("W"));
    // Emptied slots at the front are given back; the records after them keep their id.
    QVERIFY(store.remove(1));
    // With 1 gone as well, both identifiers lie before the first record still held; lookups and a
    // repeated remove there must fail cleanly instead of reaching record 3.
    QVERIFY(!store.find(1) && !store.find(2) && !store.remove(1));
    QCOMPARE(store.find(3)->residues, QByteArray("D"));
    QCOMPARE(store.find(4)->residues, QByteArray("E"));
    QVERIFY(store.remove(4) && store.remove(3));
    QCOMPARE(store.count(), 0);
    // Emptying the store does not restart the numbering: four identifiers were given out before,
    // so this one is 5.
    QCOMPARE(store.add("F", "e"), 5);
    QCOMPARE(store.find(5)->name, QByteArray("e"));
    QVERIFY(!store.find(4));
}

// The store under test holds identifiers 1 and 2. A key matches only in its exact decimal form, so
// "02", " 2" and "+2" are refused although a lenient number parser would read them all as 2.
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
    // Too large for a 32-bit identifier, so the key has to be refused and not cut down to some
    // other number.
    QTest::newRow("huge") << QStringLiteral("99999999999999") << false;
}

void SequenceStoreTest::keys()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    SequenceStore store;
    store.add("A", "a");
    store.add("C", "b");
    QCOMPARE(bool(store.find(key)), found);
}

namespace
{
// What the store should hold, kept the plain way.
struct Expected {
    qint32 id;
    QByteArray name;
    QByteArray residues;
};

// Makes repeatable residues with a linear congruential generator; the unsigned arithmetic wraps by
// definition. Seed 1 becomes 1103527590, whose upper half is 16838; modulo 20 that is 18, so the
// first letter is W.
QByteArray residuesOf(qsizetype length, quint32 seed)
{
    static const char amino[] = "ACDEFGHIKLMNPQRSTVWY";
    QByteArray out(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The upper 16 bits are used because the low bits of such a generator repeat after very
        // short periods.
        out[i] = amino[(seed >> 16) % 20];
    }
    return out;
}

// Turns a size word from a step into a length. The named sizes are built from the store's own
// constants, so the edge cases stay on the edge when those constants change. Any other word is
// read as a number, and a misspelt one becomes 0.
qsizetype lengthNamed(const QByteArray &word)
{
    if (word == "block")
        return SequenceStore::residueBlockBytes - 1; // fills a block with its zero byte
    if (word == "overblock")
        return SequenceStore::residueBlockBytes + 7;
    if (word == "own")
        return SequenceStore::ownBlockFrom;
    if (word == "adopt")
        return SequenceStore::adoptFrom + 3;
    return word.toLongLong();
}

// Names of a kind, varied by seed: "plain" short text, "binary" any bytes (zero, high bytes
// and the store's own length bytes among them), "utf8" non-ASCII text, "long" longer than a
// chunk of names, "mixed" all of these and blank ones (the store gives those a default name).
QByteArray nameOf(const QByteArray &kind, quint32 seed)
{
    if (kind == "binary") {
        QByteArray out(qsizetype(1 + seed % 300), Qt::Uninitialized);
        // The step 131 is odd, so 256 bytes in a row run through all byte values. Seed 1 starts
        // 31, 162, 37.
        for (qsizetype i = 0; i < out.size(); ++i)
            out[i] = char((seed * 31 + quint32(i) * 131) & 0xff);
        return out;
    }
    if (kind == "utf8")
        return QByteArray("蛋白质 α-") + QByteArray::number(seed) + " Ã©";
    if (kind == "long")
        return QByteArray(NameChunks::chunkBytes + qsizetype(seed % 7), char('a' + seed % 26));
    if (kind == "mixed") {
        static const char *const kinds[] = {"plain", "binary", "utf8", "long", "blank"};
        // Seeds that follow each other walk through the five kinds in turn. Seed 4 picks "blank"
        // with 4 % 3 = 1 space, and seed 9 picks it with none. No entry is "mixed", so the
        // recursion goes one level deep.
        const char *pick = kinds[seed % 5];
        return qstrcmp(pick, "blank") == 0 ? QByteArray(seed % 3, ' ') : nameOf(pick, seed);
    }
    // A kind that matches none of the above also ends up here, so a misspelt "names" step quietly
    // gives plain names.
    return "sp|P" + QByteArray::number(seed) + "|PROT Generated OS=Test";
}
} // namespace

void SequenceStoreTest::mixedChanges_data()
{
    // Steps, one per word group: "add N [COUNT]" (cleaned residues, one array each),
    // "pack N COUNT" (slices of one pack, as the reader hands them), "del front|middle|back|
    // all|every2", "edit front|middle|back N", "handover middle N", "name middle blank|long",
    // "names KIND" (the names later adds get, see nameOf), "rename every3" (new names inside
    // chunks of names), "step" (one compaction step), "turns" (the event loop runs), "compact"
    // (to the end).
    QTest::addColumn<QByteArrayList>("steps");
    // Five records of three residues get identifiers 1 to 5. Deleting front, back and then middle
    // removes 1, 5 and 3, and "add 1" appends one single-residue record as 6 before everything is
    // deleted.
    QTest::newRow("short records, deletes everywhere")
        << QByteArrayList{"add 3 5", "del front", "del back", "del middle", "add 1",
                          "step",    "del all",   "compact",  "add 4 2"};
    // Empty residues are treated differently by the two paths: an add of them is refused and uses
    // up no identifier, while an edit down to nothing keeps the record.
    QTest::newRow("empty residues refused, empty edit kept")
        << QByteArrayList{"add 0", "add 5 3", "edit middle 0", "edit front 9", "compact"};
    QTest::newRow("edits growing and shrinking")
        << QByteArrayList{"add 100 4",   "edit middle 5000", "edit front 1",  "edit back 200000",
                          "edit back 2", "edit middle own",  "edit middle 7", "compact"};
    QTest::newRow("block-sized and larger") << QByteArrayList{"add 10 3",
                                                              "add block",
                                                              "add 20",
                                                              "add overblock",
                                                              "add 30",
                                                              "del middle",
                                                              "edit front overblock",
                                                              "del front",
                                                              "compact",
                                                              "add block",
                                                              "del all",
                                                              "compact"};
    // 2000 records lose every second row, leaving 1000; 100 more and one front delete make 1099,
    // and the second "del every2" removes 550 of those, since rows 0 and 1098 are both even.
    QTest::newRow("packed batches, compaction between deletes") << QByteArrayList{
        "pack 300 2000",  "del every2", "step",       "step",    "pack 50 100", "del front",
        "edit middle 10", "turns",      "del every2", "compact", "pack 700 10"};
    QTest::newRow("a long delete released over turns") << QByteArrayList{
        "pack 20 6000", "add adopt 2", "del every2", "turns", "del all", "compact", "pack 20 10"};
    QTest::newRow("names blank and long")
        << QByteArrayList{"add 5 3", "name middle long", "name front blank", "del back",
                          "compact", "name middle long", "compact"};
    QTest::newRow("a handed-over record")
        << QByteArrayList{"add 30 3", "handover middle own", "handover middle 40",
                          "handover front overblock", "compact"};
    QTest::newRow("many names to a chunk, renamed and deleted inside chunks") << QByteArrayList{
        "names mixed", "pack 30 700",   "rename every3", "del every2", "step",
        "step",        "rename every3", "del front",     "compact",    "add 5 130",
        "del every2",  "turns",         "names plain",   "add 7 64",   "del all",
        "compact",     "add 3 70",      "del every2",    "compact"};
    QTest::newRow("names of any bytes, long and non-ASCII") << QByteArrayList{
        "names binary", "add 10 200",    "names long",    "add 10 3",        "names utf8",
        "pack 10 100",  "del every2",    "rename every3", "compact",         "name middle blank",
        "names binary", "rename every3", "compact",       "name middle long"};
}

namespace
{
// A workspace that a script of steps changes, beside what it should then hold.
struct StoreScript {
    Workspace ws;
    std::vector<Expected> expected;
    quint32 seed = 1;
    // Follows the store's numbering, so it may advance only for records the store accepts.
    qint32 nextId = 1;
    QByteArray names = "plain";
    int defaultNames = 0;

    // Blank names become empty here because an edit, unlike an add, is expected to keep an empty
    // name and not replace it with a default one. The seed is read but not advanced; that is left
    // to the caller.
    QByteArray nextName()
    {
        QByteArray name = nameOf(names, seed);
        return SequenceStore::isBlankName(name) ? QByteArray() : name;
    }
    // The middle of three rows is 1 and of four rows 2. For an empty list "back" gives -1 and the
    // others 0, neither of them a valid row, so steps that edit or name a record need at least one
    // to be present.
    qsizetype rowOf(const QByteArray &where) const
    {
        if (where == "front")
            return 0;
        if (where == "back")
            return qsizetype(expected.size()) - 1;
        return qsizetype(expected.size()) / 2;
    }
    void apply(const QByteArray &step);
    void check(const QByteArray &step);
};

void StoreScript::apply(const QByteArray &step)
{
    const QByteArrayList w = step.split(' ');
    const QByteArray &op = w[0];
    if (op == "add" || op == "pack") {
        const qsizetype length = lengthNamed(w[1]);
        const int count = w.size() > 2 ? w[2].toInt() : 1;
        // Both packs live outside the loop so that all records of one "pack" step go through the
        // same two; a plain "add" leaves them untouched.
        BytePack residues(qsizetype(1) << 20);
        BytePack namePack(SequenceStore::adoptFrom * 2);
        std::vector<IncomingSeq> batch;
        for (int i = 0; i < count; ++i) {
            // Braced initialisation runs from left to right, so the name uses the seed already
            // advanced: residues from seed 1 go with a name from seed 2.
            IncomingSeq in{residuesOf(length, seed++), nameOf(names, seed)};
            if (op == "pack") {
                packInto(in.sequence, residues, SequenceStore::adoptFrom);
                packInto(in.name, namePack, SequenceStore::adoptFrom);
            }
            // Empty residues are expected to be refused, taking neither an identifier nor a
            // default name. The expected copy has to be made before the record is moved into the
            // batch below.
            if (length > 0)
                expected.push_back({nextId++,
                                    SequenceStore::isBlankName(in.name)
                                        ? "seq" + QByteArray::number(++defaultNames)
                                        : in.name,
                                    in.sequence});
            batch.push_back(std::move(in));
        }
        ws.addCleanedBatch(std::move(batch));
    } else if (op == "del") {
        QVector<int> rows;
        for (int row = 0; row < int(expected.size()); ++row) {
            const bool all = w[1] == "all";
            const bool every2 = w[1] == "every2" && row % 2 == 0;
            // "all" and "every2" collect many rows; the other words match one row, after which the
            // loop stops. Rows are found against the list as it was before the step, in ascending
            // order.
            if (all || every2 || (!rows.isEmpty() ? false : row == rowOf(w[1])))
                rows.append(row);
            if (!all && w[1] != "every2" && !rows.isEmpty())
                break;
        }
        ws.removeRows(rows);
        // Erasing from the last row to the first keeps the remaining numbers valid: for rows 0, 2
        // and 4, erasing 0 first would shift the others down by one.
        for (qsizetype k = rows.size() - 1; k >= 0; --k)
            expected.erase(expected.begin() + rows[k]);
    } else if (op == "edit" || op == "handover") {
        Expected &e = expected[size_t(rowOf(w[1]))];
        e.residues = residuesOf(lengthNamed(w[2]), seed++);
        // The name changes with every edit too, so a view taken earlier differs from the record in
        // both fields.
        e.name += "+";
        if (op == "edit") {
            QVERIFY(ws.modifySeq(e.id, e.residues, e.name));
        } else {
            QByteArray copy = e.residues;
            // Without this the copy would share its bytes with the expected record; detached, the
            // array handed over has a single owner and the expected bytes stay apart.
            copy.detach();
            QVERIFY(ws.modifySeqHandedOver(e.id, std::move(copy), e.name));
        }
    } else if (op == "name") {
        Expected &e = expected[size_t(rowOf(w[1]))];
        e.name = w[2] == "long" ? QByteArray(SequenceStore::ownBlockFrom + 1, 'n') : QByteArray();
        QVERIFY(ws.modifySeq(e.id, e.residues, e.name));
    } else if (op == "names") {
        names = w[1];
    } else if (op == "rename") {
        for (size_t row = 0; row < expected.size(); row += 3) {
            Expected &e = expected[row];
            e.name = nextName();
            // Advanced once per record, otherwise all the records renamed in this step would get
            // the same name.
            ++seed;
            QVERIFY(ws.modifySeq(e.id, e.residues, e.name));
        }
    } else if (op == "step") {
        ws.releaseAll();
        (void)ws.store().compactStep();
    } else if (op == "turns") {
        // Waits at most 50 times, one millisecond or more each, while work is left. Running out is
        // no failure: the check leaves out the totals while a release is still going on.
        for (int i = 0; i < 50 && (ws.isReleasing() || ws.store().needsCompaction()); ++i)
            QTest::qWait(1);
    } else if (op == "compact") {
        ws.releaseAll();
        ws.compactAll();
        ws.store().compressNames(true); // every chunk closed so far read compressed
        QVERIFY(!ws.store().needsCompaction());
    } else {
        // Fails on a misspelt step, which would otherwise pass without testing anything.
        QFAIL(("unknown step " + step).constData());
    }
}

// The workspace holds what is expected, and no more.
void StoreScript::check(const QByteArray &step)
{
    const QByteArray op = step.split(' ').value(0);
    const QByteArray &at = step;
    QCOMPARE(ws.entryCount(), qsizetype(expected.size()));
    // Deleted rows leave the workspace's list at once, but the store may still hold their records
    // while the release runs, so the counts are compared only after it.
    if (!ws.isReleasing())
        QCOMPARE(ws.store().count(), qint32(expected.size()));
    qint64 live = 0;
    qint64 nameBytes = 0;
    for (size_t row = 0; row < expected.size(); ++row) {
        const Expected &e = expected[row];
        QCOMPARE(ws.idAt(qsizetype(row)), e.id);
        const RecordView v = ws.store().find(QString::number(e.id));
        QVERIFY2(v && v.id == e.id, at.constData());
        QVERIFY2(v.residues == e.residues, at.constData());
        QVERIFY2(v.name == e.name, at.constData());
        QCOMPARE(ws.store().residueCount(e.id), e.residues.size());
        // Every array the store shows ends in a zero byte, as Qt's arrays do.
        QVERIFY(v.residues.isEmpty() || v.residues.constData()[v.residues.size()] == '\0');
        // Three residues count as 4 live bytes with their closing zero byte; a record without
        // residues counts as none.
        live += e.residues.isEmpty() ? 0 : e.residues.size() + 1;
        nameBytes += e.name.size() + 4; // with its length and identifier, uncompressed
    }
    if (!ws.isReleasing())
        QCOMPARE(ws.store().liveBytes(), live);
    // Goes through every identifier given out so far: one that is no longer listed must be unknown
    // to both find and contains, which also shows it was not reused.
    for (qint32 id = 1; id < nextId; ++id) {
        const bool listed = std::any_of(expected.begin(), expected.end(),
                                        [id](const Expected &e) { return e.id == id; });
        if (!listed && !ws.isReleasing())
            QVERIFY2(!ws.store().find(id) && !ws.store().contains(id), at.constData());
    }
    if (op == "compact") {
        // Freed space is given back: no block is more than half free but those still
        // being filled (one open and one taken over), nor any chunk of names but the
        // open one (names are never kept larger than their bytes and lengths).
        const qint64 filling = 2 * SequenceStore::residueBlockBytes + 2 * NameChunks::chunkBytes;
        QVERIFY2(ws.store().blockBytes() <= 2 * (live + nameBytes) + filling, at.constData());
    }
}
} // namespace

void SequenceStoreTest::mixedChanges()
{
    QFETCH(QByteArrayList, steps);
    StoreScript script;
    // A view taken before each step must show the same bytes after it.
    RecordView kept;
    QByteArray keptResidues;
    QByteArray keptName;
    for (const QByteArray &step : std::as_const(steps)) {
        script.apply(step);
        // A failed QVERIFY or QCOMPARE inside apply or check returns from that method alone, so
        // the failure has to be looked for here to stop the script.
        if (QTest::currentTestFailed())
            return;
        // The view taken before the step is unchanged, however the store moved.
        QCOMPARE(kept.residues, keptResidues);
        QCOMPARE(kept.name, keptName);
        script.check(step);
        if (QTest::currentTestFailed())
            return;
        // When the store is empty the older view is kept, so it goes on being compared after its
        // own record was deleted and the space compacted.
        if (!script.expected.empty()) {
            // Takes the same row that a following "middle" step will edit or delete, where a view
            // is most likely to be disturbed.
            kept = script.ws.store().find(script.expected[size_t(script.rowOf("middle"))].id);
            // Building from pointer and length makes a real copy. Assigning the array would share
            // its bytes, and the later comparison would compare them with themselves.
            keptResidues = QByteArray(kept.residues.constData(), kept.residues.size());
            keptName = QByteArray(kept.name.constData(), kept.name.size());
        }
    }
}

void SequenceStoreTest::cleanSeq_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cleaned");
    // The gap, digits, blank and line break go, and so do O and J, which leaves M, K, V, L and the
    // stop sign.
    QTest::newRow("gaps, digits, J and O") << QByteArray("mkv-lo 12\nj*") << QByteArray("MKVL*");
    QTest::newRow("nucleotides") << QByteArray("acgu n") << QByteArray("ACGUN");
    QTest::newRow("digits only") << QByteArray("12 34") << QByteArray();
    QTest::newRow("B U X Z stay") << QByteArray("buxz") << QByteArray("BUXZ");
    // The length 6 is given because construction from a plain C string would end at the NUL. The
    // literal is split since C is a hex digit and would be read as part of the escape before it.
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
    // The spies are set up after the first add, so they count the signals of the second one alone.
    QSignalSpy refused(&ws, &Workspace::seqRefused);
    QSignalSpy announced(&ws, &Workspace::seqsAdded);
    const Workspace::AddResult result = ws.addSequence(sequence, {});
    QCOMPARE(result == Workspace::AddResult::Added, added);
    QCOMPARE(refused.count(), added ? 0 : 1);
    QCOMPARE(announced.count(), added ? 1 : 0);
    // A refused sequence leaves the selection on the first record; an added one becomes current.
    QCOMPARE(ws.currentId(), added ? 2 : 1);
    QCOMPARE(ws.store().count(), added ? 2 : 1);
    if (added) {
        QCOMPARE(ws.current()->residues, QByteArray("MKV"));
        // The record has identifier 2 but gets seq1, because the first record came with a name of
        // its own.
        QCOMPARE(ws.current()->name, QByteArray("seq1"));
    }
}

// Signals must arrive in the order of the batch: the accepted records before a refusal are
// announced as one range, then the refusal, then the rest.
void SequenceStoreTest::batchKeepsOrderOfRefusals()
{
    Workspace ws;
    QStringList events;
    // Sender and receiver live in the same thread, so the slots run during addCleanedBatch and the
    // list is complete when it returns.
    connect(&ws, &Workspace::seqsAdded, this, [&](qint32 a, qint32 b) {
        events.append(QStringLiteral("added %1-%2").arg(a).arg(b));
    });
    connect(&ws, &Workspace::seqRefused, this, [&] { events.append(QStringLiteral("refused")); });
    std::vector<IncomingSeq> batch;
    batch.push_back({"A", "a"});
    batch.push_back({"C", "b"});
    // The refused entry takes no identifier, so the record after it is 3 and forms the range 3-3.
    batch.push_back({{}, "bad"});
    batch.push_back({"G", "c"});
    QCOMPARE(ws.addCleanedBatch(std::move(batch)), qsizetype(3));
    QCOMPARE(events, (QStringList{QStringLiteral("added 1-2"), QStringLiteral("refused"),
                                  QStringLiteral("added 3-3")}));
    QCOMPARE(ws.currentId(), 3);
}

// Starts a QCoreApplication without a display; the "turns" steps need its event loop.
QTEST_GUILESS_MAIN(SequenceStoreTest)
#include "sequencestoretest.moc"
