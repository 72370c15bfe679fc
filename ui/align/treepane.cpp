// The tree is laid out once per tree (x from the root, y from the rows) and drawn from that
// layout; only the clades whose rows are in view are walked, so a tree of ten thousand leaves
// draws as fast as the rows beside it.
#include "ui/align/treepane.h"

#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentpainter.h"
#include "ui/align/alignmentselection.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace seqdock::ui
{

namespace
{
constexpr int kMargin = 8;
constexpr int kScaleBarHeight = 22;
// The width kept for leaf names right of the tree in a picture. pictureSize() adds it and
// paintPicture() takes it off again before scaling.
constexpr int kPictureNames = 200;
} // namespace

TreePane::TreePane(AlignmentPainter &painter, AlignmentSelection &selection, AlignmentGrid &grid,
                   QWidget *parent)
    : QWidget(parent), m_painter(painter), m_selection(selection), m_grid(grid)
{
    setObjectName(QStringLiteral("treePane"));
    setAccessibleName(QStringLiteral("Tree"));
    setMinimumWidth(40);
    // Qt does not clear the background with this attribute, so paintEvent() must fill the whole
    // pane itself. The connection below repaints when the grid scrolls, because the tree's height
    // on screen is worked out from the grid's scroll bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&grid, &AlignmentGrid::viewMoved, this, qOverload<>(&QWidget::update));
}

// The collapsed set holds node indices, which mean nothing in another tree, so it is emptied.
void TreePane::setTree(const PhyloTree &tree)
{
    m_tree = tree;
    m_collapsed.clear();
    layoutTree();
    update();
}

// For when the rows have changed but the tree has not: the node indices still hold, so collapsed
// clades stay collapsed.
void TreePane::relayout()
{
    if (!m_tree)
        return;
    layoutTree();
    update();
}

void TreePane::clearTree()
{
    m_tree.reset();
    m_collapsed.clear();
    update();
}

// Needs a tree. One pass from the root down gives each node its x; a second from the leaves up
// gives its row and the span of rows its clade covers. Results are in tree units and rows, not
// pixels, so scrolling and resizing need no new layout.
void TreePane::layoutTree()
{
    const PhyloTree &t = *m_tree;
    const int n = t.nodeCount();
    m_x.fill(0, n);
    m_row.fill(-1, n);
    // INT_MAX and -1 stand for an empty span: the first child with a row replaces both through min
    // and max.
    m_firstRow.fill(INT_MAX, n);
    m_lastRow.fill(-1, n);
    m_lengths = false;
    // A single branch with a length is enough to draw by lengths; with none, each branch counts as
    // 1. Negative lengths are drawn as 0 so that a child never lies left of its parent.
    for (int i = 1; i < n; ++i)
        m_lengths = m_lengths || t.node(i).hasLength;
    // Parents come before children in the node list.
    for (int i = 1; i < n; ++i)
        m_x[i] = m_x[t.node(i).parent] + (m_lengths ? std::max(0.0, t.node(i).length) : 1.0);
    // The greatest depth, measured before leaves are moved. In a cladogram with leaves at depths 2
    // and 3, both then end up at 3.
    m_width = 0;
    for (int i = 0; i < n; ++i)
        m_width = std::max(m_width, m_x[i]);
    if (!m_lengths) // a cladogram: leaves line up on the right
        for (int i = 0; i < n; ++i)
            if (t.node(i).isLeaf())
                m_x[i] = m_width;
    QHash<QString, int> rowOf;
    const AlignmentPtr &a = m_painter.alignment();
    // Without an alignment the map stays empty and the leaves get row -1. If a name occurs twice,
    // the later row replaces the earlier one.
    for (qsizetype r = 0; a && r < a->rowCount(); ++r)
        rowOf.insert(QString::fromUtf8(a->name(r)), int(r));
    // Walking the list backwards reaches children before their parent, so their rows are ready
    // when it needs them.
    for (int i = n - 1; i >= 0; --i) {
        const TreeNode &node = t.node(i);
        if (node.isLeaf()) {
            const int r = rowOf.value(node.name, -1);
            m_row[i] = r;
            if (r >= 0)
                m_firstRow[i] = m_lastRow[i] = r;
            continue;
        }
        double lo = 1e300, hi = -1;
        for (int c : node.children) {
            if (m_row[c] < 0)
                continue;
            lo = std::min(lo, m_row[c]);
            hi = std::max(hi, m_row[c]);
            m_firstRow[i] = std::min(m_firstRow[i], m_firstRow[c]);
            m_lastRow[i] = std::max(m_lastRow[i], m_lastRow[c]);
        }
        // An inner node sits midway between its outermost children: leaves in rows 0 and 1 put
        // their parent at 0.5, and that parent with a sibling in row 2 puts the next node at 1.25.
        // A clade with no leaf among the rows gets -1 and is not drawn.
        m_row[i] = hi < 0 ? -1 : (lo + hi) / 2;
    }
}

double TreePane::scale() const
{
    const double w = std::max(1, width() - 2 * kMargin - 40); // room for supports
    return m_width > 0 ? w / m_width : 0;
}

// Must place nodes exactly where paintEvent() draws them, or clicks would miss. The half cell
// moves from the top of a row to its middle. The node needs a row of 0 or more.
QPointF TreePane::nodePoint(int node) const
{
    const int h = m_painter.cellHeight();
    const double y0 = m_grid.viewport()->y() + m_painter.rulerHeight() -
                      m_grid.verticalScrollBar()->value() + h / 2.0;
    return {kMargin + m_x[node] * scale(), y0 + m_row[node] * h};
}

// Returns the nearest node less than 8 pixels away, or -1. At equal distance the lower index wins,
// as only a smaller distance replaces the best so far.
int TreePane::nodeAt(QPointF pos) const
{
    if (!m_tree)
        return -1;
    int best = -1;
    double bestDistance = 8;
    for (int i = 0; i < m_tree->nodeCount(); ++i) {
        if (m_row[i] < 0)
            continue;
        const QPointF d = nodePoint(i) - pos;
        const double distance = std::hypot(d.x(), d.y());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// remove() tells whether the node was in the set, so one call both tests and unfolds. Leaves have
// nothing to fold and are ignored.
void TreePane::toggleCollapsed(int node)
{
    if (node < 0 || !m_tree || m_tree->node(node).isLeaf())
        return;
    if (!m_collapsed.remove(node))
        m_collapsed.insert(node);
    update();
}

// A negative node, as nodeAt() gives for a click on empty space, changes nothing. The rows are
// clicked in ascending order; only the first click passes false as its second argument, so the
// later ones add to it.
void TreePane::selectClade(int node)
{
    if (!m_tree || node < 0)
        return;
    bool first = true;
    QVector<int> rows;
    for (int leaf : m_tree->cladeLeaves(node))
        if (m_row[leaf] >= 0)
            rows.append(int(m_row[leaf]));
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        m_selection.clickRow(r, !first, false);
        first = false;
    }
}

// Shared by the screen and the picture. y0 is the top of row 0, which is negative or above the
// pane once scrolled, and xs is pixels per unit of depth. rowFrom and rowTo limit the walk, not
// the drawing, so the caller sets a clip where one is needed.
void TreePane::paintTree(QPainter &p, double left, double xs, double y0, int h, int rowFrom,
                         int rowTo, bool names) const
{
    const PhyloTree &t = *m_tree;
    auto pt = [&](int i) { return QPointF(left + m_x[i] * xs, y0 + (m_row[i] + 0.5) * h); };
    QFont f = p.font();
    // Text is kept between 6 and 11 pixels: a row of 16 gives 11, a row of 8 gives 6.
    f.setPixelSize(std::max(6, std::min(h - 4, 11)));
    p.setFont(f);
    // An explicit stack is used instead of recursion, so a very deep, ladder-like tree cannot
    // exhaust the call stack.
    QVector<int> stack{t.root()};
    while (!stack.isEmpty()) {
        const int i = stack.takeLast();
        // A clade whose rows are all out of view is not walked.
        if (m_row[i] < 0 || m_lastRow[i] < rowFrom || m_firstRow[i] > rowTo)
            continue;
        const TreeNode &node = t.node(i);
        const QPointF here = pt(i);
        // Each node draws the horizontal branch leading to it, at its own height. The parent's
        // vertical line, drawn further down, joins these branches together.
        if (node.parent >= 0)
            p.drawLine(QPointF(left + m_x[node.parent] * xs, here.y()), here);
        if (names && node.isLeaf())
            p.drawText(QRectF(here.x() + 4, here.y() - h / 2.0, kPictureNames, h),
                       Qt::AlignVCenter | Qt::AlignLeft, node.name);
        if (node.isLeaf())
            continue;
        // A folded clade becomes a triangle from its node to its deepest leaf, one pixel inside
        // the rows it covers: with y0 at 0, rows 2 to 4 at height 16 span 33 to 79. Its children
        // are never pushed, so nothing is drawn inside.
        if (m_collapsed.contains(i)) {
            double far = m_x[i];
            for (int leaf : t.cladeLeaves(i))
                far = std::max(far, m_x[leaf]);
            const double top = y0 + m_firstRow[i] * h + 1, bottom = y0 + (m_lastRow[i] + 1) * h - 1;
            const QPointF tri[3] = {here, QPointF(left + far * xs, top),
                                    QPointF(left + far * xs, bottom)};
            p.setBrush(QColor(200, 200, 200));
            p.drawPolygon(tri, 3);
            p.setBrush(Qt::NoBrush);
            continue;
        }
        // Children without a row are left out of both the line and the stack. The others are
        // pushed even when out of view, since the test at the top of the loop drops them.
        double lo = 1e300, hi = -1e300;
        for (int c : node.children)
            if (m_row[c] >= 0) {
                lo = std::min(lo, pt(c).y());
                hi = std::max(hi, pt(c).y());
                stack.append(c);
            }
        if (hi >= lo)
            p.drawLine(QPointF(here.x(), lo), QPointF(here.x(), hi));
        // The root has no branch above it for a support value to describe. The pen is restored
        // afterwards so the next branches are not drawn in the support colour.
        if (node.support && i != t.root()) {
            p.save();
            p.setPen(QColor(170, 40, 40));
            p.drawText(QRectF(here.x() - 44, here.y() - h, 42, h), Qt::AlignRight | Qt::AlignBottom,
                       QString::number(*node.support, 'g', 3));
            p.restore();
        }
    }
}

void TreePane::paintScaleBar(QPainter &p, double left, double xs, int y) const
{
    // Without lengths the depth is only a count of branches, so a bar would mean nothing. A zero
    // scale also stops here, which keeps the logarithm below from being taken of zero.
    if (!m_lengths || xs <= 0)
        return;
    // A round length about a fifth of the drawing.
    const double target = m_width / 5;
    // The largest of 1, 2 or 5 times a power of ten that fits the target. A width of 1.5 gives a
    // target of 0.3 and a power of 0.1; 0.2 fits and 0.5 does not, so the bar is 0.2. The step of
    // 10 counts only if rounding made the power one too low.
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    double length = power;
    for (double step : {2.0, 5.0, 10.0})
        if (power * step <= target)
            length = power * step;
    const double w = length * xs;
    p.drawLine(QPointF(left, y + 6), QPointF(left + w, y + 6));
    p.drawLine(QPointF(left, y + 3), QPointF(left, y + 9));
    p.drawLine(QPointF(left + w, y + 3), QPointF(left + w, y + 9));
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRectF(left + w + 4, y, 80, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(length, 'g', 3));
}

void TreePane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Filled before the early return, so a pane without a tree shows as blank.
    p.fillRect(rect(), palette().base());
    if (!m_tree || !m_painter.alignment())
        return;
    const int top = m_grid.viewport()->y() + m_painter.rulerHeight();
    const int rowsHeight =
        m_grid.viewport()->height() - m_painter.rulerHeight() - m_painter.footerHeight();
    const int h = m_painter.cellHeight();
    const int vy = m_grid.verticalScrollBar()->value();
    // Keeps branches and triangles of partly visible rows from running over the ruler and footer
    // areas.
    p.setClipRect(QRect(0, top, width(), rowsHeight));
    p.setPen(palette().text().color());
    p.setRenderHint(QPainter::Antialiasing, false);
    // The last row has one added to take in a row cut off at the bottom: scrolled to 100 with rows
    // of 16 and 320 pixels in view, rows 6 to 27 are walked.
    paintTree(p, kMargin, scale(), top - vy, h, vy / h, (vy + rowsHeight) / h + 1, false);
    // The scale bar lies below the rows, outside the clip just used.
    p.setClipping(false);
    paintScaleBar(p, kMargin, scale(), top + rowsHeight + 4);
}

void TreePane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectClade(nodeAt(event->position()));
}

