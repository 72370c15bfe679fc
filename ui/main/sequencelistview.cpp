/*
 * Draws a list whose entries all have one size, computing each place from the row number.
 * itemSize() measures a single entry and keeps the result in m_itemSize until a relayout, reset or
 * new model discards it. visualRect() maps rows to viewport coordinates and rowAtPoint() maps
 * back; painting, selection and scrolling build on them. Lookups call laidOut() first, so that a
 * pending layout has updated the scroll bars they read. Keyboard search runs in short slices on a
 * timer and stops when rows are removed or the current entry moves.
 */
#include "ui/main/sequencelistview.h"

#include "ui/common/filedrops.h"
#include "ui/main/sequencelistmodel.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace seqdock
{

SequenceListView::SequenceListView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("lstSeqs"));
    setAccessibleName(QStringLiteral("Sequence List"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DropOnly);
    connect(new FileDrops(this), &FileDrops::filesDropped, this, &SequenceListView::filesDropped);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 224));
    setPalette(pal);
    // With an interval of zero the timer fires once the pending events are handled, so input and
    // repaints get their turn between two slices. It keeps firing until stopSearch().
    m_searchTimer.setInterval(0);
    connect(&m_searchTimer, &QTimer::timeout, this, &SequenceListView::searchSlice);
}

int SequenceListView::selectedCount() const
{
    // There is no selection model until a model has been set.
    if (!selectionModel())
        return 0;
    int count = 0;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        count += range.height();
    return count;
}

