// FASTQ (Sanger qualities): a title line "@...", sequence lines (wrapped or not), a "+" line
// and quality lines until there are as many quality letters as residues, so that a quality
// line starting with "@" is never taken for a title.
#pragma once

#include "formats/recordparser.h"

namespace seqdock
{

class FastqParser final : public RecordParser
{
public:
    explicit FastqParser(Sink sink) : RecordParser(std::move(sink)) {}
    qsizetype heldBytes() const override { return m_record.residues.size() * 2; }
    QString withoutSequenceReason() const override;

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    void endRecord();
    enum class State { Title, Sequence, Quality };
    State m_state = State::Title;
    ParsedRecord m_record;
    QByteArray m_title;
};

} // namespace seqdock
