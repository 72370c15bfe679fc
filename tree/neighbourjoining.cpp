// The working matrix is one triangle of floats whose first `active` slots are the clusters
// still open: a join puts the new cluster in the lower slot and moves the last slot into the
// higher one, so every scan runs over contiguous memory without skipping closed slots.
#include "tree/neighbourjoining.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <limits>
#include <numeric>

namespace seqdock
{

namespace
{
struct Join {
    int a = -1, b = -1;
    double q = std::numeric_limits<double>::infinity();
};

// A cluster built so far: a leaf (row) or the join of two or three others.
struct Cluster {
    QVector<int> children;
    QVector<double> lengths;
    int row = -1;
};

class Joiner
{
public:
    Joiner(std::vector<float> triangle, int size)
        : m_d(std::move(triangle)), m_active(size), m_slot(size), m_r(size_t(size), 0.0)
    {
        for (int i = 0; i < m_active; ++i) {
            m_slot[i] = i;
            Cluster leaf;
            leaf.row = i;
            m_clusters.append(leaf);
        }
        for (int a = 1; a < m_active; ++a)
            for (int b = 0; b < a; ++b) {
                m_r[a] += d(a, b);
                m_r[b] += d(a, b);
            }
        // Later distances are averages of these less a share of one: never larger in size.
        for (float v : m_d)
            m_dmax = std::max(m_dmax, double(std::abs(v)));
    }

    int active() const { return m_active; }
    Join best() const;
    void join(const Join &j);
    int finish();
    const QVector<Cluster> &clusters() const { return m_clusters; }

private:
    float &d(int a, int b) { return a > b ? m_d[idx(a, b)] : m_d[idx(b, a)]; }
    float d(int a, int b) const { return a > b ? m_d[idx(a, b)] : m_d[idx(b, a)]; }
    static size_t idx(int a, int b) { return size_t(a) * size_t(a - 1) / 2 + size_t(b); }
    Join bestInRow(int a) const;
    // The least k * d - r over row a in floats, vectorised: a first look that is exact to
    // within rounding.
    float roughRowMin(int a, float k) const;

