// The sequence list lays out its entries by arithmetic instead of QListView's layout pass;
// clicks, keys, drags and scrolling must still end exactly as in a QListView with uniform
// item sizes. Both views get the same input over the same entries and are compared after
// every step.
#include "ui/main/sequencelistview.h"
#include "ui/main/sequencelistmodel.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

using namespace seqdock;

namespace
{

// The views share one model, so rows and indexes can be compared directly, but each keeps its own
// selection, current entry and scroll position. The window is declared first and so destroyed
// last: the views, which are members as well as its children, are gone before it could delete
// them.
struct Views {
    QWidget window; // both views in one active window, so that each can have the focus
    QStringListModel model;
    QListView reference{&window};
    SequenceListView list{&window};

    explicit Views(int rows)
    {
        // arg() fills both "%1" places with the row number, padded to five digits: row 7 is
        // "sp|P00007|PROT00007". For the row counts used here all names have the same number of
        // characters.
        QStringList names;
        for (int i = 0; i < rows; ++i)
            names << QStringLiteral("sp|P%1|PROT%1").arg(i, 5, 10, QLatin1Char('0'));
        model.setStringList(names);
        // These settings are made on the reference alone, so the list has to bring the matching
        // behaviour with it.
        reference.setSelectionMode(QAbstractItemView::ExtendedSelection);
        reference.setUniformItemSizes(true);
        reference.setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The reference is 161 wide, so at x = 200 the list stands clear of it and neither covers
        // the other.
        list.move(200, 0);
        for (QListView *view :
             {static_cast<QListView *>(&reference), static_cast<QListView *>(&list)}) {
            view->setModel(&model);
            // Equal sizes are part of the comparison: the page step, the scroll range and the
            // entry under a point all depend on them.
            view->resize(161, 280);
        }
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // An item view that gets the focus without a current entry makes its first one current.
        // Both views go through this before the first comparison, so that they start alike.
        focus(reference);
        focus(list);
    }
    static void focus(QListView &view)
    {
        // Events are processed right after, so that whatever the change of focus sets off is done
        // before the next input arrives.
        view.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
};

// A selection lists its indexes in the order its ranges were made, so the rows are sorted to let
// two selections compare equal whenever they hold the same entries.
QVector<int> selectedRows(const QListView &view)
{
    QVector<int> rows;
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// One step on one view: "click 5", "shift-click 9", "ctrl-click 2", "key Down",
// "shift-key PageDown", "scroll 40", "drag 3 8" (rows), "remove 2 30" (rows from, count).
void apply(QListView &view, QStringListModel &model, const QString &step)
{
    // Only one view can have the keyboard at a time, so the focus moves to the view whose turn it
    // is before every step.
    Views::focus(view);
    const QStringList w = step.split(u' ');
    const QString what = w[0];
    Qt::KeyboardModifiers mods;
    if (what.startsWith(QLatin1String("shift-")))
        mods = Qt::ShiftModifier;
    if (what.startsWith(QLatin1String("ctrl-")))
        mods = Qt::ControlModifier;
    // Scrolls the row into view first, because a mouse event has to land within the viewport. The
    // scrolling is part of the step, and so must come out the same in both views.
    auto centre = [&](int row) {
        const QModelIndex index = model.index(row);
        view.scrollTo(index);
        return view.visualRect(index).center();
    };
    // Matching the end of the word lets "click", "shift-click" and "ctrl-click" share one branch,
    // with mods already set from the beginning; "key" works the same way.
    if (what.endsWith(QLatin1String("click"))) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, mods, centre(w[1].toInt()));
    } else if (what.endsWith(QLatin1String("key"))) {
        static const QHash<QString, Qt::Key> keys = {{QStringLiteral("Up"), Qt::Key_Up},
                                                     {QStringLiteral("Down"), Qt::Key_Down},
                                                     {QStringLiteral("PageUp"), Qt::Key_PageUp},
                                                     {QStringLiteral("PageDown"), Qt::Key_PageDown},
                                                     {QStringLiteral("Home"), Qt::Key_Home},
                                                     {QStringLiteral("End"), Qt::Key_End},
                                                     {QStringLiteral("Left"), Qt::Key_Left},
                                                     {QStringLiteral("Right"), Qt::Key_Right},
                                                     {QStringLiteral("A"), Qt::Key_A},
                                                     {QStringLiteral("Space"), Qt::Key_Space}};
        // A key name missing from the table gives key code 0, so a new name in a step has to be
        // added there too.
        QTest::keyClick(&view, keys.value(w[1]), mods);
    } else if (what == QLatin1String("scroll")) {
        // The scroll bar keeps the value within its range, so "scroll 3" on an empty list stays at
        // 0.
        view.verticalScrollBar()->setValue(w[1].toInt());
    } else if (what == QLatin1String("drag")) {
        const QPoint from = centre(w[1].toInt());
        // The target is not scrolled to, since that could move the starting point just computed.
        // Both rows of a drag must therefore fit in the viewport together.
        const QPoint to = view.visualRect(model.index(w[2].toInt())).center();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // A stop halfway makes the drag pass over entries between the two rows instead of jumping
        // straight to the last one.
        QTest::mouseMove(view.viewport(), (from + to) / 2);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    }
}

// The keyboard search over the program's own model (the names in the workspace) against
// QListView's over the same names as strings.
struct SearchViews {
    // Here the views have different models, so only row numbers can be compared. The model refers
    // to the workspace and the list to the model, so they are declared in that order and destroyed
    // in reverse.
    QWidget window;
    QStringListModel names;
    QListView reference{&window};
    Workspace workspace;
    SequenceListModel model{workspace};
    SequenceListView list{&window};

