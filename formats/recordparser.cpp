#include "formats/recordparser.h"

#include "formats/alignmentparser.h"
#include "formats/emblparser.h"
#include "formats/fastqparser.h"
#include "formats/genbankparser.h"
#include "formats/pirparser.h"

#include <cstring>

namespace seqdock
{

std::unique_ptr<RecordParser> RecordParser::create(SeqFormat format, Sink sink)
{
    switch (format) {
    case SeqFormat::Fastq:
        return std::make_unique<FastqParser>(std::move(sink));
    case SeqFormat::GenBank:
        return std::make_unique<GenBankParser>(std::move(sink));
    case SeqFormat::Embl:
        return std::make_unique<EmblParser>(std::move(sink), false);
    case SeqFormat::SwissProt:
        return std::make_unique<EmblParser>(std::move(sink), true);
    case SeqFormat::Pir:
        return std::make_unique<PirParser>(std::move(sink));
    case SeqFormat::Clustal:
    case SeqFormat::Stockholm:
    case SeqFormat::Phylip:
    case SeqFormat::Nexus:
    case SeqFormat::Msf:
        return createAlignmentParser(format, std::move(sink));
    case SeqFormat::Fasta:
    case SeqFormat::Unknown:
        break;
    }
    return nullptr;
}

RecordParser::~RecordParser() = default;

QString RecordParser::withoutSequenceReason() const
{
    return QStringLiteral("no residues");
}

void RecordParser::feed(const char *data, qsizetype size)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end && !m_damaged) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            m_partial.append(p, end - p);
            return;
        }
        if (m_partial.isEmpty()) {
            takeLine(QByteArrayView(p, lf - p));
        } else {
            m_partial.append(p, lf - p);
            takeLine(m_partial);
            m_partial.clear();
        }
        p = lf + 1;
    }
}

void RecordParser::takeLine(QByteArrayView text)
{
    ++m_lineNumber;
    if (!text.isEmpty() && text.back() == '\r')
        text.chop(1);
    line(text);
}

void RecordParser::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_damaged && !m_partial.isEmpty()) {
        const QByteArray last = std::exchange(m_partial, {});
        takeLine(last);
    }
    if (!m_damaged)
        end();
}

void RecordParser::emitRecord(ParsedRecord &&record)
{
    if (!m_damaged)
        m_sink(std::move(record));
}

void RecordParser::emitOrSkip(ParsedRecord &&record)
{
    if (record.residues.isEmpty())
        ++m_withoutSequence;
    else
        emitRecord(std::move(record));
}

void RecordParser::failAt(qint64 line, const QString &what)
{
    if (m_damaged)
        return;
    m_damaged = true;
    m_damage = Damage{line, what};
}

static bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QByteArrayView firstWord(QByteArrayView text)
{
    text = trimmed(text);
    qsizetype i = 0;
    while (i < text.size() && !isBlank(text[i]))
        ++i;
    return text.first(i);
}

QByteArrayView afterKeyword(QByteArrayView line)
{
    line = trimmed(line);
    qsizetype i = 0;
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    return trimmed(line.sliced(i));
}

void appendSequenceText(QByteArray &out, QByteArrayView text)
{
    const qsizetype old = out.size();
    out.resize(old + text.size());
    char *w = out.data() + old;
    for (const char c : text)
        if (!isBlank(c) && (c < '0' || c > '9'))
            *w++ = c;
    out.resize(w - out.constData());
}

} // namespace seqdock
