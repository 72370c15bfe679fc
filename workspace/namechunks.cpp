#include "workspace/namechunks.h"

#include <libdeflate.h>

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace seqdock
{

namespace
{
// A chunk holds, for each name in turn: the difference from the previous name's identifier
// (zigzag, so that a name moved in later may be older), the name's length, then its bytes.
// The differences are mostly 1, which costs next to nothing compressed.
void putVarint(QByteArray &to, quint64 value)
{
    char bytes[10];
    int n = 0;
    do {
        const char low = char(value & 0x7f);
        value >>= 7;
        bytes[n++] = value ? char(low | 0x80) : low;
    } while (value);
    to.append(bytes, n);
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
};
thread_local Inflated t_inflated;

// Closed chunks handed to a worker at a time: a few milliseconds of its work.
constexpr qsizetype kPackingBytes = qsizetype(64) << 10;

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
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const size_t packed =
        libdeflate_deflate_compress(compressor.get(), text.constData(), raw, out.data(), bound);
    if (packed == 0 || packed >= raw - raw / 8)
        return {};
    out.resize(qsizetype(packed));
    out.squeeze();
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

NameChunks::NameChunks() : m_workers(std::make_shared<Workers>()) {}

NameChunks::~NameChunks() = default;

quint32 NameChunks::add(qint32 id, QByteArrayView name)
{
    if (name.isEmpty())
        return none;
    const qsizetype need = 20 + name.size();
    if (m_open != none && m_chunks[m_open].count > 0 &&
        m_chunks[m_open].bytes.size() + need > chunkBytes)
        seal();
    if (m_open == none) {
        m_open = newChunk();
        m_lastId = 0;
        m_chunks[m_open].bytes.reserve(qMax(chunkBytes + 32, need));
        m_bytes += m_chunks[m_open].bytes.capacity();
    }
    Chunk &c = m_chunks[m_open];
    m_bytes -= c.bytes.capacity();
    putVarint(c.bytes, zigzag(qint64(id) - m_lastId));
    putVarint(c.bytes, quint64(name.size()));
    c.bytes.append(name.data(), name.size());
    m_bytes += c.bytes.capacity();
    m_lastId = id;
    const quint32 handle = (m_open << slotBits) | c.count;
    ++c.count;
    ++c.live;
    if (c.count == chunkNames || c.bytes.size() >= chunkBytes)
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
    m_bytes -= c.bytes.capacity();
    c.bytes.squeeze();
    m_bytes += c.bytes.capacity();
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
            p.bytes = std::move(out); // empty: kept as it is
        }
        const std::lock_guard<std::mutex> lock(workers->lock);
        for (Packing &p : *work)
            if (p.rawSize)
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
        m_bytes += p.bytes.capacity() - c.bytes.capacity();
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
    m_bytes -= m_chunks[index].bytes.capacity();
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
            c.bytes.resize(0);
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

QByteArray NameChunks::raw(const Chunk &c) const
{
    if (c.rawSize == 0)
        return c.bytes;
    Inflated &cache = t_inflated;
    if (cache.serial != c.serial) {
        if (!cache.decompressor)
            cache.decompressor.reset(libdeflate_alloc_decompressor());
        cache.serial = 0;
        cache.raw.resize(qsizetype(c.rawSize));
        size_t got = 0;
        if (!cache.decompressor ||
            libdeflate_deflate_decompress(cache.decompressor.get(), c.bytes.constData(),
                                          size_t(c.bytes.size()), cache.raw.data(),
                                          size_t(c.rawSize), &got) != LIBDEFLATE_SUCCESS ||
            got != c.rawSize)
            return {}; // out of memory for a decompressor; the chunk itself is sound
        cache.serial = c.serial;
        // A chunk inflated for a long name is not kept.
        if (c.rawSize > 4 * chunkBytes) {
            cache.serial = 0;
            return std::exchange(cache.raw, {});
        }
    }
    return cache.raw;
}

QByteArray NameChunks::name(quint32 handle) const
{
    if (handle == none)
        return {};
    const quint32 slot = handle & ((1u << slotBits) - 1);
    const QByteArray text = raw(m_chunks[handle >> slotBits]);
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
