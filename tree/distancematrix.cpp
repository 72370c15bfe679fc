// Pairwise distances. Rows are first recoded (gaps to 0, letters to upper case) so the inner
// loop is a plain byte comparison the compiler vectorises; each row's distances to the rows
// before it are one task on the thread pool.
#include "tree/distancematrix.h"

#include "align/colourscheme.h"

#include <QtConcurrent/QtConcurrentMap>
#include <array>
#include <cmath>
#include <numeric>

namespace seqdock
{

// Computes and holds the distance between every two rows of an alignment. compute recodes the rows
// into one flat buffer, then hands each row to the thread pool, where identityDistance or
// blosumDistance compares it with the rows before it. The tasks share the buffer and the score
// table read-only, and each writes its own stretch of the triangle, so the cells need no lock.
// toPhylip writes the triangle out as a full square.
DistanceMatrix::DistanceMatrix(QStringList names)
    : m_names(std::move(names)), m_cells(size_t(m_names.size() * (m_names.size() - 1) / 2), 0.f)
{
}

namespace
{
using ScoreTable = std::array<std::array<qint8, 256>, 256>;

const ScoreTable &blosumTable()
{
    // Built once, on the first call. Row and column 0 stay zero because 0 is the gap code.
    static const ScoreTable table = [] {
        ScoreTable t{};
        for (int a = 1; a < 256; ++a)
            for (int b = 1; b < 256; ++b)
                t[a][b] = qint8(blosum62(char(a), char(b)));
        return t;
    }();
    return table;
}

float identityDistance(const quint8 *a, const quint8 *b, qsizetype columns)
{
    int same = 0, compared = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        // Single & instead of && keeps the loop free of branches. A, C, gap, G against A, T, G, G
        // compares 3 columns, 2 the same: 1 - 2/3 = 0.33.
        const int both = (a[c] != 0) & (b[c] != 0);
        compared += both;
        same += both & (a[c] == b[c]);
    }
    return compared == 0 ? 1.f : 1.f - float(same) / float(compared);
}

float blosumDistance(const quint8 *a, const quint8 *b, qsizetype columns, const ScoreTable &t)
{
    int score = 0, selfA = 0, selfB = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        if (a[c] == 0 || b[c] == 0)
            continue;
        score += t[a[c]][b[c]];
        selfA += t[a[c]][a[c]];
        selfB += t[b[c]][b[c]];
    }
    const double self = (selfA + selfB) / 2.0;
    // The result can exceed 1: A against W scores -3 with self scores 4 and 11, so 1 + 3 / 7.5 =
    // 1.4. No shared column gives self 0, caught here before the division.
    return self <= 0 ? 1.f : float(1.0 - score / self);
}
} // namespace

DistanceMatrix DistanceMatrix::compute(const Alignment &alignment, DistanceKind kind,
                                       const std::atomic_bool *cancel,
                                       const std::function<void(int)> &progress)
{
    QStringList names;
    names.reserve(alignment.rowCount());
    for (const QByteArray &n : alignment.names())
        names.append(QString::fromUtf8(n));
    DistanceMatrix m(std::move(names));
    const qsizetype rows = alignment.rowCount(), columns = alignment.columnCount();
    std::vector<quint8> coded(size_t(rows * columns));
    for (qsizetype r = 0; r < rows; ++r) {
        const char *p = alignment.rowData(r);
        quint8 *out = coded.data() + r * columns;
        for (qsizetype c = 0; c < columns; ++c)
            out[c] = Alignment::isGap(p[c]) ? 0 : quint8(QChar::toUpper(uchar(p[c])));
    }
    const ScoreTable &table = blosumTable();
    std::atomic<qsizetype> done{0};
    // At least 1, so that a single row does not divide by zero below.
    const qsizetype totalPairs = std::max<qsizetype>(1, rows * (rows - 1) / 2);
    std::atomic_int lastPercent{-1};
    // Rows last to first: the long ones start first and the short ones fill the gaps.
    std::vector<qsizetype> order(static_cast<size_t>(rows));
    std::iota(order.rbegin(), order.rend(), 0);
    QtConcurrent::blockingMap(order, [&](qsizetype a) {
        // Checked once a row, so a row already begun is finished; skipped rows keep zeros, and the
        // check after the loop discards them.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return;
        const quint8 *ra = coded.data() + a * columns;
        // Row 3 starts at cell 3 * 2 / 2 = 3 and fills cells 3 to 5.
        float *out = m.m_cells.data() + index(a, 0);
        for (qsizetype b = 0; b < a; ++b) {
            const quint8 *rb = coded.data() + b * columns;
            out[b] = kind == DistanceKind::PercentIdentity ? identityDistance(ra, rb, columns)
                                                           : blosumDistance(ra, rb, columns, table);
        }
        // Row a adds a pairs. With 4 rows finishing in the order 3, 2, 1, the percents are 50, 83
        // and 100.
        const qsizetype now = done.fetch_add(a) + a;
        const int percent = int(now * 100 / totalPairs);
        // Runs on the thread that finished the row, so progress must bear calls from several
        // threads at once and percents out of order.
        if (progress && percent != lastPercent.exchange(percent))
            progress(percent);
    });
    if (cancel && cancel->load())
        return {};
    return m;
}

QByteArray DistanceMatrix::toPhylip() const
{
    QByteArray out = QByteArray::number(size()) + '\n';
    for (qsizetype a = 0; a < size(); ++a) {
        out += m_names[a].toUtf8();
        for (qsizetype b = 0; b < size(); ++b) {
            out += ' ';
            // Nine significant digits are enough to read the same float back.
            out += QByteArray::number(double(at(a, b)), 'g', 9);
        }
        out += '\n';
    }
    return out;
}

} // namespace seqdock
