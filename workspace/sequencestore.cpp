#include "workspace/sequencestore.h"

#include "workspace/packedbytes.h"

#include <cstring>

namespace seqdock
{

namespace
{
// Bytes of live records moved by one compaction step: well under a millisecond.
constexpr qsizetype kCompactStepBytes = qsizetype(256) << 10;
} // namespace

SequenceStore::SequenceStore()
{
    m_residues.blockBytes = residueBlockBytes;
    m_residues.field = &Entry::residues;
}

SequenceStore::~SequenceStore() = default;

qint32 SequenceStore::add(QByteArray residues, QByteArray name)
{
    if (m_idCounter == maxId)
        return 0;
    const qint32 id = ++m_idCounter;
    if (isBlankName(name)) {
        ++m_nameCounter;
        name = "seq" + QByteArray::number(m_nameCounter);
    }
    Entry e;
    e.residues = place(m_residues, id, std::move(residues));
    e.name = m_names.add(id, name);
    m_entries.push_back(e);
    ++m_count;
    return id;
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

SequenceStore::Entry *SequenceStore::entry(qint32 id)
{
    if (id < m_firstId || id > m_idCounter)
        return nullptr;
    Entry &e = m_entries[size_t(id - m_firstId)];
    return e.residues.block == kRemoved ? nullptr : &e;
}

const SequenceStore::Entry *SequenceStore::entry(qint32 id) const
{
    return const_cast<SequenceStore *>(this)->entry(id);
}

RecordView SequenceStore::find(QStringView key) const
{
    return find(keyToId(key));
}

RecordView SequenceStore::find(qint32 id) const
{
    const Entry *e = entry(id);
    if (!e)
        return {};
    return RecordView{id, m_names.name(e->name), view(m_residues, e->residues)};
}

bool SequenceStore::contains(qint32 id) const
{
    return entry(id) != nullptr;
}

qsizetype SequenceStore::residueCount(qint32 id) const
{
    const Entry *e = entry(id);
    return e ? lengthOf(m_residues, e->residues) : -1;
}

bool SequenceStore::replace(qint32 id, QByteArray residues, QByteArray name)
{
    Entry *e = entry(id);
    if (!e)
        return false;
    unplace(m_residues, e->residues);
    m_names.remove(e->name);
    // place() may open blocks but never moves entries: e stays valid.
    e->residues = place(m_residues, id, std::move(residues));
    e->name = m_names.add(id, name);
    return true;
}

bool SequenceStore::remove(QStringView key)
{
    return remove(keyToId(key));
}

bool SequenceStore::remove(qint32 id)
{
    Entry *e = entry(id);
    if (!e)
        return false;
    unplace(m_residues, e->residues);
    m_names.remove(e->name);
    e->name = NameChunks::none;
    e->residues.block = kRemoved;
    --m_count;
    // An entry before every stored record is needed by no identifier: without this a long run
    // of reading and deleting would keep one entry per record ever read.
    while (!m_entries.empty() && m_entries.front().residues.block == kRemoved) {
        m_entries.pop_front();
        ++m_firstId;
    }
    return true;
}

SequenceStore::Place SequenceStore::place(Arena &arena, qint32 id, QByteArray &&bytes)
{
    Place at;
    const qsizetype length = bytes.size();
    if (length == 0)
        return at;
    // A long array becomes a block of its own as it is: no copy, and nothing else in the
    // block to keep it from being freed with its record. One that does not own its bytes
    // (raw data) is copied; one with slack is cut to its size.
    if (length >= ownBlockFrom) {
        if (!bytes.data_ptr().d)
            bytes = QByteArray(bytes.constData(), length);
        else if (bytes.capacity() > length)
            bytes.squeeze(); // in place when the array is not shared

        at.block = newBlock(arena, std::move(bytes));
        Block &b = arena.blocks[at.block];
        b.own = true;
        b.used = length + 1;
        b.ids.push_back({id, 1});
        at.length = quint32(qMin<qsizetype>(length, std::numeric_limits<quint32>::max()));
        arena.live += length + 1;
        return at;
    }
    if (!adoptSlice(arena, id, at, bytes))
        copyIn(arena, id, at, bytes.constData(), length);
    return at;
}

bool SequenceStore::adoptSlice(Arena &arena, qint32 id, Place &at, const QByteArray &bytes)
{
    // An array in a large allocation (a slice of a packed batch, or an array of its own) is
    // not copied: the allocation becomes a block as it is, with every record that shares it.
    // The open block is written to, so a slice of it is copied.
    const QByteArray::DataPointer &slice = const_cast<QByteArray &>(bytes).data_ptr();
    const qsizetype capacity = slice.constAllocatedCapacity();
    const void *header = slice.d;
    if (!header || capacity < adoptFrom || capacity > qsizetype(kRemoved) ||
        (arena.open != kNoBlock && arena.blocks[arena.open].bytes.data_ptr().d == header))
        return false;
    quint32 block = arena.adopted;
    if (block == kNoBlock || arena.adoptedHeader != header) {
        block = arena.adoptedBlocks.value(header, kNoBlock);
        if (block == kNoBlock) {
            QByteArray::DataPointer whole = slice;
            whole.ptr -= slice.freeSpaceAtBegin();
            whole.size = capacity;
            block = newBlock(arena, QByteArray(std::move(whole)));
            Block &b = arena.blocks[block];
            b.used = capacity;
            b.freed = capacity; // counted down as its records arrive
            arena.adoptedBlocks.insert(header, block);
        }
        arena.adopted = block;
        arena.adoptedHeader = header;
    }
    Block &b = arena.blocks[block];
    const qsizetype length = bytes.size();
    at.block = block;
    at.offset = quint32(bytes.constData() - b.bytes.constData());
    at.length = quint32(length);
    b.freed -= length + 1;
    if (!b.ids.empty() && b.ids.back().first + b.ids.back().count == id)
        ++b.ids.back().count;
    else
        b.ids.push_back({id, 1});
    arena.live += length + 1;
    return true;
}

void SequenceStore::copyIn(Arena &arena, qint32 id, Place &at, const char *data, qsizetype length)
{
    // Each record is followed by a zero byte, so that a view is terminated as every array is.
    const qsizetype need = length + 1;
    if (arena.open == kNoBlock ||
        arena.blocks[arena.open].bytes.size() - arena.blocks[arena.open].used < need) {
        arena.open = newBlock(arena, QByteArray(arena.blockBytes, Qt::Uninitialized));
        // A view of it handed back in later is then found to be in it (adoptSlice).
        arena.adoptedBlocks.insert(arena.blocks[arena.open].bytes.data_ptr().d, arena.open);
    }
    Block &b = arena.blocks[arena.open];
    // Views share the block but never cover the bytes past its used part: writing there
    // changes nothing anyone sees, so it goes in without detaching.
    char *to = const_cast<char *>(b.bytes.constData()) + b.used;
    std::memcpy(to, data, size_t(length));
    to[length] = '\0';
    at.block = arena.open;
    at.offset = quint32(b.used);
    at.length = quint32(length);
    b.used += need;
    if (!b.ids.empty() && b.ids.back().first + b.ids.back().count == id)
        ++b.ids.back().count;
    else
        b.ids.push_back({id, 1});
    arena.live += need;
}

void SequenceStore::unplace(Arena &arena, const Place &at)
{
    if (at.block == kNoBlock)
        return;
    Block &b = arena.blocks[at.block];
    const qsizetype bytes = lengthOf(arena, at) + 1;
    b.freed += bytes;
    arena.live -= bytes;
    // A block nothing lives in any more goes now, unless new records are still placed in it
    // or it is being compacted (the step ends it); compaction finds it later otherwise.
    if (b.freed == b.used && at.block != arena.open && at.block != arena.adopted &&
        !(m_compacting == &arena && m_compactBlock == at.block))
        dropBlock(arena, at.block);
}

quint32 SequenceStore::newBlock(Arena &arena, QByteArray &&bytes)
{
    quint32 index;
    if (!arena.freeSlots.empty()) {
        index = arena.freeSlots.back();
        arena.freeSlots.pop_back();
    } else {
        index = quint32(arena.blocks.size());
        arena.blocks.emplace_back();
    }
    Block &b = arena.blocks[index];
    b = Block{};
    b.bytes = std::move(bytes);
    return index;
}

void SequenceStore::dropBlock(Arena &arena, quint32 block)
{
    Block &b = arena.blocks[block];
    if (!b.own)
        arena.adoptedBlocks.remove(b.bytes.data_ptr().d);
    m_released.push_back(std::move(b.bytes));
    b = Block{};
    if (block + 1 == arena.blocks.size())
        arena.blocks.pop_back();
    else
        arena.freeSlots.push_back(block);
    if (arena.open == block)
        arena.open = kNoBlock;
    if (arena.adopted == block) {
        arena.adopted = kNoBlock;
        arena.adoptedHeader = nullptr;
    }
}

QByteArray SequenceStore::view(const Arena &arena, const Place &at)
{
    if (at.block == kNoBlock)
        return {};
    const Block &b = arena.blocks[at.block];
    if (b.own)
        return b.bytes;
    return sharedSlice(b.bytes, at.offset, at.length);
}

qsizetype SequenceStore::lengthOf(const Arena &arena, const Place &at)
{
    if (at.block == kNoBlock)
        return 0;
    const Block &b = arena.blocks[at.block];
    return b.own ? b.bytes.size() : qsizetype(at.length);
}

bool SequenceStore::sparse(const Arena &arena, quint32 block) const
{
    const Block &b = arena.blocks[block];
    // A block half free (or more) is worth moving out of; the open one still fills.
    // and so may the block batches are still taken into.
    return !b.bytes.isNull() && !b.own && block != arena.open && block != arena.adopted &&
           b.freed * 2 >= b.used;
}

bool SequenceStore::needsCompaction() const
{
    if (m_compacting || m_names.needsCompaction())
        return true;
    for (quint32 i = 0; i < m_residues.blocks.size(); ++i)
        if (sparse(m_residues, i))
            return true;
    return false;
}

bool SequenceStore::pickCompaction()
{
    for (Arena *arena : {&m_residues}) {
        quint32 best = kNoBlock;
        qsizetype bestFreed = 0;
        for (quint32 i = 0; i < arena->blocks.size(); ++i) {
            if (sparse(*arena, i) && arena->blocks[i].freed > bestFreed) {
                best = i;
                bestFreed = arena->blocks[i].freed;
            }
        }
        if (best != kNoBlock) {
            m_compacting = arena;
            m_compactBlock = best;
            m_compactRun = 0;
            m_compactInRun = 0;
            return true;
        }
    }
    return false;
}

bool SequenceStore::compactStep()
{
    if (!m_compacting && !pickCompaction()) {
        if (!m_names.needsCompaction())
            return false;
        // Names are small: a quarter of a step's bytes costs about as long.
        m_names.compactStep(kCompactStepBytes / 4, [this](qint32 id) -> quint32 * {
            Entry *e = entry(id);
            return e ? &e->name : nullptr;
        });
        return needsCompaction();
    }
    Arena &arena = *m_compacting;
    const quint32 from = m_compactBlock;
    qsizetype moved = 0;
    while (moved < kCompactStepBytes) {
        const Block &b = arena.blocks[from];
        if (m_compactRun == b.ids.size())
            break;
        const IdRun run = b.ids[m_compactRun];
        const qint32 id = run.first + m_compactInRun;
        if (++m_compactInRun == run.count) {
            ++m_compactRun;
            m_compactInRun = 0;
        }
        Entry *e = entry(id);
        if (!e)
            continue;
        Place &at = (*e).*arena.field;
        // Replaced since it was placed here, or moved already (an identifier placed twice).
        if (at.block != from)
            continue;
        const qsizetype length = at.length;
        const char *data = arena.blocks[from].bytes.constData() + at.offset;
        Place to;
        copyIn(arena, id, to, data, length); // may open a block: b is not used past here
        Block &source = arena.blocks[from];
        source.freed += length + 1;
        arena.live -= length + 1;
        at = to;
        moved += length + 1;
    }
    const Block &b = arena.blocks[from];
    if (m_compactRun == b.ids.size()) {
        m_compacting = nullptr;
        m_compactBlock = kNoBlock;
        dropBlock(arena, from);
    }
    return needsCompaction();
}

qint64 SequenceStore::blockBytes() const
{
    qint64 bytes = m_names.bytes();
    for (const Block &b : m_residues.blocks)
        bytes += b.bytes.size();
    return bytes;
}

qint64 SequenceStore::liveBytes() const
{
    return m_residues.live;
}

qsizetype SequenceStore::blockCount() const
{
    qsizetype n = m_names.chunkCount();
    for (const Block &b : m_residues.blocks)
        n += b.bytes.isNull() ? 0 : 1;
    return n;
}

} // namespace seqdock
