#include "workspace/fastareader.h"

#include "formats/formatdetector.h"
#include "formats/recordparser.h"
#include "workspace/batcher.h"
#include "workspace/cleansequence.h"
#include "workspace/fastqpieces.h"
#include "workspace/filebytes.h"
#include "workspace/memorytuning.h"
#include "workspace/piecequeue.h"
#include "workspace/readsource.h"

#include <QDir>
#include <QThread>
#include <limits>

namespace seqdock
{

namespace
{

bool isBlankByte(char c)
{
    // The bytes of a byte-order mark count as blank here: a later split is always safe.
    return c == ' ' || c == '\r' || c == '\n' || c == '\xEF' || c == '\xBB' || c == '\xBF';
}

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
    QualityFile *qualities;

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

// A format other than FASTA, read on this thread by its reader in formats/: each record is
// cleaned as a FASTA record is, keeps its qualities only while they stand one for one beside
// the cleaned residues, and damage stops the read with the line it was found on.
void readOtherFormat(ReadContext &read, SeqFormat format)
{
    auto parser = RecordParser::create(format, [&](ParsedRecord &&record) {
        QByteArray residues = std::move(record.residues);
        cleanInPlace(residues);
        residues.squeeze();
        QByteArray quality;
        if (!record.quality.isEmpty() && record.quality.size() == residues.size())
            quality = std::move(record.quality);
        read.batcher.add(
            IncomingSeq{std::move(residues), std::move(record.name), std::move(quality)});
    });
    QByteArray buffer(read.chunkSize, Qt::Uninitialized);
    while (!parser->damaged()) {
        if (read.cancelled()) {
            read.result.status = FastaReader::Status::Cancelled;
            break;
        }
        const qint64 n = read.read(buffer.data(), read.chunkSize);
        if (n < 0)
            break;
        if (n == 0) {
            parser->finish();
            break;
        }
        read.result.bytesRead += n;
        parser->feed(buffer.constData(), n);
        if (read.overCeiling(parser->heldBytes()))
            break;
        read.batcher.flushIfOld();
        read.reportProgress();
    }
    if (parser->damaged() && read.result.status == FastaReader::Status::Ok) {
        read.result.status = FastaReader::Status::Damaged;
        read.result.error =
            QStringLiteral("line %1: %2").arg(parser->damage().line).arg(parser->damage().what);
    }
    read.result.withoutSequence = parser->withoutSequence();
    if (read.result.withoutSequence > 0)
        read.result.withoutSequenceReason = parser->withoutSequenceReason();
    read.batcher.flush();
}

// FASTQ of four-line records over several threads: the text is cut at record starts into
// pieces that threads read side by side (see FastqPieces).
void readFastqOnThreads(ReadContext &read, int threads)
{
    FastqPieces pieces(read.batcher, threads, read.qualities);
    const qint64 chunk = read.chunkSize;
    // A piece of one read's bytes: the threads' pieces under way, their text and records,
    // are what the read holds beside the store, and pieces of four reads held 0.08 bytes a
    // residue more at the peak for 150-base reads, for no gain in speed.
    const qint64 pieceSize = chunk;
    QByteArray pending;
    bool complete = false;
    while (!pieces.damaged()) {
        if (read.cancelled()) {
            read.result.status = FastaReader::Status::Cancelled;
            break;
        }
        const qsizetype old = pending.size();
        pending.resize(old + chunk);
        const qint64 n = read.read(pending.data() + old, chunk);
        pending.resize(old + qMax<qint64>(0, n));
        if (n < 0)
            break;
        if (n == 0) {
            complete = true;
            break;
        }
        read.result.bytesRead += n;
        read.reportProgress();
        if (read.overCeiling(pending.size()))
            break;
        if (pending.size() < pieceSize)
            continue;
        // A record longer than a piece leaves no start to cut at: the piece grows.
        const qsizetype cut = FastqPieces::lastRecordStart(pending);
        if (cut <= 0)
            continue;
        QByteArray rest = pending.sliced(cut);
        pending.truncate(cut);
        pieces.dispatch(std::exchange(pending, std::move(rest)));
    }
    if (!complete) // the record being read when the read stopped is dropped
        pending.truncate(FastqPieces::lastRecordStart(pending));
    if (!pending.isEmpty() && !pieces.damaged())
        pieces.dispatch(std::move(pending));
    const FastqPieces::Outcome outcome = pieces.finish();
    if (outcome.damaged && read.result.status == FastaReader::Status::Ok) {
        read.result.status = FastaReader::Status::Damaged;
        read.result.error =
            QStringLiteral("line %1: %2").arg(outcome.damage.line).arg(outcome.damage.what);
    }
    read.result.withoutSequence = outcome.withoutSequence;
    if (outcome.withoutSequence > 0)
        read.result.withoutSequenceReason = QStringLiteral("an empty sequence line");
    releaseFreedMemory();
}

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
    Batcher batcher(sink, options.batchRecords, result.records, options.qualities);
    qint64 ceiling = options.memoryCeiling;
    if (ceiling <= 0) {
        const qint64 spare = seqdock::spareMemory();
        ceiling = spare > 0 ? spare / 4 * 3 : std::numeric_limits<qint64>::max();
    }
    FileBytes bytes(file, cancel, result);
    if (!bytes.start())
        return result;
    const DetectedFormat detected =
        options.detectFormat ? detectFormat(bytes.textHead()) : DetectedFormat{};
    result.format = detected.format;
    if (detected.format == SeqFormat::Unknown) {
        result.status = Status::UnknownFormat;
        result.error = QStringLiteral("\"%1\" is in no sequence format Seqdock reads: it begins "
                                      "%2.")
                           .arg(QDir::toNativeSeparators(path), detected.firstLines);
        return result;
    }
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
    ReadContext read{path,     result, bytes,     batcher, cancel,
                     progress, total,  chunkSize, ceiling, options.qualities};
    // Failing to keep the qualities is told once, at the end; the records stay without them.
    auto noteQualities = [&] {
        if (options.qualities && options.qualities->failed())
            result.qualityError = options.qualities->error();
    };
    if (detected.format == SeqFormat::Fastq && threads > 1 &&
        FastqPieces::suits(bytes.textHead())) {
        readFastqOnThreads(read, threads);
        noteQualities();
        return result;
    }
    if (detected.format != SeqFormat::Fasta) {
        readOtherFormat(read, detected.format);
        noteQualities();
        return result;
    }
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