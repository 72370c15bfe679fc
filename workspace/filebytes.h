// FileBytes: the bytes of a file as the readers want them: passed through, or decompressed
// when the file is gzip-, bzip2-, xz- or zstd-compressed (told by its first bytes, whatever its
// name), with the first bytes of the text kept aside for the format detector.
#pragma once

#include "workspace/compressedsource.h"
#include "workspace/fastareader.h"
#include "workspace/readsource.h"

#include <atomic>
#include <memory>

namespace seqdock
{

class FileBytes
{
public:
    using Status = FastaReader::Status;
    /// Failures are written into result (status and error) as they happen.
    FileBytes(ReadSource &file, const std::atomic<bool> *cancel, FastaReader::Result &result)
        : m_file(file), m_cancel(cancel), m_result(result)
    {
    }

    /// Reads the magic bytes (to tell a compressed file) and the first bytes of the text (for
    /// the detector); false when that read failed or was cancelled.
    [[nodiscard]] bool start();
    /// The first bytes of the text, as start() read them (all of it for a short file).
    QByteArrayView textHead() const { return m_head; }

    /// As ReadSource::read for the text, head first: the bytes read, 0 at the end, negative
    /// on a failure, a cancel or damage (the result says which).
    [[nodiscard]] qint64 read(char *data, qint64 max);

    bool compressed() const { return m_decoder != nullptr; }
    CompressedSource::Kind compression() const { return m_kind; }
    /// Bytes of the file handed on so far (compressed bytes taken, for a compressed file),
    /// against its size.
    qint64 fileBytesRead() const
    {
        return m_decoder ? m_decoder->compressedBytesRead()
                         : m_taken - m_magic.size() - (m_head.size() - m_headGiven);
    }

private:
    qint64 decoded(char *data, qint64 max);
    qint64 raw(char *data, qint64 max);
    qint64 fromFile(char *data, qint64 max);
    bool headDecided() const;

    ReadSource &m_file;
    const std::atomic<bool> *m_cancel;
    FastaReader::Result &m_result;
    QByteArray m_magic; // raw bytes read to tell the compression, handed on first
    QByteArray m_head;  // text bytes read for the detector, handed on first
    qsizetype m_headGiven = 0;
    qint64 m_headEnd = 1; // what followed the head: 0 the end, -1 a failure, 1 more text
    qint64 m_taken = 0;
    CompressedSource::Kind m_kind = CompressedSource::Kind::None;
    std::unique_ptr<CompressedSource> m_decoder;
};

} // namespace seqdock
