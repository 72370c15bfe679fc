// The bytes of a zstd-compressed file, decompressed as they are read (libzstd).
#pragma once

#include "workspace/compressedsource.h"

namespace seqdock
{

class ZstdSource final : public CompressedSource
{
public:
    explicit ZstdSource(Pull pull, qint64 inputChunk = 1 << 20);
    ~ZstdSource() override;
    ZstdSource(const ZstdSource &) = delete;
    ZstdSource &operator=(const ZstdSource &) = delete;

    [[nodiscard]] qint64 read(char *out, qint64 max) override;

private:
    struct Stream;
    std::unique_ptr<Stream> m_s;
};

} // namespace seqdock
