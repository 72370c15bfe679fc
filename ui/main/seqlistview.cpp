/*
 * Shows a flat list of equally high rows by arithmetic, without placing each item, so even a very
 * long list costs little to lay out. The vertical scroll bar counts rows, not pixels, and its
 * value together with one cached row height gives every position: painting, hit testing, selecting
 * and scrolling all start from these two. Changes of the row count or the view's size lead to
 * updateGeometries(), which sets the scroll range anew. Right clicks, the keyboard's menu request
 * and dropped files are only passed on as signals; acting on them is left to the receiver.
 */
#include "ui/main/seqlistview.h"

#include "ui/common/filedrops.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

SeqListView::SeqListView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("lstSeqs"));
    setAccessibleName(QStringLiteral("Sequence List"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Rows cannot be dragged out; the list only takes drops.
    setDragDropMode(QAbstractItemView::DropOnly);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 224));
    setPalette(pal);
}

// Adds up range heights without visiting rows, so the cost follows the number of ranges: rows 0-9
// and 20-24 give 10 + 5 = 15.
int SeqListView::selectedCount() const
{
    if (!selectionModel())
        return 0;
    int count = 0;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        count += range.height();
    return count;
}

QVector<int> SeqListView::selectedRowsAscending() const
{
    QVector<int> rows;
    if (!selectionModel())
        return rows;
    const QItemSelection selection = selectionModel()->selection();
    qsizetype count = 0;
    for (const QItemSelectionRange &range : selection)
        count += range.height();
    rows.reserve(count);
    for (const QItemSelectionRange &range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    // Ranges selected top to bottom come in order already; sorting is for the others.
    if (!std::is_sorted(rows.cbegin(), rows.cend()))
        std::sort(rows.begin(), rows.end());
    // unique() removes only neighbouring duplicates, so it has to follow the sort. Ranges 5-6 and
    // 1-2 are gathered as 5, 6, 1, 2 and leave as 1, 2, 5, 6.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int SeqListView::rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// Measures the first row once and takes that height for all rows; 0 in m_rowHeight means not
// measured yet. With no row to measure, the font's height is returned but not kept, so the real
// height is taken as soon as a row exists. The result is at least 1, and callers divide by it.
int SeqListView::rowHeight() const
{
    if (m_rowHeight <= 0) {
        if (rows() > 0 && itemDelegate()) {
            QStyleOptionViewItem option;
            const_cast<SeqListView *>(this)->initViewItemOption(&option);
            m_rowHeight = itemDelegate()->sizeHint(option, model()->index(0, 0, rootIndex())).height();
        }
        if (m_rowHeight <= 0)
            return qMax(1, fontMetrics().height());
    }
    return m_rowHeight;
}

int SeqListView::firstRow() const
{
    return verticalScrollBar()->value();
}

// Counts whole rows only: a view 105 pixels high with 20-pixel rows gives 5, though part of a
// sixth shows. It is at least 1, so paging always moves.
int SeqListView::visibleRows() const
{
    return qMax(1, viewport()->height() / rowHeight());
}

int SeqListView::verticalOffset() const
{
    return firstRow() * rowHeight();
}

// Rows above the view get a negative top: with row 100 first and 20-pixel rows, row 98 starts at
// -40. An index of another model or parent gets an empty rectangle.
QRect SeqListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    const qint64 y = qint64(index.row() - firstRow()) * rowHeight();
    // Far off the view a row still gets a rectangle, clamped to what an int holds.
    const int top = int(std::clamp<qint64>(y, -(1 << 29), 1 << 29));
    return QRect(0, top, viewport()->width(), rowHeight());
}

// The reverse of visualRect(): with row 100 first and 20-pixel rows, y = 45 is 100 + 2 = row 102.
// The space below the last row gives an invalid index.
QModelIndex SeqListView::indexAt(const QPoint &point) const
{
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const qint64 row = qint64(firstRow()) + point.y() / rowHeight();
    if (row >= rows())
        return {};
    return model()->index(int(row), 0, rootIndex());
}

// The target may fall below 0 or past the end; setValue() holds it within the range set by
// updateGeometries(). For EnsureVisible with first row 10 and 5 visible, row 12 moves nothing, row
// 15 scrolls to 11 and row 7 to 7.
void SeqListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row(), first = firstRow(), visible = visibleRows();
    int target = first;
    switch (hint) {
    case PositionAtTop:
        target = row;
        break;
    case PositionAtBottom:
        target = row - visible + 1;
        break;
    case PositionAtCenter:
        target = row - visible / 2;
        break;
    case EnsureVisible:
        if (row < first)
            target = row;
        else if (row >= first + visible)
            target = row - visible + 1;
        break;
    }
    verticalScrollBar()->setValue(target);
}

