#include "workspace/fastqpieces.h"

#include "formats/formatdetector.h"
#include "workspace/cleansequence.h"
#include "workspace/packedbytes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace seqdock
{

struct FastqPieces::Piece {
    std::vector<IncomingSeq> records;
    QByteArray input; // the piece's bytes, for a read on one thread after a wrong cut
    qint64 lines = 0;
    bool damaged = false;
    bool endedInRecord = false; // the text stopped inside a record: the cut after it was wrong
    RecordParser::Damage damage;
    qint64 withoutSequence = 0;
};

namespace
{
// The line of text that starts at at: its end (without CR) and where the next one starts, or
// false when the line does not end inside text.
bool lineAt(QByteArrayView text, qsizetype at, qsizetype *end, qsizetype *next)
{
    const void *lf = std::memchr(text.data() + at, '\n', size_t(text.size() - at));
    if (!lf)
        return false;
    *next = static_cast<const char *>(lf) - text.data() + 1;
    *end = *next - 1;
    if (*end > at && text[*end - 1] == '\r')
        --*end;
    return true;
}

// A record begins at at: "@title", residues, "+...", qualities as many as the residues.
// Returns where the record after it begins, or -1.
qsizetype recordAt(QByteArrayView text, qsizetype at)
{
    qsizetype e[4];
    qsizetype s[5];
    s[0] = at;
    for (int i = 0; i < 4; ++i)
        if (!lineAt(text, s[i], &e[i], &s[i + 1]))
            return -1;
    if (text[s[0]] != '@' || e[0] == s[0] || s[2] >= text.size() || text[s[2]] != '+')
        return -1;
    if (e[1] - s[1] != e[3] - s[3] || !looksLikeResidues(text.sliced(s[1], e[1] - s[1])))
        return -1;
    // The "+" line is bare or repeats the title, as the reader demands: a quality line that
    // merely starts with "+" is neither.
    const QByteArrayView plus = text.sliced(s[2] + 1, e[2] - s[2] - 1);
    if (!plus.isEmpty() && plus != text.sliced(s[0] + 1, e[0] - s[0] - 1))
        return -1;
    return s[4];
}

// A record as the store takes it: residues cleaned, qualities kept where they still match.
// With letters, the qualities are gathered there (qualityAt: where in letters) to be written
// to the quality file as the piece ends.
IncomingSeq incoming(ParsedRecord &&r, QByteArray *letters = nullptr)
{
    thread_local BytePack residuePack(kPieceResiduePack);
    thread_local BytePack namePack(kPieceNamePack);
    thread_local BytePack qualityPack(kPieceResiduePack);
    {
        IncomingSeq record{std::move(r.residues), std::move(r.name), {}};
        cleanInPlace(record.sequence);
        if (!r.quality.isEmpty() && r.quality.size() == record.sequence.size()) {
            if (letters) {
                record.qualityAt = letters->size();
                letters->append(r.quality);
            } else {
                record.quality = std::move(r.quality);
            }
        }
        // Packed here, on the parsing thread, as the FASTA pieces are.
        packInto(record.sequence, residuePack, SequenceStore::adoptFrom);
        packInto(record.name, namePack, SequenceStore::adoptFrom);
        // The window's thread copies the letters and drops them: a slice of a pack is
        // released there without taking the heap lock this thread allocates under.
        packInto(record.quality, qualityPack, SequenceStore::adoptFrom);
        return record;
    }
}

// memchr from line end to line end: a count byte by byte took a fifth of a thread's time.
qint64 lineCount(QByteArrayView text)
{
    qint64 lines = 0;
    const char *at = text.data();
    const char *const end = at + text.size();
    while (const void *lf = std::memchr(at, '\n', size_t(end - at))) {
        ++lines;
        at = static_cast<const char *>(lf) + 1;
    }
    return lines;
}

FastqPieces::Piece parse(QByteArray &&bytes, QualityFile *qualities)
{
    FastqPieces::Piece out;
    // The piece's qualities, one after another: written to the file in one go on this thread,
    // so that the window's thread never holds or copies them.
    QByteArray letters;
    if (qualities)
        letters.reserve(bytes.size() / 2);
    auto parser = RecordParser::create(SeqFormat::Fastq, [&](ParsedRecord &&r) {
        out.records.push_back(incoming(std::move(r), qualities ? &letters : nullptr));
    });
    parser->feed(bytes.constData(), bytes.size());
    const bool damagedInside = parser->damaged();
    parser->finish();
    out.endedInRecord = !damagedInside && parser->damaged();
    out.lines = lineCount(bytes);
    out.damaged = parser->damaged();
    out.damage = parser->damage();
    out.withoutSequence = parser->withoutSequence();
    out.input = std::move(bytes);
    if (!letters.isEmpty()) {
        // A piece read again on one thread after a wrong cut writes its letters again: the
        // first ones are then never referred to, which costs disk, not memory.
        const qint64 base = qualities->append(letters);
        for (IncomingSeq &record : out.records)
            if (record.qualityAt >= 0)
                record.qualityAt = base < 0 ? -1 : base + record.qualityAt;
    }
    return out;
}
} // namespace

FastqPieces::FastqPieces(Batcher &batcher, int threads, QualityFile *qualities)
    : m_batcher(batcher), m_threads(size_t(qMax(1, threads))), m_qualities(qualities)
{
    m_pool.setMaxThreadCount(threads);
}

FastqPieces::~FastqPieces()
{
    m_pool.waitForDone();
}

namespace
{
// True when the text from at to its end is the start of a four-line record cut off by the
// end: a title, then a residue line not yet ended, or ended and followed by the start of a
// "+" line, or by a whole "+" line and a quality line shorter than the residues.
bool recordStartsAt(QByteArrayView text, qsizetype at)
{
    qsizetype e[3];
    qsizetype s[4];
    s[0] = at;
    int whole = 0;
    while (whole < 3 && lineAt(text, s[whole], &e[whole], &s[whole + 1]))
        ++whole;
    if (whole == 0 || text[at] != '@' || e[0] == s[0])
        return false;
    if (whole == 1) // the residue line is cut off
        return s[1] == text.size() || looksLikeResidues(text.sliced(s[1]));
    if (!looksLikeResidues(text.sliced(s[1], e[1] - s[1])))
        return false;
    if (whole == 2) // the "+" line is cut off
        return s[2] == text.size() || text[s[2]] == '+';
    return text[s[2]] == '+' && text.size() - s[3] < e[1] - s[1];
}
} // namespace

bool FastqPieces::suits(QByteArrayView head)
{
    qsizetype at = 0;
    int records = 0;
    while (at < head.size()) {
        const qsizetype next = recordAt(head, at);
        if (next < 0)
            break;
        at = next;
        ++records;
    }
    // What is left is the end of the text, or a record cut off by the head's end: reads as
    // long as the head, or longer, show no more than that.
    if (at == head.size())
        return records >= 1;
    return records >= 2 || recordStartsAt(head, at);
}

qsizetype FastqPieces::lastRecordStart(QByteArrayView text)
{
    // From the end back: a line start whose record is whole and is followed by the start of
    // a second record (or the text's end), so a quality line starting with "@" is never taken.
    qsizetype at = text.size();
    while (at > 0) {
        const void *lf = at >= 2 ? memrchr(text.data(), '\n', size_t(at - 1)) : nullptr;
        const qsizetype start = lf ? static_cast<const char *>(lf) - text.data() + 1 : 0;
        if (start == 0)
            return 0;
        if (text[start] == '@') {
            const qsizetype next = recordAt(text, start);
            if (next > 0 && recordAt(text, next) > 0)
                return start;
        }
        at = start - 1;
    }
    return 0;
}

void FastqPieces::dispatch(QByteArray &&bytes)
{
    if (m_serial) {
        join(0); // the pieces still under way come first, in their order
        m_serial->feed(bytes.constData(), bytes.size());
        noteSerialDamage();
        return;
    }
    auto task = std::make_shared<std::packaged_task<Piece()>>(
        [bytes = std::move(bytes), qualities = m_qualities]() mutable {
            return parse(std::move(bytes), qualities);
        });
    m_running.push_back(task->get_future());
    m_pool.start([task] { (*task)(); });
    join(m_threads + 1);
}

void FastqPieces::join(size_t keep)
{
    while (!m_running.empty() &&
           (m_running.size() > keep ||
            m_running.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        Piece piece = m_running.front().get();
        m_running.pop_front();
        if (m_outcome.damaged)
            continue; // what follows the damage is not read
        if (m_serial || (piece.endedInRecord && (!m_running.empty() || !m_last))) {
            // A piece that stops inside a record was cut where no record begins (a wrapped
            // record after four-line ones): from its start on, the text is read on one
            // thread, as a reader of one thread reads it.
            startSerial();
            m_serial->feed(piece.input.constData(), piece.input.size());
            noteSerialDamage();
            continue;
        }
        for (IncomingSeq &record : piece.records)
            m_batcher.add(std::move(record));
        m_outcome.withoutSequence += piece.withoutSequence;
        if (piece.damaged) {
            m_outcome.damaged = true;
            m_outcome.damage = {m_linesBefore + piece.damage.line, piece.damage.what};
        }
        m_linesBefore += piece.lines;
    }
    m_batcher.flushIfOld();
}

void FastqPieces::startSerial()
{
    if (m_serial)
        return;
    m_serial = RecordParser::create(
        SeqFormat::Fastq, [this](ParsedRecord &&r) { m_batcher.add(incoming(std::move(r))); });
}

void FastqPieces::noteSerialDamage()
{
    if (m_serial->damaged() && !m_outcome.damaged) {
        m_outcome.damaged = true;
        m_outcome.damage = {m_linesBefore + m_serial->damage().line, m_serial->damage().what};
    }
}

FastqPieces::Outcome FastqPieces::finish()
{
    m_last = true;
    join(0);
    if (m_serial) {
        m_serial->finish();
        noteSerialDamage();
        m_outcome.withoutSequence += m_serial->withoutSequence();
    }
    m_batcher.flush();
    return m_outcome;
}

} // namespace seqdock
