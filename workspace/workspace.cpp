#include "workspace/workspace.h"

#include "workspace/cleanseq.h"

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
