// The bytes of a bzip2-, xz- or zstd-compressed file, decompressed as they are read through the
// Debian libraries (libbz2, liblzma, libzstd), for the sequence file reader. Which one is told by
// the file's first bytes, whatever its name; gzip has a source of its own (GzipSource).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

namespace seqdock
{

class CompressedSource
{
public:
    enum class Status { Ok, ReadFailed, Damaged };
    enum class Kind { None, Gzip, Bzip2, Xz, Zstd };

    /// Where the compressed bytes come from: fills up to max bytes and returns how many, 0 at
    /// the end, or a negative number when reading failed (the source knows why).
    using Pull = std::function<qint64(char *data, qint64 max)>;

    /// The compression whose magic bytes head (a file's first bytes, six or more unless the
    /// file is shorter) starts with, or None.
    [[nodiscard]] static Kind kindOf(QByteArrayView head);
    /// A source decompressing what pull gives for kind (not None), gzip included.
    [[nodiscard]] static std::unique_ptr<CompressedSource> create(Kind kind, Pull pull);

    virtual ~CompressedSource();

    /// Decompresses up to max bytes into out. Returns the number of bytes written, 0 at the
    /// clean end of the last stream, -1 once reading failed or the data turned out damaged
    /// (status and errorString tell which). Concatenated streams are read one after another;
    /// input that ends inside a stream or carries bytes after it that start no stream is
    /// damaged.
    [[nodiscard]] virtual qint64 read(char *out, qint64 max) = 0;

    Status status() const { return m_status; }
    /// What went wrong with the compressed data, for a message; empty while the status is Ok.
    QString errorString() const { return m_error; }
    /// Compressed bytes taken from the source so far (for progress against the file size).
    virtual qint64 compressedBytesRead() const { return m_consumed; }

protected:
    explicit CompressedSource(Pull pull, qint64 inputChunk = 1 << 20);
    /// Takes the next compressed bytes into input(); false when the source failed.
    [[nodiscard]] bool refill();
    void fail(Status status, const QString &error);
    /// The result of a read that produced bytes, or the end (0) or a failure (-1).
    qint64 produced(qint64 n) const { return n > 0 ? n : (m_status == Status::Ok ? 0 : -1); }

    QByteArray m_input;
    qint64 m_available = 0; // bytes of m_input the last refill gave
    bool m_inputEnded = false;

private:
    Pull m_pull;
    qint64 m_consumed = 0;
    Status m_status = Status::Ok;
    QString m_error;
};

} // namespace seqdock
