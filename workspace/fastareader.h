// Reads FASTA or plain text into records, as fast as the disk gives the bytes: one large buffer,
// memchr for line ends, residues cleaned while they are read.
#pragma once

#include "formats/seqformat.h"
#include "workspace/fastaparser.h"
#include "workspace/qualityfile.h"
#include "workspace/workspace.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace seqdock
{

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
    /// Tells the format by the content and reads the other formats too; without it every
    /// file is FASTA or plain text.
    bool detectFormat = true;
    /// Where FASTQ quality letters go (the workspace's scratch file): records then come with
    /// IncomingSeq::qualityAt in place of their letters. Without it they come with the letters.
    /// Must outlive the read.
    QualityFile *qualities = nullptr;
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
        Damaged,       // a compressed file ends early or its data is damaged, or the text
                       // of a format other than FASTA is damaged
        UnknownFormat, // binary content of no sequence format
    };
    struct Result {
        Status status = Status::Ok;
        QString error; // what went wrong, for a message
        qint64 bytesRead = 0;
        qint64 records = 0;                  // records handed on, refused ones included
        SeqFormat format = SeqFormat::Fasta; // as the content told it
        /// Records left out because they hold no sequence, and why (the end of a sentence).
        qint64 withoutSequence = 0;
        QString withoutSequenceReason;
        /// Set when options.qualities could not be written: the records came without their
        /// qualities, and this says why (the end of a sentence).
        QString qualityError;
    };
    using BatchSink = std::function<void(std::vector<IncomingSeq> &&)>;
    using Progress = std::function<void(qint64 bytesRead, qint64 totalBytes)>;

    using Options = FastaReadOptions;

    /// Bytes a record is taken to hold in the store beyond its name and residues.
    static constexpr qint64 RecordOverhead = 128;

    /// Reads path to its end: a regular file or a FIFO (see ReadSource); anything else is
    /// refused with NotAFile and a message naming it. A gzip-, bzip2-, xz- or zstd-compressed
    /// file (told by its first bytes, whatever its name) is decompressed as it is read and gives
    /// the records of its text; one cut short or damaged stops with Damaged, as a failed read
    /// does, and error says what is wrong with it. The text's format is told by its content
    /// (options.detectFormat): FASTA and plain text by the rules below, the other formats by
    /// their readers (formats/), whose records come named "ID description" with their
    /// residues cleaned and, from FASTQ, their qualities; damaged text of those stops with
    /// Damaged and error names the line and what is wrong; records without a sequence are
    /// counted in withoutSequence; binary content stops with UnknownFormat. Batches reach sink in
    /// file order. With several threads the file is cut at line starts into pieces parsed side by
    /// side; the records are exactly those of reading it line by line. On a failure or on cancel
    /// the records completed before it are still handed on; the one being read is dropped. Safe to
    /// run on a worker thread: it touches nothing but its arguments. cancel stops the read at once,
    /// also while a pipe waits for its writer. A read whose records (RecordOverhead each included)
    /// come to more than options.memoryCeiling stops with MemoryCeiling, as a cancel does.
    static Result readFile(const QString &path, const BatchSink &sink,
                           const std::atomic<bool> *cancel = nullptr, const Progress &progress = {},
                           const Options &options = {});
};

} // namespace seqdock
