// Batcher: gathers the records of a read into batches for the caller's sink, packing short
// records so that the store takes each pack over as a block of its own.
#pragma once

#include "workspace/fastareader.h"
#include "workspace/packedbytes.h"

#include <QElapsedTimer>

namespace seqdock
{

// Packs of short records (see BytePack): about a piece's residues and names each.
constexpr qsizetype kPieceResiduePack = qsizetype(1) << 20;
constexpr qsizetype kPieceNamePack = SequenceStore::adoptFrom * 2;

// Gathers records into batches for the sink.
class Batcher
{
public:
    Batcher(const FastaReader::BatchSink &sink, qsizetype maxRecords, qint64 &count)
        : m_sink(sink), m_max(qMax<qsizetype>(1, maxRecords)), m_count(count)
    {
        m_age.start();
    }
    void add(IncomingSeq &&record)
    {
        m_held += record.sequence.size() + record.name.size() + record.quality.size() +
                  FastaReader::RecordOverhead;
        // Short records are packed: the store takes each pack over as a block of its own,
        // so nothing is copied on the window's thread and no array is freed per record.
        // Those a parsing thread packed already are left as they are.
        packInto(record.sequence, m_residuePack, SequenceStore::adoptFrom);
        packInto(record.name, m_namePack, SequenceStore::adoptFrom);
        packInto(record.quality, m_qualityPack, SequenceStore::adoptFrom);
        m_bytes += record.sequence.size();
        m_batch.push_back(std::move(record));
        ++m_count;
        if (qsizetype(m_batch.size()) >= m_max || m_bytes >= (16 << 20))
            flush();
    }
    void flush()
    {
        if (!m_batch.empty())
            m_sink(std::exchange(m_batch, {}));
        m_bytes = 0;
        m_age.start();
    }
    /// Bytes of every record handed on so far, as the store will hold them.
    qint64 held() const { return m_held; }
    /// A slow source (a pipe, a network disk) still shows its records as they come.
    void flushIfOld()
    {
        if (m_age.hasExpired(100))
            flush();
    }

private:
    const FastaReader::BatchSink &m_sink;
    qsizetype m_max;
    qint64 &m_count;
    std::vector<IncomingSeq> m_batch;
    // Packs outlive batches: the store takes a pack over once, with the records of every
    // batch in it, and writing on past the slices handed out changes none of them.
    BytePack m_residuePack{kPieceResiduePack};
    BytePack m_namePack{kPieceNamePack};
    BytePack m_qualityPack{kPieceResiduePack};
    qint64 m_bytes = 0;
    qint64 m_held = 0;
    QElapsedTimer m_age;
};

} // namespace seqdock
