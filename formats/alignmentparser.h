// AlignmentParser: the list's reader of the alignment formats (Clustal, Stockholm, PHYLIP,
// NEXUS, MSF). It gathers the text of an alignment, reads it with readAlignmentRows (the same
// reader the alignment window uses) and hands on each row without its gaps, named by its
// name and its description; a damaged alignment hands on nothing.
#pragma once

#include "formats/recordparser.h"

namespace seqdock
{

class AlignmentParser final : public RecordParser
{
public:
    /// A reader of format (Clustal, Stockholm, PHYLIP, NEXUS or MSF).
    AlignmentParser(SeqFormat format, Sink sink) : RecordParser(std::move(sink)), m_format(format)
    {
    }
    qsizetype heldBytes() const override { return m_text.size(); }
    QString withoutSequenceReason() const override;

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    /// Reads the alignment gathered, hands on its rows and forgets its text.
    void readGathered();

    SeqFormat m_format;
    QByteArray m_text;      // the lines of the alignment being gathered
    qint64 m_firstLine = 1; // the line number of m_text's first line
    bool m_hasText = false; // m_text holds more than blank lines
};

/// The reader of an alignment format (Clustal, Stockholm, PHYLIP, NEXUS, MSF).
[[nodiscard]] std::unique_ptr<RecordParser> createAlignmentParser(SeqFormat format,
                                                                  RecordParser::Sink sink);

} // namespace seqdock
