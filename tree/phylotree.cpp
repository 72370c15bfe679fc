// PhyloTree's traversals and rootings. Rooting rebuilds the node list from the new root so
// that the root stays node 0 and parents stay before children.
#include "tree/phylotree.h"

#include <algorithm>

namespace seqdock
{

int PhyloTree::addNode(int parent)
{
    Q_ASSERT(parent >= 0 || m_nodes.isEmpty());
    TreeNode n;
    n.parent = parent;
    m_nodes.append(n);
    const int index = int(m_nodes.size()) - 1;
    if (parent >= 0)
        m_nodes[parent].children.append(index);
    return index;
}

QVector<int> PhyloTree::preorder() const
{
    QVector<int> order;
    if (isEmpty())
        return order;
    order.reserve(m_nodes.size());
    QVector<int> stack{0};
    while (!stack.isEmpty()) {
        const int n = stack.takeLast();
        order.append(n);
        const auto &kids = m_nodes[n].children;
        for (auto it = kids.crbegin(); it != kids.crend(); ++it)
            stack.append(*it);
    }
    return order;
}

QVector<int> PhyloTree::cladeLeaves(int node) const
{
    QVector<int> out;
    QVector<int> stack{node};
    while (!stack.isEmpty()) {
        const int n = stack.takeLast();
        const auto &kids = m_nodes[n].children;
        if (kids.isEmpty())
            out.append(n);
        for (auto it = kids.crbegin(); it != kids.crend(); ++it)
            stack.append(*it);
    }
    return out;
}

QVector<int> PhyloTree::leaves() const
{
    return isEmpty() ? QVector<int>{} : cladeLeaves(0);
}

QStringList PhyloTree::leafNames() const
{
    QStringList names;
    for (int leaf : leaves())
        names.append(m_nodes[leaf].name);
    return names;
}

double PhyloTree::rootDistance(int node) const
{
    double d = 0;
    for (int n = node; n > 0; n = m_nodes[n].parent)
        d += m_nodes[n].length;
    return d;
}

double PhyloTree::height() const
{
    // Parents come before children, so one pass fills every depth.
    QVector<double> depth(m_nodes.size(), 0);
    double best = 0;
    for (int n = 1; n < m_nodes.size(); ++n) {
        depth[n] = depth[m_nodes[n].parent] + m_nodes[n].length;
        best = std::max(best, depth[n]);
    }
    return best;
}

void PhyloTree::reverseChildren(int node)
{
    std::reverse(m_nodes[node].children.begin(), m_nodes[node].children.end());
}

namespace
{
// The node's neighbours in the unrooted sense: its children and its parent.
QVector<int> neighbours(const QVector<TreeNode> &nodes, int n)
{
    QVector<int> out = nodes[n].children;
    if (nodes[n].parent >= 0)
        out.append(nodes[n].parent);
    return out;
}

// Length of the branch between two adjacent nodes.
double edgeLength(const QVector<TreeNode> &nodes, int a, int b)
{
    return nodes[a].parent == b ? nodes[a].length : nodes[b].length;
}
} // namespace

PhyloTree PhyloTree::subtree(int top) const
{
    PhyloTree out;
    QVector<int> copyOf(m_nodes.size(), -1);
    for (int n : preorder()) {
        const bool inside = n == top || (n != 0 && copyOf[m_nodes[n].parent] >= 0);
        if (!inside)
            continue;
        copyOf[n] = out.addNode(n == top ? -1 : copyOf[m_nodes[n].parent]);
        TreeNode &c = out.m_nodes[copyOf[n]];
        const QVector<int> kids = c.children;
        c = m_nodes[n];
        c.children = kids;
        c.parent = n == top ? -1 : copyOf[m_nodes[n].parent];
        if (n == top) {
            c.length = 0;
            c.hasLength = false;
        }
    }
    return out;
}

PhyloTree PhyloTree::rootedAbove(int node, double fraction) const
{
    Q_ASSERT(node > 0 && node < nodeCount());
    // A root with a single child, and a chain of such below it, hangs on nothing: the tree
    // proper starts at the first node below with another number of children.
    QVector<bool> hanging(m_nodes.size(), false);
    int top = 0;
    while (m_nodes[top].children.size() == 1) {
        hanging[top] = true;
        top = m_nodes[top].children.first();
    }
    if (hanging[node] || node == top)
        return subtree(top);
    const int above = m_nodes[node].parent;
    const double length = m_nodes[node].length;
    PhyloTree out;
    const int root = out.addNode(-1);
    // Walk the unrooted tree from the new root, copying each node under the one it was
    // reached from; a node reached through its old child gets that child's branch.
    struct Step {
        int from, to, outParent;
        double length;
        bool hasLength;
    };
    QVector<Step> stack{{-1, above, root, length * (1 - fraction), m_nodes[node].hasLength},
                        {-1, node, root, length * fraction, m_nodes[node].hasLength}};
    while (!stack.isEmpty()) {
        const Step s = stack.takeLast();
        const TreeNode &src = m_nodes[s.to];
        QVector<int> next;
        for (int nb : neighbours(m_nodes, s.to))
            if (nb != s.from && !hanging[nb] && !(s.from == -1 && (nb == node || nb == above)))
                next.append(nb);
        // The old root left with one neighbour joins its two branches into one.
        if (s.to == top && next.size() == 1) {
            const int only = next.first();
            stack.append(
                {s.to, only, s.outParent, s.length + edgeLength(m_nodes, s.to, only), s.hasLength});
            continue;
        }
        const int copy = out.addNode(s.outParent);
        TreeNode &c = out.m_nodes[copy];
        c.name = src.name;
        c.comment = src.comment;
        c.length = s.length;
        c.hasLength = s.hasLength;
        // A support belongs to the branch: when the walk turns upwards the branch of the node
        // reached is the old child's.
        c.support =
            (s.from >= 0 && m_nodes[s.from].parent == s.to) ? m_nodes[s.from].support : src.support;
        if (s.from == -1)
            c.support = m_nodes[node].support;
        for (auto it = next.crbegin(); it != next.crend(); ++it) {
            const int nb = *it;
            stack.append({s.to, nb, copy, edgeLength(m_nodes, s.to, nb),
                          m_nodes[m_nodes[nb].parent == s.to ? nb : s.to].hasLength});
        }
    }
    return out;
}

PhyloTree PhyloTree::midpointRooted() const
{
    const QVector<int> leafList = leaves();
    if (leafList.size() < 2)
        return *this;
    // Distances from one node to every other over the unrooted tree.
    auto farthest = [this](int from, QVector<int> &via) {
        // Lengths may be negative (as some programs write): "seen" is kept apart.
        QVector<double> dist(m_nodes.size(), 0);
        QVector<bool> seen(m_nodes.size(), false);
        via.fill(-1, m_nodes.size());
        seen[from] = true;
        QVector<int> stack{from};
        while (!stack.isEmpty()) {
            const int n = stack.takeLast();
            for (int nb : neighbours(m_nodes, n))
                if (!seen[nb]) {
                    seen[nb] = true;
                    dist[nb] = dist[n] + edgeLength(m_nodes, n, nb);
                    via[nb] = n;
                    stack.append(nb);
                }
        }
        int best = from;
        for (int n = 0; n < m_nodes.size(); ++n)
            if (m_nodes[n].isLeaf() && dist[n] > dist[best])
                best = n;
        return std::pair{best, dist[best]};
    };
    QVector<int> via;
    const int a = farthest(leafList.first(), via).first;
    const auto [b, span] = farthest(a, via);
    // Walk back from b towards a until half the span is passed.
    double walked = 0;
    int n = b;
    while (via[n] >= 0) {
        const int up = via[n];
        const double len = edgeLength(m_nodes, n, up);
        if (walked + len >= span / 2) {
            const double into = span / 2 - walked; // from n towards up
            // The branch is stored on the lower of the two nodes.
            if (m_nodes[n].parent == up)
                return rootedAbove(n, len > 0 ? into / len : 0.5);
            return rootedAbove(up, len > 0 ? 1 - into / len : 0.5);
        }
        walked += len;
        n = up;
    }
    return *this;
}

} // namespace seqdock
