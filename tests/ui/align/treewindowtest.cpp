// The alignment window's Edit and Tree menus offscreen: each edit through its menu command
// and back with Undo, the Build Tree dialog with neighbour joining and FastTree, the tree pane
// (rows on their leaves, a click on a node selecting its clade, rootings), Open/Save Tree,
// the tree picture, mismatched and damaged trees, a failing tool, and closing unsaved edits.
#include "../../tree/evolvedalignment.h"
#include "testworkbench.h"
#include "tree/neighbourjoining.h"
#include "tree/newick.h"
#include "tree/robinsonfoulds.h"
#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentpainter.h"
#include "ui/align/alignmentwindow.h"
#include "ui/align/alignsequencesdialog.h"
#include "ui/align/buildtreedialog.h"
#include "ui/align/treepane.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace seqdock;
using namespace seqdock::ui;

using Select = std::function<void(AlignmentSelection &)>;
// Test data columns store their values by Qt meta type, so the function type is declared as one to
// be usable in addColumn and QFETCH.
Q_DECLARE_METATYPE(Select)

namespace
{
QStringList L(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}

// Reads each row as "name:cells". Only the first colon separates, so "d:AC-GT--" gives the name d
// and the cells AC-GT--. All rows of one call should have the same number of cells, as every row
// of an alignment has.
std::shared_ptr<Alignment> make(const QStringList &rows)
{
    QVector<QByteArray> names, cells;
    for (const QString &r : rows) {
        names.append(r.section(u':', 0, 0).toUtf8());
        cells.append(r.section(u':', 1).toUtf8());
    }
    return std::make_shared<Alignment>(Alignment::fromRows(names, cells));
}

// The reverse of make(): the same "name:cells" strings, so an alignment can be compared with a
// literal list, and names, order and cells are all checked at once.
QStringList rowsOf(const Alignment &a)
{
    QStringList out;
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        out.append(QString::fromUtf8(a.name(r) + ':' + a.rowView(r).toByteArray()));
    return out;
}

// Four rows of seven columns, deliberately simple to trace by hand. The names are out of order, so
// that sorting changes something, and every row has gaps in different places.
const QStringList start = L({"d:AC-GT--", "b:A--GTC-", "c:ACCG-T-", "a:-C-GTTA"});

// The window is built on desk.context, so desk is declared first and outlives it: the destructor
// deletes the window in its body, before the members go.
struct Fixture {
    TestDesk desk;
    AlignmentWindow *w = new AlignmentWindow(desk.context);
    explicit Fixture(std::shared_ptr<Alignment> alignment = make(start))
    {
        // Closing must not delete the window: the destructor deletes it itself, and one test
        // closes it and then shows it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setAlignment(std::move(alignment), QStringLiteral("test"));
        w->show();
        // Mouse positions and grabbed pictures need a window that is really laid out. A failed
        // QVERIFY would only leave the constructor and let the test go on, so the run is ended
        // instead.
        if (!QTest::qWaitForWindowExposed(w))
            qFatal("alignment window not shown");
    }
    ~Fixture()
    {
        // A window with unsaved edits asks before it closes, and this answers the question. When
        // nothing was changed no question comes, and the answer stays unused in the queue.
        desk.prompter.answers.enqueue(true); // close without saving
        w->close();
        delete w;
    }
    // Runs a menu command by its object name. A disabled action ignores trigger(), so a test has
    // to select what the command needs beforehand. An unknown name ends the run rather than
    // passing unnoticed.
    void trigger(const char *name)
    {
        QAction *a = w->findChild<QAction *>(QLatin1String(name));
        if (!a)
            qFatal("no action %s", name);
        a->trigger();
    }
    QStringList rows() const { return rowsOf(*w->alignment()); }
    // Builds a tree through the dialog with the method at index in its box.
    bool buildWith(TreeMethod method)
    {
        trigger("actionBuildTree");
        auto *dialog = w->findChild<BuildTreeDialog *>();
        if (!dialog)
            return false;
        // The method is looked up by its stored value, not by its place, so the order of the box
        // may change freely.
        dialog->methodBox()->setCurrentIndex(dialog->methodBox()->findData(int(method)));
        // The spy is in place before the click, so that even a job that ends at once is seen.
        QSignalSpy done(&dialog->job(), &TreeJob::finished);
        QTest::mouseClick(dialog->buildButton(), Qt::LeftButton);
        // True means only that the job ended within two minutes, not that it gave a tree:
        // failingToolChangesNothing counts on true for a failed tool as well. Callers check the
        // pane for the outcome.
        return done.wait(120000);
    }
};
} // namespace

class TreeWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editThroughMenuAndUndo_data();
    void editThroughMenuAndUndo();
    void keysEditAndUndo();
    void editItemsFollowSelection_data();
    void editItemsFollowSelection();
    void profileFollowsEdits();
    void realignSelectionKeepsTheRest();
    void shiftDragSlidesRows();
    void neighbourJoiningTreeBesideRows();
    void fastTreeThroughDialog();
    void clickOnNodeSelectsClade();
    void rootingsKeepTheTree();
    void collapseAndExpand();
    void saveTreeAndPictures();
    void treeWithOtherLeavesIsRefused();
    void damagedTreeGivesPosition();
    void failingToolChangesNothing();
    void closingAsksAfterEdits();
};

// Each data row runs editThroughMenuAndUndo once, on a new window that holds the start alignment.
// Rows and columns count from 0, and both corners of a block belong to it.
void TreeWindowTest::editThroughMenuAndUndo_data()
{
    QTest::addColumn<Select>("select");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QStringList>("expected");
    // The window does not exist yet while the data is made, so the selection is wrapped in a
    // function and carried out later by the test.
    auto block = [](int r1, int c1, int r2, int c2) {
        return Select([=](AlignmentSelection &s) { s.setBlock(r1, c1, r2, c2); });
    };
    // The first click is plain and starts a new selection; the later ones set the second argument,
    // which adds to it. An empty list makes no click and leaves nothing selected.
    auto rows = [](QList<int> picked) {
        return Select([=](AlignmentSelection &s) {
            for (int r : picked)
                s.clickRow(r, r != picked.first(), false);
        });
    };
    // The gap goes in before column 1 and pushes C-GT right. The row ended in a gap, which is used
    // up, so the width stays at seven: AC-GT-- becomes A-C-GT-.
    QTest::newRow("insert gap") << block(0, 1, 0, 2) << QStringLiteral("actionInsertGap")
                                << QVariant()
                                << L({"d:A-C-GT-", "b:A--GTC-", "c:ACCG-T-", "a:-C-GTTA"});
    // The block is GTC of row b. The gap just left of it, in column 2, is taken out, and a gap at
    // the end of the row makes up the width.
    QTest::newRow("delete gap") << block(1, 3, 1, 5) << QStringLiteral("actionDeleteGap")
                                << QVariant()
                                << L({"d:AC-GT--", "b:A-GTC--", "c:ACCG-T-", "a:-C-GTTA"});
    // The block GTC changes places with the gap on its right: A--GTC- becomes A---GTC, and the
    // width does not change.
    QTest::newRow("move block right")
        << block(1, 3, 1, 5) << QStringLiteral("actionMoveBlockRight") << QVariant()
        << L({"d:AC-GT--", "b:A---GTC", "c:ACCG-T-", "a:-C-GTTA"});
    QTest::newRow("delete rows") << rows({1, 3}) << QStringLiteral("actionDeleteRows") << QVariant()
                                 << L({"d:AC-GT--", "c:ACCG-T-"});
    // Columns 5 and 6 go from all four rows, with whatever residues they hold: row a loses its T
    // and its A.
    QTest::newRow("delete columns")
        << block(0, 5, 3, 6) << QStringLiteral("actionDeleteColumns") << QVariant()
        << L({"d:AC-GT", "b:A--GT", "c:ACCG-", "a:-C-GT"});
    // Columns 2 and 6 have gaps in three of four rows, which is exactly 75 %, and both go. The
    // limit therefore counts as gappy. The other columns have one gap at most and stay.
    QTest::newRow("remove gappy columns")
        << rows({}) << QStringLiteral("actionRemoveGappyColumns")
        << QVariant(QStringLiteral("75 %")) << L({"d:ACGT-", "b:A-GTC", "c:ACG-T", "a:-CGTT"});
    // Both directions are cut: rows d and a disappear, and rows b and c keep only columns 2 to 4.
    QTest::newRow("trim to selection")
        << block(1, 2, 2, 4) << QStringLiteral("actionTrimToSelection") << QVariant()
        << L({"b:-GT", "c:CG-"});
    // Within columns 0 to 4 the residues close up to the left and the gaps collect at the block's
    // right edge; columns 5 and 6 stay where they are. Row b goes from A--GT to AGT-- and still
    // ends in C-.
    QTest::newRow("remove gaps in selection")
        << block(0, 0, 3, 4) << QStringLiteral("actionRemoveGapsInSelection") << QVariant()
        << L({"d:ACGT---", "b:AGT--C-", "c:ACCG-T-", "a:CGT--TA"});
    // The new name contains a space and must be kept whole.
    QTest::newRow("rename row") << rows({2}) << QStringLiteral("actionRenameRow")
                                << QVariant(QStringLiteral("Homo sapiens"))
                                << L({"d:AC-GT--", "b:A--GTC-", "Homo sapiens:ACCG-T-",
                                      "a:-C-GTTA"});
    // Whole rows move, each with its name and cells, and no selection is needed.
    QTest::newRow("sort by name") << rows({}) << QStringLiteral("actionSortByName") << QVariant()
                                  << L({"a:-C-GTTA", "b:A--GTC-", "c:ACCG-T-", "d:AC-GT--"});
}