// The height is forgotten before updateGeometries(), which measures it again through
// visibleRows(). QListView's own layout is deliberately not run.
void SeqListView::doItemsLayout()
{
    // Nothing to place: rows are found by arithmetic. Only the scroll bar follows the count.
    m_rowHeight = 0;
    updateGeometries();
    viewport()->update();
}

// The last scroll position puts the last row at the bottom: 100 rows with 8 visible give a range
// of 0 to 92. QAbstractItemView's version is called, not QListView's, which would set the scroll
// bars from its own item layout.
void SeqListView::updateGeometries()
{
    const int visible = visibleRows();
    verticalScrollBar()->setRange(0, qMax(0, rows() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

// The height is multiplied in 64 bits and capped at 1 << 24 pixels: a million 20-pixel rows would
// need 20,000,000 and are cut to 16,777,216.
QSize SeqListView::viewportSizeHint() const
{
    return QSize(viewport()->width(), int(qMin<qint64>(qint64(rows()) * rowHeight(), 1 << 24)));
}

void SeqListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent == rootIndex()) {
        // The height is taken from row 0, so a new first row calls for a new measurement.
        if (start == 0)
            m_rowHeight = 0;
        updateGeometries();
        viewport()->update();
    }
}

// At this point the model still counts the old rows, so the layout is queued until control is back
// in the event loop. If the view is destroyed first, the queued call is dropped.
void SeqListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The rows are gone once the model has said so; lay out then.
    QMetaObject::invokeMethod(this, [this] { doItemsLayout(); }, Qt::QueuedConnection);
}

// The distances passed in are rows here, not pixels, so the view is repainted whole and not
// shifted.
void SeqListView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void SeqListView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

// Only names the row to go to; the base class moves the current entry and the selection. With no
// current row, Up, Down and both page keys lead to row 0. Steps past an end are held at it: in 50
// rows with 8 visible, Page Down from row 45 gives 53 and lands on 49.
QModelIndex SeqListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = rows();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : -1;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = row < 0 ? 0 : row + 1;
        break;
    case MovePageUp:
        row = qMax(0, row - visibleRows());
        break;
    case MovePageDown:
        row = row < 0 ? 0 : row + visibleRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    return model()->index(qBound(0, row, count - 1), 0, rootIndex());
}

void SeqListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags)
{
    if (!selectionModel())
        return;
    const QRect r = rect.normalized();
    const int count = rows();
    const qint64 h = rowHeight();
    // A drag may reach above the view, where plain division would round towards zero and give the
    // first visible row. This rounds down: with 20-pixel rows, y from -1 to -20 is one row above
    // the first, and -21 is two.
    const qint64 top = qint64(firstRow()) + (r.top() < 0 ? -1 - (-1 - r.top()) / h : r.top() / h);
    const qint64 bottom = qint64(firstRow()) + (r.bottom() < 0 ? -1 - (-1 - r.bottom()) / h : r.bottom() / h);
    QItemSelection selection;
    // A rectangle wholly outside the rows must select nothing; clamping it would pick the first or
    // last row.
    if (count > 0 && bottom >= 0 && top < count) {
        const int from = int(std::clamp<qint64>(top, 0, count - 1));
        const int to = int(std::clamp<qint64>(bottom, 0, count - 1));
        selection.select(model()->index(from, 0, rootIndex()), model()->index(to, 0, rootIndex()));
    }
    // An empty selection is passed on too, so that flags which clear still take effect, as with a
    // click below the last row.
    selectionModel()->select(selection, flags);
}

