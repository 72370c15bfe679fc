#include "workspace/qualitystore.h"

#include <algorithm>

namespace seqdock
{

namespace
{
// A read back brings this much ahead, so that saving a million reads is a few hundred reads
// of the file, not a million.
constexpr qsizetype kReadAhead = qsizetype(1) << 20;
} // namespace

std::shared_ptr<QualityFile> QualityStore::fileForRead()
{
    if (m_folder.isEmpty())
        return {};
    // Only this thread hands the file out; a count of one means no read holds it.
    if (m_file && m_file->failed() && m_file.use_count() == 1) {
        clear();
        m_file.reset();
    }
    if (!m_file)
        m_file = std::make_shared<QualityFile>(m_folder);
    return m_file;
}

void QualityStore::add(qint32 id, QByteArrayView letters)
{
    const std::shared_ptr<QualityFile> file = fileForRead();
    if (!file || letters.isEmpty())
        return;
    const qint64 at = file->append(letters);
    if (at < 0) {
        clear();
        return;
    }
    keep(id, at, letters.size());
}

void QualityStore::addWritten(qint32 id, qint64 at, qsizetype length)
{
    if (!m_file || at < 0 || length <= 0)
        return;
    if (m_file->failed()) {
        clear();
        return;
    }
    keep(id, at, length);
}

void QualityStore::keep(qint32 id, qint64 at, qsizetype length)
{
    // A run holds ends below kRemoved; a record longer than that (2 GB of letters) is not kept.
    if (length >= qsizetype(kRemoved))
        return;
    Run *run = m_runs.empty() ? nullptr : &m_runs.back();
    const bool follows = run && !run->ends.empty() &&
                         id == run->firstId + qint32(run->ends.size()) &&
                         at == run->at + (run->ends.back() & ~kRemoved) &&
                         (run->ends.back() & ~kRemoved) + quint64(length) < kRemoved;
    if (!follows) {
        Q_ASSERT(!run || run->ends.empty() || run->firstId < id);
        if (run)
            run->ends.shrink_to_fit(); // closed: its slack would stay for the whole run
        m_runs.push_back(Run{id, 0, at, {}});
        run = &m_runs.back();
    }
    run->ends.push_back((run->ends.empty() ? 0 : run->ends.back() & ~kRemoved) + quint32(length));
    ++run->live;
    ++m_count;
}

const QualityStore::Run *QualityStore::runOf(qint32 id) const
{
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), id,
                               [](qint32 v, const Run &r) { return v < r.firstId; });
    if (it == m_runs.begin())
        return nullptr;
    const Run &run = *(it - 1);
    const qint64 i = qint64(id) - run.firstId;
    return i < qint64(run.ends.size()) && !(run.ends[size_t(i)] & kRemoved) ? &run : nullptr;
}

QByteArray QualityStore::value(qint32 id) const
{
    const Run *run = runOf(id);
    if (!run || !m_file || m_file->failed())
        return {};
    const size_t i = size_t(id - run->firstId);
    const quint32 begin = i == 0 ? 0 : run->ends[i - 1] & ~kRemoved;
    const qint64 at = run->at + begin;
    const qsizetype length = qsizetype(run->ends[i] - begin);
    if (m_aheadAt < 0 || at < m_aheadAt || at + length > m_aheadAt + m_ahead.size()) {
        m_ahead = m_file->readUpTo(at, qMax(length, kReadAhead));
        m_aheadAt = at;
        if (m_ahead.size() < length) {
            m_aheadAt = -1;
            m_ahead.clear();
            return {};
        }
    }
    return m_ahead.mid(at - m_aheadAt, length);
}

void QualityStore::remove(qint32 id)
{
    Run *run = const_cast<Run *>(runOf(id));
    if (!run)
        return;
    run->ends[size_t(id - run->firstId)] |= kRemoved;
    --m_count;
    if (--run->live == 0)
        run->ends = {}; // the run stays, empty, so the others are still found by firstId
    if (m_count == 0)
        clear();
}

void QualityStore::clear()
{
    m_runs = {};
    m_count = 0;
    m_aheadAt = -1;
    m_ahead = {};
    // The letters go with the file, unless a read still writes into it.
    if (m_file && m_file.use_count() == 1)
        m_file.reset();
}

} // namespace seqdock
