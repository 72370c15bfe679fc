#include "workspace/fastaparser.h"

#include "workspace/cleansequence.h"

#include <algorithm>
#include <cstring>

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

} // namespace seqdock