void TreeWindowTest::editThroughMenuAndUndo()
{
    QFETCH(Select, select);
    QFETCH(QString, action);
    QFETCH(QVariant, answer);
    QFETCH(QStringList, expected);
    Fixture f;
    select(f.w->selection());
    // An invalid answer marks a command that asks nothing. Queuing one anyway would leave it for
    // the next question.
    if (answer.isValid())
        f.desk.prompter.answers.enqueue(answer);
    f.trigger(action.toLatin1().constData());
    QCOMPARE(f.rows(), expected);
    QVERIFY(f.w->findChild<QAction *>(QStringLiteral("actionUndo"))->isEnabled());
    f.trigger("actionUndo");
    // One Undo must bring back every name, the row order and the width, not just the edited cells;
    // Redo must then give the same result as the command did.
    QCOMPARE(f.rows(), start);
    f.trigger("actionRedo");
    QCOMPARE(f.rows(), expected);
    QVERIFY(f.desk.prompter.messages().isEmpty());
}

void TreeWindowTest::keysEditAndUndo()
{
    Fixture f;
    // Focus and the Ctrl+Z shortcut work only in an active window, so the test waits for that
    // before it sends keys.
    QVERIFY(QTest::qWaitForWindowActive(f.w));
    f.w->selection().setBlock(0, 1, 0, 2);
    f.w->grid()->setFocus();
    QTest::keyClick(f.w->grid(), Qt::Key_Space);
    QTest::keyClick(f.w->grid(), Qt::Key_Space);
    // The first Space turns AC-GT-- into A-C-GT-, the second into A--C-GT. Both gaps at the row's
    // end are now used up and the width is still seven.
    QCOMPARE(f.rows().first(), QStringLiteral("d:A--C-GT"));
    // The block followed its residues.
    QCOMPARE(f.w->selection().block(), QRect(QPoint(3, 0), QPoint(4, 0)));
    QTest::keyClick(f.w->grid(), Qt::Key_Z, Qt::ControlModifier);
    // Each key press is a step of its own in the history, so one Ctrl+Z takes back only the second
    // gap.
    QCOMPARE(f.rows().first(), QStringLiteral("d:A-C-GT-"));
    QTest::keyClick(f.w->grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.rows().first(), QStringLiteral("d:A--C-GT"));
}

