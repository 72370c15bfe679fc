// Every edit on a small alignment, its undo and its redo; edits that must refuse and leave
// everything as it was; the gappy-column thresholds; and a long run of mixed edits undone
// back to the start.
#include "align/alignmenteditor.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

using namespace seqdock;

using Edit = std::function<bool(AlignmentEditor &)>;
// The edit returns whether it was done, so a data row can carry a whole call with its arguments
// and the test only checks the answer.
Q_DECLARE_METATYPE(Edit)

namespace
{
QStringList L(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}

// "name:cells" a row.
std::shared_ptr<Alignment> make(const QStringList &rows)
{
    // Only the first colon separates, so the cells may hold further ones. The result is shared
    // because the editor is built on a shared pointer.
    QVector<QByteArray> names, cells;
    for (const QString &r : rows) {
        names.append(r.section(u':', 0, 0).toUtf8());
        cells.append(r.section(u':', 1).toUtf8());
    }
    return std::make_shared<Alignment>(Alignment::fromRows(names, cells));
}

QStringList rowsOf(const Alignment &a)
{
    QStringList out;
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        out.append(QString::fromUtf8(a.name(r) + ':' + a.rowView(r).toByteArray()));
    return out;
}

// Seven columns. a ends in two gaps, b and c in one and d in none, which decides whether an
// insertion fits or widens the alignment. Column 3 has no gap, and columns 2 and 6 have three
// each.
const QStringList start = L({"a:AC-GT--", "b:A--GTC-", "c:ACCG-T-", "d:-C-GTTA"});

EditBlock block(QVector<qsizetype> rows, qsizetype left, qsizetype width)
{
    return {std::move(rows), left, width};
}
} // namespace

class AlignmentEditorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editUndoRedo_data();
    void editUndoRedo();
    void refusedEditsChangeNothing_data();
    void refusedEditsChangeNothing();
    void gappyColumns_data();
    void gappyColumns();
    void savedStateFollowsHistory();
    void longRunUndoesToStart();
    void largeEditsKeepTheirCells();
    void reshapeMatchesPlainRows();
    void largeBlockReshapesOnThreads();
};

