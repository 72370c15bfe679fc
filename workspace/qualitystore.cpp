#include "workspace/qualitystore.h"

#include <algorithm>

namespace seqdock
{

namespace
{
// A chunk is closed at this many letters, so that no array grows past a few megabytes.
constexpr qsizetype kChunkBytes = qsizetype(8) << 20;
} // namespace

void QualityStore::add(qint32 id, QByteArrayView quality)
{
    if (m_chunks.empty() || m_chunks.back().bytes.size() + quality.size() > kChunkBytes) {
        m_chunks.push_back(Chunk{id, {}, {}, {}});
        m_chunks.back().bytes.reserve(qMax(quality.size(), kChunkBytes));
    }
    Chunk &c = m_chunks.back();
    Q_ASSERT(c.ids.empty() || c.ids.back() < id);
    c.bytes.append(quality);
    c.ids.push_back(id);
    c.ends.push_back(quint32(c.bytes.size()));
    ++m_count;
}

const QualityStore::Chunk *QualityStore::chunkOf(qint32 id, size_t *index) const
{
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), id,
                               [](qint32 v, const Chunk &c) { return v < c.firstId; });
    if (it == m_chunks.begin())
        return nullptr;
    const Chunk &c = *(it - 1);
    const auto at = std::lower_bound(c.ids.begin(), c.ids.end(), id);
    if (at == c.ids.end() || *at != id)
        return nullptr;
    *index = size_t(at - c.ids.begin());
    return &c;
}

QByteArray QualityStore::value(qint32 id) const
{
    size_t i = 0;
    const Chunk *c = chunkOf(id, &i);
    if (!c || m_removed.contains(id))
        return {};
    const quint32 begin = i == 0 ? 0 : c->ends[i - 1];
    return c->bytes.mid(begin, c->ends[i] - begin);
}

void QualityStore::remove(qint32 id)
{
    size_t i = 0;
    if (chunkOf(id, &i))
        m_removed.insert(id);
}

} // namespace seqdock