void TreeWindowTest::editItemsFollowSelection_data()
{
    QTest::addColumn<Select>("select");
    QTest::addColumn<QStringList>("enabled");
    auto block = [](int r1, int c1, int r2, int c2) {
        return Select([=](AlignmentSelection &s) { s.setBlock(r1, c1, r2, c2); });
    };
    auto rows = [](QList<int> picked) {
        return Select([=](AlignmentSelection &s) {
            for (int r : picked)
                s.clickRow(r, r != picked.first(), false);
        });
    };
    // These need something selected, and whole rows serve as well as a block.
    const QStringList any =
        L({"actionCopy", "actionAddToList", "actionInsertGap", "actionDeleteGap",
           "actionDeleteRows", "actionTrimToSelection", "actionRemoveGapsInSelection"});
    // These work on a range of columns, which picked rows do not give, so they need a block.
    const QStringList blockOnly =
        L({"actionMoveBlockLeft", "actionMoveBlockRight", "actionDeleteColumns"});
    QTest::newRow("nothing") << rows({}) << QStringList();
    // Renaming needs exactly one row and realigning at least two, so no selection enables both.
    // For a block, the rows it spans are what counts.
    QTest::newRow("one row") << rows({2}) << any + L({"actionRenameRow"});
    QTest::newRow("two rows") << rows({0, 3}) << any + L({"actionRealignSelection"});
    QTest::newRow("block on one row")
        << block(1, 2, 1, 4) << any + blockOnly + L({"actionRenameRow"});
    QTest::newRow("block on three rows")
        << block(0, 0, 2, 3) << any + blockOnly + L({"actionRealignSelection"});
    // A picked row let go again leaves nothing selected.
    QTest::newRow("row picked and let go") << Select([](AlignmentSelection &s) {
        s.clickRow(1, false, false);
        // With the second argument set, a click on a row already picked takes it out again.
        s.clickRow(1, true, false);
    }) << QStringList();
}

void TreeWindowTest::editItemsFollowSelection()
{
    QFETCH(Select, select);
    QFETCH(QStringList, enabled);
    Fixture f;
    select(f.w->selection());
    // Every item that depends on the selection is listed, not just the enabled ones, so an item
    // that is wrongly on fails the test too.
    const QStringList following =
        L({"actionCopy", "actionAddToList", "actionInsertGap", "actionDeleteGap",
           "actionMoveBlockLeft", "actionMoveBlockRight", "actionDeleteRows", "actionDeleteColumns",
           "actionTrimToSelection", "actionRemoveGapsInSelection", "actionRenameRow",
           "actionRealignSelection"});
    for (const QString &name : following) {
        QAction *a = f.w->findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(a->isEnabled() == enabled.contains(name), qPrintable(name));
    }
    // Items that need no selection stay on.
    QVERIFY(f.w->findChild<QAction *>(QStringLiteral("actionRemoveGappyColumns"))->isEnabled());
    QVERIFY(f.w->findChild<QAction *>(QStringLiteral("actionSortByName"))->isEnabled());
    // An edit that clears the selection turns them off again; Undo leaves them off.
    if (!enabled.isEmpty()) {
        // Trimming is enabled for every selection that is not empty, so one command serves all
        // these data rows.
        f.trigger("actionTrimToSelection");
        QVERIFY(!f.w->findChild<QAction *>(QStringLiteral("actionCopy"))->isEnabled());
        f.trigger("actionUndo");
        QVERIFY(!f.w->findChild<QAction *>(QStringLiteral("actionInsertGap"))->isEnabled());
    }
}

void TreeWindowTest::profileFollowsEdits()
{
    // The consensus is counted again after a burst of edits, for the alignment they left.
    Fixture f(make(L({"a:AC-GT", "b:AC-GT", "c:AC-GA"})));
    QSignalSpy profile(f.w, &AlignmentWindow::profileReady);
    // The profile may be ready before the spy is attached, and wait() sees only signals that come
    // during the wait, so the flag is asked first.
    QVERIFY(f.w->hasProfile() || profile.wait(10000));
    f.w->selection().setBlock(0, 1, 2, 1);
    // No row ends in a gap, so each insertion widens the alignment: AC-GT, A-C-GT, A--C-GT. The
    // block on C moves from column 1 to 2 and then 3.
    f.trigger("actionInsertGap");
    f.trigger("actionInsertGap");
    f.trigger("actionDeleteColumns"); // the block followed to column 3: its C goes
    QCOMPARE(f.rows(), L({"a:A---GT", "b:A---GT", "c:A---GA"}));
    profile.clear();
    QVERIFY(profile.wait(10000));
    // The last column holds T, T and A, and the majority gives T. Columns with gaps in all rows
    // show a gap.
    QCOMPARE(f.w->painter().profile()->consensusRow(), QByteArray("A---GT"));
    f.trigger("actionUndo");
    QVERIFY(profile.wait(10000));
    // Undo takes back only the deleted column, so the C stands in column 3 again and the profile
    // must be counted for seven columns.
    QCOMPARE(f.w->painter().profile()->consensusRow(), QByteArray("A--C-GT"));
}