QVector<int> SequenceListView::selectedRowsAscending() const
{
    QVector<int> rows;
    if (!selectionModel())
        return rows;
    const QItemSelection selection = selectionModel()->selection();
    qsizetype count = 0;
    for (const QItemSelectionRange &range : selection)
        count += range.height();
    // Reserving the summed heights first lets the rows be appended without growing the vector
    // again and again.
    rows.reserve(count);
    for (const QItemSelectionRange &range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    // Ranges selected top to bottom come in order already; sorting is for the others.
    if (!std::is_sorted(rows.cbegin(), rows.cend()))
        std::sort(rows.begin(), rows.end());
    // std::unique drops only neighbouring duplicates, so the rows must be sorted by now. Ranges
    // 7-9 and 2-3 come out as 2, 3, 7, 8, 9.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void SequenceListView::mousePressEvent(QMouseEvent *event)
{
    // The right press ends here, so the base class neither selects nor moves the current entry;
    // mouseReleaseEvent() reports the click later.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void SequenceListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class never saw the right button's press, so it is not given the release either.
    // For other buttons it runs first, so a receiver of the signal finds the selection already
    // settled.
    if (event->button() != Qt::RightButton)
        QListView::mouseReleaseEvent(event);
    Q_EMIT mouseReleased(event->button() == Qt::RightButton, event->globalPosition().toPoint());
}

void SequenceListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the left button's double-click opens the editor; another button's second click
    // counts as a press of its own.
    if (event->button() != Qt::LeftButton) {
        // Goes through this class's own press handler, so a second right click is swallowed there
        // just like the first.
        mousePressEvent(event);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void SequenceListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opens the pop-up on the button's release; the keyboard asks here, so that the
    // pop-up can be reached without a mouse.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    // Without a current entry the menu is placed at the viewport's top left corner. Both positions
    // are in viewport coordinates, hence the mapping through viewport() below.
    const QPoint at = current.isValid() ? visualRect(current).center() : QPoint(0, 0);
    event->accept();
    Q_EMIT popupRequested(viewport()->mapToGlobal(at));
}

void SequenceListView::keyPressEvent(QKeyEvent *event)
{
    // Copying is "CopySeq"'s work; the list's own copy of an entry's name would fill the
    // clipboard while that command is off.
    if (event->matches(QKeySequence::Copy)) {
        // An ignored key event travels on to the parent widget, where a shortcut or handler can
        // still take it.
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- Keyboard search: a typed letter moves to the next entry whose name starts with it.

void SequenceListView::keyboardSearch(const QString &search)
{
    // Each key replaces the search under way. stopSearch() leaves m_keyboardInput alone, so a
    // letter typed soon after the last can still extend the text.
    stopSearch();
    const int rows = rowTotal();
    if (rows == 0)
        return;
    // The input and the first row as QAbstractItemView takes them: a new search after a pause
    // (or an empty one) starts after the current entry; a letter typed again and again steps
    // on through the entries starting with it.
    const QModelIndex current = currentIndex();
    int start = current.isValid() ? current.row() : 0;
    bool skipRow = false;
    const bool timed = m_keyboardInputTime.isValid();
    // restart() returns the milliseconds since the previous key and begins the next measurement in
    // one step.
    const qint64 since = timed ? m_keyboardInputTime.restart() : 0;
    if (!timed)
        m_keyboardInputTime.start();
    if (search.isEmpty() || !timed || since > QApplication::keyboardInputInterval()) {
        m_keyboardInput = search;
        skipRow = current.isValid();
    } else {
        // skipRow stays false for an extended text, so the current entry is tested first: after
        // "a" has found an entry, "ab" keeps it if its name fits.
        m_keyboardInput += search;
    }
    if (m_keyboardInput.size() > 1 &&
        m_keyboardInput.count(m_keyboardInput.back()) == m_keyboardInput.size())
        skipRow = true;
    if (skipRow)
        start = start < rows - 1 ? start + 1 : 0;
    m_searchRow = start;
    // One full round: with the current entry at row 4 of 10 and a new search, rows 5 to 9 are
    // tested, then 0 to 4, so the current entry comes last.
    m_searchLeft = rows;
    // The first slice runs at once, so a short list is searched before this method returns.
    searchSlice();
}

void SequenceListView::searchSlice()
{
    const QString &text = m_keyboardInput;
    const auto *names = qobject_cast<const SequenceListModel *>(model());
    QElapsedTimer slice;
    slice.start();
    // Read again in each slice, because rows may have been added since the previous one.
    const int rows = rowTotal();
    while (m_searchLeft > 0 && rows > 0) {
        if (m_searchRow >= rows)
            m_searchRow = 0;
        // A block ends at the last row, at the end of the round or after 4096 rows, whichever
        // comes first. With 10,000 rows and a start at 9,000 the blocks hold 1000, 4096, 4096 and
        // 808 rows.
        const int count = std::min({m_searchLeft, rows - m_searchRow, 4096});
        int found = -1;
        if (names) {
            found = names->findNameStart(text, Qt::CaseInsensitive, m_searchRow, count);
        } else {
            for (int row = m_searchRow; row < m_searchRow + count && found < 0; ++row)
                if (model()
                        ->index(row, modelColumn(), rootIndex())
                        .data(Qt::DisplayRole)
                        .toString()
                        .startsWith(text, Qt::CaseInsensitive))
                    found = row;
        }
        if (found >= 0) {
            stopSearch();
            // Marks the move as the search's own, which currentChanged() would otherwise take for
            // one made by the user.
            m_settingFound = true;
            setCurrentIndex(model()->index(found, modelColumn(), rootIndex()));
            m_settingFound = false;
            return;
        }
        m_searchRow += count;
        m_searchLeft -= count;
        // The clock is read between blocks only, so a slice may overrun 4 ms by the time one block
        // takes. m_searchRow and m_searchLeft hold the place for the next slice.
        if (m_searchLeft > 0 && slice.elapsed() >= 4) {
            m_searchTimer.start();
            return;
        }
    }
    // Reached when the round ends without a match; the current entry stays where it was.
    stopSearch();
}

void SequenceListView::stopSearch()
{
    m_searchTimer.stop();
    m_searchLeft = 0;
}

// ---- Layout: one line per entry, its place computed from its row.

void SequenceListView::setModel(QAbstractItemModel *model)
{
    // The lambda connected below would otherwise stay on the old model and keep asking this view
    // for layouts.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, &QAbstractItemModel::rowsRemoved, this, nullptr);
    stopSearch();
    QListView::setModel(model);
    // An invalid size makes itemSize() measure an entry of the new model the next time it is
    // asked.
    m_itemSize = QSize();
    // The item view has no hook after a removal.
    if (model)
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
            if (parent == rootIndex())
                relayout();
        });
}

int SequenceListView::rowTotal() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QSize SequenceListView::itemSize() const
{
    if (!m_itemSize.isValid()) {
        const int rows = rowTotal();
        // The zero size of an empty list is returned but not stored, since a stored QSize(0, 0)
        // counts as valid and would keep the first real entry from being measured.
        if (rows == 0)
            return QSize(0, 0);
        // The last row stands for all the others, in width as well as in height.
        const QModelIndex sample = model()->index(rows - 1, modelColumn(), rootIndex());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QAbstractItemDelegate *delegate = itemDelegateForIndex(sample);
        m_itemSize = delegate ? delegate->sizeHint(option, sample) : QSize(0, 0);
        // An entry needs at least one pixel of height, or rowAtY() could never find a row.
        if (m_itemSize.height() <= 0)
            m_itemSize.setHeight(1);
    }
    return m_itemSize;
}

qint64 SequenceListView::contentsHeight() const
{
    const int rows = rowTotal();
    // Multiplied in 64 bits: 100 million rows with a step of 25 make 2.5 billion pixels, more than
    // an int holds.
    return rows == 0 ? 0 : qint64(rows) * rowStep() + spacing();
}

int SequenceListView::contentsWidth() const
{
    return rowTotal() == 0 ? 0 : itemSize().width() + 2 * spacing();
}

int SequenceListView::rowsPerPage() const
{
    return viewport()->height() / rowStep();
}

void SequenceListView::relayout()
{
    // As QListView: the layout runs on the next turn of the event loop, or before that when
    // a place is asked for.
    m_itemSize = QSize();
    scheduleDelayedItemsLayout();
}

void SequenceListView::laidOut() const
{
    // Runs a layout that is still pending and does nothing otherwise. The cast is needed because
    // const lookups such as visualRect() depend on it while Qt's method is not const.
    const_cast<SequenceListView *>(this)->executeDelayedItemsLayout();
}

void SequenceListView::doItemsLayout()
{
    m_itemSize = QSize();
    QAbstractItemView::doItemsLayout(); // geometries and a repaint; no layout per row
}

void SequenceListView::reset()
{
    // Row numbers and the measured size belong to the rows before the reset, so both are dropped
    // before the base class starts over.
    stopSearch();
    m_itemSize = QSize();
    QListView::reset();
}

void SequenceListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // Calls QAbstractItemView directly, passing over QListView's per-row work. A running search
    // goes on; its m_searchLeft still counts the rows there were when it began.
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent == rootIndex())
        relayout();
}

void SequenceListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    stopSearch(); // its rows would move under it
    // The new layout cannot be asked for here, as the rows are still in the model; the connection
    // made in setModel() does that after the removal.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void SequenceListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QList<int> &roles)
{
    // The measured size is kept: a changed text does not alter the row height until the next
    // layout measures again.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void SequenceListView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
}

QSize SequenceListView::viewportSizeHint() const
{
    // The height is cut to the largest size Qt allows a widget before it is narrowed to int.
    return QSize(contentsWidth(), int(qMin<qint64>(contentsHeight(), QWIDGETSIZE_MAX)));
}

void SequenceListView::updateGeometries()
{
    const int rows = rowTotal();
    const int step = rowStep();
    const int height = viewport()->height();
    QScrollBar *vbar = verticalScrollBar();
    if (rows == 0) {
        vbar->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        QAbstractItemView::updateGeometries();
        return;
    } else if (verticalScrollMode() == ScrollPerItem) {
        // One step a row; a page is the rows that fit whole (as QListView counts them when
        // all fit: one more).
        const int page = contentsHeight() <= height ? rows + 1 : rowsPerPage();
        vbar->setSingleStep(1);
        vbar->setPageStep(page);
        // With 100 rows of which 10 fit, the range is 0 to 90, and 90 shows the last ten. When all
        // fit, page is rows + 1 and the maximum falls to -1, which QScrollBar raises to the
        // minimum, 0.
        vbar->setRange(0, rows - page);
    } else {
        vbar->setSingleStep(step);
        vbar->setPageStep(height);
        vbar->setRange(0, int(qMax<qint64>(0, contentsHeight() - height)));
    }
    QScrollBar *hbar = horizontalScrollBar();
    const int width = viewport()->width();
    hbar->setSingleStep(itemSize().width() + spacing());
    hbar->setPageStep(width);
    // Contents 300 wide in a viewport of 200 give a range of 0 to 100; contents that fit give 0.
    hbar->setRange(0, qMax(0, contentsWidth() - width));
    QAbstractItemView::updateGeometries();
}

int SequenceListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int SequenceListView::verticalOffset() const
{
    const int value = verticalScrollBar()->value();
    // Scrolling per item, the bar counts rows and the rest of the code needs pixels: value 7 with
    // a step of 20 is an offset of 140.
    return verticalScrollMode() == ScrollPerItem ? value * rowStep() : value;
}

void SequenceListView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // Repainting the few rows shown costs less than keeping moved dirty regions right.
    viewport()->update();
}

QRect SequenceListView::visualRect(const QModelIndex &index) const
{
    laidOut();
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn() ||
        index.row() >= rowTotal())
        return {};
    const QSize item = itemSize();
    // Row 12 with a step of 20, no spacing and an offset of 140 lies at 240 - 140 = 100 in the
    // viewport.
    const qint64 top = qint64(index.row()) * rowStep() + spacing() - verticalOffset();
    // As QListView lays out a list that does not wrap: each entry as wide as the viewport.
    const int width = qMax(item.width(), viewport()->width() - 2 * spacing());
    // The top is held within 2^30 either way, so that a row far off screen does not overflow int
    // when QRect adds its height.
    return QRect(spacing() - horizontalOffset(),
                 int(qBound<qint64>(-(qint64(1) << 30), top, qint64(1) << 30)), width,
                 item.height());
}

int SequenceListView::rowAtY(int y) const
{
    const qint64 contentsY = qint64(y) + verticalOffset() - spacing();
    // Tested before dividing, because integer division rounds towards zero: -5 / 20 is 0 and would
    // pass for the first row.
    if (contentsY < 0)
        return -1;
    const qint64 row = contentsY / rowStep();
    // The second test finds the gap between entries. With height 20, spacing 2 and step 22, y = 45
    // unscrolled gives 43: row 1, but 21 pixels into it, so no entry is hit.
    if (row >= rowTotal() || contentsY - row * rowStep() >= itemSize().height())
        return -1;
    return int(row);
}

int SequenceListView::rowAtPoint(const QPoint &point) const
{
    const int row = rowAtY(point.y());
    if (row < 0)
        return -1;
    // The same left edge and width as in visualRect(); the two must change together, or clicks
    // would no longer match what is drawn.
    const int left = spacing() - horizontalOffset();
    const int width = qMax(itemSize().width(), viewport()->width() - 2 * spacing());
    return point.x() >= left && point.x() < left + width ? row : -1;
}

QModelIndex SequenceListView::indexAt(const QPoint &point) const
{
    laidOut();
    const int row = rowAtPoint(point);
    // A row that was found implies a model, since rowTotal() is 0 without one.
    return row < 0 ? QModelIndex() : model()->index(row, modelColumn(), rootIndex());
}

void SequenceListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    laidOut();
    const QRect rect = visualRect(index);
    // An index from another parent or column, or past the last row, has an empty rectangle and
    // scrolls nothing.
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // EnsureVisible becomes the shortest move: an entry above the viewport goes to its top, one
    // below to its bottom. Above wins when an entry sticks out at both ends.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    if (above)
        hint = PositionAtTop;
    else if (below)
        hint = PositionAtBottom;
    QScrollBar *vbar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        // With a height of 210 and a step of 20, fit is 10: row 50 goes to the bottom with value
        // 41, to the centre with 45 and to the top with 50. For row 3, fit drops to 4, so the
        // bottom value is 0 and not negative.
        const int row = index.row();
        // The rows that fit with this one at the bottom, as QListView counts them.
        const int fit = qMin(row + 1, qMax(1, area.height() / rowStep()));
        switch (hint) {
        case PositionAtTop:
            vbar->setValue(row);
            break;
        case PositionAtBottom:
            vbar->setValue(row - fit + 1);
            break;
        case PositionAtCenter:
            vbar->setValue(row - fit / 2);
            break;
        default:
            break;
        }
        return;
    }
    const QRect adjusted = rect.adjusted(-spacing(), -spacing(), spacing(), spacing());
    // The rectangle is relative to the viewport, so the distance is added to the present value. At
    // value 100 in a viewport 200 high, an entry from 195 to 214 without spacing reaches the
    // bottom with 100 + 15 = 115 and the centre with 100 + 105 = 205.
    int value = vbar->value();
    if (hint == PositionAtTop)
        value += adjusted.top();
    else if (hint == PositionAtBottom)
        value += qMin(adjusted.top(), adjusted.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter)
        value += adjusted.top() - (area.height() - adjusted.height()) / 2;
    vbar->setValue(value);
}

QModelIndex SequenceListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    laidOut();
    const int rows = rowTotal();
    if (rows == 0)
        return {};
    auto at = [this](int row) { return model()->index(row, modelColumn(), rootIndex()); };
    const QModelIndex current = currentIndex();
    // With nothing current, whichever key was pressed leads to the first entry.
    if (!current.isValid())
        return at(0);
    const int row = current.row();
    const int step = rowStep();
    const int height = viewport()->height();
    switch (cursorAction) {
    case MoveUp:
        return row > 0 ? at(row - 1) : current;
    case MoveDown:
        return row + 1 < rows ? at(row + 1) : current;
    case MovePageUp:
    case MovePageDown: {
        // As QListView: to the farthest entry that ends within a page of this one's start.
        if (itemSize().height() >= height)
            return moveCursor(cursorAction == MovePageUp ? MoveUp : MoveDown, modifiers);
        // A height of 200 and a step of 20 give 9, so one entry of the old page stays in view:
        // Page Down from row 5 goes to row 14. The result is clamped to the first and last row.
        const int by = qMax(0, height / step - 1);
        return cursorAction == MovePageUp ? at(qMax(0, row - by)) : at(qMin(rows - 1, row + by));
    }
    case MoveHome:
        return at(0);
    case MoveEnd:
        return at(rows - 1);
    default:
        return current; // nothing to the left or right of an entry
    }
}

void SequenceListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || rect.isNull())
        return;
    laidOut();
    auto at = [this](int row) { return model()->index(row, modelColumn(), rootIndex()); };
    QItemSelection selection;
    // A single point, as from a plain click, selects the entry under it or none.
    if (rect.width() == 1 && rect.height() == 1) {
        const int row = rowAtPoint(rect.topLeft());
        if (row >= 0)
            selection.select(at(row), at(row));
    } else if (state() == DragSelectingState) {
        // A rubber band: every entry it touches.
        const QRect band = rect.normalized();
        const int rows = rowTotal();
        const qint64 step = rowStep();
        // Only the vertical extent counts. A band from 30 to 65 with a step of 20, unscrolled and
        // without spacing, covers rows 1 to 3.
        const qint64 top =
            qMax<qint64>(0, (qint64(band.top()) + verticalOffset() - spacing()) / step);
        const qint64 bottom =
            qMin<qint64>(rows - 1, (qint64(band.bottom()) + verticalOffset() - spacing()) / step);
        // The last test rejects a band that ends above the first entry; its negative position
        // divided by step can round to 0 and would select row 0.
        if (rows > 0 && top <= bottom && band.bottom() + verticalOffset() >= spacing())
            selection.select(at(int(top)), at(int(bottom)));
    } else {
        // Keys and clicks: from the entry at one corner to the entry at the other.
        const int first = rowAtPoint(rect.topLeft());
        // The corners may come in either order, hence qMin and qMax below. If just one of them
        // hits an entry, that entry alone is selected.
        const int last = rowAtPoint(rect.bottomRight());
        if (first >= 0 && last >= 0)
            selection.select(at(qMin(first, last)), at(qMax(first, last)));
        else if (first >= 0)
            selection.select(at(first), at(first));
        else if (last >= 0)
            selection.select(at(last), at(last));
    }
    // An empty selection is passed on too: combined with a clearing command, a click below the
    // last entry deselects everything.
    selectionModel()->select(selection, command);
}

