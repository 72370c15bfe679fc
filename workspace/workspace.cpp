#include "workspace/workspace.h"

#include "workspace/cleanseq.h"

#include <QThreadPool>
#include <cstring>
#include <memory>

Workspace::Workspace(QObject *parent) : QObject(parent) {}

Workspace::AddResult Workspace::AddSeqToList(QByteArrayView sequence, QByteArray name)
{
    QByteArray cleaned = CleanSeq(sequence);
    if (cleaned.isEmpty()) {
        Q_EMIT seqRefused();
        return AddResult::Refused;
    }
    seq *record = m_seqs.Add(std::move(cleaned), std::move(name));
    if (!record) {
        Q_EMIT storeFull();
        return AddResult::StoreFull;
    }
    m_curSeqId = record->seqid;
    m_order.append(record->seqid);
    Q_EMIT seqsAdded(record->seqid, record->seqid);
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
        seq *record = m_seqs.Add(std::move(in.sequence), std::move(in.name));
        if (!record) {
            flush();
            Q_EMIT storeFull();
            return added;
        }
        if (!first)
            first = record->seqid;
        last = record->seqid;
        ++added;
    }
    flush();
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
    seq *record = row >= 0 ? m_seqs.GetSeq(id) : nullptr;
    if (!record)
        return false;
    record->seqSequence = CleanSeq(residues);
    record->seqSeqname = std::move(name);
    Q_EMIT seqChanged(id, row);
    return true;
}

bool Workspace::modifySeqHandedOver(qint32 id, QByteArray &&residues, QByteArray name)
{
    const qsizetype row = rowOf(id);
    seq *record = row >= 0 ? m_seqs.GetSeq(id) : nullptr;
    if (!record)
        return false;
    cleanInPlace(residues);
    residues.squeeze();
    record->seqSequence = std::move(residues);
    record->seqSeqname = std::move(name);
    Q_EMIT seqChanged(id, row);
    return true;
}

void Workspace::removeRows(const QVector<int> &rows)
{
    if (rows.isEmpty())
        return;
    Q_EMIT rowsAboutToBeRemoved(rows);
    // The bytes of many records are given back on a worker thread: freeing a hundred thousand
    // of them here would hold the window for tens of milliseconds.
    auto released = std::make_shared<std::vector<QByteArray>>();
    if (rows.size() > 64)
        released->reserve(size_t(rows.size()) * 2);
    for (int row : rows) {
        const qint32 id = idAt(row);
        if (rows.size() > 64) {
            if (seq *record = m_seqs.GetSeq(id)) {
                released->push_back(std::move(record->seqSequence));
                released->push_back(std::move(record->seqSeqname));
            }
        }
        (void)m_seqs.Delete(id); // every row is listed, so stored
    }
    if (!released->empty())
        QThreadPool::globalInstance()->start([released] { released->clear(); });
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
