// PieceQueue: the pieces of a FASTA read over several threads, parsed side by side (each by
// its own FastaParser) and joined in file order into the records a line-by-line read gives.
#pragma once

#include "workspace/batcher.h"
#include "workspace/fastaparser.h"
#include "workspace/memorytuning.h"

#include <QThreadPool>
#include <deque>
#include <future>
#include <limits>
#include <memory>

namespace seqdock
{

// The records of one piece of the file, parsed on its own.
struct Piece {
    std::vector<IncomingSeq> records;
    FastaParser::Open lead; // continues the record open before the piece
    FastaParser::Open tail; // still open at the piece's end
    bool sawHeader = true;
    qint64 start = 0; // offset of the piece in the file
    QByteArray input; // the piece's bytes, handed back for the next read
};

// Parses one piece, fed in one go or as it is read.
class PieceParser
{
public:
    PieceParser(bool first, qint64 start)
        : m_first(first), m_parser([this](IncomingSeq &&record) {
              // Packed here, on the parsing thread, so that the arrays are freed where they
              // were made and the packs go to the store as they are.
              packInto(record.sequence, m_residuePack, SequenceStore::adoptFrom);
              packInto(record.name, m_namePack, SequenceStore::adoptFrom);
              m_out.records.push_back(std::move(record));
          })
    {
        m_out.start = start;
        if (!first)
            m_parser.startMidFile();
    }
    PieceParser(const PieceParser &) = delete;
    PieceParser &operator=(const PieceParser &) = delete;

    void feed(const char *data, qsizetype size) { m_parser.feed(data, size); }
    qsizetype heldBytes() const { return m_parser.heldBytes(); }
    /// A read that stops mid-line: the line is not complete, so it ends nothing.
    void dropPartialLine() { m_parser.dropPartialLine(); }
    Piece finish()
    {
        m_out.tail = m_parser.finishOpen();
        if (!m_first) {
            m_out.sawHeader = m_parser.sawHeader();
            m_out.lead = m_parser.takeLead();
        }
        return std::move(m_out);
    }

private:
    bool m_first;
    Piece m_out;
    // A thread's packs outlive its pieces, so that short pieces fill whole packs.
    static BytePack &threadResiduePack()
    {
        thread_local BytePack pack(kPieceResiduePack);
        return pack;
    }
    static BytePack &threadNamePack()
    {
        thread_local BytePack pack(kPieceNamePack);
        return pack;
    }
    BytePack &m_residuePack = threadResiduePack();
    BytePack &m_namePack = threadNamePack();
    FastaParser m_parser;
};

inline Piece parsePiece(QByteArray &&bytes, bool first, qint64 start)
{
    PieceParser parser(first, start);
    parser.feed(bytes.constData(), bytes.size());
    Piece out = parser.finish();
    out.input = std::move(bytes);
    return out;
}

// Joins parsed pieces in file order into the records a line-by-line read gives.
class Joiner
{
public:
    Joiner(Batcher &out, qint64 fileSize) : m_out(out), m_fileSize(fileSize) {}
    void add(Piece &&piece, bool first)
    {
        if (!first) {
            if (!piece.sawHeader)
                reserveLong(piece.start, piece.lead.residues.size());
            appendResidues(std::move(piece.lead.residues));
            m_open.textNonEmpty = m_open.textNonEmpty || piece.lead.textNonEmpty;
            if (!piece.sawHeader)
                return;
            emitOpen();
        }
        for (IncomingSeq &record : piece.records)
            m_out.add(std::move(record));
        m_open = std::move(piece.tail);
    }
    /// At the end of the file the open record is complete.
    void finish() { emitOpen(); }
    qint64 heldBytes() const { return m_open.residues.size() + m_open.name.size(); }

private:
    // A record that fills a whole piece is long: room for what the rest of the file can hold
    // (at most 1 GB, or as much again as the record has) is taken at once; only touched pages
    // cost memory. Growing in smaller steps remaps the huge pages and takes twice as long.
    void reserveLong(qint64 pieceStart, qsizetype more)
    {
        QByteArray &r = m_open.residues;
        if (r.capacity() - r.size() >= more)
            return;
        const qint64 rest = qMax<qint64>(m_fileSize - pieceStart, more);
        const qint64 room = qint64(r.size()) + qMin(rest, qMax<qint64>(r.size(), qint64(1) << 30));
        if (room <= r.capacity() || room >= qint64(std::numeric_limits<qsizetype>::max() / 2))
            return;
        r.reserve(qsizetype(room));
        if (room >= (qint64(32) << 20))
            adviseHugePages(r);
    }