void TreeWindowTest::shiftDragSlidesRows()
{
    Fixture f;
    QWidget *viewport = f.w->grid()->viewport();
    const AlignmentPainter &p = f.w->painter();
    // The middle of a cell in viewport coordinates. Row 0 begins below the ruler, and no scroll
    // offset is added, so this holds only while the grid is scrolled to its top left corner.
    auto cell = [&p](int row, int column) {
        return QPoint(column * p.cellWidth() + p.cellWidth() / 2,
                      p.rulerHeight() + row * p.cellHeight() + p.cellHeight() / 2);
    };
    // Row b's "GTC" dragged two columns right: two gaps go in before it (its end grows the
    // alignment by one), then one back left.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, cell(1, 3));
    QTest::mouseMove(viewport, cell(1, 5));
    // The first step uses up the gap at the end of row b. The second has none left to use, so the
    // alignment grows from seven to eight columns and the other rows are filled up with a gap.
    QCOMPARE(f.rows(), L({"d:AC-GT---", "b:A----GTC", "c:ACCG-T--", "a:-C-GTTA-"}));
    QTest::mouseMove(viewport, cell(1, 4));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell(1, 4));
    // Dragging back moves the block, but the eighth column stays and is now a gap in row b.
    QCOMPARE(f.rows().at(1), QStringLiteral("b:A---GTC-"));
    // A drag without Shift still picks a block, and every step went into the history.
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell(0, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell(0, 0));
    QVERIFY(f.w->selection().hasBlock());
    // The number of steps in a drag is not fixed here, so Undo is repeated until the history is
    // empty. The alignment must then be back to seven columns as well.
    while (f.w->editor()->canUndo())
        f.trigger("actionUndo");
    QCOMPARE(f.rows(), start);
}

void TreeWindowTest::realignSelectionKeepsTheRest()
{
    // Two rows whose block [2, 9] is badly aligned, a third row outside the selection.
    Fixture f(make(L({"x:MKV-LAAGIVGW--", "y:MKVLA---AGIVGW", "z:MK-VLAAGIVG-WW"})));
    // Columns 2 to 11 of rows x and y are selected. Without gaps, x gives VLAAGIVGW and y gives
    // VLAAGIV, so the first seven residues agree and ought to line up.
    f.w->selection().setBlock(0, 2, 1, 11);
    f.trigger("actionRealignSelection");
    auto *dialog = f.w->findChild<AlignSequencesDialog *>();
    QVERIFY(dialog);
    // The aligner is picked by its stored kind rather than by its text or place in the box.
    dialog->alignerBox()->setCurrentIndex(dialog->alignerBox()->findData(int(AlignerKind::Kalign)));
    QSignalSpy done(&dialog->job(), &AlignerJob::finished);
    QTest::mouseClick(dialog->alignButton(), Qt::LeftButton);
    QVERIFY(done.wait(60000));
    // The result may be put into the alignment after the job's signal has been seen, so the test
    // waits until there is an edit to undo.
    QTRY_VERIFY(f.w->editor()->canUndo());
    const Alignment &a = *f.w->alignment();
    // The block holds the same residues, now aligned; the columns around it and row z stay.
    QCOMPARE(a.ungapped(0), QByteArray("MKVLAAGIVGW"));
    QCOMPARE(a.ungapped(1), QByteArray("MKVLAAGIVGW"));
    QCOMPARE(a.rowView(0).first(2), QByteArrayView("MK"));
    // Row z also has fewer gaps than columns, so its residues are checked here and its exact
    // cells, gaps included, further down.
    QCOMPARE(a.ungapped(2), QByteArray("MKVLAAGIVGWW"));
    // The residues the two rows share in the block now stand in the same columns.
    QCOMPARE(a.rowView(0).sliced(2, 7), a.rowView(1).sliced(2, 7));
    // Row z was not selected. Identical cells also show that the width stayed at 14 columns, or
    // its columns would no longer match the rest.
    QCOMPARE(a.rowView(2), QByteArrayView("MK-VLAAGIVG-WW"));
    QVERIFY(f.desk.prompter.messages().isEmpty());
    f.trigger("actionUndo");
    // A single Undo restores both rows, so the realignment is one step in the history.
    QCOMPARE(f.rows(), L({"x:MKV-LAAGIVGW--", "y:MKVLA---AGIVGW", "z:MK-VLAAGIVG-WW"}));
}

