#include "workspace/seqs.h"

seq *seqs::Add(QByteArray sequence, QByteArray name)
{
    if (m_idCounter == MaxId)
        return nullptr;
    ++m_idCounter;
    if (isBlankName(name)) {
        ++m_nameCounter;
        name = "seq" + QByteArray::number(m_nameCounter);
    }
    seq &record = m_records.emplace_back();
    record.seqid = m_idCounter;
    record.seqSeqname = std::move(name);
    record.seqSequence = std::move(sequence);
    ++m_count;
    return &record;
}

qint32 seqs::keyToId(QStringView key)
{
    if (key.isEmpty() || key.size() > 10 || key.front() == u'0')
        return 0;
    qint64 value = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= MaxId ? qint32(value) : 0;
}

bool seqs::isBlankName(QByteArrayView name)
{
    for (char c : name)
        if (c != ' ')
            return false;
    return true;
}

seq *seqs::GetSeq(QStringView key)
{
    return GetSeq(keyToId(key));
}

seq *seqs::GetSeq(qint32 id)
{
    if (id < m_firstId || id > m_idCounter)
        return nullptr;
    seq &record = m_records[size_t(id - m_firstId)];
    return record.seqid == 0 ? nullptr : &record;
}

const seq *seqs::GetSeq(qint32 id) const
{
    return const_cast<seqs *>(this)->GetSeq(id);
}

bool seqs::Delete(QStringView key)
{
    return Delete(keyToId(key));
}

bool seqs::Delete(qint32 id)
{
    seq *record = GetSeq(id);
    if (!record)
        return false;
    // The slot stays so that identifiers keep their index; its bytes are released.
    *record = seq{};
    --m_count;
    // A slot before every stored record is needed by no identifier: without this a long run
    // of reading and deleting would keep one slot per record ever read.
    while (!m_records.empty() && m_records.front().seqid == 0) {
        m_records.pop_front();
        ++m_firstId;
    }
    return true;
}
