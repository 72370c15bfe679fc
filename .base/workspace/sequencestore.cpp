#include "workspace/sequencestore.h"

namespace seqdock
{

SequenceRecord *SequenceStore::add(QByteArray sequence, QByteArray name)
{
    if (m_idCounter == maxId)
        return nullptr;
    ++m_idCounter;
    if (isBlankName(name)) {
        ++m_nameCounter;
        name = "seq" + QByteArray::number(m_nameCounter);
    }
    SequenceRecord &record = m_records.emplace_back();
    record.id = m_idCounter;
    record.name = std::move(name);
    record.residues = std::move(sequence);
    ++m_count;
    return &record;
}

qint32 SequenceStore::keyToId(QStringView key)
{
    if (key.isEmpty() || key.size() > 10 || key.front() == u'0')
        return 0;
    qint64 value = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= maxId ? qint32(value) : 0;
}

bool SequenceStore::isBlankName(QByteArrayView name)
{
    for (char c : name)
        if (c != ' ')
            return false;
    return true;
}

SequenceRecord *SequenceStore::find(QStringView key)
{
    return find(keyToId(key));
}

SequenceRecord *SequenceStore::find(qint32 id)
{
    if (id < m_firstId || id > m_idCounter)
        return nullptr;
    SequenceRecord &record = m_records[size_t(id - m_firstId)];
    return record.id == 0 ? nullptr : &record;
}

const SequenceRecord *SequenceStore::find(qint32 id) const
{
    return const_cast<SequenceStore *>(this)->find(id);
}

bool SequenceStore::remove(QStringView key)
{
    return remove(keyToId(key));
}

bool SequenceStore::remove(qint32 id)
{
    SequenceRecord *record = find(id);
    if (!record)
        return false;
    // The slot stays so that identifiers keep their index; its bytes are released.
    *record = SequenceRecord{};
    --m_count;
    // A slot before every stored record is needed by no identifier: without this a long run
    // of reading and deleting would keep one slot per record ever read.
    while (!m_records.empty() && m_records.front().id == 0) {
        m_records.pop_front();
        ++m_firstId;
    }
    return true;
}

} // namespace seqdock