void TreeWindowTest::neighbourJoiningTreeBesideRows()
{
    auto alignment = std::make_shared<Alignment>(evolvedAlignment(24, 200, 3));
    // The reference is computed straight from the alignment, before the window gets it, because
    // building a tree through the dialog reorders the rows.
    const PhyloTree direct =
        neighbourJoining(DistanceMatrix::compute(*alignment, DistanceKind::PercentIdentity));
    Fixture f(alignment);
    QVERIFY(f.buildWith(TreeMethod::NeighbourJoining));
    QVERIFY(f.w->treePane()->isVisible());
    QVERIFY(f.w->treePane()->hasTree());
    // A distance of 0 means that both trees split the leaves in the same ways. It says nothing
    // about branch lengths or the order of the leaves, so that order is checked on its own below.
    QCOMPARE(robinsonFoulds(f.w->treePane()->tree(), direct).distance, 0);
    // Rows stand in the order of the leaves, each leaf on its row's line.
    QStringList names;
    for (const QByteArray &n : f.w->alignment()->names())
        names.append(QString::fromUtf8(n));
    QCOMPARE(names, f.w->treePane()->tree().leafNames());
    const int h = f.w->painter().cellHeight();
    const QVector<int> leaves = f.w->treePane()->tree().leaves();
    // Neighbouring leaves must lie exactly one cell height apart, or the tree would drift away
    // from the rows beside it.
    QCOMPARE(f.w->treePane()->nodePoint(leaves[1]).y() - f.w->treePane()->nodePoint(leaves[0]).y(),
             double(h));
    QVERIFY(f.desk.prompter.messages().isEmpty());
}

void TreeWindowTest::fastTreeThroughDialog()
{
    auto alignment = std::make_shared<Alignment>(evolvedAlignment(12, 150, 8));
    Fixture f(alignment);
    QVERIFY(f.buildWith(TreeMethod::FastTree));
    QVERIFY(f.w->treePane()->hasTree());
    // No reference tree is computed for this method; the test asks only that every one of the 12
    // rows came back as a leaf.
    QCOMPARE(f.w->treePane()->tree().leafNames().size(), 12);
    QVERIFY(f.desk.prompter.messages().isEmpty());
}

void TreeWindowTest::clickOnNodeSelectsClade()
{
    Fixture f(std::make_shared<Alignment>(evolvedAlignment(10, 120, 6)));
    // A larger window gives the tree room, so that the node's point lies inside the pane where the
    // click can reach it.
    f.w->resize(1000, 700);
    QVERIFY(f.buildWith(TreeMethod::NeighbourJoining));
    TreePane *pane = f.w->treePane();
    // The clade of a node with more than one leaf and fewer than all.
    int node = -1;
    for (int n = 1; n < pane->tree().nodeCount() && node < 0; ++n) {
        const qsizetype leaves = pane->tree().cladeLeaves(n).size();
        // A clade of one leaf or of all ten would look the same as picking a single row or
        // everything, so neither would show that the right rows were chosen.
        if (leaves > 1 && leaves < 10)
            node = n;
    }
    QVERIFY(node > 0);
    QTest::mouseClick(pane, Qt::LeftButton, {}, pane->nodePoint(node).toPoint());
    std::vector<qsizetype> expected;
    // Tree nodes and alignment rows have separate numbers. They are matched by name, which works
    // because each row's name is the name of its leaf.
    for (int leaf : pane->tree().cladeLeaves(node))
        for (qsizetype r = 0; r < f.w->alignment()->rowCount(); ++r)
            if (QString::fromUtf8(f.w->alignment()->name(r)) == pane->tree().node(leaf).name)
                expected.push_back(r);
    // The leaves come in tree order, so the row numbers are sorted before they are compared with
    // the selection.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(f.w->selection().rows(), expected);
}