void TreePane::contextMenuEvent(QContextMenuEvent *event)
{
    // A hit also proves that a tree is set, since nodeAt() returns -1 without one, so m_tree is
    // used below without another check.
    const int node = nodeAt(event->pos());
    if (node < 0)
        return;
    QMenu menu(this);
    QAction *root = menu.addAction(QStringLiteral("Root Here"));
    root->setEnabled(node != m_tree->root());
    QAction *fold =
        menu.addAction(isCollapsed(node) ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
    fold->setEnabled(!m_tree->node(node).isLeaf());
    // exec() waits for a choice and returns null when the menu is dismissed, which matches neither
    // action.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == root)
        Q_EMIT rootHereRequested(node);
    else if (chosen == fold)
        toggleCollapsed(node);
}

// Without an alignment the rows count as 0. For 100 rows of 16 the picture is 800 wide and 1600 +
// 16 + 22 = 1638 high.
QSize TreePane::pictureSize(int rowHeight) const
{
    const AlignmentPtr &a = m_painter.alignment();
    const int rows = a ? int(a->rowCount()) : 0;
    return {600 + kPictureNames, rows * rowHeight + 2 * kMargin + kScaleBarHeight};
}

// Draws in fixed black on white rather than the window's colours. Clades folded in the pane are
// folded in the picture too, because paintTree() reads the same set.
void TreePane::paintPicture(QPainter &p, QSize size, int rowHeight) const
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    if (!m_tree)
        return;
    p.setPen(Qt::black);
    const double xs = m_width > 0 ? (size.width() - kPictureNames - 2 * kMargin) / m_width : 0;
    // The row range runs from 0 to INT_MAX because a picture holds the whole tree, not the part
    // scrolled into view.
    paintTree(p, kMargin, xs, kMargin, rowHeight, 0, INT_MAX, true);
    paintScaleBar(p, kMargin, xs, size.height() - kScaleBarHeight);
}

} // namespace seqdock::ui