void AlignmentEditorTest::editUndoRedo_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("expected");
    // A--C-GT-- would be nine wide, but a's two end gaps give way, so the width stays seven.
    QTest::newRow("insert gaps into spare end gaps")
        << Edit([](AlignmentEditor &e) { return e.insertGaps({0}, 1, 2); })
        << L({"a:A--C-GT", "b:A--GTC-", "c:ACCG-T-", "d:-C-GTTA"});
    // d has no end gap to give, so every row grows to eight; the rows not picked get their new gap
    // at the end.
    QTest::newRow("insert gaps grows the alignment") << Edit([](AlignmentEditor &e) {
        return e.insertGaps({2, 3}, 0, 1);
    }) << L({"a:AC-GT---", "b:A--GTC--", "c:-ACCG-T-", "d:--C-GTTA"});
    QTest::newRow("insert gaps at the end")
        << Edit([](AlignmentEditor &e) { return e.insertGaps({3}, 7, 2); })
        << L({"a:AC-GT----", "b:A--GTC---", "c:ACCG-T---", "d:-C-GTTA--"});
    // Only b has gaps in both columns 1 and 2. a and c hold residues there and are passed over,
    // and b is filled up with gaps at its end. One changed row is enough for success.
    QTest::newRow("delete gaps where there are gaps") << Edit([](AlignmentEditor &e) {
        return e.deleteGaps({0, 1, 2}, 1, 2);
    }) << L({"a:AC-GT--", "b:AGTC---", "c:ACCG-T-", "d:-C-GTTA"});
    // The gap in column 6 that GTC moves over turns up in column 3, behind it.
    QTest::newRow("move block right into gaps")
        << Edit([](AlignmentEditor &e) { return e.moveBlock(block({1}, 3, 3), 1); })
        << L({"a:AC-GT--", "b:A---GTC", "c:ACCG-T-", "d:-C-GTTA"});
    QTest::newRow("move block left into gaps") << Edit([](AlignmentEditor &e) {
        return e.moveBlock(block({0, 1}, 3, 2), -1);
    }) << L({"a:ACGT---", "b:A-GT-C-", "c:ACCG-T-", "d:-C-GTTA"});
    QTest::newRow("delete rows") << Edit([](AlignmentEditor &e) {
        return e.deleteRows({0, 2});
    }) << L({"b:A--GTC-", "d:-C-GTTA"});
    QTest::newRow("delete columns") << Edit([](AlignmentEditor &e) {
        return e.deleteColumns({0, 2, 6});
    }) << L({"a:CGT-", "b:-GTC", "c:CG-T", "d:CGTT"});
    // Columns 2 and 6 have gaps in three rows of four, 75 percent; the others have at most one, 25
    // percent, and stay.
    QTest::newRow("remove gappy columns at half")
        << Edit([](AlignmentEditor &e) { return e.removeGappyColumns(50); })
        << L({"a:ACGT-", "b:A-GTC", "c:ACG-T", "d:-CGTT"});
    QTest::newRow("trim to selection") << Edit([](AlignmentEditor &e) {
        return e.trimTo(block({1, 3}, 2, 3));
    }) << L({"b:-GT", "d:-GT"});
    // Inside columns 0 to 4 the residues of each picked row close up to the left and the gaps
    // collect at the block's right edge: AC-GT becomes ACGT-. The cells beyond the block do not
    // move.
    QTest::newRow("remove gaps in selection") << Edit([](AlignmentEditor &e) {
        return e.removeGapsIn(block({0, 1, 3}, 0, 5));
    }) << L({"a:ACGT---", "b:AGT--C-", "c:ACCG-T-", "d:CGT--TA"});
    QTest::newRow("rename") << Edit([](AlignmentEditor &e) { return e.renameRow(2, "c renamed"); })
                            << L({"a:AC-GT--", "b:A--GTC-", "c renamed:ACCG-T-", "d:-C-GTTA"});
    QTest::newRow("sort by name") << Edit([](AlignmentEditor &e) {
        return e.renameRow(0, "z") && e.renameRow(1, "B") && e.sortRows(RowOrder::Name);
    }) << L({"B:A--GTC-", "c:ACCG-T-", "d:-C-GTTA", "z:AC-GT--"});
    // b is rewritten so that no residue of it agrees with a's, and it goes last. c and d agree
    // with a in three columns each and keep their order.
    QTest::newRow("sort by identity to the first row") << Edit([](AlignmentEditor &e) {
        return e.replaceBlock(block({1}, 0, 7), {"T--CAC-"}) &&
               e.sortRows(RowOrder::IdentityToFirst);
    }) << L({"a:AC-GT--", "c:ACCG-T-", "d:-C-GTTA", "b:T--CAC-"});
    // The lengths are 4 for a and b, 5 for c and d. The rows are turned round first, which shows
    // that the sort goes from short to long and keeps the order of equals: d, c, b, a becomes b,
    // a, d, c.
    QTest::newRow("sort by length without gaps") << Edit([](AlignmentEditor &e) {
        return e.orderRows({QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"),
                            QStringLiteral("a")}) &&
               e.sortRows(RowOrder::UngappedLength);
    }) << L({"b:A--GTC-", "a:AC-GT--", "d:-C-GTTA", "c:ACCG-T-"});
    // x names no row and is ignored; b and d, which the list leaves out, follow in their old
    // order.
    QTest::newRow("order by tree") << Edit([](AlignmentEditor &e) {
        return e.orderRows({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("x")});
    }) << L({"c:ACCG-T-", "a:AC-GT--", "b:A--GTC-", "d:-C-GTTA"});
    // The new cells are four wide instead of three, so the rows outside the block get one gap
    // after column 3, where the block ended: ACCG-T- becomes ACCG--T-.
    QTest::newRow("realigned block wider") << Edit([](AlignmentEditor &e) {
        return e.replaceBlock(block({0, 1}, 1, 3), {"C--G", "-G--"});
    }) << L({"a:AC--GT--", "b:A-G--TC-", "c:ACCG--T-", "d:-C-G-TTA"});
    // Three cells replace four, and c is padded with a gap while the alignment keeps its width.
    // The residues need not be the old ones: ACCG becomes ACG.
    QTest::newRow("realigned block narrower")
        << Edit([](AlignmentEditor &e) { return e.replaceBlock(block({2}, 0, 4), {"ACG"}); })
        << L({"a:AC-GT--", "b:A--GTC-", "c:ACG--T-", "d:-C-GTTA"});
}

