#include "workspace/fastareader.h"

#include "workspace/cleansequence.h"
#include "workspace/gzipsource.h"
#include "workspace/hugepages.h"
#include "workspace/packedbytes.h"
#include "workspace/readsource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace seqdock
{

namespace
{
void trimSpaces(QByteArray &text, bool leading)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == ' ')
        --end;
    qsizetype begin = 0;
    if (leading)
        while (begin < end && text.at(begin) == ' ')
            ++begin;
    if (begin > 0 || end < text.size())
        text = text.mid(begin, end - begin);
}
} // namespace

void FastaParser::feed(const char *data, qsizetype size)
{
    const char *p = data;
    const char *const end = data + size;
    if (m_atFileStart) {
        // A UTF-8 byte-order mark is not text: skip it so the first header stays a header.
        static constexpr char bom[] = "\xEF\xBB\xBF";
        while (p < end && m_bom.size() < 3 && *p == bom[m_bom.size()])
            m_bom.append(*p++);
        if (p == end && m_bom.size() < 3)
            return; // still undecided
        if (m_bom.size() < 3 && !m_bom.isEmpty()) {
            // Not a mark after all: its bytes are ordinary text.
            const QByteArray pending = std::exchange(m_bom, {});
            m_atFileStart = false;
            piece(pending.constData(), pending.constData() + pending.size());
        }
        m_atFileStart = false;
    }
    while (p < end) {
        if (m_line == Line::Start && m_seenNonBlank) {
            p = sequenceLines(p, end);
            if (p == end)
                return;
        }
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = lf ? lf : end;
        // A CR ends a line as well, alone or before the LF.
        const char *cr;
        while ((cr = static_cast<const char *>(std::memchr(p, '\r', size_t(lineEnd - p))))) {
            piece(p, cr);
            endLine();
            p = cr + 1;
            if (m_sizeResidues)
                reserveResidues(p, end);
        }
        piece(p, lineEnd);
        if (!lf)
            return;
        endLine();
        p = lf + 1;
        if (m_sizeResidues)
            reserveResidues(p, end);
    }
}

const char *FastaParser::sequenceLines(const char *p, const char *end)
{
    // Whole sequence lines at once: line breaks and spaces clean away like any byte that is
    // no residue, so only the start of the next header needs finding. A ">" is a header's
    // only after nothing but spaces on its line.
    const char *blockEnd = end;
    for (const char *q = p;;) {
        const char *gt = static_cast<const char *>(std::memchr(q, '>', size_t(end - q)));
        if (!gt)
            break;
        const char *b = gt;
        while (b > p && b[-1] == ' ')
            --b;
        if (b == p || b[-1] == '\n' || b[-1] == '\r') {
            blockEnd = b;
            break;
        }
        q = gt + 1;
    }
    if (blockEnd == p)
        return p;
    const qsizetype before = m_residues.size();
    appendCleaned(m_residues, QByteArrayView(p, blockEnd - p));
    if (!m_textNonEmpty)
        m_textNonEmpty = m_residues.size() > before || std::any_of(p, blockEnd, [](char c) {
                             return c != ' ' && c != '\n' && c != '\r';
                         });
    if (blockEnd == end) {
        // The last line may go on in the next bytes: a sequence line unless it holds only
        // spaces so far.
        const char *b = end;
        while (b > p && b[-1] == ' ')
            --b;
        m_line = (b == p || b[-1] == '\n' || b[-1] == '\r') ? Line::Start : Line::Sequence;
    }
    return blockEnd;
}

void FastaParser::reserveResidues(const char *p, const char *end)
{
    // After a header: the residues are at most the bytes up to the next ">", so one
    // allocation of that size holds them and no growth leaves slack behind.
    m_sizeResidues = false;
    const void *next = std::memchr(p, '>', size_t(end - p));
    const qsizetype bound = (next ? static_cast<const char *>(next) : end) - p;
    if (m_residues.isEmpty() && bound > 0)
        m_residues.reserve(bound);
}

