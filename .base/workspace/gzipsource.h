// The bytes of a gzip-compressed file, inflated as they are read (zlib), for the sequence file
// reader. Files are recognised by their first bytes, whatever their name.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace seqdock
{

/// Inflates a gzip stream pulled from a source, member after member (as `gzip -d` does with
/// concatenated files). The end of the input is only a clean end after a complete member;
/// input that ends inside a member, fails its checksum or length, or is followed by bytes
/// that are neither another member nor padding of zero bytes, is damaged.
class GzipSource
{
public:
    enum class Status { Ok, ReadFailed, Damaged };

    /// True when head (the first bytes of a file, at least two) starts as a gzip member does.
    [[nodiscard]] static bool looksCompressed(QByteArrayView head);

    /// Where the compressed bytes come from: fills up to max bytes and returns how many, 0 at
    /// the end, or a negative number when reading failed (the source knows why).
    using Pull = std::function<qint64(char *data, qint64 max)>;

    /// Inflates what pull gives, from the first byte of the first member on.
    explicit GzipSource(Pull pull, qint64 inputChunk = 1 << 20);
    ~GzipSource();
    GzipSource(const GzipSource &) = delete;
    GzipSource &operator=(const GzipSource &) = delete;

    /// Inflates up to max bytes into out. Returns the number of bytes written (less than max
    /// only at the end or at a failure), 0 at the clean end, -1 once reading failed or the
    /// stream turned out damaged (status and errorString tell which). Bytes inflated before a
    /// failure are returned by the calls before the one that returns -1.
    [[nodiscard]] qint64 read(char *out, qint64 max);

    Status status() const { return m_status; }
    /// What went wrong with the compressed data, for a message; empty while the status is Ok
    /// and after a failure of the source itself.
    QString errorString() const { return m_error; }
    /// Compressed bytes taken from the device so far (for progress against the file size).
    qint64 compressedBytesRead() const { return m_consumed; }
    /// Members completed so far.
    int members() const { return m_members; }

private:
    [[nodiscard]] bool refill();
    void fail(Status status, const QString &error);

    struct Stream;
    Pull m_pull;
    Stream *m_z = nullptr;
    QByteArray m_input;
    qint64 m_consumed = 0;
    int m_members = 0;
    bool m_inMember = false;   // a member has started and not yet ended
    bool m_inputEnded = false; // the device gave its last byte
    bool m_padding = false;    // zero bytes followed the last member
    bool m_finished = false;
    Status m_status = Status::Ok;
    QString m_error;
};

} // namespace seqdock
