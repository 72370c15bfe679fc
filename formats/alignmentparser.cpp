#include "formats/alignmentparser.h"

#include "formats/clustalparser.h"
#include "formats/msfparser.h"
#include "formats/nexusparser.h"
#include "formats/phylipparser.h"
#include "formats/stockholmparser.h"

namespace seqdock
{

std::unique_ptr<RecordParser> createAlignmentParser(SeqFormat format, RecordParser::Sink sink)
{
    switch (format) {
    case SeqFormat::Clustal:
        return std::make_unique<ClustalParser>(std::move(sink));
    case SeqFormat::Stockholm:
        return std::make_unique<StockholmParser>(std::move(sink));
    case SeqFormat::Phylip:
        return std::make_unique<PhylipParser>(std::move(sink));
    case SeqFormat::Nexus:
        return std::make_unique<NexusParser>(std::move(sink));
    case SeqFormat::Msf:
        return std::make_unique<MsfParser>(std::move(sink));
    default:
        return nullptr;
    }
}

QString AlignmentParser::withoutSequenceReason() const
{
    return QStringLiteral("rows of gaps only");
}

void AlignmentParser::appendRow(QByteArrayView name, QByteArrayView text)
{
    const QByteArray key = toBytes(name);
    auto it = m_index.constFind(key);
    qsizetype index;
    if (it == m_index.constEnd()) {
        index = qsizetype(m_rows.size());
        m_index.insert(key, index);
        m_rows.push_back(Row{key, {}});
    } else {
        index = it.value();
    }
    QByteArray &row = m_rows[size_t(index)].text;
    const qsizetype before = row.size();
    for (const char c : text)
        if (c != ' ' && c != '\t')
            row.append(c);
    m_held += row.size() - before;
}

void AlignmentParser::describeRow(QByteArrayView name, QByteArrayView description)
{
    m_descriptions.insert(toBytes(name), toBytes(description));
}

void AlignmentParser::emitRows()
{
    for (Row &row : m_rows) {
        QByteArray residues;
        residues.reserve(row.text.size());
        for (const char c : row.text)
            if (c != '-' && c != '.' && c != '~')
                residues.append(c);
        emitOrSkip(ParsedRecord{
            recordName(row.name, m_descriptions.value(row.name)), std::move(residues), {}});
    }
    m_rows.clear();
    m_descriptions.clear();
    m_index.clear();
    m_held = 0;
}

} // namespace seqdock
