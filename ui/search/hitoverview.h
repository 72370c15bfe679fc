// The results window's overview: the query (or profile) as a ruler and every hit's segments as
// bars at their coordinates, coloured by score band. Only the rows in view are painted, so
// thousands of hits scroll smoothly.
#pragma once

#include <QPair>
#include <QWidget>

class QSortFilterProxyModel;

namespace seqdock::ui
{

struct OverviewSegment;

class HitOverview : public QWidget
{
    Q_OBJECT
public:
    explicit HitOverview(QWidget *parent = nullptr);

    /// Draws the rows of @p rows (a filter over a ResultTableModel) in its order.
    void setRows(QSortFilterProxyModel *rows);
    /// Height of one hit's row and of the ruler and legend above the rows, in pixels.
    static constexpr int kRowHeight = 6;
    static constexpr int kHeaderHeight = 44;
    /// The colour of a bit score's band, and the bands' lower bounds.
    static QColor bandColour(double bits);
    /// The row of the table (in the filter's order) at @p y, -1 for none.
    int rowAt(int y) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    /// A click on a row, in the filter's order.
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void relayout();
    int xOf(qint64 position) const;
    /// The pixel columns [first, end) a segment's bar covers.
    QPair<int, int> barOf(const OverviewSegment &segment) const;

    QSortFilterProxyModel *m_rows = nullptr;
};

} // namespace seqdock::ui
