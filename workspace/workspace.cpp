#include "workspace/workspace.h"

#include "workspace/cleansequence.h"

#include <QElapsedTimer>
#include <QThreadPool>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <memory>

namespace seqdock
{

namespace
{
// A removal of more entries than this releases their records over the next turns of the
// event loop, a few milliseconds at a time; a smaller one releases them at once.
constexpr qsizetype kReleaseAtOnce = 4096;
constexpr size_t kReleaseSlice = 1024;
constexpr qint64 kReleaseBudgetMs = 4;
// Freed blocks of this many bytes are worth giving back to the system.
constexpr qint64 kTrimFrom = qint64(256) << 20;
} // namespace

Workspace::Workspace(QObject *parent) : QObject(parent)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(0);
    connect(&m_releaseTimer, &QTimer::timeout, this, [this] { releaseSome(); });
    m_compactTimer.setSingleShot(true);
    m_compactTimer.setInterval(0);
    connect(&m_compactTimer, &QTimer::timeout, this, [this] { compactSome(); });
}

void Workspace::releaseRecords(const qint32 *ids, size_t count, bool last)
{
    for (size_t i = 0; i < count; ++i)
        (void)m_seqs.remove(ids[i]); // every removed entry was listed, so stored
    startCompaction();
    freeReleasedBlocks(last && !m_compactTimer.isActive());
}

void Workspace::freeReleasedBlocks(bool settled)
{
    // Emptied blocks are given back on a worker thread: freeing a long record's block, or
    // many, here would hold the window for milliseconds.
    std::vector<QByteArray> blocks = m_seqs.takeReleasedBlocks();
    for (const QByteArray &block : blocks)
        m_untrimmed += block.size();
    // Blocks made by the reader's threads sit in their heaps, which keep freed memory for
    // themselves: once enough is freed, or the store has settled, it goes back to the system.
    const bool trim = m_untrimmed >= kTrimFrom || (settled && m_untrimmed > 0);
    if (blocks.empty() && !trim)
        return;
    if (trim)
        m_untrimmed = 0;
    auto released = std::make_shared<std::vector<QByteArray>>(std::move(blocks));
    QThreadPool::globalInstance()->start([released, trim] {
        released->clear();
#ifdef __GLIBC__
        if (trim)
            malloc_trim(0);
#endif
    });
}

void Workspace::startCompaction()
{
    if (!m_compactTimer.isActive() && m_seqs.needsCompaction())
        m_compactTimer.start();
}

void Workspace::compactSome()
{
    // One of the two a turn: the release's slice and a compaction slice together would hold
    // the window twice as long. The release starts compaction again when it ends.
    if (isReleasing())
        return;
    QElapsedTimer spent;
    spent.start();
    bool more = true;
    while (more && spent.elapsed() < kReleaseBudgetMs)
        more = m_seqs.compactStep();
    freeReleasedBlocks(!more);
    if (more)
        m_compactTimer.start();
}

void Workspace::compactAll()
{
    m_compactTimer.stop();
    while (m_seqs.compactStep()) {
    }
    freeReleasedBlocks(true);
}

void Workspace::releaseSome()
{
    QElapsedTimer spent;
    spent.start();
    while (m_released < m_toRelease.size()) {
        const size_t count = qMin(kReleaseSlice, m_toRelease.size() - m_released);
        releaseRecords(m_toRelease.data() + m_released, count,
                       m_released + count == m_toRelease.size());
        m_released += count;
        if (m_released < m_toRelease.size() && spent.elapsed() >= kReleaseBudgetMs) {
            m_releaseTimer.start();
            return;
        }
    }
    m_toRelease = {};
    m_released = 0;
    Q_EMIT recordsReleased();
}

void Workspace::releaseAll()
{
    m_releaseTimer.stop();
    if (isReleasing())
        releaseSome();
}

Workspace::AddResult Workspace::addSequence(QByteArrayView sequence, QByteArray name)
{
    QByteArray cleaned = cleanSequence(sequence);
    if (cleaned.isEmpty()) {
        Q_EMIT seqRefused();
        return AddResult::Refused;
    }
    const qint32 id = m_seqs.add(std::move(cleaned), std::move(name));
    if (!id) {
        Q_EMIT storeFull();
        return AddResult::StoreFull;
    }
    m_curSeqId = id;
    m_order.append(id);
    Q_EMIT seqsAdded(id, id);
    return AddResult::Added;
}

