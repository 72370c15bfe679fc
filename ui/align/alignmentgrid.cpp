/*
 * Turns scroll positions, counted in pixels, into rows and columns and back, and has the shared
 * painter draw the cells in view. relayout sets the scroll ranges from the alignment's size and
 * the painter's cell size; scrolling then repaints the viewport and emits viewMoved, which lets
 * other widgets follow. Mouse presses and drags go through cellAt into the shared selection, whose
 * changed signal brings the repaint. The viewport is split into ruler, rows and footer, and only
 * the rows scroll vertically.
 */
#include "ui/align/alignmentgrid.h"

#include "ui/align/alignmentselection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace seqdock::ui
{

AlignmentGrid::AlignmentGrid(AlignmentPainter &painter, AlignmentSelection &selection,
                             QWidget *parent)
    : QAbstractScrollArea(parent), m_painter(painter), m_selection(selection)
{
    setObjectName(QStringLiteral("alignmentGrid"));
    setAccessibleName(QStringLiteral("Alignment grid"));
    // Without tracking, moves would arrive only while a button is held, and cellHovered would miss
    // plain hovering.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport first, so paintEvent has to fill the whole of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_selection, &AlignmentSelection::changed, viewport(), qOverload<>(&QWidget::update));
}

// The height left for residues between ruler and footer, 0 when the viewport is too low for both.
int AlignmentGrid::rowsHeight() const
{
    return std::max(0, viewport()->height() - m_painter.rulerHeight() - m_painter.footerHeight());
}

// Ranges are the content's size less the visible part: 1000 columns of 10 pixels in an 800 pixel
// viewport scroll from 0 to 9200. The products are 64-bit and clamped before they become int.
// Without an alignment both ranges are 0. viewMoved is emitted at the end because a new range or
// cell size need not change a scroll value.
void AlignmentGrid::relayout()
{
    const AlignmentPtr &a = m_painter.alignment();
    const qsizetype rows = a ? a->rowCount() : 0, columns = a ? a->columnCount() : 0;
    const qint64 width = qint64(columns) * m_painter.cellWidth();
    const qint64 height = qint64(rows) * m_painter.cellHeight();
    horizontalScrollBar()->setRange(
        0, int(std::clamp<qint64>(width - viewport()->width(), 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(m_painter.cellWidth() * 3);
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - rowsHeight(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(std::max(1, rowsHeight()));
    verticalScrollBar()->setSingleStep(m_painter.cellHeight());
    viewport()->update();
    Q_EMIT viewMoved();
}

qsizetype AlignmentGrid::firstRow() const
{
    return verticalScrollBar()->value() / m_painter.cellHeight();
}
qsizetype AlignmentGrid::firstColumn() const
{
    return horizontalScrollBar()->value() / m_painter.cellWidth();
}
// The 2 covers a cut cell at each end: 95 pixels of 10 pixel rows can touch 11 rows. The count may
// run past the last row, so callers that index rows must cap it.
qsizetype AlignmentGrid::visibleRows() const
{
    return rowsHeight() / m_painter.cellHeight() + 2;
}
qsizetype AlignmentGrid::visibleColumns() const
{
    return viewport()->width() / m_painter.cellWidth() + 2;
}

// Each direction scrolls only if the cell is not wholly in view, leaving five columns to its left
// and two rows above. Column 100 at 10 pixels a cell starts at 1000, so the bar goes to 950.
void AlignmentGrid::showCell(qsizetype row, qsizetype column)
{
    const qint64 x = qint64(column) * m_painter.cellWidth();
    const qint64 y = qint64(row) * m_painter.cellHeight();
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    if (x < h->value() || x + m_painter.cellWidth() > h->value() + viewport()->width())
        h->setValue(int(std::max<qint64>(0, x - m_painter.cellWidth() * 5)));
    if (y < v->value() || y + m_painter.cellHeight() > v->value() + rowsHeight())
        v->setValue(int(std::max<qint64>(0, y - m_painter.cellHeight() * 2)));
}

void AlignmentGrid::scrollToColumn(qsizetype column)
{
    horizontalScrollBar()->setValue(int(qint64(column) * m_painter.cellWidth()));
}

// Near an edge the target can be negative or beyond the end; the scroll bar's setValue brings it
// back into range.
void AlignmentGrid::centreOn(qsizetype row, qsizetype column)
{
    horizontalScrollBar()->setValue(
        int(qint64(column) * m_painter.cellWidth() - viewport()->width() / 2));
    verticalScrollBar()->setValue(int(qint64(row) * m_painter.cellHeight() - rowsHeight() / 2));
}

std::pair<qsizetype, qsizetype> AlignmentGrid::cellAt(QPoint pos) const
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a)
        return {-1, -1};
    const int y = pos.y() - m_painter.rulerHeight();
    if (y < 0 || y >= rowsHeight())
        return {-1, -1};
    const qint64 row = (qint64(y) + verticalScrollBar()->value()) / m_painter.cellHeight();
    const qint64 column =
        (qint64(pos.x()) + horizontalScrollBar()->value()) / m_painter.cellWidth();
    // A negative x needs its own test: -5 with the bar at 100 would give 95, a valid column. A
    // drag can deliver such points.
    if (row >= a->rowCount() || column >= a->columnCount() || pos.x() < 0)
        return {-1, -1};
    return {row, column};
}

void AlignmentGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const AlignmentPtr &a = m_painter.alignment();
    if (!a)
        return;
    const int w = m_painter.cellWidth(), h = m_painter.cellHeight();
    const int hx = horizontalScrollBar()->value(), vy = verticalScrollBar()->value();
    const qsizetype col0 = hx / w, row0 = vy / h;
    const qsizetype col1 = std::min(a->columnCount(), col0 + visibleColumns());
    const qsizetype row1 = std::min(a->rowCount(), row0 + visibleRows());
    // Zero or negative: the part of the first column scrolled off. With the bar at 25 and cells of
    // 10, col0 is 2 and x0 is -5.
    const int x0 = int(col0 * w - hx);
    const int top = m_painter.rulerHeight();
    // Rows cut at the top or bottom would otherwise be painted over the ruler and footer strips.
    p.setClipRect(QRect(0, top, viewport()->width(), rowsHeight()));
    m_painter.paintCells(p, QPoint(x0, top + int(row0 * h - vy)), row0, row1, col0, col1,
                         &m_selection);
    p.setClipping(false);
    m_painter.paintRuler(p, QPoint(x0, 0), col0, col1);
    m_painter.paintFooter(p, QPoint(x0, top + rowsHeight()), col0, col1);
}

void AlignmentGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Repaints everything rather than shifting pixels, since the ruler and footer stay at their
// heights while the rows move.
void AlignmentGrid::scrollContentsBy(int, int)
{
    viewport()->update();
    Q_EMIT viewMoved();
}

void AlignmentGrid::mousePressEvent(QMouseEvent *event)
{
    const auto [row, column] = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        m_pressRow = row;
        m_pressColumn = column;
        m_selection.setBlock(row, column, row, column);
    }
}

void AlignmentGrid::mouseMoveEvent(QMouseEvent *event)
{
    const auto [row, column] = cellAt(event->position().toPoint());
    Q_EMIT cellHovered(row, column);
    // The pressed cell stays the anchor. Outside the cells the block keeps its last extent, and a
    // drag begun there selects nothing.
    if ((event->buttons() & Qt::LeftButton) && m_pressRow >= 0 && row >= 0)
        m_selection.setBlock(m_pressRow, m_pressColumn, row, column);
}

void AlignmentGrid::mouseReleaseEvent(QMouseEvent *)
{
    m_pressRow = m_pressColumn = -1;
}

void AlignmentGrid::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    Q_EMIT cellHovered(-1, -1);
}

} // namespace seqdock::ui
