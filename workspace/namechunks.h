// The names of the store's records, a few dozen to a chunk, each full chunk compressed whole.
#pragma once

#include "workspace/packedbytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <memory>
#include <vector>

namespace seqdock
{

/// Names packed a few dozen to a chunk in the order they come; a full chunk is compressed as a
/// whole on a worker thread (and kept as it is where that does not pay), and takes its compressed
/// form at a later change (or settle()). A name is reached by its handle (chunk and place in it)
/// and read back byte for byte. Reading a compressed chunk inflates it into a cache of the
/// reading thread, so names read in order inflate each chunk once; reads from several threads at
/// once are safe while nothing changes the chunks.
class NameChunks
{
public:
    /// The handle of the empty name (nothing is stored for it).
    static constexpr quint32 none = 0xffffffffu;
    /// Names in one chunk at most, and the bytes after which a chunk is closed: small enough
    /// that reading one name costs microseconds, large enough to compress well.
    static constexpr int slotBits = 6;
    static constexpr int chunkNames = 1 << slotBits;
    static constexpr qsizetype chunkBytes = 4096;

    NameChunks();
    ~NameChunks();
    NameChunks(const NameChunks &) = delete;
    NameChunks &operator=(const NameChunks &) = delete;

    /// Stores the name of record id and returns its handle (none for an empty name).
    quint32 add(qint32 id, QByteArrayView name);
    /// The name a handle from add() stands for, as an array of its own.
    QByteArray name(quint32 handle) const;
    /// Forgets the name of a handle from add() (none is ignored). The handle is not valid after.
    void remove(quint32 handle);

    /// True while chunks with at most half their names left wait to be compacted.
    bool needsCompaction() const { return !m_sparse.empty(); }
    /// Where the store keeps the handle of record id, or null when id is not stored.
    using HandleOf = std::function<quint32 *(qint32 id)>;
    /// Moves the names still used out of sparse chunks, about budget bytes of them, updating
    /// their handles through handleOf, and frees those chunks.
    void compactStep(qsizetype budget, const HandleOf &handleOf);

    /// Hands the closed chunks to the workers now, and takes in those compressed already;
    /// with wait, waits for every one being compressed first.
    void compress(bool wait);

    /// Bytes the chunks take (compressed or not, the open one's room included).
    qint64 bytes() const { return m_bytes + m_openText.capacity(); }
    /// Chunks in use.
    qsizetype chunkCount() const { return qsizetype(m_chunks.size() - m_freeSlots.size()); }

private:
    struct Chunk {
        QByteArray bytes;    // null for a free slot and the open chunk (see m_openText)
        quint64 serial = 0;  // names a chunk's content for the readers' caches; 0 while open
        quint32 rawSize = 0; // inflated size; 0 when bytes are not compressed
        quint16 count = 0;   // names placed
        quint16 live = 0;    // names still used
        bool queued = false; // waits in m_sparse
    };
    struct Queued {
        quint32 chunk;
        quint64 serial;
    };
    // A closed chunk's text on its way to a worker, and back compressed.
    struct Packing {
        quint32 chunk;
        quint64 serial;
        QByteArray bytes;
        quint32 rawSize = 0;
    };
    struct Workers;

    quint32 newChunk();
    void seal();
    void freeChunk(quint32 index);
    void startPacking();
    void takePacked();
    QByteArray raw(const Chunk &c) const;
    bool load(const Chunk &c) const;

    std::vector<Chunk> m_chunks;
    std::vector<quint32> m_freeSlots;
    std::vector<Queued> m_sparse;
    quint32 m_open = none; // the chunk names are added to
    QByteArray m_openText; // its text
    BytePack m_slab;       // closed chunks' texts until compressed (see seal)
    qint32 m_lastId = 0;   // of the open chunk's last name, for its identifiers' differences
    qint64 m_bytes = 0;
    std::vector<Packing> m_toPack; // closed chunks not yet handed to a worker
    qsizetype m_toPackBytes = 0;
    std::shared_ptr<Workers> m_workers;
};

} // namespace seqdock
