// The sequence list lays out its entries by arithmetic instead of QListView's layout pass;
// clicks, keys, drags and scrolling must still end exactly as in a QListView with uniform
// item sizes. Both views get the same input over the same entries and are compared after
// every step.
#include "ui/main/sequencelistview.h"

#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

using namespace seqdock;

namespace
{

// The order of the members matters. The views are destroyed before the model they show and before
// the window, and so take themselves off the window's list of children, which the window would
// otherwise delete.
struct Views {
    QWidget window; // both views in one active window, so that each can have the focus
    QStringListModel model;
    QListView reference{&window};
    SequenceListView list{&window};

    explicit Views(int rows)
    {
        QStringList names;
        // The number is padded to five digits, as in sp|P00007|PROT00007, so the entries have the
        // same number of characters and differ only in their digits.
        for (int i = 0; i < rows; ++i)
            names << QStringLiteral("sp|P%1|PROT%1").arg(i, 5, 10, QLatin1Char('0'));
        model.setStringList(names);
        // Only the reference is set up here. The list has to show the same behaviour with the
        // settings it brings along itself.
        reference.setSelectionMode(QAbstractItemView::ExtendedSelection);
        reference.setUniformItemSizes(true);
        reference.setEditTriggers(QAbstractItemView::NoEditTriggers);
        list.move(200, 0);
        for (QListView *view :
             {static_cast<QListView *>(&reference), static_cast<QListView *>(&list)}) {
            // The model is shared, but setModel() gives each view a selection model of its own, so
            // a step on one view leaves the other's selection and current entry alone.
            view->setModel(&model);
            view->resize(161, 280);
        }
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Gaining the focus can by itself give an item view a current entry. Both views go through
        // it once here, so that they start out alike.
        focus(reference);
        focus(list);
    }
    static void focus(QListView &view)
    {
        view.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
};

// The selection model lists indexes by selected range, in the order the ranges were made, so the
// rows are sorted before two views can be compared.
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
    Views::focus(view);
    const QStringList w = step.split(u' ');
    const QString what = w[0];
    Qt::KeyboardModifiers mods;
    if (what.startsWith(QLatin1String("shift-")))
        mods = Qt::ShiftModifier;
    if (what.startsWith(QLatin1String("ctrl-")))
        mods = Qt::ControlModifier;
    // Scrolls the row into view first, as a click outside the viewport would miss it. This
    // scrolling is itself under test, since the scroll positions are compared after the step.
    auto centre = [&](int row) {
        const QModelIndex index = model.index(row);
        view.scrollTo(index);
        return view.visualRect(index).center();
    };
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
        // A key name not in the table comes out as key 0, so a step with a new key needs an entry
        // above.
        QTest::keyClick(&view, keys.value(w[1]), mods);
    } else if (what == QLatin1String("scroll")) {
        view.verticalScrollBar()->setValue(w[1].toInt());
    } else if (what == QLatin1String("drag")) {
        const QPoint from = centre(w[1].toInt());
        // Read without scrolling, as that would move the entry at the starting point away; the
        // target row must therefore be near enough to be visible along with the first.
        const QPoint to = view.visualRect(model.index(w[2].toInt())).center();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), (from + to) / 2);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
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
};

void SequenceListViewTest::behavesAsQListView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("steps");
    // Steps are split at each comma and their words at each blank, so neither can be part of a
    // word.
    auto steps = [](const char *list) { return QString::fromLatin1(list).split(u','); };
    // The shift click selects 5 to 9, the first ctrl click takes 7 out again and the second adds
    // 20, which leaves a selection with gaps for the last shift click to replace.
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
    // Nothing to scroll here: the keys must stop at the first and last entry, and the points below
    // the last entry must hit nothing in both views.
    QTest::newRow("fewer entries than fit")
        << 4 << steps("key Down,key End,key PageUp,shift-key PageDown,click 1,key Up");
    // Without entries there is no current index, and neither the keys nor the scroll step may
    // produce one.
    QTest::newRow("empty") << 0 << steps("key Down,key End,scroll 3");
}

void SequenceListViewTest::behavesAsQListView()
{
    QFETCH(int, rows);
    QFETCH(QStringList, steps);
    Views v(rows);
    auto same = [&](const QString &after) {
        // Used for the failure message only, which gives the step and then the numbers of the list
        // against those of the reference.
        auto state = [](const QListView &view) {
            return QStringLiteral(" current %1 selected %2 scroll %3/%4/%5")
                .arg(view.currentIndex().row())
                .arg(selectedRows(view).size())
                .arg(view.verticalScrollBar()->value())
                .arg(view.verticalScrollBar()->maximum())
                .arg(view.verticalScrollBar()->pageStep());
        };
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
        // Probes every seventh pixel down the viewport, including free space under the entries,
        // where both must return an invalid index. Indexes from the two views can be compared
        // directly because they belong to the same model.
        for (int y = 0; y < v.list.viewport()->height(); y += 7) {
            const QPoint p(20, y);
            QVERIFY2(v.list.indexAt(p) == v.reference.indexAt(p), at.constData());
        }
        if (v.reference.currentIndex().isValid())
            QVERIFY2(v.list.visualRect(v.list.currentIndex()) ==
                         v.reference.visualRect(v.reference.currentIndex()),
                     at.constData());
    };
    same(QStringLiteral("start"));
    // Both views finish the step before they are compared. A difference is thus reported at the
    // step that caused it, and later steps build on the state left by earlier ones.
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
    // Far down the list, so that the removal below leaves the position past the end and both views
    // have to pull it back.
    v.list.verticalScrollBar()->setValue(280);
    v.reference.verticalScrollBar()->setValue(280);
    // 200 of the 300 entries go and three come in, which leaves 103, fewer than the scroll
    // position of 280.
    v.model.removeRows(10, 200);
    v.model.insertRows(5, 3);
    QCoreApplication::processEvents(); // QListView lays out later
    QCOMPARE(v.list.verticalScrollBar()->maximum(), v.reference.verticalScrollBar()->maximum());
    QCOMPARE(v.list.verticalScrollBar()->value(), v.reference.verticalScrollBar()->value());
    // Equal scroll numbers alone would not show that the entries are drawn from the right rows, so
    // the hit at every fifth pixel is compared too.
    for (int y = 0; y < v.list.viewport()->height(); y += 5)
        QCOMPARE(v.list.indexAt(QPoint(10, y)), v.reference.indexAt(QPoint(10, y)));
}

QTEST_MAIN(SequenceListViewTest)
#include "sequencelistviewtest.moc"
