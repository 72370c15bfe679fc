// Reshaping the cell block in place: columns and rows taken out or put back by moving cells
// forwards or backwards inside the one block, so an edit on a large alignment needs no second
// copy of it. Columns added or taken off at a row's end use its spare cells, so only the rows
// themselves move when that room runs out.
#include "align/alignment.h"

#include <QThread>
#include <algorithm>
#include <barrier>
#include <cstring>
#include <thread>
#include <vector>

namespace seqdock
{

namespace
{
// Threads for moving this many bytes: one for a small block; for a large one a few, so the
// window waits less, leaving a core to the rest of the desktop.
int threadsFor(qsizetype bytes)
{
    return bytes < (qsizetype(8) << 20) ? 1 : std::clamp(QThread::idealThreadCount() - 1, 1, 4);
}

// work(part, parts) on parts threads, the caller's one of them.
template <class Work> void onThreads(int parts, const Work &work)
{
    std::vector<std::thread> pool;
    for (int i = 1; i < parts; ++i)
        pool.emplace_back([&work, i, parts] { work(i, parts); });
    work(0, parts);
    for (std::thread &t : pool)
        t.join();
}

// move(r) for every row whose cells stand on their own, each touching its row alone.
template <class Move> void eachRow(qsizetype rows, qsizetype stride, const Move &move)
{
    onThreads(threadsFor(rows * stride), [&](int part, int parts) {
        for (qsizetype r = rows * part / parts; r < rows * (part + 1) / parts; ++r)
            move(r);
    });
}

// move(r) takes row r from r * from to r * to (to > from) in place. Rows go last first; on a
// large block in bands whose new places lie past the old places of every row below them, so
// the rows of one band move at once on several threads and nothing is overwritten unread.
// The bands shrink towards the first row, where the last few go one by one.
template <class Move> void eachRowUp(qsizetype rows, qsizetype from, qsizetype to, const Move &move)
{
    const int parts = threadsFor(rows * to);
    std::vector<qsizetype> bounds{rows};
    while (parts > 1) {
        const qsizetype b = bounds.back(), below = (b * from + to - 1) / to;
        if (b - below < 256 * parts)
            break;
        bounds.push_back(below);
    }
    std::barrier sync(parts);
    onThreads(parts, [&](int part, int n) {
        for (size_t i = 0; i + 1 < bounds.size(); ++i) {
            const qsizetype lo = bounds[i + 1], size = bounds[i] - lo;
            for (qsizetype r = lo + size * (part + 1) / n - 1; r >= lo + size * part / n; --r)
                move(r);
            sync.arrive_and_wait();
        }
    });
    for (qsizetype r = bounds.back() - 1; r >= 0; --r)
        move(r);
}
} // namespace

void Alignment::insertColumns(const QVector<qsizetype> &positions, QByteArrayView cells, char fill)
{
    const qsizetype k = positions.size(), rows = rowCount(), oldW = m_columns, newW = oldW + k;
    if (k == 0)
        return;
    Q_ASSERT(cells.isEmpty() || cells.size() == rows * k);
    const qsizetype oldStride = m_stride;
    if (newW > m_stride) {
        // Each row gets room for a sixteenth more columns than asked: gaps typed one after
        // another then fill the spare cells of every row without moving the rows again. The
        // block grows by realloc, which on a large block remaps its pages without copying.
        const qsizetype stride = newW + std::max<qsizetype>(k, newW / 16);
        m_cells.reserve(rows * stride);
        m_cells.resize(rows * stride);
        m_stride = stride;
    }
    char *base = m_cells.data();
    // Right to left within a row: every cell moves to a place at or after its own. The runs of
    // cells between new columns move whole.
    auto moveRow = [&](qsizetype r) {
        const char *src = base + r * oldStride;
        char *dst = base + r * m_stride;
        qsizetype from = oldW, to = newW;
        for (qsizetype p = k - 1; p >= 0; --p) {
            const qsizetype run = to - 1 - positions[p];
            from -= run;
            to -= run;
            if (run > 0 && dst + to != src + from)
                std::memmove(dst + to, src + from, size_t(run));
            dst[--to] = cells.isEmpty() ? fill : cells[r * k + p];
        }
        if (dst != src)
            std::memmove(dst, src, size_t(from));
    };
    if (m_stride == oldStride)
        eachRow(rows, m_stride, moveRow);
    else
        eachRowUp(rows, oldStride, m_stride, moveRow);
    m_columns = newW;
}

QByteArray Alignment::removeColumns(const QVector<qsizetype> &positions)
{
    const qsizetype k = positions.size(), rows = rowCount(), oldW = m_columns, newW = oldW - k;
    QByteArray removed;
    if (k == 0)
        return removed;
    removed.resize(rows * k);
    // The rows keep their places while the spare room stays small, so taking a column off
    // the end and putting it back (as an insert and its undo do) moves no other cells.
    const qsizetype oldStride = m_stride;
    if (m_stride - newW > std::max<qsizetype>(16, newW / 8))
        m_stride = newW + newW / 16;
    char *base = m_cells.data(), *out = removed.data();
    // Left to right within a row: every cell moves to a place at or before its own, the runs
    // between removed columns whole.
    auto moveRow = [&](qsizetype r) {
        const char *src = base + r * oldStride;
        char *dst = base + r * m_stride;
        qsizetype from = 0, to = 0;
        for (qsizetype p = 0; p < k; ++p) {
            const qsizetype run = positions[p] - from;
            if (run > 0 && dst + to != src + from)
                std::memmove(dst + to, src + from, size_t(run));
            to += run;
            out[r * k + p] = src[positions[p]];
            from = positions[p] + 1;
        }
        if (dst + to != src + from)
            std::memmove(dst + to, src + from, size_t(oldW - from));
    };
    if (m_stride == oldStride) {
        eachRow(rows, m_stride, moveRow);
    } else {
        // Rows closer together: first row first, each to a place at or before its own.
        for (qsizetype r = 0; r < rows; ++r)
            moveRow(r);
    }
    m_columns = newW;
    m_cells.truncate(rows * m_stride);
    return removed;
}

void Alignment::insertRows(const QVector<qsizetype> &positions, const QVector<QByteArray> &names,
                           QByteArrayView cells)
{
    const qsizetype k = positions.size(), oldRows = rowCount(), newRows = oldRows + k;
    if (k == 0)
        return;
    Q_ASSERT(names.size() == k && cells.size() == k * m_columns);
    m_cells.resize(newRows * m_stride);
    char *base = m_cells.data();
    // Last run first: the rows between two new ones are next to each other before and after,
    // so each run moves up whole, in one move.
    for (qsizetype p = k - 1; p >= 0; --p) {
        const qsizetype end = p + 1 < k ? positions[p + 1] : newRows;
        const qsizetype run = end - positions[p] - 1;
        if (run > 0)
            std::memmove(base + (positions[p] + 1) * m_stride, base + (positions[p] - p) * m_stride,
                         size_t(run * m_stride));
        std::memcpy(base + positions[p] * m_stride, cells.data() + p * m_columns,
                    size_t(m_columns));
    }
    QVector<QByteArray> allNames(newRows);
    qsizetype from = oldRows, p = k - 1;
    for (qsizetype to = newRows - 1; to >= 0; --to)
        allNames[to] = p >= 0 && positions[p] == to ? names[p--] : std::move(m_names[--from]);
    m_names = std::move(allNames);
}

QByteArray Alignment::removeRows(const QVector<qsizetype> &positions)
{
    const qsizetype k = positions.size(), oldRows = rowCount();
    QByteArray removed;
    if (k == 0)
        return removed;
    removed.resize(k * m_columns);
    char *base = m_cells.data();
    // First run first: each removed row is kept aside before the run after it moves down
    // whole over it.
    qsizetype to = positions[0];
    for (qsizetype p = 0; p < k; ++p) {
        std::memcpy(removed.data() + p * m_columns, base + positions[p] * m_stride,
                    size_t(m_columns));
        const qsizetype start = positions[p] + 1, end = p + 1 < k ? positions[p + 1] : oldRows;
        if (end > start)
            std::memmove(base + to * m_stride, base + start * m_stride,
                         size_t((end - start) * m_stride));
        to += end - start;
    }
    QVector<QByteArray> kept;
    kept.reserve(oldRows - k);
    for (qsizetype r = 0, p = 0; r < oldRows; ++r) {
        if (p < k && positions[p] == r)
            ++p;
        else
            kept.append(std::move(m_names[r]));
    }
    m_names = std::move(kept);
    m_cells.truncate(m_names.size() * m_stride);
    return removed;
}

void Alignment::permuteRows(const QVector<qsizetype> &order)
{
    const qsizetype rows = rowCount();
    Q_ASSERT(order.size() == rows);
    // Follow each cycle of the permutation with one row held aside.
    QVector<bool> placed(rows, false);
    QByteArray held(m_columns, '\0');
    char *base = m_cells.data();
    QVector<QByteArray> names(rows);
    for (qsizetype r = 0; r < rows; ++r)
        names[r] = m_names[order[r]];
    for (qsizetype start = 0; start < rows; ++start) {
        if (placed[start] || order[start] == start) {
            placed[start] = true;
            continue;
        }
        std::memcpy(held.data(), base + start * m_stride, size_t(m_columns));
        qsizetype at = start;
        while (true) {
            placed[at] = true;
            const qsizetype from = order[at];
            if (from == start) {
                std::memcpy(base + at * m_stride, held.constData(), size_t(m_columns));
                break;
            }
            std::memcpy(base + at * m_stride, base + from * m_stride, size_t(m_columns));
            at = from;
        }
    }
    m_names = std::move(names);
}

} // namespace seqdock
