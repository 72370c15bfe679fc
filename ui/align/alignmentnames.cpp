/*
 * Draws one name beside each row of the grid and turns clicks into row selections. It keeps no
 * scroll position of its own: rows are placed from the grid's vertical scroll bar and viewport and
 * from the painter's cell height, so both widgets must be laid out with their tops level. The
 * grid's viewMoved and the selection's changed signal trigger the repaints.
 */
#include "ui/align/alignmentnames.h"

#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentpainter.h"
#include "ui/align/alignmentselection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace seqdock::ui
{

AlignmentNames::AlignmentNames(AlignmentPainter &painter, AlignmentSelection &selection,
                               AlignmentGrid &grid, QWidget *parent)
    : QWidget(parent), m_painter(painter), m_selection(selection), m_grid(grid)
{
    setObjectName(QStringLiteral("alignmentNames"));
    setAccessibleName(QStringLiteral("Sequence names"));
    setMinimumWidth(40);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&grid, &AlignmentGrid::viewMoved, this, qOverload<>(&QWidget::update));
    connect(&selection, &AlignmentSelection::changed, this, qOverload<>(&QWidget::update));
}

// The inverse of the placing in paintEvent, so both must use the same top. With top 21, the bar at
// 35 and rows 16 high, y 30 gives (30 - 21 + 35) / 16, row 2. The ruler, the footer and the space
// below the last row give -1.
qsizetype AlignmentNames::rowAt(int y) const
{
    const AlignmentPtr &a = m_painter.alignment();
    const int top = m_grid.viewport()->y() + m_painter.rulerHeight();
    const int bottom =
        m_grid.viewport()->y() + m_grid.viewport()->height() - m_painter.footerHeight();
    if (!a || y < top || y >= bottom)
        return -1;
    const qint64 row =
        (qint64(y - top) + m_grid.verticalScrollBar()->value()) / m_painter.cellHeight();
    return row < a->rowCount() ? row : -1;
}

void AlignmentNames::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const AlignmentPtr &a = m_painter.alignment();
    if (!a)
        return;
    // The grid's viewport sits inside its frame: rows line up with it, not with the grid's top.
    const int top = m_grid.viewport()->y() + m_painter.rulerHeight();
    const int rowsHeight =
        m_grid.viewport()->height() - m_painter.rulerHeight() - m_painter.footerHeight();
    const int h = m_painter.cellHeight();
    const int vy = m_grid.verticalScrollBar()->value();
    const qsizetype row0 = vy / h;
    // Two extra rows cover those cut at the top and bottom, capped at the row count.
    const qsizetype row1 = std::min(a->rowCount(), row0 + rowsHeight / h + 2);
    p.setClipRect(QRect(0, top, width(), rowsHeight));
    // Rows under 8 pixels are too low for names; only the bars of selected rows are drawn then.
    const bool text = h >= 8;
    QFont f = font();
    // Three pixels less than the row, within 6 to 14: a row of 16 gets 13, one of 30 gets 14.
    f.setPixelSize(std::max(6, std::min(h - 3, 14)));
    p.setFont(f);
    for (qsizetype r = row0; r < row1; ++r) {
        const QRect cell(0, top + int(r * h - vy), width(), h);
        // The background is already filled, so an unselected row without text needs no drawing.
        if (m_selection.isRowSelected(r))
            p.fillRect(cell, palette().highlight());
        else if (!text)
            continue;
        if (text) {
            p.setPen(m_selection.isRowSelected(r) ? palette().highlightedText().color()
                                                  : palette().text().color());
            p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromUtf8(a->name(r)));
        }
    }
    // The footer labels lie below the clipped rows and would not show with the clip still set.
    p.setClipping(false);
    const int fh = m_painter.footerRowHeight();
    const int footer = top + rowsHeight;
    f.setPixelSize(std::min(fh - 3, 12));
    p.setFont(f);
    p.setPen(palette().text().color());
    // Two rows of footerRowHeight in the same grey as the painter's paintFooter, so the labels
    // line up with the consensus and conservation rows in the grid.
    p.fillRect(QRect(0, footer, width(), 2 * fh), QColor(248, 248, 248));
    p.drawText(QRect(4, footer, width() - 4, fh), Qt::AlignVCenter, QStringLiteral("Consensus"));
    p.drawText(QRect(4, footer + fh, width() - 4, fh), Qt::AlignVCenter,
               QStringLiteral("Conservation"));
}

void AlignmentNames::mousePressEvent(QMouseEvent *event)
{
    const qsizetype row = rowAt(int(event->position().y()));
    if (row >= 0 && event->button() == Qt::LeftButton)
        m_selection.clickRow(row, event->modifiers() & Qt::ControlModifier,
                             event->modifiers() & Qt::ShiftModifier);
}

} // namespace seqdock::ui
