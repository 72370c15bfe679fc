// AlignmentGrid: the scrolled grid of an alignment window: the ruler on top, the residues, the
// consensus and conservation rows at the bottom; it paints only the cells in view.
#pragma once

#include "ui/align/alignmentpainter.h"

#include <QAbstractScrollArea>

namespace seqdock::ui
{

class AlignmentSelection;

class AlignmentGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    AlignmentGrid(AlignmentPainter &painter, AlignmentSelection &selection,
                  QWidget *parent = nullptr);

    /// Call after the painter's alignment or zoom changed.
    void relayout();
    /// The first row and column in view and how many are in view (whole or in part).
    qsizetype firstRow() const;
    qsizetype firstColumn() const;
    qsizetype visibleRows() const;
    qsizetype visibleColumns() const;
    /// Scrolls so that the cell is in view (near the top left when it was not).
    void showCell(qsizetype row, qsizetype column);
    /// Scrolls so that column is the first in view.
    void scrollToColumn(qsizetype column);
    /// Centres the view on the cell.
    void centreOn(qsizetype row, qsizetype column);
    /// The cell at a point of the viewport; row -1 outside the rows.
    std::pair<qsizetype, qsizetype> cellAt(QPoint pos) const;

Q_SIGNALS:
    /// The cell under the pointer (row -1: none).
    void cellHovered(qsizetype row, qsizetype column);
    /// The part in view moved (scroll, resize, zoom).
    void viewMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int rowsHeight() const;

    AlignmentPainter &m_painter;
    AlignmentSelection &m_selection;
    qsizetype m_pressRow = -1, m_pressColumn = -1;
};

} // namespace seqdock::ui