void AlignmentEditorTest::editUndoRedo()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, expected);
    AlignmentEditor editor(make(start));
    QVERIFY(edit(editor));
    QCOMPARE(rowsOf(editor.alignment()), expected);
    QVERIFY(editor.isModified());
    QVERIFY(!editor.undoText().isEmpty());
    // Loops, because some of the data rows chain two or three edits and may leave as many steps.
    // The single undo and redo at the end shows that the history still works after a full round.
    while (editor.canUndo())
        editor.undo();
    QCOMPARE(rowsOf(editor.alignment()), start);
    QVERIFY(!editor.isModified());
    while (editor.canRedo())
        editor.redo();
    QCOMPARE(rowsOf(editor.alignment()), expected);
    editor.undo();
    editor.redo();
    QCOMPARE(rowsOf(editor.alignment()), expected);
}

void AlignmentEditorTest::refusedEditsChangeNothing_data()
{
    QTest::addColumn<Edit>("edit");
    // AC would land on columns 2 and 3, and column 3 holds G.
    QTest::newRow("move onto residues")
        << Edit([](AlignmentEditor &e) { return e.moveBlock(block({0}, 0, 2), 2); });
    QTest::newRow("move out of the alignment")
        << Edit([](AlignmentEditor &e) { return e.moveBlock(block({3}, 0, 1), -1); });
    // Neither a nor c has gaps in columns 0 and 1, so unlike in the accepted case no row can
    // change.
    QTest::newRow("delete gaps over residues") << Edit([](AlignmentEditor &e) {
        return e.deleteGaps({0, 2}, 0, 2);
    });
    QTest::newRow("delete every row") << Edit([](AlignmentEditor &e) {
        return e.deleteRows({0, 1, 2, 3});
    });
    QTest::newRow("delete every column") << Edit([](AlignmentEditor &e) {
        return e.deleteColumns({0, 1, 2, 3, 4, 5, 6});
    });
    // At 100 a column must be gaps throughout, and the worst ones here have gaps in three rows of
    // four.
    QTest::newRow("no column only gaps")
        << Edit([](AlignmentEditor &e) { return e.removeGappyColumns(100); });
    QTest::newRow("threshold out of range")
        << Edit([](AlignmentEditor &e) { return e.removeGappyColumns(0); });
    QTest::newRow("gaps already closed up")
        << Edit([](AlignmentEditor &e) { return e.removeGapsIn(block({2}, 0, 4)); });
    QTest::newRow("same name") << Edit([](AlignmentEditor &e) { return e.renameRow(1, "b"); });
    QTest::newRow("empty name") << Edit([](AlignmentEditor &e) { return e.renameRow(1, ""); });
    // a is already first and the unlisted rows keep their order, so nothing would move.
    QTest::newRow("already in tree order")
        << Edit([](AlignmentEditor &e) { return e.orderRows({QStringLiteral("a")}); });
    QTest::newRow("realigned rows of different widths") << Edit([](AlignmentEditor &e) {
        return e.replaceBlock(block({0, 1}, 0, 2), {"AC", "A"});
    });
    QTest::newRow("trim outside") << Edit(
        [](AlignmentEditor &e) { return e.trimTo(block({0}, 5, 4)); });
}

