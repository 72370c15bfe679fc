/*
 * Inflates a gzip stream on demand: read() runs inflate() over one input buffer and calls refill()
 * when that buffer is used up, so compressed bytes go from the pull callback through m_input into
 * the caller's memory. Between members it decides whether the next bytes start another member, are
 * padding or are foreign data. The first failure stays in m_status, and later reads return -1 at
 * once.
 */
#include "workspace/gzipsource.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace seqdock
{

struct GzipSource::Stream {
    z_stream zs{};
    // Set once inflateInit2 has succeeded, so the destructor ends only a stream that was
    // initialised.
    bool ready = false;
};

bool GzipSource::looksCompressed(QByteArrayView head)
{
    return head.size() >= 2 && uchar(head[0]) == 0x1f && uchar(head[1]) == 0x8b;
}

GzipSource::GzipSource(Pull pull, qint64 inputChunk)
    : m_pull(std::move(pull)), m_z(new Stream),
      m_input(qsizetype(std::clamp<qint64>(inputChunk, 64, qint64(64) << 20)), Qt::Uninitialized)
{
    // 16 + 15: a gzip wrapper only, with the largest window any member may use.
    if (inflateInit2(&m_z->zs, 16 + MAX_WBITS) == Z_OK)
        m_z->ready = true;
    else
        fail(Status::ReadFailed, QStringLiteral("the decompressor could not start"));
}

GzipSource::~GzipSource()
{
    if (m_z->ready)
        inflateEnd(&m_z->zs);
    delete m_z;
}

void GzipSource::fail(Status status, const QString &error)
{
    if (m_status == Status::Ok) {
        m_status = status;
        m_error = error;
    }
}

bool GzipSource::refill()
{
    const qint64 n = m_pull(m_input.data(), m_input.size());
    if (n < 0) {
        m_status = Status::ReadFailed;
        return false;
    }
    if (n == 0)
        m_inputEnded = true;
    m_consumed += n;
    m_z->zs.next_in = reinterpret_cast<Bytef *>(m_input.data());
    // The cast loses nothing: the constructor clamps the buffer to at most 64 MiB.
    m_z->zs.avail_in = uInt(n);
    return true;
}

qint64 GzipSource::read(char *out, qint64 max)
{
    if (m_status != Status::Ok)
        return -1;
    z_stream &zs = m_z->zs;
    qint64 produced = 0;
    while (produced < max && !m_finished) {
        if (zs.avail_in == 0 && !m_inputEnded && !refill())
            break;
        if (!m_inMember) {
            if (zs.avail_in == 0) {
                // The input ended at a member's end: the clean end of the stream.
                m_finished = true;
                break;
            }
            // A zero byte before the first member is not padding; it goes to inflate(), which
            // rejects it as a bad header.
            if (m_members > 0 && *zs.next_in == 0) {
                // Zero bytes after a member are padding (tape blocks, preallocated files).
                while (zs.avail_in > 0 && *zs.next_in == 0) {
                    ++zs.next_in;
                    --zs.avail_in;
                }
                m_padding = true;
                // Padding may run past this chunk, so the loop head refills before the next byte
                // is judged.
                continue;
            }
            if (m_padding) {
                fail(Status::Damaged, QStringLiteral("other data follows its compressed data"));
                break;
            }
            m_inMember = true;
        }
        zs.next_out = reinterpret_cast<Bytef *>(out + produced);
        // avail_out is only a uInt, so a larger request takes several rounds.
        const uInt room = uInt(qMin<qint64>(max - produced, UINT_MAX));
        zs.avail_out = room;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if (rc == Z_STREAM_END) {
            ++m_members;
            m_inMember = false;
            // The reset leaves next_in and avail_in alone, so buffered bytes after this member are
            // examined next.
            inflateReset(&zs);
            continue;
        }
        // Z_BUF_ERROR only means that no progress was possible. With avail_out at 0, inflate() may
        // still hold output, so the input is not yet called cut short.
        if (rc == Z_OK || rc == Z_BUF_ERROR) {
            // No input left, none to come, and the member has not ended: cut short.
            if (zs.avail_in == 0 && m_inputEnded && zs.avail_out > 0) {
                fail(Status::Damaged, QStringLiteral("it ends before its compressed data does"));
                break;
            }
            continue;
        }
        if (rc == Z_MEM_ERROR) {
            fail(Status::ReadFailed, QStringLiteral("out of memory"));
            break;
        }
        // Z_DATA_ERROR (a bad header, block or checksum), Z_NEED_DICT, Z_STREAM_ERROR.
        fail(Status::Damaged, zs.msg ? QStringLiteral("its compressed data is damaged (%1)")
                                           .arg(QString::fromLatin1(zs.msg))
                                     : QStringLiteral("its compressed data is damaged"));
        break;
    }
    if (produced > 0)
        return produced;
    // A max of 0 also gives 0, so 0 proves the end only for a positive max.
    return m_status == Status::Ok ? 0 : -1;
}

} // namespace seqdock
