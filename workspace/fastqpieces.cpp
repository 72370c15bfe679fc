#include "workspace/fastqpieces.h"

#include "workspace/cleansequence.h"
#include "workspace/packedbytes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace seqdock
{

struct FastqPieces::Piece {
    std::vector<IncomingSeq> records;
    qint64 lines = 0;
    bool damaged = false;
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

bool looksLikeResidues(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '*';
    });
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
    return s[4];
}

FastqPieces::Piece parse(const QByteArray &bytes)
{
    FastqPieces::Piece out;
    thread_local BytePack residuePack(kPieceResiduePack);
    thread_local BytePack namePack(kPieceNamePack);
    thread_local BytePack qualityPack(kPieceResiduePack);
    auto parser = RecordParser::create(SeqFormat::Fastq, [&](ParsedRecord &&r) {
        IncomingSeq record{std::move(r.residues), std::move(r.name), {}};
        cleanInPlace(record.sequence);
        if (!r.quality.isEmpty() && r.quality.size() == record.sequence.size())
            record.quality = std::move(r.quality);
        // Packed here, on the parsing thread, as the FASTA pieces are.
        packInto(record.sequence, residuePack, SequenceStore::adoptFrom);
        packInto(record.name, namePack, SequenceStore::adoptFrom);
        // The window's thread copies the letters and drops them: a slice of a pack is
        // released there without taking the heap lock this thread allocates under.
        packInto(record.quality, qualityPack, SequenceStore::adoptFrom);
        out.records.push_back(std::move(record));
    });
    parser->feed(bytes.constData(), bytes.size());
    parser->finish();
    out.lines = std::count(bytes.begin(), bytes.end(), '\n');
    out.damaged = parser->damaged();
    out.damage = parser->damage();
    out.withoutSequence = parser->withoutSequence();
    return out;
}
} // namespace

FastqPieces::FastqPieces(Batcher &batcher, int threads)
    : m_batcher(batcher), m_threads(size_t(qMax(1, threads)))
{
    m_pool.setMaxThreadCount(threads);
}

FastqPieces::~FastqPieces()
{
    m_pool.waitForDone();
}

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
    // What is left is a record cut off by the head's end, or the end of the text.
    return records >= 2 || (records == 1 && at == head.size());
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
    auto task = std::make_shared<std::packaged_task<Piece()>>(
        [bytes = std::move(bytes)] { return parse(bytes); });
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

FastqPieces::Outcome FastqPieces::finish()
{
    join(0);
    m_batcher.flush();
    return m_outcome;
}

} // namespace seqdock