void AlignmentEditorTest::refusedEditsChangeNothing()
{
    QFETCH(Edit, edit);
    AlignmentEditor editor(make(start));
    int changes = 0;
    connect(&editor, &AlignmentEditor::changed, this, [&changes] { ++changes; });
    // A refusal must leave no trace: no history step for undo to stop at, no modified mark, and no
    // changed signal for a listener to act on.
    QVERIFY(!edit(editor));
    QCOMPARE(rowsOf(editor.alignment()), start);
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.isModified());
    QCOMPARE(changes, 0);
}

void AlignmentEditorTest::gappyColumns_data()
{
    // Columns with 0, 1, 2, 3 and 4 gaps in 4 rows.
    QTest::addColumn<int>("percent");
    // A column goes when its share of gaps is at least percent. The shares are 0, 25, 50, 75 and
    // 100, and the thresholds sit on and beside them: 50 takes column 2, 51 leaves it.
    QTest::addColumn<QVector<qsizetype>>("removed");
    QTest::newRow("100: gaps only") << 100 << QVector<qsizetype>{4};
    QTest::newRow("99") << 99 << QVector<qsizetype>{4};
    QTest::newRow("75") << 75 << QVector<qsizetype>{3, 4};
    QTest::newRow("74") << 74 << QVector<qsizetype>{3, 4};
    QTest::newRow("51") << 51 << QVector<qsizetype>{3, 4};
    QTest::newRow("50") << 50 << QVector<qsizetype>{2, 3, 4};
    QTest::newRow("26") << 26 << QVector<qsizetype>{2, 3, 4};
    QTest::newRow("25") << 25 << QVector<qsizetype>{1, 2, 3, 4};
    QTest::newRow("1") << 1 << QVector<qsizetype>{1, 2, 3, 4};
}

void AlignmentEditorTest::gappyColumns()
{
    QFETCH(int, percent);
    QFETCH(QVector<qsizetype>, removed);
    // The characters -, . and ~ all count as gaps: column 1 has one through the ~, and column 2
    // has two, one of them the dot.
    const auto a = make(L({"w:AAAA-", "x:AAA--", "y:AA.--", "z:A~---"}));
    QCOMPARE(AlignmentEditor::gappyColumns(*a, percent), removed);
    AlignmentEditor editor(a);
    QVERIFY(editor.removeGappyColumns(percent));
    QCOMPARE(editor.alignment().columnCount(), 5 - removed.size());
    editor.undo();
    // The extra brackets keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(rowsOf(*a), (L({"w:AAAA-", "x:AAA--", "y:AA.--", "z:A~---"})));
}

void AlignmentEditorTest::savedStateFollowsHistory()
{
    AlignmentEditor editor(make(start));
    // The save point lies one step into the history, so going back before it counts as a change,
    // although that is the state the editor began with.
    QVERIFY(editor.insertGaps({0}, 0, 1));
    editor.markSaved();
    QVERIFY(!editor.isModified());
    editor.undo();
    QVERIFY(editor.isModified());
    editor.redo();
    QVERIFY(!editor.isModified());
    editor.undo();
    // A new edit drops the saved step from the history: nothing returns to it.
    QVERIFY(editor.renameRow(0, "q"));
    editor.undo();
    QVERIFY(editor.isModified());
}

