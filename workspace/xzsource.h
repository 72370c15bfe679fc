// The bytes of a xz-compressed file, decompressed as they are read (liblzma).
#pragma once

#include "workspace/compressedsource.h"

namespace seqdock
{

class XzSource final : public CompressedSource
{
public:
    explicit XzSource(Pull pull, qint64 inputChunk = 1 << 20);
    ~XzSource() override;
    XzSource(const XzSource &) = delete;
    XzSource &operator=(const XzSource &) = delete;

    [[nodiscard]] qint64 read(char *out, qint64 max) override;

private:
    struct Stream;
    std::unique_ptr<Stream> m_s;
};

} // namespace seqdock