QRegion SequenceListView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only what is on screen: a selection of many thousand ranges stays cheap to repaint.
    QRegion region;
    const int rows = rowTotal();
    if (rows == 0)
        return region;
    const int step = rowStep();
    // One row of margin above and two below take in rows that are partly visible. Offset 200, step
    // 20 and height 200 give rows 9 to 21.
    const int firstShown = qMax(0, int((qint64(verticalOffset())) / step) - 1);
    const int lastShown = qMin(rows - 1, firstShown + viewport()->height() / step + 2);
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != rootIndex() || range.left() > modelColumn() ||
            range.right() < modelColumn())
            continue;
        const int top = qMax(range.top(), firstShown);
        const int bottom = qMin(range.bottom(), lastShown);
        if (top > bottom)
            continue;
        const QRect a = visualRect(model()->index(top, modelColumn(), rootIndex()));
        const QRect b = visualRect(model()->index(bottom, modelColumn(), rootIndex()));
        // The rows of a range are adjacent, so uniting the first and last visible rectangles
        // covers those between them.
        region += a.united(b);
    }
    return region;
}

void SequenceListView::selectionChanged(const QItemSelection &selected,
                                        const QItemSelection &deselected)
{
    // As QListView tells assistive technology, from the first range, without listing every
    // selected index.
    if (QAccessible::isActive()) {
        auto tell = [this](const QItemSelection &ranges, QAccessible::Event kind) {
            if (ranges.isEmpty() || !ranges.first().isValid())
                return;
            QAccessibleEvent event(this, kind);
            // The child number is the row itself, counted from 0.
            event.setChild(ranges.first().top());
            QAccessible::updateAccessibility(&event);
        };
        tell(selected, QAccessible::SelectionAdd);
        tell(deselected, QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void SequenceListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Moved by the user meanwhile: a search still going on would jump away from there.
    if (!m_settingFound)
        stopSearch();
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void SequenceListView::paintEvent(QPaintEvent *event)
{
    laidOut();
    const int rows = rowTotal();
    if (rows == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int step = rowStep();
    const qint64 firstY = qint64(area.top()) + verticalOffset() - spacing();
    const qint64 lastY = qint64(area.bottom()) + verticalOffset() - spacing();
    // The bounds keep both rows valid even when the area to repaint lies below the last entry. An
    // area from 0 to 99 at offset 140, with step 20 and no spacing, paints rows 7 to 11.
    const int first = int(qBound<qint64>(0, firstY / step, qint64(rows) - 1));
    const int last = int(qBound<qint64>(0, lastY / step, qint64(rows) - 1));
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QModelIndex hover = viewport()->underMouse()
                                  ? indexAt(viewport()->mapFromGlobal(QCursor::pos()))
                                  : QModelIndex();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    const QItemSelectionModel *selections = selectionModel();
    const int maxWidth = qMax(viewport()->width(), contentsWidth()) - 2 * spacing();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        option.rect.setWidth(qMin(maxWidth, option.rect.width()));
        // Each row starts again from the view's own state, so that flags such as selected or
        // focused do not carry over from the row before.
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            QPalette::ColorGroup group = QPalette::Normal;
            // An entry the model disables is drawn as disabled inside an enabled view. When the
            // view itself is disabled, its state and palette are used as they are.
            if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                option.state &= ~QStyle::State_Enabled;
                group = QPalette::Disabled;
            }
            option.palette.setCurrentColorGroup(group);
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == hover);
        // Set or cleared for every row, since option is shared by them all; odd rows get the
        // alternate colour when the view asks for it.
        option.features.setFlag(QStyleOptionViewItem::Alternate,
                                alternatingRowColors() && (row & 1));
        if (QAbstractItemDelegate *delegate = itemDelegateForIndex(index))
            delegate->paint(&painter, option, index);
    }
}

} // namespace seqdock