void AlignmentEditorTest::longRunUndoesToStart()
{
    // Random edits of every kind on a larger alignment; undoing them all gives the start back
    // and redoing them all the state they had reached.
    QRandomGenerator rng(11);
    QVector<QByteArray> names, cells;
    for (int r = 0; r < 30; ++r) {
        names.append("r" + QByteArray::number(r));
        QByteArray row(60, '-');
        // Two of the six letters are gaps, so about a third of the cells are, which gives moves
        // and gap edits room to succeed.
        for (char &c : row)
            c = "ACGT--"[rng.bounded(6)];
        cells.append(row);
    }
    auto alignment = std::make_shared<Alignment>(Alignment::fromRows(names, cells));
    const QStringList first = rowsOf(*alignment);
    AlignmentEditor editor(alignment);
    for (int i = 0; i < 300; ++i) {
        // Read again on each turn, as the last edit may have changed the size and r and c must lie
        // inside it.
        const qsizetype rows = editor.alignment().rowCount(),
                        cols = editor.alignment().columnCount();
        const qsizetype r = rng.bounded(int(rows)), c = rng.bounded(int(cols));
        // Usually two rows with one between them, so the edits meet rows that are not neighbours.
        // On the last row both entries are the same, and pick then holds it once.
        const QVector<qsizetype> some{r, std::min(rows - 1, r + 2)};
        const QVector<qsizetype> pick = some[0] == some[1] ? QVector<qsizetype>{r} : some;
        // The answers are ignored, since a random edit may rightly be refused. The limits on rows
        // and columns keep the deletes from using up the alignment.
        switch (rng.bounded(8)) {
        case 0:
            (void)editor.insertGaps(pick, c, 1 + rng.bounded(3));
            break;
        case 1:
            (void)editor.deleteGaps(pick, c, 1);
            break;
        case 2:
            (void)editor.moveBlock(block(pick, c, 1), rng.bounded(2) ? 1 : -1);
            break;
        case 3:
            if (rows > 5)
                (void)editor.deleteRows({r});
            break;
        case 4:
            if (cols > 20)
                (void)editor.deleteColumns({c});
            break;
        case 5:
            (void)editor.removeGapsIn(block(pick, 0, c + 1));
            break;
        case 6:
            (void)editor.sortRows(RowOrder(rng.bounded(3)));
            break;
        default:
            (void)editor.renameRow(r, "n" + QByteArray::number(i));
            break;
        }
    }
    const QStringList last = rowsOf(editor.alignment());
    QVERIFY(editor.historyBytes() > 0);
    while (editor.canUndo())
        editor.undo();
    QCOMPARE(rowsOf(editor.alignment()), first);
    while (editor.canRedo())
        editor.redo();
    QCOMPARE(rowsOf(editor.alignment()), last);
}

void AlignmentEditorTest::largeEditsKeepTheirCells()
{
    // Edits whose kept cells are large enough to be stored compressed.
    QVector<QByteArray> names, cells;
    for (int r = 0; r < 6000; ++r) {
        names.append("row" + QByteArray::number(r));
        // Each row is 6 + 3 + 11 = 20 cells: the number is padded to three, and the gaps and W
        // after it share eleven. Row 7 has --7, two gaps and nine W.
        cells.append(QByteArray("MKV-LA") + QByteArray::number(r % 97).rightJustified(3, '-') +
                     QByteArray(r % 5, '-') + QByteArray(11 - r % 5, 'W'));
    }
    auto alignment = std::make_shared<Alignment>(Alignment::fromRows(names, cells));
    const QStringList first = rowsOf(*alignment);
    AlignmentEditor editor(alignment);
    QVERIFY(editor.deleteColumns({0, 7, 19}));
    QVector<qsizetype> rows;
    for (qsizetype r = 0; r < 6000; r += 2)
        rows.append(r);
    // Every second row goes, so the 3000 kept rows lie between removed ones and undo has to
    // interleave them again.
    QVERIFY(editor.deleteRows(rows));
    QVERIFY(editor.insertGaps({0, 1, 2}, 4, 2));
    QCOMPARE(editor.alignment().rowCount(), 3000);
    // Far less than the 3 x 6000 + 3000 x 17 cells the two deletes took out.
    QVERIFY(editor.historyBytes() < 3 * 6000 + 3000 * 17);
    while (editor.canUndo())
        editor.undo();
    QCOMPARE(rowsOf(editor.alignment()), first);
}

