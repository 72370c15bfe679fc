/*
 * Decompresses zstd data on demand, frame after frame, through one decoder that lives as long as
 * the source. Each read drains the current input chunk before refill fetches another, and stops
 * when the caller's buffer is full or the data ends. The hint kept in pending tells a clean end
 * from a cut-off frame.
 */
#include "workspace/zstdsource.h"

#include <zstd.h>

namespace seqdock
{

struct ZstdSource::Stream {
    ZSTD_DStream *ds = nullptr;
    ZSTD_inBuffer in{nullptr, 0, 0};
    size_t pending = 0; // the last call's hint: 0 once a frame is complete
    bool finished = false;
};

ZstdSource::ZstdSource(Pull pull, qint64 inputChunk)
    : CompressedSource(std::move(pull), inputChunk), m_s(std::make_unique<Stream>())
{
    m_s->ds = ZSTD_createDStream();
    if (!m_s->ds || ZSTD_isError(ZSTD_initDStream(m_s->ds)))
        fail(Status::ReadFailed, QStringLiteral("the decompressor could not start"));
}

ZstdSource::~ZstdSource()
{
    // Accepts null, so a failed creation needs no check here.
    ZSTD_freeDStream(m_s->ds);
}

qint64 ZstdSource::read(char *out, qint64 max)
{
    if (status() != Status::Ok)
        return -1;
    ZSTD_inBuffer &in = m_s->in;
    qint64 done = 0;
    while (done < max && !m_s->finished) {
        // The decoder reads straight from m_input, so the chunk must be used up before it is
        // replaced.
        if (in.pos == in.size && !m_inputEnded) {
            if (!refill())
                break;
            in = ZSTD_inBuffer{m_input.constData(), size_t(m_available), 0};
        }
        if (in.pos == in.size && m_inputEnded) {
            if (m_s->pending != 0) {
                // Output may still be held inside the decoder: flush it first.
                ZSTD_outBuffer o{out + done, size_t(max - done), 0};
                const size_t rc = ZSTD_decompressStream(m_s->ds, &o, &in);
                done += qint64(o.pos);
                if (!ZSTD_isError(rc))
                    m_s->pending = rc;
                // Output came but the frame is still open, so flush again; if that fills the
                // buffer, the loop ends and the next read resumes here. No output with pending
                // above 0 means the frame was cut short.
                if (o.pos > 0 && m_s->pending != 0)
                    continue;
                if (m_s->pending != 0) {
                    fail(Status::Damaged,
                         QStringLiteral("it ends before its compressed data does"));
                    break;
                }
            }
            m_s->finished = true; // frames joined with cat are read one after another
            break;
        }
        ZSTD_outBuffer o{out + done, size_t(max - done), 0};
        const size_t rc = ZSTD_decompressStream(m_s->ds, &o, &in);
        done += qint64(o.pos);
        if (ZSTD_isError(rc)) {
            fail(Status::Damaged, QStringLiteral("its compressed data is damaged (%1)")
                                      .arg(QString::fromLatin1(ZSTD_getErrorName(rc))));
            break;
        }
        // Stays above 0 while the frame needs more input or still holds output.
        m_s->pending = rc;
    }
    return produced(done);
}

} // namespace seqdock