void FastaParser::piece(const char *p, const char *e)
{
    if (m_line == Line::Start) {
        while (p < e && *p == ' ')
            ++p;
        if (p == e)
            return;
        if (*p == '>') {
            m_line = Line::Header;
            m_headerIsFirstLine = !m_seenNonBlank;
            m_header.clear();
            ++p;
        } else {
            m_line = Line::Sequence;
            m_textNonEmpty = true;
        }
        m_seenNonBlank = true;
    }
    if (p == e)
        return;
    if (m_line != Line::Header)
        appendCleaned(m_residues, QByteArrayView(p, e - p));
    else if (m_header.isEmpty())
        m_header = QByteArray(p, e - p); // exact size: most names arrive in one piece
    else
        m_header.append(p, e - p);
}

void FastaParser::endLine()
{
    if (m_line == Line::Header) {
        if (m_headerIsFirstLine) {
            // The file's first line keeps the blanks after ">" as part of the name.
            trimSpaces(m_header, false);
            if (m_header.isEmpty())
                m_textNonEmpty = true; // a bare ">" is sequence text here
            else
                m_name = std::move(m_header);
        } else {
            if (m_midFile && !m_sawHeader)
                m_lead = Open{{}, std::exchange(m_residues, {}), m_textNonEmpty};
            else if (m_textNonEmpty)
                emitRecord();
            m_sawHeader = true;
            m_residues.clear();
            m_textNonEmpty = false;
            trimSpaces(m_header, true);
            m_name = std::move(m_header);
            m_sizeResidues = true;
        }
        m_header = QByteArray();
    }
    m_line = Line::Start;
}

void FastaParser::emitRecord()
{
    m_residues.squeeze();
    m_sink(IncomingSeq{std::exchange(m_residues, {}), std::exchange(m_name, {})});
}

void FastaParser::finish()
{
    Open last = finishOpen();
    if (last.textNonEmpty) {
        last.residues.squeeze();
        m_sink(IncomingSeq{std::move(last.residues), std::move(last.name)});
    }
}

void FastaParser::startMidFile()
{
    m_atFileStart = false;
    m_seenNonBlank = true;
    m_midFile = true;
}

void FastaParser::dropPartialLine()
{
    if (m_line == Line::Header) {
        m_header = QByteArray();
        m_line = Line::Start;
    }
}

FastaParser::Open FastaParser::finishOpen()
{
    if (m_atFileStart && !m_bom.isEmpty()) {
        const QByteArray pending = std::exchange(m_bom, {});
        m_atFileStart = false;
        piece(pending.constData(), pending.constData() + pending.size());
    }
    m_atFileStart = false;
    endLine();
    Open last{std::exchange(m_name, {}), std::exchange(m_residues, {}), m_textNonEmpty};
    m_textNonEmpty = false;
    if (m_midFile && !m_sawHeader) {
        // No header in the whole piece: all of it continues the earlier record.
        m_lead = std::move(last);
        return {};
    }
    return last;
}

namespace
{
// Packs of short records (see BytePack): about a piece's residues and names each.
constexpr qsizetype kPieceResiduePack = qsizetype(1) << 20;
constexpr qsizetype kPieceNamePack = SequenceStore::adoptFrom * 2;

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

Piece parsePiece(QByteArray &&bytes, bool first, qint64 start)
{
    PieceParser parser(first, start);
    parser.feed(bytes.constData(), bytes.size());
    Piece out = parser.finish();
    out.input = std::move(bytes);
    return out;
}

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
        m_held += record.sequence.size() + record.name.size() + FastaReader::RecordOverhead;
        // Short records are packed: the store takes each pack over as a block of its own,
        // so nothing is copied on the window's thread and no array is freed per record.
        // Those a parsing thread packed already are left as they are.
        packInto(record.sequence, m_residuePack, SequenceStore::adoptFrom);
        packInto(record.name, m_namePack, SequenceStore::adoptFrom);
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
    qint64 m_bytes = 0;
    qint64 m_held = 0;
    QElapsedTimer m_age;
};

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

