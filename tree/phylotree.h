// PhyloTree: a tree of named leaves with branch lengths, support values and comments, held as
// a flat list of nodes, with the rootings and clade queries the tree pane and jobs need.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace seqdock
{

struct TreeNode {
    QString name;                  // a leaf's name, or an internal label that is not a number
    double length = 0;             // length of the branch above the node
    bool hasLength = false;        // a length was given (Newick ":x")
    std::optional<double> support; // an internal node's numeric label
    QString comment;               // the text of "[...]" comments, without the brackets
    int parent = -1;
    QVector<int> children;
    bool isLeaf() const { return children.isEmpty(); }
};

class PhyloTree
{
public:
    /// An empty tree; addNode(-1) makes its root.
    PhyloTree() = default;

    /// Adds a node below parent (-1 for the root, which must come first) and returns its index.
    int addNode(int parent);
    int root() const { return m_nodes.isEmpty() ? -1 : 0; }
    int nodeCount() const { return int(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    const TreeNode &node(int index) const { return m_nodes.at(index); }
    TreeNode &node(int index) { return m_nodes[index]; }

    /// Every node with each parent before its children, children in their order.
    QVector<int> preorder() const;
    /// The leaves in drawing order (top to bottom).
    QVector<int> leaves() const;
    /// The leaves' names in drawing order.
    QStringList leafNames() const;
    /// The leaves at or below node, in drawing order.
    QVector<int> cladeLeaves(int node) const;
    /// Distance from the root to node along branch lengths.
    double rootDistance(int node) const;
    /// The largest root-to-leaf distance.
    double height() const;

    /// The same tree rooted on the branch above node, the new root halfway along it (at
    /// fraction of the branch from node upwards when given). The old root disappears when it
    /// is left with one child, as does a root that had one child (and a chain of such below
    /// it); a branch on such a chain roots the tree at the chain's end. node must not be the
    /// root.
    [[nodiscard]] PhyloTree rootedAbove(int node, double fraction = 0.5) const;
    /// The same tree rooted halfway along its longest leaf-to-leaf path. A tree of fewer than
    /// two leaves is returned unchanged.
    [[nodiscard]] PhyloTree midpointRooted() const;
    /// The same tree with the children of node in reverse order.
    void reverseChildren(int node);

private:
    // A copy of the clade below top, top its root.
    PhyloTree subtree(int top) const;

    QVector<TreeNode> m_nodes;
};

} // namespace seqdock