QRegion SeqListView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only what is on the view needs repainting; a selection of millions is a few ranges.
    QRegion region;
    // last is one more than the whole rows that fit, which takes in a row cut off at the bottom
    // edge.
    const int first = firstRow(), last = first + visibleRows();
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int top = qMax(range.top(), first), bottom = qMin(range.bottom(), last);
        if (top > bottom)
            continue;
        region += QRect(0, (top - first) * rowHeight(), viewport()->width(),
                        (bottom - top + 1) * rowHeight());
    }
    return region;
}

void SeqListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (!model() || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int h = rowHeight(), count = rows(), first = firstRow();
    const QRect area = event->rect();
    // Only rows touching the exposed area are drawn: with row 100 first and 20-pixel rows, an area
    // from y = 30 to 69 gives rows 101 to 103.
    const int from = first + qMax(0, area.top()) / h;
    const int to = qMin(count - 1, first + area.bottom() / h);
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() || viewport()->hasFocus();
    const bool active = isActiveWindow();
    QItemSelectionModel *selection = selectionModel();
    for (int row = from; row <= to; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        // A fresh copy for each row keeps one row's selected or focus state from carrying over to
        // the next.
        QStyleOptionViewItem opt = option;
        opt.rect = QRect(0, (row - first) * h, viewport()->width(), h);
        opt.state |= QStyle::State_Enabled;
        if (!active)
            opt.state &= ~QStyle::State_Active;
        if (selection && selection->isSelected(index))
            opt.state |= QStyle::State_Selected;
        if (focus && index == current)
            opt.state |= QStyle::State_HasFocus;
        // Some styles draw the focus frame only with this flag, which otherwise depends on the
        // focus having moved by keyboard.
        if (index == current)
            opt.state |= QStyle::State_KeyboardFocusChange;
        opt.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
        itemDelegate()->paint(&painter, opt, index);
    }
}

// A right press never reaches the base class, so it leaves the selection and the current entry as
// they were.
void SeqListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

// The signal comes after the base class has handled the release, so receivers see the finished
// selection. The right button's release is kept from the base class, as its press was.
void SeqListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        QListView::mouseReleaseEvent(event);
    Q_EMIT mouseReleased(event->button() == Qt::RightButton, event->globalPosition().toPoint());
}

void SeqListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the left button's double-click opens the editor; another button's second click
    // counts as a press of its own.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void SeqListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opens the pop-up on the button's release; the keyboard asks here, so that the
    // pop-up can be reached without a mouse.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        // Accepting stops the request here; otherwise it would go on to the parent widget.
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    // With no current entry the pop-up opens at the view's top left corner.
    const QPoint at = current.isValid() ? visualRect(current).center() : QPoint(0, 0);
    event->accept();
    Q_EMIT popupRequested(viewport()->mapToGlobal(at));
}

void SeqListView::keyPressEvent(QKeyEvent *event)
{
    // Copying is "CopySeq"'s work; the list's own copy of an entry's name would fill the
    // clipboard while that command is off.
    if (event->matches(QKeySequence::Copy)) {
        // Ignoring the event, not just returning, lets the key go on to the parent widget.
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

// Without acceptance here Qt sends neither the moves nor the drop. dragMoveEvent() repeats the
// same test, so the model is not asked whether it takes the data.
void SeqListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SeqListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SeqListView::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT filesDropped(files);
}
