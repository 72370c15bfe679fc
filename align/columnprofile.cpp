/*
 * Counts the letters in every column of an alignment and derives each column's consensus, identity
 * and number of residues. compute splits the rows into bands, one a thread, and adds up their
 * separate counts once all threads have joined. A cancel noticed by any band yields an empty
 * profile instead of partial counts.
 */
#include "align/columnprofile.h"

#include <QThread>
#include <thread>
#include <vector>

namespace seqdock
{

int ColumnProfile::letterIndex(char c)
{
    // Both cases share an index, and -1 marks a character that is not counted, such as a gap.
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c == '*')
        return 26;
    return -1;
}

ColumnProfile ColumnProfile::compute(const Alignment &alignment, int threads,
                                     const std::atomic_bool *cancel)
{
    const qsizetype columns = alignment.columnCount();
    const qsizetype rows = alignment.rowCount();
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount() - 1); // one core for the window
    // A thread a band of rows, each with counts of its own, added up at the end.
    threads = int(std::clamp<qsizetype>(rows / 256, 1, threads));
    // 1000 rows give at most 1000 / 256 = 3 bands; below 512 rows the calling thread does all the
    // work.
    std::vector<std::vector<quint32>> counts(threads);
    std::atomic_bool stopped = false;
    auto band = [&](int t) {
        std::vector<quint32> &c = counts[t];
        c.assign(size_t(columns) * kLetters, 0);
        static const auto table = [] {
            std::array<qint8, 256> m{};
            for (int i = 0; i < 256; ++i)
                m[i] = qint8(letterIndex(char(i)));
            return m;
        }();
        const qsizetype from = rows * t / threads, to = rows * (t + 1) / threads;
        for (qsizetype r = from; r < to; ++r) {
            // Polled only at row numbers divisible by 1024, to keep the check out of the cell
            // loop.
            if ((r & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed)) {
                stopped = true;
                return;
            }
            const auto *p = reinterpret_cast<const unsigned char *>(alignment.rowData(r));
            // The counts of one column lie together, so letter l of column k is at k * kLetters +
            // l.
            quint32 *col = c.data();
            for (qsizetype k = 0; k < columns; ++k, col += kLetters) {
                const int letter = table[p[k]];
                if (letter >= 0)
                    ++col[letter];
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(band, t);
    band(0);
    for (std::thread &th : pool)
        th.join();
    // Read after the joins, when no band can still be writing.
    if (stopped)
        return {};

    ColumnProfile p;
    p.m_rows = rows;
    p.m_counts = QVector<quint32>(columns * kLetters, 0);
    for (const std::vector<quint32> &c : counts)
        for (qsizetype i = 0; i < qsizetype(c.size()); ++i)
            p.m_counts[i] += c[i];
    p.m_consensus.resize(columns);
    p.m_identity.resize(columns);
    p.m_residues.resize(columns);
    for (qsizetype k = 0; k < columns; ++k) {
        quint32 best = 0, total = 0;
        int bestLetter = -1;
        for (int l = 0; l < kLetters; ++l) {
            const quint32 n = p.m_counts[k * kLetters + l];
            total += n;
            // Strictly greater, so a tie goes to the lower index: 5 A and 5 G give A.
            if (n > best) {
                best = n;
                bestLetter = l;
            }
        }
        p.m_residues[k] = total;
        p.m_consensus[k] = bestLetter < 0 ? '-' : bestLetter == 26 ? '*' : char('A' + bestLetter);
        // Divided by all rows, so gaps lower the identity: 3 L and 7 gaps give consensus L at 30.
        // The product is widened because 100 times a large count could overflow 32 bits.
        p.m_identity[k] = quint8(rows > 0 ? (qint64(best) * 100) / rows : 0);
    }
    return p;
}

} // namespace seqdock