    explicit SearchViews(const QList<QByteArray> &records)
    {
        QStringList shown;
        std::vector<IncomingSeq> batch;
        for (const QByteArray &name : records) {
            // The reference gets the decoded text while the workspace gets the raw bytes, so the
            // list's search has to treat the bytes as if they had been decoded this way.
            shown << QString::fromUtf8(name);
            batch.push_back({QByteArrayLiteral("MKV"), name});
        }
        names.setStringList(shown);
        // Every record must be accepted; with one left out, the later rows of the two models would
        // no longer stand for the same name.
        QVERIFY(workspace.addCleanedBatch(std::move(batch)) == records.size());
        model.showAll();
        reference.setSelectionMode(QAbstractItemView::ExtendedSelection);
        reference.setModel(&names);
        list.setModel(&model);
        list.move(200, 0);
        reference.resize(161, 280);
        list.resize(161, 280);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// "current N" sets the current entry; "type TEXT" types its characters one key after the
// other, and "type |TEXT" first waits longer than the input interval (a new search).
void search(QListView &view, const QString &step)
{
    Views::focus(view);
    // The first word is the command and everything after the first blank is its argument, so
    // further blanks would be typed as well.
    const QString what = step.section(u' ', 0, 0);
    QString arg = step.section(u' ', 1);
    if (what == QLatin1String("current")) {
        // The index comes from the view's own model, because the two views do not share one.
        view.setCurrentIndex(view.model()->index(arg.toInt(), 0));
        return;
    }
    if (arg.startsWith(u'|')) {
        arg.remove(0, 1);
        // An interval of 1 ms and a wait of 5 ms make sure that the next key counts as the start
        // of a new search.
        QApplication::setKeyboardInputInterval(1);
        QTest::qWait(5);
    }
    // For "|ab" the "a" arrives under the short interval and starts anew; then the interval is
    // raised, so the "b" extends the search to "ab".
    for (const QChar c : arg) {
        QTest::sendKeyEvent(QTest::Click, &view, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
        // 600000 ms is ten minutes, so even a slow run cannot split letters that belong together.
        // Without "|", the next step continues the same search too.
        QApplication::setKeyboardInputInterval(600000);
    }
}

} // namespace

class SequenceListViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void behavesAsQListView_data();
    void behavesAsQListView();
    void removalKeepsGeometry();
    void keyboardSearchAsQListView_data();
    void keyboardSearchAsQListView();
};

void SequenceListViewTest::behavesAsQListView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("steps");
    // The steps are split at commas, so no step can contain one.
    auto steps = [](const char *list) { return QString::fromLatin1(list).split(u','); };
    // After the shift-click, entries 5 to 9 are selected; the ctrl-click on 7 takes that one out
    // again, which leaves a gap in the selection.
    QTest::newRow("click, shift-click, ctrl-click")
        << 300 << steps("click 5,shift-click 9,ctrl-click 7,ctrl-click 20,shift-click 2");
    QTest::newRow("arrows and pages")
        << 300
        << steps("key Down,key Down,key PageDown,key PageDown,key Up,key PageUp,"
                 "key PageUp,key PageUp,key Left,key Right");
    QTest::newRow("ends, with shift")
        << 300
        << steps("click 40,shift-key End,shift-key PageUp,key Home,shift-key PageDown,"
                 "shift-key Down,ctrl-key Down,ctrl-key Space");
    QTest::newRow("select all, scrolled")
        << 300 << steps("scroll 120,click 130,ctrl-key A,scroll 299,key End,scroll 0,key PageDown");
    QTest::newRow("drag over entries") << 300 << steps("drag 3 8,drag 12 4,ctrl-click 10");
    // Four entries fit in the viewport, so page keys have nothing to scroll and must stop at the
    // first or last entry.
    QTest::newRow("fewer entries than fit")
        << 4 << steps("key Down,key End,key PageUp,shift-key PageDown,click 1,key Up");
    // Without entries there is no current index, and both views must take the input without
    // getting one.
    QTest::newRow("empty") << 0 << steps("key Down,key End,scroll 3");
}

void SequenceListViewTest::behavesAsQListView()
{
    QFETCH(int, rows);
    QFETCH(QStringList, steps);
    Views v(rows);
    auto same = [&](const QString &after) {
        auto state = [](const QListView &view) {
            return QStringLiteral(" current %1 selected %2 scroll %3/%4/%5")
                .arg(view.currentIndex().row())
                .arg(selectedRows(view).size())
                .arg(view.verticalScrollBar()->value())
                .arg(view.verticalScrollBar()->maximum())
                .arg(view.verticalScrollBar()->pageStep());
        };
        // Built once, before the checks, and kept in a variable: the pointers passed to QVERIFY2
        // stay valid for all of them. The text holds the state of both views.
        const QByteArray at =
            (after + state(v.list) + QStringLiteral(" against") + state(v.reference)).toUtf8();
        QVERIFY2(selectedRows(v.list) == selectedRows(v.reference), at.constData());
        QVERIFY2(v.list.currentIndex() == v.reference.currentIndex(), at.constData());
        QVERIFY2(v.list.verticalScrollBar()->value() == v.reference.verticalScrollBar()->value(),
                 at.constData());
        QVERIFY2(v.list.verticalScrollBar()->maximum() ==
                     v.reference.verticalScrollBar()->maximum(),
                 at.constData());
        QVERIFY2(v.list.verticalScrollBar()->pageStep() ==
                     v.reference.verticalScrollBar()->pageStep(),
                 at.constData());
        // Sampling every 7 pixels from the top also covers the space below the last entry of a
        // short list, where both must report no entry.
        for (int y = 0; y < v.list.viewport()->height(); y += 7) {
            const QPoint p(20, y);
            QVERIFY2(v.list.indexAt(p) == v.reference.indexAt(p), at.constData());
        }
        // An empty list has no current entry, and so no rectangle to compare.
        if (v.reference.currentIndex().isValid())
            QVERIFY2(v.list.visualRect(v.list.currentIndex()) ==
                         v.reference.visualRect(v.reference.currentIndex()),
                     at.constData());
    };
    // Compared once before any input, so a difference in the initial layout is not blamed on the
    // first step.
    same(QStringLiteral("start"));
    for (const QString &step : steps) {
        apply(v.reference, v.model, step);
        apply(v.list, v.model, step);
        same(step);
    }
}

void SequenceListViewTest::removalKeepsGeometry()
{
    // Rows removed and inserted through the model: the scroll range and the entries under
    // the pointer follow at once, as in QListView after its layout.
    Views v(300);
    // Near the end of 300 entries, so that the removal below takes away the ground under this
    // position.
    v.list.verticalScrollBar()->setValue(280);
    v.reference.verticalScrollBar()->setValue(280);
    // Removing rows 10 to 209 leaves 100 entries and inserting three makes 103. A scroll position
    // near 280 no longer exists then, so both bars have to come back to their new maximum.
    v.model.removeRows(10, 200);
    v.model.insertRows(5, 3);
    QCoreApplication::processEvents(); // QListView lays out later
    QCOMPARE(v.list.verticalScrollBar()->maximum(), v.reference.verticalScrollBar()->maximum());
    QCOMPARE(v.list.verticalScrollBar()->value(), v.reference.verticalScrollBar()->value());
    for (int y = 0; y < v.list.viewport()->height(); y += 5)
        QCOMPARE(v.list.indexAt(QPoint(10, y)), v.reference.indexAt(QPoint(10, y)));
}

void SequenceListViewTest::keyboardSearchAsQListView_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QStringList>("steps");
    const QList<QByteArray> words = {"beta", "alpha", "Alfa", "gamma", "apple", "ab"};
    auto steps = [](const char *list) { return QString::fromLatin1(list).split(u','); };
    QTest::newRow("first letter, no current entry") << words << steps("type a");
    // alpha, Alfa, apple and ab start with the letter in either case, so the fifth press wraps
    // round to alpha.
    QTest::newRow("the same letter steps on and wraps")
        << words << steps("type a,type a,type a,type a,type a");
    // For "|ab" the search stands on Alfa: "a" moves on to apple, and "ab" from there to ab. "|AP"
    // then wraps to alpha and goes on to apple, whatever the case of the letters.
    QTest::newRow("letters typed together make a prefix")
        << words << steps("type al,type |al,type |ab,type |AP");
    QTest::newRow("no name starts so: nothing moves") << words << steps("current 3,type x");
    // From apple, "b" passes ab and wraps to beta, and "g" finds gamma. The second "g" starts
    // after gamma, goes all the way round and ends on gamma again, the only match.
    QTest::newRow("after a pause, from the next entry on, wrapping")
        << words << steps("current 4,type |b,type |g,type |g");
    // Names the list shows from UTF-8 (or with bytes that are not): a character such as the
    // Kelvin sign folds to the ASCII letter typed; case folding beyond ASCII.
    QTest::newRow("names beyond ASCII")
        << QList<QByteArray>{"\xC3\x84rger",
                             "\xC3\xA4rmel",
                             "Zebra",
                             "\xE2\x84\xAA"
                             "elvin",
                             "kappa",
                             "\xFF\xFEk",
                             "k\xFFx"}
        << steps("type k,type k,type k,type |\xe4,type |\xe4,type |z");
    // A list too long to search in one turn of the event loop; the name sought comes before
    // the current entry, so the whole list is looked at.
    QList<QByteArray> many;
    for (int i = 0; i < 300000; ++i)
        many << "sp|P" + QByteArray::number(i) + "|PROT";
    // Every other name starts with "sp", so "t" matches this entry alone. From row 20 the search
    // runs to the end of the list and wraps to row 10; the "x" that follows matches nothing and
    // must leave row 10 current.
    many[10] = "target";
    QTest::newRow("long list, found after wrapping") << many << steps("current 20,type t,type |x");
}

void SequenceListViewTest::keyboardSearchAsQListView()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QStringList, steps);
    // The interval belongs to the whole application, and search() changes it too, so it is saved
    // here and put back at the end.
    const int interval = QApplication::keyboardInputInterval();
    // Set before the first key, so that steps without "|" count as one continued search however
    // long the checks between them take.
    QApplication::setKeyboardInputInterval(600000);
    SearchViews v(names);
    for (const QString &step : steps) {
        search(v.reference, step);
        search(v.list, step);
        // The list may still be searching; it ends where QListView's search ended.
        QTRY_COMPARE_WITH_TIMEOUT(v.list.currentIndex().row(), v.reference.currentIndex().row(),
                                  20000);
        // Compared only after the current rows agree, since the selection moves along with the
        // entry found.
        QVERIFY2(selectedRows(v.list) == selectedRows(v.reference), qPrintable(step));
    }
    QApplication::setKeyboardInputInterval(interval);
}

QTEST_MAIN(SequenceListViewTest)
#include "sequencelistviewtest.moc"
