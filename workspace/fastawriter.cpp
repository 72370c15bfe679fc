#include "workspace/fastawriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace seqdock
{

namespace
{
constexpr QByteArrayView lineEnd("\r\n");
// Small pieces gather here and leave in large writes; residue strings larger than this go to
// the file straight from the store, without a copy.
constexpr qsizetype bufferSize = qsizetype(4) << 20;

class BufferedSink
{
public:
    explicit BufferedSink(QFileDevice &file) : m_file(file) { m_buffer.reserve(bufferSize); }

    bool append(QByteArrayView bytes)
    {
        if (m_buffer.size() + bytes.size() <= bufferSize) {
            m_buffer.append(bytes);
            return true;
        }
        if (!flush())
            return false;
        if (bytes.size() < bufferSize) {
            m_buffer.append(bytes);
            return true;
        }
        return writeAll(bytes);
    }

    bool flush()
    {
        const bool ok = writeAll(m_buffer);
        m_buffer.clear();
        return ok;
    }

private:
    bool writeAll(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const qint64 n = m_file.write(bytes.data(), bytes.size());
            if (n <= 0)
                return false;
            bytes = bytes.sliced(n);
            m_written += n;
        }
        startWriteBack();
        return true;
    }

    // The commit waits until every byte is on the disk. Starting the disk's work on each
    // finished stretch while the next is built leaves only the last stretch to wait for.
    void startWriteBack()
    {
#ifdef SYNC_FILE_RANGE_WRITE
        constexpr qint64 stretch = qint64(32) << 20;
        if (m_written - m_started < stretch || m_file.handle() < 0)
            return;
        if (!m_file.flush())
            return;
        sync_file_range(m_file.handle(), m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
        m_started = m_written;
#endif
    }

    QFileDevice &m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
    qint64 m_started = 0;
};
} // namespace

QByteArray FastaWriter::recordBytes(QByteArrayView name, QByteArrayView residues)
{
    QByteArray out;
    out.reserve(name.size() + residues.size() + 5);
    out.append('>').append(name).append(lineEnd).append(residues).append(lineEnd);
    return out;
}

QByteArray FastaWriter::clipboardBytes(QByteArrayView name, QByteArrayView residues)
{
    QByteArray out;
    out.reserve(name.size() + residues.size() + 3);
    out.append('>').append(name).append(lineEnd).append(residues);
    return out;
}

namespace
{
// Writes the records through sink; the reason of a failure in *reason.
bool writeRecords(QFileDevice &file, qsizetype count, const FastaWriter::RecordAt &recordAt,
                  QString *reason)
{
    BufferedSink sink(file);
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<FastaWriter::Record> record = recordAt(i);
        if (!record) {
            *reason = QStringLiteral("record %1 not found").arg(i + 1);
            return false;
        }
        // A record with qualities is written as FASTQ: title, residues, "+", qualities.
        const bool fastq = !record->quality.isEmpty();
        if (!sink.append(fastq ? "@" : ">") || !sink.append(record->name) ||
            !sink.append(lineEnd) || !sink.append(record->residues) || !sink.append(lineEnd) ||
            (fastq && (!sink.append("+") || !sink.append(lineEnd) ||
                       !sink.append(record->quality) || !sink.append(lineEnd)))) {
            *reason = file.errorString();
            return false;
        }
    }
    if (!sink.flush()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

// The safe replace makes a new file beside the old one. A folder that allows no new file may
// still hold a file that may be written: that one is rewritten in place.
bool onlyInPlace(const QString &path)
{
    const QFileInfo target(path);
    if (!target.isFile() || !target.isWritable())
        return false;
    return !QFileInfo(QFileInfo(target.canonicalFilePath()).absolutePath()).isWritable();
}

bool writeInPlace(const QString &path, qsizetype count, const FastaWriter::RecordAt &recordAt,
                  QString *reason)
{
    // Without waiting: should the name now stand for a pipe, its open must not hang.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = file.errorString();
        return false;
    }
    if (!file.resize(0)) {
        *reason = file.errorString();
        return false;
    }
    if (!writeRecords(file, count, recordAt, reason))
        return false;
    if (!file.flush() || ::fsync(fd) != 0) {
        *reason = file.errorString();
        return false;
    }
    return true;
}
} // namespace

bool FastaWriter::writeFile(const QString &path, qsizetype count, const RecordAt &recordAt,
                            QString *error)
{
    QString reason;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The safe replace renames a new file over the name: a pipe, device or socket there
    // (or named by a link there) would be replaced by a regular file, /dev/null included.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (!onlyInPlace(path))
            return fail(file.errorString());
        if (!writeInPlace(path, count, recordAt, &reason))
            return fail(reason);
        return true;
    }
    if (!writeRecords(file, count, recordAt, &reason)) {
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace seqdock
