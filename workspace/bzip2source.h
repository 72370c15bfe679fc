// The bytes of a bzip2-compressed file, decompressed as they are read (libbz2).
#pragma once

#include "workspace/compressedsource.h"

namespace seqdock
{

class Bzip2Source final : public CompressedSource
{
public:
    explicit Bzip2Source(Pull pull, qint64 inputChunk = 1 << 20);
    ~Bzip2Source() override;
    Bzip2Source(const Bzip2Source &) = delete;
    Bzip2Source &operator=(const Bzip2Source &) = delete;

    [[nodiscard]] qint64 read(char *out, qint64 max) override;

private:
    struct Stream;
    std::unique_ptr<Stream> m_s;
};

} // namespace seqdock