qsizetype Workspace::addCleanedBatch(std::vector<IncomingSeq> &&batch)
{
    qsizetype added = 0;
    qint32 first = 0;
    qint32 last = 0;
    auto flush = [&] {
        if (first) {
            // A range holds only stored records, so its identifiers follow each other.
            // Grown by doubling: a reserve to the exact size would copy the whole order on
            // every batch, and a read hands on many small ones.
            const qsizetype needed = m_order.size() + (last - first) + 1;
            if (needed > m_order.capacity())
                m_order.reserve(qMax(needed, 2 * m_order.capacity()));
            for (qint32 id = first; id <= last; ++id)
                m_order.append(id);
            m_curSeqId = last;
            Q_EMIT seqsAdded(first, last);
            first = last = 0;
        }
    };
    for (IncomingSeq &in : batch) {
        if (in.sequence.isEmpty()) {
            // Announce what came before, so the refusal is seen in file order.
            flush();
            Q_EMIT seqRefused();
            continue;
        }
        const qsizetype residues = in.sequence.size();
        const qint32 id = m_seqs.add(std::move(in.sequence), std::move(in.name));
        if (!id) {
            flush();
            Q_EMIT storeFull();
            return added;
        }
        if (in.qualityAt >= 0)
            m_qualities.addWritten(id, in.qualityAt, residues);
        else if (!in.quality.isEmpty())
            m_qualities.add(id, in.quality);
        if (!first)
            first = id;
        last = id;
        ++added;
    }
    flush();
    m_seqs.compressNames();
    return added;
}

qint32 Workspace::idAt(qsizetype row) const
{
    return row >= 0 && row < m_order.size() ? m_order[row] : 0;
}

qsizetype Workspace::rowOf(qint32 id) const
{
    return m_order.indexOf(id);
}

bool Workspace::modifySeq(qint32 id, QByteArrayView residues, QByteArray name)
{
    const qsizetype row = rowOf(id);
    const bool sameResidues = m_seqs.find(id).residues == cleanSequence(residues);
    if (row < 0 || !m_seqs.replace(id, cleanSequence(residues), std::move(name)))
        return false;
    if (!sameResidues)
        m_qualities.remove(id); // the letters no longer stand for these residues
    freeReleasedBlocks();
    startCompaction();
    Q_EMIT seqChanged(id, row);
    return true;
}

bool Workspace::modifySeqHandedOver(qint32 id, QByteArray &&residues, QByteArray name)
{
    const qsizetype row = rowOf(id);
    if (row < 0 || !m_seqs.contains(id))
        return false;
    cleanInPlace(residues);
    residues.squeeze();
    m_qualities.remove(id);
    (void)m_seqs.replace(id, std::move(residues), std::move(name)); // id is stored
    freeReleasedBlocks();
    startCompaction();
    Q_EMIT seqChanged(id, row);
    return true;
}

void Workspace::removeRows(const QVector<int> &rows)
{
    if (rows.isEmpty())
        return;
    Q_EMIT rowsAboutToBeRemoved(rows);
    if (!m_qualities.isEmpty())
        for (int row : rows)
            m_qualities.remove(idAt(row));
    // Many records take a while to release: their entries leave the list now, the records
    // go over the next turns of the event loop.
    if (rows.size() > kReleaseAtOnce) {
        m_toRelease.reserve(m_toRelease.size() + size_t(rows.size()));
        for (int row : rows)
            m_toRelease.push_back(idAt(row));
        if (!m_releaseTimer.isActive())
            m_releaseTimer.start();
    } else {
        std::vector<qint32> ids;
        ids.reserve(size_t(rows.size()));
        for (int row : rows)
            ids.push_back(idAt(row));
        releaseRecords(ids.data(), ids.size(), !isReleasing());
    }
    if (rows.size() == 1) {
        m_order.remove(rows.front());
    } else {
        // One compaction pass moving the runs kept between removed entries: removing entries
        // one by one would move the tail each time.
        qint32 *order = m_order.data();
        qsizetype out = rows.front();
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const qsizetype from = rows[k] + 1;
            const qsizetype to = k + 1 < rows.size() ? rows[k + 1] : m_order.size();
            if (to > from) {
                std::memmove(order + out, order + from, size_t(to - from) * sizeof(qint32));
                out += to - from;
            }
        }
        m_order.resize(out);
    }
    Q_EMIT rowsRemoved(rows);
}

} // namespace seqdock
