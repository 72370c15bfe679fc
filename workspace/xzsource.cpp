/*
 * Decompresses xz data on demand. Each read feeds chunks fetched by refill to one liblzma decoder
 * until the caller's buffer is full or the data ends. The decoder keeps its position between
 * calls, so the next read continues there. Once the status is not Ok, read returns -1.
 */
#include "workspace/xzsource.h"

#include <cstdint>
#include <lzma.h>

namespace seqdock
{

struct XzSource::Stream {
    lzma_stream zs = LZMA_STREAM_INIT;
    bool finished = false;
};

XzSource::XzSource(Pull pull, qint64 inputChunk)
    : CompressedSource(std::move(pull), inputChunk), m_s(std::make_unique<Stream>())
{
    // Concatenated: streams joined with cat are read one after another, as xz -d does.
    if (lzma_stream_decoder(&m_s->zs, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK)
        fail(Status::ReadFailed, QStringLiteral("the decompressor could not start"));
}

XzSource::~XzSource()
{
    lzma_end(&m_s->zs);
}

qint64 XzSource::read(char *out, qint64 max)
{
    if (status() != Status::Ok)
        return -1;
    lzma_stream &zs = m_s->zs;
    qint64 done = 0;
    while (done < max && !m_s->finished) {
        if (zs.avail_in == 0 && !m_inputEnded) {
            if (!refill())
                break;
            zs.next_in = reinterpret_cast<const uint8_t *>(m_input.constData());
            zs.avail_in = size_t(m_available);
        }
        zs.next_out = reinterpret_cast<uint8_t *>(out + done);
        const size_t room = size_t(max - done);
        zs.avail_out = room;
        // With LZMA_CONCATENATED the decoder reports LZMA_STREAM_END only after it is given
        // LZMA_FINISH, since another stream could still follow.
        const lzma_ret rc = lzma_code(&zs, m_inputEnded ? LZMA_FINISH : LZMA_RUN);
        // Counts what was written: with max 100 and done 40, room is 60, and 10 left in avail_out
        // makes done 90.
        done += qint64(room - zs.avail_out);
        if (rc == LZMA_STREAM_END) {
            m_s->finished = true;
            break;
        }
        if (rc == LZMA_OK)
            continue;
        if (rc == LZMA_BUF_ERROR && m_inputEnded) {
            fail(Status::Damaged, QStringLiteral("it ends before its compressed data does"));
            break;
        }
        // No progress was possible yet, which is not fatal: the next turn can refill.
        if (rc == LZMA_BUF_ERROR)
            continue;
        fail(rc == LZMA_MEM_ERROR ? Status::ReadFailed : Status::Damaged,
             rc == LZMA_MEM_ERROR ? QStringLiteral("out of memory")
                                  : QStringLiteral("its compressed data is damaged"));
        break;
    }
    return produced(done);
}

} // namespace seqdock
