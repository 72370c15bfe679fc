// QualityStore: the FASTQ quality letters of the records that came with them, packed one byte
// a letter in large chunks with a 4-byte end per record (records are added in the order of
// their identifiers), so that qualities cost no allocation per record and nothing at all for
// a list read from other formats.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <vector>

namespace seqdock
{

class QualityStore
{
public:
    /// Keeps quality for id. Precondition: id is larger than every id added before.
    void add(qint32 id, QByteArrayView quality);
    /// The letters kept for id, or empty.
    QByteArray value(qint32 id) const;
    /// Forgets the letters of id (its residues changed, or it left the list).
    void remove(qint32 id);
    /// Records with letters kept.
    qsizetype size() const { return m_count - m_removed.size(); }
    bool isEmpty() const { return size() == 0; }

private:
    struct Chunk {
        qint32 firstId = 0;
        std::vector<qint32> ids;   // ascending
        std::vector<quint32> ends; // end of each record's letters in bytes
        QByteArray bytes;
    };
    const Chunk *chunkOf(qint32 id, size_t *index) const;

    std::vector<Chunk> m_chunks;
    QSet<qint32> m_removed; // kept ids since forgotten
    qsizetype m_count = 0;
};

} // namespace seqdock
