#include "workspace/bzip2source.h"

#include <bzlib.h>
#include <climits>

namespace seqdock
{

struct Bzip2Source::Stream {
    bz_stream bs{};
    bool ready = false;
    bool inStream = false; // a stream has started and not yet ended
    bool finished = false;
    bool start()
    {
        bs = bz_stream{};
        ready = BZ2_bzDecompressInit(&bs, 0, 0) == BZ_OK;
        return ready;
    }
    void stop()
    {
        if (ready)
            BZ2_bzDecompressEnd(&bs);
        ready = false;
    }
};

Bzip2Source::Bzip2Source(Pull pull, qint64 inputChunk)
    : CompressedSource(std::move(pull), inputChunk), m_s(std::make_unique<Stream>())
{
    if (!m_s->start())
        fail(Status::ReadFailed, QStringLiteral("the decompressor could not start"));
}

Bzip2Source::~Bzip2Source()
{
    m_s->stop();
}

qint64 Bzip2Source::read(char *out, qint64 max)
{
    if (status() != Status::Ok)
        return -1;
    bz_stream &bs = m_s->bs;
    qint64 done = 0;
    while (done < max && !m_s->finished) {
        if (bs.avail_in == 0 && !m_inputEnded) {
            if (!refill())
                break;
            bs.next_in = m_input.data();
            bs.avail_in = unsigned(m_available);
        }
        if (!m_s->inStream) {
            if (bs.avail_in == 0) {
                m_s->finished = true; // the input ended at a stream's end
                break;
            }
            if (bs.avail_in >= 1 && *bs.next_in != 'B') {
                fail(Status::Damaged, QStringLiteral("other data follows its compressed data"));
                break;
            }
            m_s->inStream = true;
        }
        bs.next_out = out + done;
        const unsigned room = unsigned(qMin<qint64>(max - done, UINT_MAX));
        bs.avail_out = room;
        const int rc = BZ2_bzDecompress(&bs);
        done += room - bs.avail_out;
        if (rc == BZ_STREAM_END) {
            // Files joined with cat (or written by pbzip2) hold several streams.
            m_s->inStream = false;
            char *next = bs.next_in;
            const unsigned left = bs.avail_in;
            m_s->stop();
            if (!m_s->start()) {
                fail(Status::ReadFailed, QStringLiteral("the decompressor could not start"));
                break;
            }
            bs.next_in = next;
            bs.avail_in = left;
            continue;
        }
        if (rc == BZ_OK) {
            if (bs.avail_in == 0 && m_inputEnded && bs.avail_out > 0) {
                fail(Status::Damaged, QStringLiteral("it ends before its compressed data does"));
                break;
            }
            continue;
        }
        fail(rc == BZ_MEM_ERROR ? Status::ReadFailed : Status::Damaged,
             rc == BZ_MEM_ERROR ? QStringLiteral("out of memory")
                                : QStringLiteral("its compressed data is damaged"));
        break;
    }
    return produced(done);
}

} // namespace seqdock
