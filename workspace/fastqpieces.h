// FastqPieces: a FASTQ file of four-line records read over several threads. The text is cut
// only where a record verifiably begins (a title line, one sequence line, a "+" line and a
// quality line as long as the sequence), each piece is read by its own FastqParser, and the
// pieces are joined in file order, so that records, damage and its line are exactly those of
// reading the file on one thread.
#pragma once

#include "formats/recordparser.h"
#include "workspace/batcher.h"
#include "workspace/qualityfile.h"

#include <QThreadPool>
#include <deque>
#include <future>
#include <memory>

namespace seqdock
{

class FastqPieces
{
public:
    /// The damage found, with its line counted from the file's start.
    struct Outcome {
        bool damaged = false;
        RecordParser::Damage damage;
        qint64 withoutSequence = 0;
    };

    /// The records of one piece, and what went wrong in it (its lines counted from its start).
    struct Piece;

    /// qualities: where the threads write the records' quality letters (see
    /// FastaReadOptions), or null to hand them on with the records.
    FastqPieces(Batcher &batcher, int threads, QualityFile *qualities = nullptr);
    ~FastqPieces();

    /// True when head (the first bytes of the text) holds only four-line records, the form
    /// whose record starts can be told apart from quality lines: two of them, or one and the
    /// text's end, or the start of one cut off by the head's end (long reads). A wrong guess
    /// costs time, not records: a piece cut where no record begins is read again on one thread.
    [[nodiscard]] static bool suits(QByteArrayView head);
    /// Where in text (the bytes read so far, from a record start) the last record that can be
    /// verified begins, or 0 when none can.
    [[nodiscard]] static qsizetype lastRecordStart(QByteArrayView text);

    /// Hands the next bytes, from a record start to a record start (or to the end), on to a
    /// thread; joins the pieces already read.
    void dispatch(QByteArray &&bytes);
    /// True once a joined piece was damaged: what follows is not read.
    bool damaged() const { return m_outcome.damaged; }
    /// Joins every piece; complete: the text ended after the last one.
    Outcome finish();

private:
    void join(size_t keep);
    void startSerial();
    void noteSerialDamage();

    Batcher &m_batcher;
    QThreadPool m_pool;
    size_t m_threads;
    QualityFile *m_qualities;
    std::deque<std::future<Piece>> m_running;
    qint64 m_linesBefore = 0; // lines of the pieces joined before the one-thread read began
    Outcome m_outcome;
    std::unique_ptr<RecordParser> m_serial; // the one-thread read after a wrong cut
    bool m_last = false;                    // every piece has been dispatched
};

} // namespace seqdock
