// Each split is a bit set of the leaves on one side, turned so the first leaf by name is
// never in it: a split and its complement are then the same key whatever the rooting.
#include "tree/robinsonfoulds.h"

#include <QHash>
#include <QSet>

namespace seqdock
{

namespace
{
// The non-trivial splits of tree with leaves numbered by index.
QSet<QByteArray> splits(const PhyloTree &tree, const QHash<QString, int> &index)
{
    const int leaves = int(index.size());
    const qsizetype bytes = (leaves + 7) / 8;
    QVector<QByteArray> below(tree.nodeCount());
    QVector<int> counts(tree.nodeCount(), 0);
    const QVector<int> order = tree.preorder();
    QSet<QByteArray> out;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const int n = *it;
        QByteArray bits(bytes, '\0');
        const TreeNode &node = tree.node(n);
        if (node.isLeaf()) {
            const int i = index.value(node.name);
            bits[i / 8] = char(bits[i / 8] | (1 << (i % 8)));
            counts[n] = 1;
        }
        for (int c : node.children) {
            for (qsizetype k = 0; k < bytes; ++k)
                bits[k] = char(bits[k] | below[c][k]);
            counts[n] += counts[c];
            below[c].clear(); // a child's bits are needed once
        }
        if (counts[n] > 1 && counts[n] < leaves - 1 && n != tree.root()) {
            QByteArray key = bits;
            if (key[0] & 1) {
                for (qsizetype k = 0; k < bytes; ++k)
                    key[k] = char(~key[k]);
                if (leaves % 8) // bits past the last leaf stay 0
                    key[bytes - 1] = char(key[bytes - 1] & ((1 << (leaves % 8)) - 1));
            }
            out.insert(key);
        }
        below[n] = std::move(bits);
    }
    return out;
}

QStringList sortedLeaves(const PhyloTree &tree, QStringList *repeated)
{
    QStringList names = tree.leafNames();
    names.sort();
    for (qsizetype i = 1; i < names.size(); ++i)
        if (names[i] == names[i - 1] && !repeated->contains(names[i]))
            repeated->append(names[i]);
    return names;
}
} // namespace

RobinsonFoulds robinsonFoulds(const PhyloTree &first, const PhyloTree &second)
{
    RobinsonFoulds r;
    QStringList repeated;
    const QStringList a = sortedLeaves(first, &repeated);
    const QStringList b = sortedLeaves(second, &repeated);
    if (!repeated.isEmpty()) {
        r.error = QStringLiteral("Leaf names are repeated: %1").arg(repeated.join(u", "));
        return r;
    }
    const QSet<QString> setA(a.cbegin(), a.cend()), setB(b.cbegin(), b.cend());
    for (const QString &n : a)
        if (!setB.contains(n))
            r.onlyFirst.append(n);
    for (const QString &n : b)
        if (!setA.contains(n))
            r.onlySecond.append(n);
    if (!r.onlyFirst.isEmpty() || !r.onlySecond.isEmpty()) {
        r.error = QStringLiteral("The trees have different leaves");
        return r;
    }
    QHash<QString, int> index;
    for (int i = 0; i < a.size(); ++i)
        index.insert(a[i], i);
    const QSet<QByteArray> sa = splits(first, index), sb = splits(second, index);
    int shared = 0;
    for (const QByteArray &s : sa)
        shared += sb.contains(s) ? 1 : 0;
    r.distance = int(sa.size() + sb.size()) - 2 * shared;
    r.maximum = int(sa.size() + sb.size());
    return r;
}

} // namespace seqdock
