#include "workspace/fastawriter.h"

#include <QSaveFile>

#ifdef __linux__
#include <fcntl.h>
#endif

namespace
{
constexpr QByteArrayView lineEnd("\r\n");
// Small pieces gather here and leave in large writes; residue strings larger than this go to
// the file straight from the store, without a copy.
constexpr qsizetype bufferSize = qsizetype(4) << 20;

class BufferedSink
{
public:
    explicit BufferedSink(QSaveFile &file) : m_file(file) { m_buffer.reserve(bufferSize); }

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

    QSaveFile &m_file;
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

bool FastaWriter::writeFile(const QString &path, qsizetype count, const RecordAt &recordAt,
                            QString *error)
{
    QSaveFile file(path);
    auto fail = [&](const QString &reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    BufferedSink sink(file);
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<Record> record = recordAt(i);
        if (!record)
            return fail(QStringLiteral("record %1 not found").arg(i + 1));
        if (!sink.append(">") || !sink.append(record->name) || !sink.append(lineEnd) ||
            !sink.append(record->residues) || !sink.append(lineEnd))
            return fail(file.errorString());
    }
    if (!sink.flush())
        return fail(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