void TreeWindowTest::rootingsKeepTheTree()
{
    Fixture f(std::make_shared<Alignment>(evolvedAlignment(9, 120, 12)));
    QVERIFY(f.buildWith(TreeMethod::NeighbourJoining));
    // A copy, not a reference, since each rooting below gives the pane a different tree.
    const PhyloTree before = f.w->treePane()->tree();
    f.trigger("actionMidpointRoot");
    const PhyloTree midpoint = f.w->treePane()->tree();
    // A midpoint lies on a branch, and a root placed there has the two ends of that branch as its
    // children.
    QCOMPARE(midpoint.node(midpoint.root()).children.size(), 2);
    // The comparison ignores where the root is, so 0 shows that rooting moved only the root and
    // regrouped no leaves.
    QCOMPARE(robinsonFoulds(before, midpoint).distance, 0);
    // The leaf number belongs to the midpoint tree, which is the one the pane shows when rootHere
    // is called.
    const int leaf = midpoint.leaves().last();
    f.w->rootHere(leaf);
    const PhyloTree rooted = f.w->treePane()->tree();
    QCOMPARE(robinsonFoulds(before, rooted).distance, 0);
    // The chosen leaf hangs from the new root.
    bool atRoot = false;
    // The new tree may number its nodes differently, so the leaf is looked for by name among the
    // root's children.
    for (int c : rooted.node(rooted.root()).children)
        atRoot = atRoot || rooted.node(c).name == midpoint.node(leaf).name;
    QVERIFY(atRoot);
    QStringList names;
    for (const QByteArray &n : f.w->alignment()->names())
        names.append(QString::fromUtf8(n));
    // A new root can change the order of the leaves, and the rows must follow it again.
    QCOMPARE(names, rooted.leafNames());
}

void TreeWindowTest::collapseAndExpand()
{
    Fixture f(std::make_shared<Alignment>(evolvedAlignment(8, 100, 2)));
    QVERIFY(f.buildWith(TreeMethod::NeighbourJoining));
    TreePane *pane = f.w->treePane();
    int node = -1;
    // Finds the first inner node after node 0. Folding a leaf would hide nothing, so a leaf is no
    // use here.
    for (int n = 1; n < pane->tree().nodeCount() && node < 0; ++n)
        if (!pane->tree().node(n).isLeaf())
            node = n;
    QVERIFY(node > 0);
    // The unfolded pane is kept as a picture, to show first that folding changes the drawing and
    // later that unfolding brings it back exactly.
    const QImage open = pane->grab().toImage();
    pane->toggleCollapsed(node);
    QVERIFY(pane->isCollapsed(node));
    QVERIFY(pane->grab().toImage() != open);
    // A click on the folded node still selects every row of its clade.
    QTest::mouseClick(pane, Qt::LeftButton, {}, pane->nodePoint(node).toPoint());
    QCOMPARE(qsizetype(f.w->selection().rows().size()), pane->tree().cladeLeaves(node).size());
    // A fold stays through an edit that moves the rows, and goes with a new rooting.
    f.trigger("actionSortByName");
    QVERIFY(pane->isCollapsed(node));
    // The sort is undone before the pictures are compared, so that the rows and leaves stand as
    // they did when the first one was taken.
    f.trigger("actionUndo");
    pane->toggleCollapsed(node);
    QVERIFY(!pane->isCollapsed(node));
    QCOMPARE(pane->grab().toImage(), open);
    // Folded once more, so that the new rooting has a fold to drop.
    pane->toggleCollapsed(node);
    f.trigger("actionMidpointRoot");
    QVERIFY(!pane->isCollapsed(node));
}

void TreeWindowTest::saveTreeAndPictures()
{
    Fixture f(std::make_shared<Alignment>(evolvedAlignment(8, 100, 4)));
    QVERIFY(f.buildWith(TreeMethod::NeighbourJoining));
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("saved"));
    f.desk.prompter.answers.enqueue(tree);
    f.trigger("actionSaveTree");
    // The name was given without an ending, so .nwk must have been added.
    QFile file(tree + QStringLiteral(".nwk"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const NewickRead read = readNewick(QString::fromUtf8(file.readAll()));
    QVERIFY2(read.ok(), qPrintable(read.error));
    // The saved text is read back and compared by its splits, so the test does not depend on how
    // the file is laid out.
    QCOMPARE(robinsonFoulds(*read.tree, f.w->treePane()->tree()).distance, 0);
    const QString png = dir.filePath(QStringLiteral("tree.png"));
    const QString svg = dir.filePath(QStringLiteral("tree"));
    // The picture question takes two values, the path and the chosen file type. The PNG path
    // already has its ending and the SVG path has none, which covers both cases.
    f.desk.prompter.answers.enqueue(QStringList{png, QStringLiteral("PNG image (*.png)")});
    f.trigger("actionExportTreePicture");
    f.desk.prompter.answers.enqueue(QStringList{svg, QStringLiteral("SVG image (*.svg)")});
    f.trigger("actionExportTreePicture");
    QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), f.w->treePane()->pictureSize(16));
    QFile svgFile(svg + QStringLiteral(".svg"));
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    QVERIFY(svgText.contains("<svg"));
    // The name is found in the file as it stands, so labels are written as text and not only as
    // drawn shapes.
    QVERIFY(svgText.contains(f.w->alignment()->name(0)));
    QVERIFY(f.desk.prompter.messages().isEmpty());
}

