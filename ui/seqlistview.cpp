#include "ui/seqlistview.h"

#include "ui/filedrops.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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
    setDragDropMode(QAbstractItemView::DropOnly);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 224));
    setPalette(pal);
}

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
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void SeqListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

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
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const QPoint at = current.isValid() ? visualRect(current).center() : QPoint(0, 0);
    event->accept();
    Q_EMIT popupRequested(viewport()->mapToGlobal(at));
}

void SeqListView::keyPressEvent(QKeyEvent *event)
{
    // Copying is "CopySeq"'s work; the list's own copy of an entry's name would fill the
    // clipboard while that command is off.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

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
