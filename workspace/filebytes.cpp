#include "workspace/filebytes.h"

#include "formats/formatdetector.h"

#include <cstring>

namespace seqdock
{

bool FileBytes::start()
{
    char magic[6];
    qint64 got = 0;
    while (got < qint64(sizeof magic)) {
        const qint64 n = fromFile(magic + got, qint64(sizeof magic) - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    m_magic = QByteArray(magic, got);
    m_kind = CompressedSource::kindOf(m_magic);
    if (m_kind != CompressedSource::Kind::None)
        m_decoder = CompressedSource::create(
            m_kind, [this](char *data, qint64 max) { return raw(data, max); });
    // The first bytes of the text decide its format. A pipe may be slow to give them: a
    // FASTA header line decides at once, so a FASTA pipe is not held up waiting for more.
    m_head.reserve(kDetectionBytes);
    while (m_head.size() < kDetectionBytes && !headDecided()) {
        const qsizetype old = m_head.size();
        m_head.resize(kDetectionBytes);
        const qint64 n = decoded(m_head.data() + old, kDetectionBytes - old);
        m_head.resize(old + qMax<qint64>(0, n));
        if (n <= 0) {
            m_headEnd = n;
            break;
        }
    }
    return m_headEnd >= 0 || !m_head.isEmpty() || m_result.status == Status::Damaged;
}

bool FileBytes::headDecided() const
{
    qsizetype i = 0;
    while (i < m_head.size() && (m_head[i] == ' ' || m_head[i] == '\r' || m_head[i] == '\n' ||
                                 m_head[i] == '\xEF' || m_head[i] == '\xBB' || m_head[i] == '\xBF'))
        ++i;
    return i < m_head.size() && m_head[i] == '>' && m_head.indexOf('\n', i) > 0;
}

qint64 FileBytes::read(char *data, qint64 max)
{
    if (m_headGiven < m_head.size()) {
        const qint64 n = qMin<qint64>(max, m_head.size() - m_headGiven);
        std::memcpy(data, m_head.constData() + m_headGiven, size_t(n));
        m_headGiven += n;
        if (m_headGiven == m_head.size()) {
            m_head = QByteArray(); // the detector is done with it
            m_headGiven = 0;
        }
        return n;
    }
    if (m_headEnd <= 0)
        return m_headEnd;
    return decoded(data, max);
}

qint64 FileBytes::decoded(char *data, qint64 max)
{
    if (!m_decoder)
        return raw(data, max);
    const qint64 n = m_decoder->read(data, max);
    if (n < 0 && m_decoder->status() == CompressedSource::Status::Damaged &&
        m_result.status == Status::Ok) {
        m_result.status = Status::Damaged;
        m_result.error = m_decoder->errorString();
    }
    return n;
}

// The magic bytes first, then the file, in the same call.
qint64 FileBytes::raw(char *data, qint64 max)
{
    qint64 given = 0;
    if (!m_magic.isEmpty() && max > 0) {
        given = qMin<qint64>(max, m_magic.size());
        std::memcpy(data, m_magic.constData(), size_t(given));
        m_magic.remove(0, given);
        if (given == max)
            return given;
    }
    const qint64 n = fromFile(data + given, max - given);
    // A failure after the magic bytes is told by the next call.
    return n < 0 ? (given > 0 ? given : n) : given + n;
}

// A read stopped by cancel: the source's own wait may have seen it first.
qint64 FileBytes::fromFile(char *data, qint64 max)
{
    const qint64 n = m_file.read(data, max, m_cancel);
    if (n == ReadSource::Cancelled) {
        m_result.status = Status::Cancelled;
    } else if (n < 0) {
        m_result.status = Status::ReadFailed;
        m_result.error = m_file.errorString();
    } else {
        m_taken += n;
    }
    return n;
}

} // namespace seqdock