void AlignmentEditorTest::reshapeMatchesPlainRows()
{
    // The block's reshaping against rows kept one string each, after every step: columns
    // added until each row's spare room runs out and taken away until it is given back, with
    // rows removed, put back and reordered in between.
    QRandomGenerator rng(5);
    QVector<QByteArray> names, plain;
    for (int r = 0; r < 12; ++r) {
        names.append("r" + QByteArray::number(r));
        QByteArray row(20, '-');
        for (char &c : row)
            c = "ACGT-"[rng.bounded(5)];
        plain.append(row);
    }
    // a and plain start equal. Each step changes both, and plain is the simple model that tells
    // what a must hold.
    Alignment a = Alignment::fromRows(names, plain);
    auto rowsNow = [&a] {
        QVector<QByteArray> out;
        for (qsizetype r = 0; r < a.rowCount(); ++r)
            out.append(a.name(r) + ':' + a.rowView(r).toByteArray());
        return out;
    };
    auto expected = [&names, &plain] {
        QVector<QByteArray> out;
        for (qsizetype r = 0; r < plain.size(); ++r)
            out.append(names[r] + ':' + plain[r]);
        return out;
    };
    auto columns = [&rng](qsizetype width, qsizetype most) {
        // Gives ascending positions without repeats, each taken with a chance of most in width,
        // until the limit is reached. The list can come out empty, so the callers check for that.
        QVector<qsizetype> out;
        for (qsizetype c = 0; c < width && out.size() < most; ++c)
            if (rng.bounded(width) < most)
                out.append(c);
        return out;
    };
    for (int step = 0; step < 400; ++step) {
        const qsizetype width = plain.first().size(), rows = plain.size();
        // Mostly growing in the first half, mostly shrinking in the second.
        const int kind = rng.bounded(10) < (step < 200 ? 6 : 2) ? 0 : 1 + rng.bounded(4);
        if (kind == 0) {
            // New columns, at the end more often than not, as a widening gap insert makes them.
            QVector<qsizetype> at =
                rng.bounded(2) ? QVector<qsizetype>{width} : columns(width + 2, 3);
            if (at.isEmpty())
                at = {0};
            QByteArray cells;
            for (qsizetype r = 0; r < rows; ++r)
                for (qsizetype p = 0; p < at.size(); ++p)
                    cells.append("acgt"[rng.bounded(4)]);
            a.insertColumns(at, rng.bounded(2) ? QByteArrayView(cells) : QByteArrayView());
            // The inserted letters are never gaps, so one new cell tells which of the two calls
            // was drawn above.
            const bool filled = a.cell(0, at.first()) != '-';
            // The positions ascend and count in the widened row, so inserting from left to right
            // puts each cell in its place. cells is laid out row by row, with at.size() cells to a
            // row.
            for (qsizetype r = 0; r < rows; ++r)
                for (qsizetype p = 0; p < at.size(); ++p)
                    plain[r].insert(at[p], filled ? cells[r * at.size() + p] : '-');
        } else if (kind == 1 && width > 8) {
            const QVector<qsizetype> at =
                rng.bounded(2) ? QVector<qsizetype>{width - 1} : columns(width, width / 3);
            if (at.isEmpty() || at.size() >= width)
                continue;
            const QByteArray removed = a.removeColumns(at);
            // Taken from the right, so that the positions still to come hold: with 2 and 5,
            // removing 2 first would shift 5 to 4. The cells handed back must be the old ones, row
            // by row.
            for (qsizetype r = 0; r < rows; ++r)
                for (qsizetype p = at.size() - 1; p >= 0; --p) {
                    QCOMPARE(removed[r * at.size() + p], plain[r][at[p]]);
                    plain[r].remove(at[p], 1);
                }
        } else if (kind == 2 && rows > 3) {
            // Rows out and straight back, as a delete and its undo.
            const QVector<qsizetype> at = columns(rows, 2);
            if (at.isEmpty() || at.size() >= rows)
                continue;
            // removeRows hands back only cells, so the names needed for putting the rows back are
            // read before it.
            QVector<QByteArray> gone;
            for (qsizetype r : at)
                gone.append(a.name(r));
            const QByteArray cells = a.removeRows(at);
            QVector<QByteArray> kept;
            for (qsizetype r = 0; r < rows; ++r)
                if (!at.contains(r))
                    kept.append(plain[r]);
            QCOMPARE(a.rowCount(), kept.size());
            for (qsizetype r = 0; r < a.rowCount(); ++r)
                QCOMPARE(a.rowView(r).toByteArray(), kept[r]);
            a.insertRows(at, gone, cells);
        } else if (kind == 3) {
            QVector<qsizetype> order(rows);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), std::mt19937(step));
            a.permuteRows(order);
            const QVector<QByteArray> oldNames = names, oldPlain = plain;
            // order[r] is the old place of the row now at r: an order of 2, 0, 1 brings old row 2
            // to the top.
            for (qsizetype r = 0; r < rows; ++r) {
                names[r] = oldNames[order[r]];
                plain[r] = oldPlain[order[r]];
            }
        } else {
            // Also reached when a kind's size limit is not met. Nothing has changed, so there is
            // nothing to compare.
            continue;
        }
        QCOMPARE(a.columnCount(), plain.first().size());
        QCOMPARE(rowsNow(), expected());
        QVERIFY(a.rowStride() >= a.columnCount());
    }
}

