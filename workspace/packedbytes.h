// Records packed one after another in one large array and handed on as slices of it: how the
// reader hands records to the store without a copy, and how the store shows them.
#pragma once

#include <QByteArray>
#include <cstring>

namespace seqdock
{

/// Bytes [offset, offset + length) of block as an array sharing block's allocation (no copy;
/// Qt's arrays allow their data to start inside the allocation, and changing a shared one
/// copies it first). The byte after the slice must be zero, as after every array's end.
inline QByteArray sharedSlice(const QByteArray &block, qsizetype offset, qsizetype length)
{
    QByteArray::DataPointer d = const_cast<QByteArray &>(block).data_ptr();
    d.ptr += offset;
    d.size = length;
    return QByteArray(std::move(d));
}

/// One large array filled with records, each followed by a zero byte, and handed out as
/// slices of it. Slices never cover the unwritten part, so writing there needs no copy.
class BytePack
{
public:
    /// Room for capacity bytes; nothing is allocated until the first append.
    explicit BytePack(qsizetype capacity) : m_capacity(capacity) {}

    /// True when length bytes (and the zero after them) fit in the room left.
    bool fits(qsizetype length) const
    {
        return m_bytes.isNull() ? length < m_capacity : m_used + length < m_bytes.size();
    }
    /// Copies length bytes in (they must fit) and returns their slice.
    QByteArray append(const char *data, qsizetype length)
    {
        if (m_bytes.isNull())
            m_bytes = QByteArray(m_capacity, Qt::Uninitialized); // pages cost once touched
        char *to = const_cast<char *>(m_bytes.constData()) + m_used;
        std::memcpy(to, data, size_t(length));
        to[length] = '\0';
        QByteArray slice = sharedSlice(m_bytes, m_used, length);
        m_used += length + 1;
        return slice;
    }
    /// Lets the array go (its slices keep it); the next append starts a new one. The capacity
    /// must exceed every length appended.
    void reset()
    {
        m_bytes = QByteArray();
        m_used = 0;
    }

private:
    qsizetype m_capacity;
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

/// Moves bytes into pack (a new one when the pack is full) unless they are empty or already
/// sit in an allocation of at least adoptFrom bytes, which the store takes over as it is.
inline void packInto(QByteArray &bytes, BytePack &pack, qsizetype adoptFrom)
{
    if (bytes.isEmpty() || bytes.data_ptr().constAllocatedCapacity() >= adoptFrom)
        return;
    if (!pack.fits(bytes.size()))
        pack.reset();
    bytes = pack.append(bytes.constData(), bytes.size());
}

} // namespace seqdock