// Each parsing thread allocates from a heap of its own, which glibc widens a page at a time,
// one mprotect call each (some 200,000 for 1 GB of proteins, every one taking the process's
// memory-map lock that page faults of the other threads wait on). Heaps made writable whole
// when they are made cost a handful; pages still cost memory only once touched.
void widenThreadHeaps()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TOP_PAD, 64 << 20); });
#endif
}

// The pieces' buffers came and went on several threads; give their pages back.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool isBlankByte(char c)
{
    // The bytes of a byte-order mark count as blank here: a later split is always safe.
    return c == ' ' || c == '\r' || c == '\n' || c == '\xEF' || c == '\xBB' || c == '\xBF';
}

// The bytes of the file as the parser wants them: passed through, or inflated when the file
// is gzip-compressed. Which one is told by the first two bytes, read before anything else.
class FileBytes
{
public:
    using Status = FastaReader::Status;
    FileBytes(seqdock::ReadSource &file, const std::atomic<bool> *cancel,
              FastaReader::Result &result)
        : m_file(file), m_cancel(cancel), m_result(result)
    {
    }

    /// As ReadSource::read, with failures written into the result: the bytes read, 0 at the
    /// end, negative on a failure, a cancel or damage.
    qint64 read(char *data, qint64 max)
    {
        if (!m_sniffed && !sniff())
            return -1;
        if (m_gzip) {
            const qint64 n = m_gzip->read(data, max);
            if (n < 0 && m_gzip->status() == seqdock::GzipSource::Status::Damaged &&
                m_result.status == Status::Ok) {
                m_result.status = Status::Damaged;
                m_result.error = m_gzip->errorString();
            }
            return n;
        }
        return take(data, max);
    }
    /// Reads the first bytes to tell a compressed file; false when that read failed.
    bool start() { return m_sniffed || sniff(); }
    bool compressed() const { return m_gzip != nullptr; }
    /// Bytes taken from the file so far, compressed or not, against its size.
    qint64 fileBytesRead() const { return m_gzip ? m_gzip->compressedBytesRead() : m_taken; }

private:
    bool sniff()
    {
        m_sniffed = true;
        char head[2];
        qint64 got = 0;
        while (got < 2) {
            const qint64 n = fromFile(head + got, 2 - got);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            got += n;
        }
        m_head = QByteArray(head, got);
        if (seqdock::GzipSource::looksCompressed(m_head))
            m_gzip = std::make_unique<seqdock::GzipSource>(
                [this](char *data, qint64 max) { return take(data, max); });
        return true;
    }
    // The head first, then the file, in the same call.
    qint64 take(char *data, qint64 max)
    {
        qint64 given = 0;
        if (!m_head.isEmpty() && max > 0) {
            given = qMin<qint64>(max, m_head.size());
            std::memcpy(data, m_head.constData(), size_t(given));
            m_head.remove(0, given);
            if (given == max)
                return given;
        }
        const qint64 n = fromFile(data + given, max - given);
        // A failure after the head is told by the next call.
        return n < 0 ? (given > 0 ? given : n) : given + n;
    }
    // A read stopped by cancel: the source's own wait may have seen it first.
    qint64 fromFile(char *data, qint64 max)
    {
        const qint64 n = m_file.read(data, max, m_cancel);
        if (n == seqdock::ReadSource::Cancelled) {
            m_result.status = Status::Cancelled;
        } else if (n < 0) {
            m_result.status = Status::ReadFailed;
            m_result.error = m_file.errorString();
        } else {
            m_taken += n;
        }
        return n;
    }

    seqdock::ReadSource &m_file;
    const std::atomic<bool> *m_cancel;
    FastaReader::Result &m_result;
    bool m_sniffed = false;
    QByteArray m_head;
    qint64 m_taken = 0;
    std::unique_ptr<seqdock::GzipSource> m_gzip;
};
} // namespace

