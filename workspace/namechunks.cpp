#include "workspace/namechunks.h"

#include "workspace/packedbytes.h"

#include <libdeflate.h>

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace seqdock
{

namespace
{
// A chunk holds, for each name in turn: the difference from the previous name's identifier
// (zigzag, so that a name moved in later may be older), the name's length, then its bytes.
// The differences are mostly 1, which costs next to nothing compressed.
char *putVarint(char *to, quint64 value)
{
    do {
        const char low = char(value & 0x7f);
        value >>= 7;
        *to++ = value ? char(low | 0x80) : low;
    } while (value);
    return to;
}

bool getVarint(const char *&p, const char *end, quint64 &value)
{
    value = 0;
    for (int shift = 0; p < end && shift < 64; shift += 7) {
        const quint8 byte = quint8(*p++);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

quint64 zigzag(qint64 v)
{
    return (quint64(v) << 1) ^ quint64(v >> 63);
}

qint64 unzigzag(quint64 v)
{
    return qint64(v >> 1) ^ -qint64(v & 1);
}

// One name of a chunk's text as parsing reaches it.
struct Slot {
    qint32 id;
    const char *data;
    qsizetype length;
};

// Calls visit(slot, name) for each name of raw in turn until it returns false.
template <typename Visit> void forEachName(const QByteArray &raw, Visit visit)
{
    const char *p = raw.constData();
    const char *end = p + raw.size();
    qint64 id = 0;
    for (int slot = 0; p < end; ++slot) {
        quint64 delta = 0;
        quint64 length = 0;
        if (!getVarint(p, end, delta) || !getVarint(p, end, length) || length > quint64(end - p))
            return; // a chunk is only ever written here: not reached
        id += unzigzag(delta);
        if (!visit(slot, Slot{qint32(id), p, qsizetype(length)}))
            return;
        p += length;
    }
}

// Distinguishes the contents of chunks for the threads' caches, across stores too.
std::atomic<quint64> s_serials{0};

// The last chunk this thread inflated, and the thread's decompressor.
struct Inflated {
    struct FreeDecompressor {
        void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
    };
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor;
    quint64 serial = 0;
    QByteArray raw;
    std::vector<std::pair<quint32, quint32>> names; // offset and length of each
};
thread_local Inflated t_inflated;

// Closed chunks handed to a worker at a time: a few milliseconds of its work.
constexpr qsizetype kPackingBytes = qsizetype(64) << 10;
// Closed chunks waiting for their compressed form share slabs of this size.
constexpr qsizetype kSlabBytes = qsizetype(256) << 10;

// Compresses text; an empty array when that does not pay (or no compressor could be made).
QByteArray compressed(const QByteArray &text)
{
    struct FreeCompressor {
        void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
    };
    // Fast: a slower level gains little on names.
    thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor)
        return {};
    const size_t raw = size_t(text.size());
    const size_t bound = libdeflate_deflate_compress_bound(compressor.get(), raw);
    // Compressed into room of the thread's own, then copied to its size: an array cut down
    // to its size would leave a hole in the heap beside each chunk.
    thread_local std::vector<char> room;
    if (room.size() < bound)
        room.resize(bound);
    const size_t packed =
        libdeflate_deflate_compress(compressor.get(), text.constData(), raw, room.data(), bound);
    QByteArray out;
    if (packed > 0 && packed < raw - raw / 8)
        out = QByteArray(room.data(), qsizetype(packed));
    if (room.size() > size_t(4 * NameChunks::chunkBytes))
        std::vector<char>().swap(room); // after a long name
    return out;
}
} // namespace

// What the store and the workers compressing its chunks share: the workers may outlive it.
struct NameChunks::Workers {
    std::mutex lock;
    std::condition_variable idle;
    int running = 0;
    std::vector<Packing> packed;
    std::atomic<bool> anyPacked{false};
};

NameChunks::NameChunks() : m_slab(kSlabBytes), m_workers(std::make_shared<Workers>()) {}

NameChunks::~NameChunks() = default;

quint32 NameChunks::add(qint32 id, QByteArrayView name)
{
    if (name.isEmpty())
        return none;
    const qsizetype need = 20 + name.size();
    if (m_open != none && m_chunks[m_open].count > 0 && m_openText.size() + need > chunkBytes)
        seal();
    if (m_open == none) {
        m_open = newChunk();
        m_lastId = 0;
        m_openText.resize(0);
    }
    Chunk &c = m_chunks[m_open];
    // Written in place: appending a byte at a time costs more than the rest of storing a record.
    const qsizetype at = m_openText.size();
    if (m_openText.capacity() < at + need)
        m_openText.reserve(qMax(at + need, chunkBytes + 64));
    m_openText.resize(at + need);
    char *to = m_openText.data() + at;
    to = putVarint(to, zigzag(qint64(id) - m_lastId));
    to = putVarint(to, quint64(name.size()));
    std::memcpy(to, name.data(), size_t(name.size()));
    m_openText.resize(to + name.size() - m_openText.constData());
    m_lastId = id;
    const quint32 handle = (m_open << slotBits) | c.count;
    ++c.count;
    ++c.live;
    if (c.count == chunkNames || m_openText.size() >= chunkBytes)
        seal();
    return handle;
}

quint32 NameChunks::newChunk()
{
    quint32 index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = quint32(m_chunks.size());
        // Past this, handles would run into none: some 4 billion names, beyond any store.
        Q_ASSERT(index < (none >> slotBits));
        m_chunks.emplace_back();
    }
    m_chunks[index] = Chunk{};
    return index;
}

void NameChunks::seal()
{
    const quint32 index = std::exchange(m_open, none);
    Chunk &c = m_chunks[index];
    if (c.live == 0) {
        freeChunk(index);
        return;
    }
    // Copied into a slab shared by the chunks closed after each other, until each comes back
    // from a worker in an array of its own: an array for each would leave the window's heap
    // strewn with holes once they are freed. The open chunk's room is used again.
    if (m_openText.size() < kSlabBytes / 4) {
        if (!m_slab.fits(m_openText.size()))
            m_slab.reset();
        c.bytes = m_slab.append(m_openText.constData(), m_openText.size());
    } else {
        c.bytes = QByteArray(m_openText.constData(), m_openText.size());
    }
    m_bytes += c.bytes.size();
    m_openText.resize(0);
    if (m_openText.capacity() > 4 * chunkBytes)
        m_openText = QByteArray(); // after a long name
    c.serial = ++s_serials;
    if (c.live * 2 <= c.count) {
        c.queued = true;
        m_sparse.push_back({index, c.serial});
    }
    // Read as it is until its compressed form comes back: compressing here would hold the
    // window's thread for as long as reading a file's records takes it.
    m_toPack.push_back({index, c.serial, c.bytes});
    m_toPackBytes += c.bytes.size();
    if (m_toPackBytes >= kPackingBytes)
        startPacking();
    takePacked();
}

void NameChunks::startPacking()
{
    if (m_toPack.empty())
        return;
    auto work = std::make_shared<std::vector<Packing>>(std::exchange(m_toPack, {}));
    m_toPackBytes = 0;
    {
        const std::lock_guard<std::mutex> lock(m_workers->lock);
        ++m_workers->running;
    }
    QThreadPool::globalInstance()->start([work, workers = m_workers] {
        for (Packing &p : *work) {
            QByteArray out = compressed(p.bytes);
            p.rawSize = out.isEmpty() ? 0 : quint32(p.bytes.size());
            // Kept as it is where compressing does not pay, in an array of its own.
            p.bytes =
                out.isEmpty() ? QByteArray(p.bytes.constData(), p.bytes.size()) : std::move(out);
        }
        const std::lock_guard<std::mutex> lock(workers->lock);
        for (Packing &p : *work)
            workers->packed.push_back(std::move(p));
        workers->anyPacked = !workers->packed.empty();
        if (--workers->running == 0)
            workers->idle.notify_all();
    });
}

void NameChunks::takePacked()
{
    if (!m_workers->anyPacked.load(std::memory_order_acquire))
        return;
    std::vector<Packing> packed;
    {
        const std::lock_guard<std::mutex> lock(m_workers->lock);
        packed = std::exchange(m_workers->packed, {});
        m_workers->anyPacked = false;
    }
    for (Packing &p : packed) {
        // A chunk freed (or freed and made again) since is told by its serial.
        if (p.chunk >= m_chunks.size() || m_chunks[p.chunk].serial != p.serial)
            continue;
        Chunk &c = m_chunks[p.chunk];
        m_bytes += p.bytes.size() - c.bytes.size();
        c.bytes = std::move(p.bytes);
        c.rawSize = p.rawSize;
    }
}

void NameChunks::compress(bool wait)
{
    startPacking();
    if (wait) {
        std::unique_lock<std::mutex> lock(m_workers->lock);
        m_workers->idle.wait(lock, [this] { return m_workers->running == 0; });
    }
    takePacked();
}

void NameChunks::freeChunk(quint32 index)
{
    m_bytes -= m_chunks[index].bytes.size();
    m_chunks[index] = Chunk{};
    if (index + 1 == m_chunks.size())
        m_chunks.pop_back();
    else
        m_freeSlots.push_back(index);
}

void NameChunks::remove(quint32 handle)
{
    if (handle == none)
        return;
    const quint32 index = handle >> slotBits;
    Chunk &c = m_chunks[index];
    --c.live;
    if (index == m_open) {
        // Nothing refers to an open chunk left empty: it starts over.
        if (c.live == 0) {
            m_openText.resize(0);
            c.count = 0;
            m_lastId = 0;
        }
        return;
    }
    if (c.live == 0) {
        freeChunk(index);
        return;
    }
    if (!c.queued && c.live * 2 <= c.count) {
        c.queued = true;
        m_sparse.push_back({index, c.serial});
    }
}

namespace
{
// Inflates a compressed chunk's bytes into out (rawSize bytes); false when no decompressor
// could be made (out of memory): the chunk itself is sound.
bool inflate(const QByteArray &bytes, quint32 rawSize, QByteArray &out)
{
    Inflated &thread = t_inflated;
    if (!thread.decompressor)
        thread.decompressor.reset(libdeflate_alloc_decompressor());
    out.resize(qsizetype(rawSize));
    size_t got = 0;
    return thread.decompressor &&
           libdeflate_deflate_decompress(thread.decompressor.get(), bytes.constData(),
                                         size_t(bytes.size()), out.data(), size_t(rawSize),
                                         &got) == LIBDEFLATE_SUCCESS &&
           got == rawSize;
}

bool isLong(qsizetype rawSize)
{
    return rawSize > 4 * NameChunks::chunkBytes;
}
} // namespace

QByteArray NameChunks::raw(const Chunk &c) const
{
    if (c.rawSize == 0)
        return c.bytes;
    if (isLong(c.rawSize)) {
        QByteArray text;
        return inflate(c.bytes, c.rawSize, text) ? text : QByteArray();
    }
    Inflated &cache = t_inflated;
    return load(c) ? cache.raw : QByteArray();
}

bool NameChunks::load(const Chunk &c) const
{
    // The thread's last chunk is kept with where each name lies in it, so that reading the
    // names of a chunk in turn inflates it once and finds each name at once.
    Inflated &cache = t_inflated;
    if (cache.serial == c.serial)
        return true;
    cache.serial = 0;
    cache.names.clear();
    if (c.rawSize == 0) {
        cache.raw = c.bytes;
    } else if (!inflate(c.bytes, c.rawSize, cache.raw)) {
        cache.raw = QByteArray();
        return false;
    }
    const char *base = cache.raw.constData();
    forEachName(cache.raw, [&](int, const Slot &s) {
        cache.names.push_back({quint32(s.data - base), quint32(s.length)});
        return true;
    });
    cache.serial = c.serial;
    return true;
}

QByteArray NameChunks::name(quint32 handle) const
{
    if (handle == none)
        return {};
    const quint32 slot = handle & ((1u << slotBits) - 1);
    const quint32 index = handle >> slotBits;
    const Chunk &c = m_chunks[index];
    if (index != m_open && !isLong(c.rawSize ? c.rawSize : c.bytes.size())) {
        const Inflated &cache = t_inflated;
        if (!load(c) || slot >= cache.names.size())
            return {};
        return QByteArray(cache.raw.constData() + cache.names[slot].first,
                          qsizetype(cache.names[slot].second));
    }
    // The open chunk changes with every name added; a long name is read once.
    const QByteArray text = index == m_open ? m_openText : raw(c);
    QByteArray out;
    forEachName(text, [&](int at, const Slot &s) {
        if (quint32(at) != slot)
            return true;
        out = QByteArray(s.data, s.length);
        return false;
    });
    return out;
}

void NameChunks::compactStep(qsizetype budget, const HandleOf &handleOf)
{
    takePacked();
    qsizetype moved = 0;
    while (moved < budget && !m_sparse.empty()) {
        const Queued q = m_sparse.back();
        m_sparse.pop_back();
        if (q.chunk >= m_chunks.size() || m_chunks[q.chunk].serial != q.serial)
            continue; // freed (and perhaps reused) since it was queued
        // The chunk's text is held here: adding may reallocate the chunks.
        const QByteArray text = raw(m_chunks[q.chunk]);
        if (text.isEmpty()) {
            m_chunks[q.chunk].queued = false; // could not be inflated now: kept as it is
            continue;
        }
        forEachName(text, [&](int slot, const Slot &s) {
            quint32 *at = handleOf(s.id);
            const quint32 handle = (q.chunk << slotBits) | quint32(slot);
            if (at && *at == handle) {
                *at = add(s.id, QByteArrayView(s.data, s.length));
                moved += s.length + 2;
            }
            return true;
        });
        freeChunk(q.chunk);
    }
}

} // namespace seqdock