    std::vector<float> m_d;
    int m_active;
    QVector<int> m_slot; // the cluster in each slot
    std::vector<double> m_r;
    mutable std::vector<float> m_rf;
    double m_dmax = 0; // m_r in floats for the first look
    QVector<Cluster> m_clusters;
};

Join Joiner::bestInRow(int a) const
{
    const double k = m_active - 2;
    const float *row = m_d.data() + idx(a, 0);
    const double *r = m_r.data();
    Join j;
    for (int b = 0; b < a; ++b) {
        const double q = k * row[b] - r[b];
        if (q < j.q) {
            j.q = q;
            j.b = b;
        }
    }
    j.a = a;
    j.q -= r[a];
    return j;
}

float Joiner::roughRowMin(int a, float k) const
{
    const float *row = m_d.data() + idx(a, 0);
    const float *r = m_rf.data();
    float least = std::numeric_limits<float>::infinity();
#pragma omp simd reduction(min : least)
    for (int b = 0; b < a; ++b)
        least = std::min(least, k * row[b] - r[b]);
    return least;
}

Join Joiner::best() const
{
    // First every row's least value in floats, vectorised and spread over the cores; then
    // the rows within rounding of the least of all are searched exactly in doubles, so the
    // pair chosen is the one a full search in doubles chooses.
    m_rf.resize(size_t(m_active));
    double rmax = 0;
    for (int a = 0; a < m_active; ++a) {
        m_rf[size_t(a)] = float(m_r[size_t(a)]);
        rmax = std::max(rmax, std::abs(m_r[size_t(a)]));
    }
    const float k = float(m_active - 2);
    std::vector<float> rough(static_cast<size_t>(m_active), 0.f);
    const int tasks = m_active < 300 ? 1 : QThreadPool::globalInstance()->maxThreadCount();
    QVector<int> starts(tasks);
    std::iota(starts.begin(), starts.end(), 0);
    auto scan = [&](int t) {
        for (int a = m_active - 1 - t; a >= 1; a -= tasks)
            rough[size_t(a)] = roughRowMin(a, k) - m_rf[size_t(a)];
    };
    if (tasks == 1)
        scan(0);
    else
        QtConcurrent::blockingMap(starts, scan);
    float least = std::numeric_limits<float>::infinity();
    for (int a = 1; a < m_active; ++a)
        least = std::min(least, rough[size_t(a)]);
    // Each float step rounds by at most a unit in the 24th bit of the largest magnitude in
    // it; a few such steps stay far inside this slack.
    const double slack = 1e-5 * (double(k) * m_dmax + 2 * rmax + 1);
    Join best;
    for (int a = 1; a < m_active; ++a)
        if (rough[size_t(a)] <= least + slack) {
            const Join j = bestInRow(a);
            if (j.q < best.q || (j.q == best.q && j.a < best.a))
                best = j;
        }
    return best;
}

void Joiner::join(const Join &j)
{
    const int a = j.a, b = j.b, n = m_active;
    const double dab = d(a, b);
    const double la = dab / 2 + (m_r[a] - m_r[b]) / (2.0 * (n - 2));
    Cluster u;
    u.children = {m_slot[b], m_slot[a]};
    u.lengths = {std::max(0.0, dab - la), std::max(0.0, la)};
    m_clusters.append(u);
    // The new cluster takes slot b; distances to it replace b's.
    double ru = 0;
    for (int k = 0; k < n; ++k) {
        if (k == a || k == b)
            continue;
        const double dak = d(a, k), dbk = d(b, k);
        const double duk = (dak + dbk - dab) / 2;
        m_r[k] += duk - dak - dbk;
        ru += duk;
        d(b, k) = float(duk);
    }
    m_r[b] = ru;
    m_slot[b] = int(m_clusters.size()) - 1;
    // The last slot moves into a.
    const int last = n - 1;
    if (a != last) {
        for (int k = 0; k < last; ++k)
            if (k != a)
                d(a, k) = d(last, k);
        m_r[a] = m_r[last];
        m_slot[a] = m_slot[last];
    }
    m_active = n - 1;
}

int Joiner::finish()
{
    Cluster root;
    if (m_active == 1)
        return m_slot[0];
    if (m_active == 2) {
        root.children = {m_slot[0], m_slot[1]};
        root.lengths = {d(0, 1) / 2.0, d(0, 1) / 2.0};
    } else {
        const double d01 = d(0, 1), d02 = d(0, 2), d12 = d(1, 2);
        root.children = {m_slot[0], m_slot[1], m_slot[2]};
        root.lengths = {std::max(0.0, (d01 + d02 - d12) / 2), std::max(0.0, (d01 + d12 - d02) / 2),
                        std::max(0.0, (d02 + d12 - d01) / 2)};
    }
    m_clusters.append(root);
    return int(m_clusters.size()) - 1;
}

PhyloTree buildTree(const QVector<Cluster> &clusters, int top, const QStringList &names)
{
    PhyloTree tree;
    struct Step {
        int cluster, parent;
        double length;
    };
    QVector<Step> stack{{top, -1, 0}};
    while (!stack.isEmpty()) {
        const Step s = stack.takeLast();
        const int n = tree.addNode(s.parent);
        const Cluster &c = clusters[s.cluster];
        if (s.parent >= 0) {
            tree.node(n).length = s.length;
            tree.node(n).hasLength = true;
        }
        if (c.row >= 0)
            tree.node(n).name = names[c.row];
        for (qsizetype i = c.children.size() - 1; i >= 0; --i)
            stack.append({c.children[i], n, c.lengths[i]});
    }
    return tree;
}
} // namespace

PhyloTree neighbourJoining(DistanceMatrix matrix, const std::atomic_bool *cancel,
                           const std::function<void(int)> &progress)
{
    if (matrix.size() == 0)
        return {};
    const int size = int(matrix.size());
    Joiner joiner(matrix.takeTriangle(), size);
    const double total = double(matrix.size()) * matrix.size() * matrix.size();
    int lastPercent = -1;
    while (joiner.active() > 3) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        joiner.join(joiner.best());
        if (progress) {
            // The work left goes with the cube of the clusters left.
            const double left = double(joiner.active()) * joiner.active() * joiner.active();
            const int percent = int(100 * (1 - left / total));
            if (percent != lastPercent)
                progress(lastPercent = percent);
        }
    }
    const int top = joiner.finish();
    return buildTree(joiner.clusters(), top, matrix.names());
}

} // namespace seqdock
