// The sequence store: every record of the workspace, keyed by the decimal text of its identifier.
#pragma once

#include "workspace/namechunks.h"
#include "workspace/sequencerecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <deque>
#include <limits>
#include <vector>

namespace seqdock
{

/// A stored record as the store shows it. residues share the store's bytes (no copy) and name is
/// a copy of its own; both keep what they showed however the store changes later: a view holds
/// the block its residues lie in, so a view kept long keeps that block's memory (copy what you
/// keep for long). Changing a view's arrays copies them first; records change only through the
/// store's own methods. Views may be handed to other threads.
struct RecordView {
    qint32 id = 0;
    QByteArray name;
    QByteArray residues;

    explicit operator bool() const { return id != 0; }
    /// Lets a view stand where a record pointer stood: record->name.
    const RecordView *operator->() const { return this; }
};

/// The one sequence store of a run. Identifiers run from 1 and are never reused; the store
/// keeps no order of its own (the list does). Residues are packed in large shared blocks; a
/// record long enough gets a block of its own, taken over from the caller's array without a
/// copy. Names are kept apart, compressed a few dozen at a time (NameChunks). The space of removed
/// and replaced records is given back by compaction, a step at a time (compactStep), so that no
/// single call takes long.
class SequenceStore
{
public:
    /// Largest identifier the store hands out; add() refuses records beyond it.
    static constexpr qint32 maxId = std::numeric_limits<qint32>::max();
    /// Bytes of a shared block of residues.
    static constexpr qsizetype residueBlockBytes = qsizetype(16) << 20;
    /// Residues of at least this many bytes get a block of their own.
    static constexpr qsizetype ownBlockFrom = qsizetype(1) << 20;
    /// An array handed in whose allocation is at least this large is taken over as a block
    /// (with the other records that share it: a packed batch, see BytePack) instead of copied.
    static constexpr qsizetype adoptFrom = qsizetype(64) << 10;

    SequenceStore();
    ~SequenceStore();
    SequenceStore(const SequenceStore &) = delete;
    SequenceStore &operator=(const SequenceStore &) = delete;

    /// Stores a record with the next identifier and returns that identifier. A blank name
    /// (empty or spaces only) is replaced by "seq" + the next default-name number. Returns 0
    /// only when the identifiers are used up; nothing is stored then.
    qint32 add(QByteArray residues, QByteArray name);

    /// The record stored under key (the decimal text of an identifier: no sign, no blanks, no
    /// leading zeros), or an empty view when no such record is stored.
    RecordView find(QStringView key) const;
    RecordView find(qint32 id) const;
    /// True when id is stored (no view is made).
    bool contains(qint32 id) const;
    /// Residue count of a stored record, -1 when id is not stored (no view is made).
    qsizetype residueCount(qint32 id) const;

    /// Gives the stored record id new residues and a new name as they are (no cleaning, no
    /// default name). Returns false, changing nothing, when id is not stored.
    [[nodiscard]] bool replace(qint32 id, QByteArray residues, QByteArray name);

    /// Removes the record stored under key. Returns false (and changes nothing) when the key
    /// names no stored record.
    [[nodiscard]] bool remove(QStringView key);
    [[nodiscard]] bool remove(qint32 id);

    /// Number of stored records.
    qint32 count() const { return m_count; }

    /// The identifier the next add() will give (for callers that batch records).
    qint32 lastId() const { return m_idCounter; }

    /// True while removed or replaced records leave space that compactStep would give back.
    bool needsCompaction() const;
    /// Moves at most about 256 KiB of live residues out of the sparsest block (or finishes
    /// that block) and releases emptied blocks, or when no block needs it, moves names out of
    /// chunks mostly unused. Returns needsCompaction() afterwards.
    bool compactStep();

    /// Hands the names' closed chunks to be compressed on worker threads now (as a batch of
    /// records ends) and takes in those done; with wait, waits for all of them first.
    void compressNames(bool wait = false) { m_names.compress(wait); }

    /// Blocks no longer used, waiting to be freed: a caller that must not pause takes them
    /// and lets them go on another thread. Freed with the store otherwise.
    std::vector<QByteArray> takeReleasedBlocks() { return std::exchange(m_released, {}); }

    /// Bytes the store's blocks take (residues, live or not, and the names' chunks), and the
    /// bytes of stored records' residues (a separator each included).
    qint64 blockBytes() const;
    qint64 liveBytes() const;
    /// Bytes the names' chunks take (compressed where that pays).
    qint64 nameBytes() const { return m_names.bytes(); }
    /// Blocks of residues and chunks of names in use.
    qsizetype blockCount() const;

    /// Parses a store key strictly; returns 0 when the text is not a key.
    static qint32 keyToId(QStringView key);

    /// True for an empty name or one of spaces only (tabs and other blanks do not count).
    static bool isBlankName(QByteArrayView name);

private:
    static constexpr quint32 kNoBlock = 0xffffffffu; // an empty array
    static constexpr quint32 kRemoved = 0xfffffffeu; // a removed record's entry

    // Where a record's residues or name lie: a block and an offset in it, and the length.
    struct Place {
        quint32 block = kNoBlock;
        quint32 offset = 0;
        quint32 length = 0; // a block of its own holds records of any length: see Block::own
    };
    // 16 bytes a record: where its residues lie, and its name's handle.
    struct Entry {
        Place residues;
        quint32 name = NameChunks::none;
    };
    static_assert(sizeof(Entry) == 16);
    // Identifiers placed in a block, in the order they were placed: runs of consecutive ones.
    struct IdRun {
        qint32 first;
        qint32 count;
    };
    struct Block {
        QByteArray bytes; // null for a free slot
        qsizetype used = 0;
        qsizetype freed = 0;
        bool own = false; // one record's array, taken over as it was
        std::vector<IdRun> ids;
    };
    struct Arena {
        qsizetype blockBytes;
        Place Entry::*field;
        std::vector<Block> blocks;
        std::vector<quint32> freeSlots;
        quint32 open = kNoBlock; // the block new records go to
        // Allocations taken over from arrays handed in, and the last one of them.
        QHash<const void *, quint32> adoptedBlocks;
        quint32 adopted = kNoBlock;
        const void *adoptedHeader = nullptr;
        qint64 live = 0;
    };

    Entry *entry(qint32 id);
    const Entry *entry(qint32 id) const;
    Place place(Arena &arena, qint32 id, QByteArray &&bytes);
    bool adoptSlice(Arena &arena, qint32 id, Place &at, const QByteArray &bytes);
    void copyIn(Arena &arena, qint32 id, Place &at, const char *data, qsizetype length);
    void unplace(Arena &arena, const Place &at);
    quint32 newBlock(Arena &arena, QByteArray &&bytes);
    void dropBlock(Arena &arena, quint32 block);
    static QByteArray view(const Arena &arena, const Place &at);
    static qsizetype lengthOf(const Arena &arena, const Place &at);
    bool sparse(const Arena &arena, quint32 block) const;
    bool pickCompaction();

    Arena m_residues;
    NameChunks m_names;
    std::deque<Entry> m_entries; // index id - m_firstId
    qint32 m_firstId = 1;        // identifier of the front entry: removed ones there are dropped
    qint32 m_idCounter = 0;
    qint32 m_nameCounter = 0;
    qint32 m_count = 0;
    std::vector<QByteArray> m_released;
    // The block being compacted: which arena, and how far through its identifiers.
    Arena *m_compacting = nullptr;
    quint32 m_compactBlock = kNoBlock;
    size_t m_compactRun = 0;
    qint32 m_compactInRun = 0;
};

} // namespace seqdock
