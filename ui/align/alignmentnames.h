// AlignmentNames: the names column of an alignment window, scrolled with the grid; a click
// picks a row, Ctrl adds or removes one, Shift picks a range.
#pragma once

#include <QWidget>

namespace seqdock::ui
{

class AlignmentGrid;
class AlignmentPainter;
class AlignmentSelection;

class AlignmentNames : public QWidget
{
    Q_OBJECT
public:
    AlignmentNames(AlignmentPainter &painter, AlignmentSelection &selection, AlignmentGrid &grid,
                   QWidget *parent = nullptr);

    /// The row at a height of this widget, -1 outside the rows.
    qsizetype rowAt(int y) const;
    QSize sizeHint() const override { return {160, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    AlignmentPainter &m_painter;
    AlignmentSelection &m_selection;
    AlignmentGrid &m_grid;
};

} // namespace seqdock::ui