namespace
{

// What a read is given and where it reports: the source, the records' way out, the stop
// and progress asked for, and the memory ceiling.
struct ReadContext {
    const QString &path;
    FastaReader::Result &result;
    FileBytes &bytes;
    Batcher &batcher;
    const std::atomic<bool> *cancel;
    const FastaReader::Progress &progress;
    qint64 total;
    qint64 chunkSize;
    qint64 ceiling;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    qint64 read(char *data, qint64 max) { return bytes.read(data, max); }
    void reportProgress() const
    {
        if (progress)
            progress(bytes.fileBytesRead(), total);
    }
    // An endless source (a pipe fed forever) would fill the memory: the read stops first.
    bool overCeiling(qint64 open)
    {
        if (batcher.held() + open <= ceiling)
            return false;
        result.status = FastaReader::Status::MemoryCeiling;
        result.error = QStringLiteral("Reading \"%1\" stopped after %2 MB: its sequences need more "
                                      "memory than this computer can spare (%3 MB).")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(result.bytesRead >> 20)
                           .arg(ceiling >> 20);
        return true;
    }
};

void readOnOneThread(ReadContext &read)
{
    FastaParser parser([&](IncomingSeq &&record) { read.batcher.add(std::move(record)); });
    QByteArray buffer(read.chunkSize, Qt::Uninitialized);
    for (;;) {
        if (read.cancelled()) {
            read.result.status = FastaReader::Status::Cancelled;
            break;
        }
        const qint64 n = read.read(buffer.data(), read.chunkSize);
        if (n < 0)
            break;
        if (n == 0) {
            parser.finish();
            break;
        }
        read.result.bytesRead += n;
        parser.feed(buffer.constData(), n);
        if (read.overCeiling(parser.heldBytes()))
            break;
        read.batcher.flushIfOld();
        read.reportProgress();
    }
    read.batcher.flush();
    releaseFreedMemory();
}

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

// Several threads: the file is cut at line starts after its first non-blank byte (so no
// piece but the first holds the file's first line), the pieces are parsed side by side
// and joined in file order.
void readOnThreads(ReadContext &read, int threads, qint64 textBound)
{
    widenThreadHeaps();
    const qint64 chunkSize = read.chunkSize;
    PieceQueue pieces(read.batcher, textBound, chunkSize, threads);
    QByteArray pending;       // bytes read but not yet handed to a thread
    bool splittable = false;  // a non-blank byte has been seen
    qsizetype searchFrom = 0; // where the next search for a line start begins in pending
    bool complete = false;
    for (;;) {
        if (read.cancelled()) {
            read.result.status = FastaReader::Status::Cancelled;
            break;
        }
        const qsizetype old = pending.size();
        // A short tail of the last piece leaves room in a reused buffer: fill just that.
        const qint64 want = old < chunkSize / 2 ? chunkSize - old : chunkSize;
        pending.resize(old + want);
        if (read.overCeiling(pieces.heldBytes()))
            break;
        const qint64 n = read.read(pending.data() + old, want);
        if (n < 0) {
            pending.resize(old);
            break;
        }
        pending.resize(old + n);
        if (n == 0) {
            complete = true;
            break;
        }
        read.result.bytesRead += n;
        read.reportProgress();
        if (!splittable) {
            const char *b = pending.constData();
            qsizetype i = searchFrom;
            while (i < pending.size() && isBlankByte(b[i]))
                ++i;
            if (i == pending.size()) {
                searchFrom = i;
                continue;
            }
            splittable = true;
            searchFrom = i + 1;
        }
        if (pieces.streaming()) {
            // Only the bytes just read can hold the end of the long line.
            const void *lf = memrchr(pending.constData() + old, '\n', size_t(n));
            const qsizetype cut =
                lf ? static_cast<const char *>(lf) - pending.constData() + 1 : pending.size();
            pieces.feedStream(pending.constData(), cut);
            if (!lf) {
                pending.resize(0);
                searchFrom = 0;
                continue;
            }
            pieces.finishStream(true);
            QByteArray rest = pieces.freshBuffer();
            rest.append(pending.constData() + cut, pending.size() - cut);
            pending = std::move(rest);
            searchFrom = pending.size();
            pieces.joinDoneKeepingBusy();
            continue;
        }
        if (pending.size() - searchFrom <= 0)
            continue;
        const void *lf =
            memrchr(pending.constData() + searchFrom, '\n', size_t(pending.size() - searchFrom));
        if (!lf) {
            searchFrom = pending.size();
            if (pending.size() >= 4 * chunkSize) {
                pieces.startStream(pending);
                pending.resize(0);
                searchFrom = 0;
            }
            continue;
        }
        const qsizetype cut = static_cast<const char *>(lf) - pending.constData() + 1;
        QByteArray rest = pieces.freshBuffer();
        rest.append(pending.constData() + cut, pending.size() - cut);
        pending.truncate(cut);
        pieces.dispatch(std::exchange(pending, std::move(rest)));
        searchFrom = pending.size();
        pieces.joinDoneKeepingBusy();
    }
    if (pieces.streaming())
        pieces.finishStream(complete);
    if (!complete) {
        // Keep the complete lines read before the stop; the record being read is dropped.
        qsizetype end = pending.size();
        while (end > 0 && pending.at(end - 1) != '\n' && pending.at(end - 1) != '\r')
            --end;
        pending.truncate(end);
    }
    if (!pending.isEmpty() || pieces.nothingDispatched())
        pieces.dispatch(std::move(pending));
    pieces.finish(complete);
    releaseFreedMemory();
}

} // namespace