    void appendResidues(QByteArray &&more)
    {
        // Large strings grow by realloc, which moves pages instead of copying them.
        if (m_open.residues.isEmpty())
            m_open.residues = std::move(more);
        else
            m_open.residues.append(more);
    }
    void emitOpen()
    {
        if (m_open.textNonEmpty) {
            m_open.residues.squeeze();
            m_out.add(IncomingSeq{std::move(m_open.residues), std::move(m_open.name)});
        }
        m_open = {};
    }

    Batcher &m_out;
    qint64 m_fileSize;
    FastaParser::Open m_open;
};

// The pieces of a read over several threads: handed to the pool in file order, joined in
// that order as they are done.
class PieceQueue
{
public:
    PieceQueue(Batcher &batcher, qint64 textBound, qint64 chunkSize, int threads)
        : m_batcher(batcher), m_joiner(batcher, textBound), m_chunkSize(chunkSize),
          m_threads(threads)
    {
        m_pool.setMaxThreadCount(threads);
    }

    void dispatch(QByteArray &&bytes)
    {
        const qint64 start = m_dispatched;
        m_dispatched += bytes.size();
        auto task = std::make_shared<std::packaged_task<Piece()>>(
            [bytes = std::move(bytes), first = m_firstPiece, start]() mutable {
                return parsePiece(std::move(bytes), first, start);
            });
        m_firstPiece = false;
        m_running.push_back(task->get_future());
        m_pool.start([task] { (*task)(); });
    }

    // A parsed piece's buffer, reused for reading, or an empty one.
    QByteArray freshBuffer()
    {
        QByteArray b;
        if (!m_spare.empty()) {
            b = std::move(m_spare.back());
            m_spare.pop_back();
            b.resize(0); // keeps its pages, already touched
        }
        return b;
    }

    // Joins the pieces in order: all but `keep` of them waiting if need be, and any further
    // ones already parsed, so records leave as soon as their piece is done.
    void joinDone(size_t keep)
    {
        while (!m_running.empty() &&
               (m_running.size() > keep ||
                m_running.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            Piece piece = m_running.front().get();
            m_running.pop_front();
            const bool wasLong = m_inLongRecord;
            m_inLongRecord = m_joinedFirst && !piece.sawHeader;
            if (piece.input.capacity() >= m_chunkSize && m_spare.size() < inFlight())
                m_spare.push_back(std::move(piece.input));
            m_joiner.add(std::move(piece), !m_joinedFirst);
            m_joinedFirst = true;
            if (m_inLongRecord && !wasLong)
                releaseFreedMemory(); // the pieces' buffers before it are not needed again
        }
        m_batcher.flushIfOld();
    }
    // Joins what is done while as many pieces as threads (and one more) stay under way;
    // inside a record longer than a piece, only two: it is joined into one array anyway,
    // and each piece under way would hold its own bytes and its residues beside it.
    void joinDoneKeepingBusy() { joinDone(inFlight()); }

    // A line longer than a few pieces (a whole chromosome on one line, as "SaveSeqs" writes
    // it, or a file of lone CRs) is not waited for: it is parsed here as it is read, and
    // joined in its place in the order once it ends.
    bool streaming() const { return bool(m_stream); }
    void startStream(const QByteArray &bytes)
    {
        m_stream = std::make_unique<PieceParser>(m_firstPiece, m_dispatched);
        m_firstPiece = false;
        feedStream(bytes.constData(), bytes.size());
    }
    void feedStream(const char *data, qsizetype size)
    {
        m_stream->feed(data, size);
        m_dispatched += size;
    }
    void finishStream(bool complete)
    {
        if (!complete)
            m_stream->dropPartialLine();
        std::promise<Piece> parsed;
        parsed.set_value(m_stream->finish());
        m_running.push_back(parsed.get_future());
        m_stream.reset();
    }

    qint64 heldBytes() const
    {
        return m_joiner.heldBytes() + (m_stream ? m_stream->heldBytes() : 0);
    }
    bool nothingDispatched() const { return m_firstPiece; }
    void finish(bool complete)
    {
        joinDone(0);
        if (complete)
            m_joiner.finish();
        m_batcher.flush();
        m_spare.clear();
    }

private:
    Batcher &m_batcher;
    QThreadPool m_pool;
    std::deque<std::future<Piece>> m_running;
    Joiner m_joiner;
    qint64 m_chunkSize;
    int m_threads;
    size_t inFlight() const { return m_inLongRecord ? 1 : size_t(m_threads) + 1; }

    bool m_firstPiece = true;
    bool m_joinedFirst = false;
    bool m_inLongRecord = false;     // the last piece joined held no header
    qint64 m_dispatched = 0;         // file offset of the next piece
    std::vector<QByteArray> m_spare; // parsed pieces' buffers, reused for reading
    std::unique_ptr<PieceParser> m_stream;
};

} // namespace seqdock
