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
    /// qualities: where the records' quality letters go (see FastaReadOptions), or null.
    Batcher(const FastaReader::BatchSink &sink, qsizetype maxRecords, qint64 &count,
            QualityFile *qualities = nullptr)
        : m_sink(sink), m_max(qMax<qsizetype>(1, maxRecords)), m_count(count),
          m_qualities(qualities)
    {
        m_age.start();
    }
    void add(IncomingSeq &&record)
    {
        m_held += record.sequence.size() + record.name.size() + FastaReader::RecordOverhead;
        // Short records are packed: the store takes each pack over as a block of its own,
        // so nothing is copied on the window's thread and no array is freed per record.
        // Those a parsing thread packed already are left as they are.
        packInto(record.sequence, m_residuePack, SequenceStore::adoptFrom);
        packInto(record.name, m_namePack, SequenceStore::adoptFrom);
        if (m_qualities && !record.quality.isEmpty()) {
            // Gathered here and written to the file as the batch goes (see flush).
            record.qualityAt = m_letters.size();
            m_letters.append(record.quality);
            record.quality = QByteArray();
            m_lettered.push_back(m_batch.size());
        } else {
            m_held += record.quality.size();
            packInto(record.quality, m_qualityPack, SequenceStore::adoptFrom);
        }
        m_bytes += record.sequence.size();
        m_batch.push_back(std::move(record));
        ++m_count;
        if (m_letters.size() >= kPieceResiduePack)
            writeLetters(); // long reads would hold a batch's worth of letters otherwise
        if (qsizetype(m_batch.size()) >= m_max || m_bytes >= (16 << 20))
            flush();
    }
    void flush()
    {
        writeLetters();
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
    // Writes the letters gathered to the file and tells their records where they went.
    void writeLetters()
    {
        if (m_lettered.empty())
            return;
        // A file that cannot be written leaves the records without qualities; the read tells
        // it at its end.
        const qint64 base = m_qualities->append(m_letters);
        for (size_t i : m_lettered)
            m_batch[i].qualityAt = base < 0 ? -1 : base + m_batch[i].qualityAt;
        m_lettered.clear();
        m_letters.clear();
    }

    const FastaReader::BatchSink &m_sink;
    qsizetype m_max;
    qint64 &m_count;
    QualityFile *m_qualities;
    std::vector<IncomingSeq> m_batch;
    QByteArray m_letters;           // the letters of the batch's records, for m_qualities
    std::vector<size_t> m_lettered; // which of the batch's records they belong to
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