void TreeWindowTest::treeWithOtherLeavesIsRefused()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.nwk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Leaves a and b match rows, x and 'y z' do not, and rows d and c have no leaf. The quotes
    // keep the blank inside the last name, and the message shows it without them.
    file.write("((a:1,b:1):1,(x:1,'y z':1):1);\n");
    file.close();
    f.desk.prompter.answers.enqueue(path);
    f.trigger("actionOpenTree");
    const QStringList messages = f.desk.prompter.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("Rows not in the tree: d, c")),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("Leaves not in the alignment: x, y z")),
             qPrintable(messages.first()));
    QVERIFY(!f.w->treePane()->hasTree());
    // A tree that fits only in part is refused as a whole: no tree is shown, and even the rows
    // that do match are not moved.
    QCOMPARE(f.rows(), start);
}

void TreeWindowTest::damagedTreeGivesPosition()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.nwk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three parentheses are opened and two closed, so the outermost one stays open. The message
    // must point to that one, at character 1, and not to the semicolon where the text ends too
    // early.
    file.write("((a,b),(c,d);\n");
    file.close();
    f.desk.prompter.answers.enqueue(path);
    f.trigger("actionOpenTree");
    const QStringList messages = f.desk.prompter.messages();
    QCOMPARE(messages.size(), 1);
    // The message names the file without its folder.
    QVERIFY2(messages.first().startsWith(QStringLiteral("bad.nwk is not a Newick tree.\nLine 1, "
                                                        "character 1: ")),
             qPrintable(messages.first()));
    QVERIFY(!f.w->treePane()->hasTree());
}

void TreeWindowTest::failingToolChangesNothing()
{
    Alignment a = evolvedAlignment(5, 60, 2);
    QVector<QByteArray> rows;
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        rows.append(a.rowView(r).toByteArray());
    // One cell gets a character that stands for no residue, so the tool itself turns the input
    // down and the failure is a real one.
    rows[2][7] = '@';
    Fixture f(std::make_shared<Alignment>(Alignment::fromRows(a.names(), rows)));
    const QStringList before = f.rows();
    // True, although the tool fails: the job still reports that it has finished.
    QVERIFY(f.buildWith(TreeMethod::IqTree));
    const QStringList messages = f.desk.prompter.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("IQ-TREE failed: ERROR: ")),
             qPrintable(messages.first()));
    QVERIFY(!f.w->treePane()->hasTree());
    QCOMPARE(f.rows(), before);
    // The failure must leave no trace in the history either, or closing would ask about edits that
    // were never made.
    QVERIFY(!f.w->editor()->isModified());
}

void TreeWindowTest::closingAsksAfterEdits()
{
    Fixture f;
    f.w->close(); // nothing changed: no question
    QVERIFY(f.desk.prompter.shown.isEmpty());
    f.w->show();
    f.w->selection().setBlock(0, 0, 0, 0);
    f.trigger("actionInsertGap");
    // False answers the question with no, so close() is refused and the window stays open with its
    // edit.
    f.desk.prompter.answers.enqueue(false);
    QVERIFY(!f.w->close());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.desk.prompter.shown.last().kind, QStringLiteral("question"));
    // Saved, it closes without asking.
    QTemporaryDir dir;
    f.desk.prompter.answers.enqueue(
        QStringList{dir.filePath(QStringLiteral("a.fasta")), QStringLiteral("")});
    f.w->saveAs();
    // The prompts are counted after saving, since saveAs has asked for a path itself. An unchanged
    // count then proves that close() asked nothing.
    const qsizetype asked = f.desk.prompter.shown.size();
    QVERIFY(f.w->close());
    QCOMPARE(f.desk.prompter.shown.size(), asked);
}

QTEST_MAIN(TreeWindowTest)
#include "treewindowtest.moc"
