#include "formats/alignmentparser.h"

#include "formats/alignmentrows.h"

namespace seqdock
{

std::unique_ptr<RecordParser> createAlignmentParser(SeqFormat format, RecordParser::Sink sink)
{
    switch (format) {
    case SeqFormat::Clustal:
    case SeqFormat::Stockholm:
    case SeqFormat::Phylip:
    case SeqFormat::Nexus:
    case SeqFormat::Msf:
        return std::make_unique<AlignmentParser>(format, std::move(sink));
    default:
        return nullptr;
    }
}

QString AlignmentParser::withoutSequenceReason() const
{
    return QStringLiteral("rows of gaps only");
}

void AlignmentParser::line(QByteArrayView text)
{
    m_text.append(text.data(), text.size()).append('\n');
    // Trimmed as the reader trims, so an alignment ends here where the reader ends it.
    const QByteArrayView t = text.trimmed();
    m_hasText = m_hasText || !t.isEmpty();
    // A Stockholm file may hold several alignments, each ended by "//": each is read as it
    // ends, so the ones before a damaged one are kept.
    if (m_format == SeqFormat::Stockholm && t == "//")
        readGathered();
}

void AlignmentParser::end()
{
    // Only Stockholm may end with nothing gathered: the others read their whole text.
    if (m_format != SeqFormat::Stockholm || m_hasText)
        readGathered();
}

void AlignmentParser::readGathered()
{
    AlignmentRows rows = readAlignmentRows(m_format, m_text);
    // The rows are copies: the text goes before they are handed on, so the two are held
    // together only while the reader reads.
    m_text = QByteArray();
    m_hasText = false;
    if (!rows.ok()) {
        failAt(m_firstLine - 1 + rows.faultLine, rows.fault);
        return;
    }
    for (qsizetype i = 0; i < rows.names.size(); ++i) {
        QByteArray residues = std::move(rows.cells[i]);
        residues.removeIf([](char c) { return c == '-' || c == '.' || c == '~'; });
        emitOrSkip(ParsedRecord{
            recordName(rows.names.at(i), rows.descriptions.at(i)), std::move(residues), {}});
    }
    m_firstLine = lineNumber() + 1;
}

} // namespace seqdock