FastaReader::Result FastaReader::readFile(const QString &path, const BatchSink &sink,
                                          const std::atomic<bool> *cancel, const Progress &progress,
                                          const Options &options)
{
    Result result;
    seqdock::ReadSource file;
    const seqdock::ReadSource::Opened opened = file.open(path);
    if (opened.status != seqdock::ReadSource::OpenStatus::Ok) {
        using Open = seqdock::ReadSource::OpenStatus;
        result.error = opened.error;
        result.status = opened.status == Open::NotFound           ? Status::NotFound
                        : opened.status == Open::PermissionDenied ? Status::PermissionDenied
                        : opened.status == Open::NotAFile         ? Status::NotAFile
                                                                  : Status::OpenFailed;
        return result;
    }
    const qint64 total = file.size();
    Batcher batcher(sink, options.batchRecords, result.records);
    qint64 ceiling = options.memoryCeiling;
    if (ceiling <= 0) {
        const qint64 spare = seqdock::spareMemory();
        ceiling = spare > 0 ? spare / 4 * 3 : std::numeric_limits<qint64>::max();
    }
    FileBytes bytes(file, cancel, result);
    if (!bytes.start())
        return result;
    // Each parsing thread holds a few pieces and its heap's slack (about 2 MB) while the read
    // goes on: a large file pays for many threads and large pieces, a smaller one gets fewer
    // and smaller ones, so that what the read holds beside its records stays a small share.
    // The text's size is guessed where the file's size does not tell it.
    const qint64 text = total <= 0 ? qint64(256) << 20 : bytes.compressed() ? total * 3 : total;
    int threads = options.threads;
    if (threads <= 0) {
        const int cores = qMax(1, QThread::idealThreadCount());
        threads = qBound(qMin(2, cores), int(qMin<qint64>(text >> 26, 8)), qMin(8, cores));
    }
    qint64 chunkSize = options.chunkSize;
    if (chunkSize <= 0)
        chunkSize = qBound(qint64(256) << 10, text >> 10, qint64(1) << 20);
    ReadContext read{path, result, bytes, batcher, cancel, progress, total, chunkSize, ceiling};
    if (threads == 1) {
        readOnOneThread(read);
        return result;
    }
    // Room for a long record is judged by what the file may still hold; inflated, it holds
    // several times its size.
    const qint64 textBound = bytes.compressed() ? std::numeric_limits<qint64>::max() / 4 : total;
    readOnThreads(read, threads, textBound);
    return result;
}

} // namespace seqdock
