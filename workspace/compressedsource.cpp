#include "workspace/compressedsource.h"

#include "workspace/bzip2source.h"
#include "workspace/gzipsource.h"
#include "workspace/xzsource.h"
#include "workspace/zstdsource.h"

#include <algorithm>

namespace seqdock
{

namespace
{
// GzipSource keeps its own status names: this gives it the common shape.
class GzipAdapter final : public CompressedSource
{
public:
    explicit GzipAdapter(Pull pull) : CompressedSource({}, 64), m_gzip(std::move(pull)) {}
    qint64 read(char *out, qint64 max) override
    {
        const qint64 n = m_gzip.read(out, max);
        if (n < 0 && status() == Status::Ok)
            fail(m_gzip.status() == GzipSource::Status::Damaged ? Status::Damaged
                                                                : Status::ReadFailed,
                 m_gzip.errorString());
        return n;
    }
    qint64 compressedBytesRead() const override { return m_gzip.compressedBytesRead(); }

private:
    GzipSource m_gzip;
};
} // namespace

CompressedSource::Kind CompressedSource::kindOf(QByteArrayView head)
{
    auto startsWith = [head](const char *magic, qsizetype n) {
        return head.size() >= n && std::equal(magic, magic + n, head.data());
    };
    if (GzipSource::looksCompressed(head))
        return Kind::Gzip;
    // "BZh" and a block size digit.
    if (startsWith("BZh", 3) && head.size() >= 4 && head[3] >= '1' && head[3] <= '9')
        return Kind::Bzip2;
    if (startsWith("\xFD"
                   "7zXZ\0",
                   6))
        return Kind::Xz;
    if (startsWith("\x28\xB5\x2F\xFD", 4))
        return Kind::Zstd;
    return Kind::None;
}

std::unique_ptr<CompressedSource> CompressedSource::create(Kind kind, Pull pull)
{
    switch (kind) {
    case Kind::Gzip:
        return std::make_unique<GzipAdapter>(std::move(pull));
    case Kind::Bzip2:
        return std::make_unique<Bzip2Source>(std::move(pull));
    case Kind::Xz:
        return std::make_unique<XzSource>(std::move(pull));
    case Kind::Zstd:
        return std::make_unique<ZstdSource>(std::move(pull));
    case Kind::None:
        break;
    }
    return nullptr;
}

CompressedSource::CompressedSource(Pull pull, qint64 inputChunk)
    : m_input(qsizetype(std::clamp<qint64>(inputChunk, 64, qint64(64) << 20)), Qt::Uninitialized),
      m_pull(std::move(pull))
{
}

CompressedSource::~CompressedSource() = default;

bool CompressedSource::refill()
{
    const qint64 n = m_pull(m_input.data(), m_input.size());
    if (n < 0) {
        fail(Status::ReadFailed, {});
        return false;
    }
    if (n == 0)
        m_inputEnded = true;
    m_consumed += n;
    m_available = n;
    return true;
}

void CompressedSource::fail(Status status, const QString &error)
{
    if (m_status == Status::Ok) {
        m_status = status;
        m_error = error;
    }
}

} // namespace seqdock
