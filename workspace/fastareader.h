// Reads FASTA or plain text into records, as fast as the disk gives the bytes: one large buffer,
// memchr for line ends, residues cleaned while they are read.
#pragma once

#include "workspace/workspace.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace seqdock
{

/// The line rules of a sequence file, fed in pieces of any size. Lines end at LF, at CR LF or
/// at a lone CR. A header is a line whose first non-space character is ">"; every record is
/// handed on with its residues already cleaned (cleanSequence), or with empty residues when its
/// text held no residue letter, so that the store refuses it in its place of the order.
class FastaParser
{
public:
    using RecordSink = std::function<void(IncomingSeq &&)>;

    explicit FastaParser(RecordSink sink) : m_sink(std::move(sink)) {}

    /// Feeds the next bytes of the file.
    void feed(const char *data, qsizetype size);
    /// Ends the file: hands on the last record when its text is not empty.
    void finish();

    /// The record still open at the end of a piece of the file: its name, its cleaned
    /// residues so far, and whether any of its lines held text.
    struct Open {
        QByteArray name;
        QByteArray residues;
        bool textNonEmpty = false;
    };
    /// Makes this parser read a piece that starts at a line start somewhere after the file's
    /// first non-blank line. The lines before the piece's first header continue the record
    /// open at the piece's start: they are kept (see takeLead) instead of handed on.
    void startMidFile();
    /// Ends the piece without handing on its last record; returns that record.
    Open finishOpen();
    /// Forgets a header line still being read, so that finishOpen does not end it (the read
    /// stopped in the middle of it).
    void dropPartialLine();
    /// After finishOpen on a piece started with startMidFile: the text before the piece's
    /// first header, and whether the piece held a header at all.
    Open takeLead() { return std::exchange(m_lead, {}); }
    bool sawHeader() const { return m_sawHeader; }
    /// Bytes of the record still being read (its name and residues so far).
    qsizetype heldBytes() const { return m_residues.size() + m_header.size() + m_name.size(); }

private:
    void piece(const char *p, const char *e);
    void endLine();
    void emitRecord();
    void reserveResidues(const char *p, const char *end);
    const char *sequenceLines(const char *p, const char *end);

    enum class Line { Start, Header, Sequence };
    RecordSink m_sink;
    Line m_line = Line::Start;
    bool m_atFileStart = true; // for the byte-order mark
    bool m_seenNonBlank = false;
    bool m_headerIsFirstLine = false;
    bool m_textNonEmpty = false;
    bool m_midFile = false; // lines before the first header continue an earlier record
    bool m_sawHeader = false;
    bool m_sizeResidues = false; // a header just ended: size the residues' buffer
    Open m_lead;
    QByteArray m_bom;
    QByteArray m_header;
    QByteArray m_name;
    QByteArray m_residues;
};

/// How FastaReader::readFile reads.
struct FastaReadOptions {
    /// Parsing threads; 0 takes one per 64 MB of text (at least 2, at most 8 and one per
    /// core), 1 parses on the calling thread.
    int threads = 0;
    /// Bytes read at a time; each piece of the file is parsed on its own. 0 takes a
    /// thousandth of the text (256 KiB to 1 MiB): small pieces keep little of a smaller file
    /// in memory beside its records, and a thread's records still fill large packs.
    qint64 chunkSize = 0;
    /// Records per batch at most (a batch also ends about every 16 MB of residues).
    qsizetype batchRecords = 65536;
    /// Bytes the records of one read may hold before it stops (Status::MemoryCeiling); 0 takes
    /// three quarters of the memory the machine can spare when the read starts.
    qint64 memoryCeiling = 0;
};

/// Reads a whole file with FastaParser and hands the records on in batches.
class FastaReader
{
public:
    enum class Status {
        Ok,
        NotFound,
        PermissionDenied,
        OpenFailed,
        ReadFailed,
        Cancelled,
        NotAFile,      // a device, a socket, a folder: refused before it is opened
        MemoryCeiling, // the records read held more than the read may hold
        Damaged,       // a compressed file ends early or its data is damaged
    };
    struct Result {
        Status status = Status::Ok;
        QString error; // what went wrong, for a message
        qint64 bytesRead = 0;
        qint64 records = 0; // records handed on, refused ones included
    };
    using BatchSink = std::function<void(std::vector<IncomingSeq> &&)>;
    using Progress = std::function<void(qint64 bytesRead, qint64 totalBytes)>;

    using Options = FastaReadOptions;

    /// Bytes a record is taken to hold in the store beyond its name and residues.
    static constexpr qint64 RecordOverhead = 128;

    /// Reads path to its end: a regular file or a FIFO (see ReadSource); anything else is
    /// refused with NotAFile and a message naming it. A gzip-compressed file (told by its
    /// first bytes, whatever its name) is inflated as it is read and gives the records of its
    /// plain text; one cut short or damaged stops with Damaged, as a failed read does, and
    /// error says what is wrong with it. Batches reach sink in file order. With several threads the
    /// file is cut at line starts into pieces parsed side by side; the records are exactly
    /// those of reading it line by line. On a failure or on cancel the records completed
    /// before it are still handed on; the one being read is dropped. Safe to run on a worker
    /// thread: it touches nothing but its arguments. cancel stops the read at once, also while
    /// a pipe waits for its writer. A read whose records (RecordOverhead each included) come
    /// to more than options.memoryCeiling stops with MemoryCeiling, as a cancel does.
    static Result readFile(const QString &path, const BatchSink &sink,
                           const std::atomic<bool> *cancel = nullptr, const Progress &progress = {},
                           const Options &options = {});
};

} // namespace seqdock
