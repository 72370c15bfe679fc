// TreePane: the tree beside an alignment's names, each leaf on its row's line, branch lengths
// to scale with a scale bar, supports at the nodes, clades folded away or opened; a click on a
// node selects its clade's rows, a right click offers Root Here and Collapse/Expand.
#pragma once

#include "tree/phylotree.h"

#include <QSet>
#include <QVector>
#include <QWidget>
#include <optional>

namespace seqdock::ui
{

class AlignmentGrid;
class AlignmentPainter;
class AlignmentSelection;

class TreePane : public QWidget
{
    Q_OBJECT
public:
    TreePane(AlignmentPainter &painter, AlignmentSelection &selection, AlignmentGrid &grid,
             QWidget *parent = nullptr);

    /// Shows tree, every clade open; each leaf goes on the row of the same name (leaves
    /// without a row are not drawn).
    void setTree(const PhyloTree &tree);
    /// Puts the leaves on their rows again after the rows moved; folded clades stay folded.
    void relayout();
    void clearTree();
    bool hasTree() const { return m_tree.has_value(); }
    const PhyloTree &tree() const { return *m_tree; }

    /// Folds the clade below node into one triangle, or opens it again.
    void toggleCollapsed(int node);
    bool isCollapsed(int node) const { return m_collapsed.contains(node); }
    /// Selects the rows of node's clade.
    void selectClade(int node);
    /// Where node is drawn, in this widget.
    QPointF nodePoint(int node) const;
    /// The node drawn nearest to pos within a few pixels, -1 for none.
    int nodeAt(QPointF pos) const;

    /// Draws the whole tree with its leaf names, rowHeight pixels a leaf, into size.
    void paintPicture(QPainter &p, QSize size, int rowHeight) const;
    /// The size paintPicture needs.
    QSize pictureSize(int rowHeight) const;

    QSize sizeHint() const override { return {220, 200}; }

Q_SIGNALS:
    /// Root Here was chosen on the branch above node.
    void rootHereRequested(int node);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void layoutTree();
    // Draws the tree with rows top..: x scale xs from left; y of row r = y0 + r * h.
    void paintTree(QPainter &p, double left, double xs, double y0, int h, int rowFrom, int rowTo,
                   bool names) const;
    void paintScaleBar(QPainter &p, double left, double xs, int y) const;
    double scale() const;

    AlignmentPainter &m_painter;
    AlignmentSelection &m_selection;
    AlignmentGrid &m_grid;
    std::optional<PhyloTree> m_tree;
    QVector<double> m_x;     // root distance of each node (or depth without lengths)
    QVector<double> m_row;   // row of each node: a leaf's own, a clade's middle
    QVector<int> m_firstRow; // the clade's rows span [first, last]
    QVector<int> m_lastRow;
    QSet<int> m_collapsed;
    double m_width = 0; // the largest x
    bool m_lengths = false;
};

} // namespace seqdock::ui