void AlignmentEditorTest::largeBlockReshapesOnThreads()
{
    // A block large enough to be moved in bands on several threads: every row different, so a row
    // moved to another's place or a cell left behind shows.
    const qsizetype rowCount = 40000, width = 600;
    QVector<QByteArray> names, plain;
    for (qsizetype r = 0; r < rowCount; ++r) {
        names.append("r" + QByteArray::number(r));
        QByteArray row(width, '-');
        for (qsizetype c = 0; c < width; ++c)
            row[c] = "ACGTWYKM"[(r * 7 + c * 3 + (r * c) % 5) % 8];
        plain.append(row);
    }
    Alignment a = Alignment::fromRows(names, plain);
    auto same = [&] {
        for (qsizetype r = 0; r < rowCount; ++r)
            if (a.rowView(r) != QByteArrayView(plain[r]))
                return false;
        return a.columnCount() == plain.first().size();
    };
    auto insert = [&](const QVector<qsizetype> &at) {
        a.insertColumns(at, {});
        for (QByteArray &row : plain)
            for (qsizetype p : at)
                row.insert(p, '-');
    };
    auto remove = [&](const QVector<qsizetype> &at) {
        (void)a.removeColumns(at);
        // From the right here too, so that the positions still to be removed do not shift.
        for (QByteArray &row : plain)
            for (qsizetype p = at.size() - 1; p >= 0; --p)
                row.remove(at[p], 1);
    };
    insert({width}); // the rows spread apart for spare room
    QVERIFY(same());
    QVERIFY(a.rowStride() > a.columnCount());
    insert({3, 500}); // within the spare room, every row on its own
    QVERIFY(same());
    remove({0, 2, 599});
    QVERIFY(same());
    // Spare room used up again, then more taken off than is kept spare.
    const qsizetype stride = a.rowStride();
    // One column goes into the middle each time until the stride changes, which shows that the
    // spare room no longer held it.
    while (a.rowStride() == stride)
        insert({a.columnCount() / 2});
    QVERIFY(same());
    // Every second column goes, so the kept cells of a row move by different distances: column 1
    // by one place, column 3 by two.
    QVector<qsizetype> half;
    for (qsizetype c = 0; c < a.columnCount(); c += 2)
        half.append(c);
    remove(half);
    QVERIFY(same());
    // About half the columns are left, and the stride must have dropped below what it was before
    // the growth, not just back to it.
    QVERIFY(a.rowStride() < stride);
}

QTEST_GUILESS_MAIN(AlignmentEditorTest)
#include "alignmenteditortest.moc"
