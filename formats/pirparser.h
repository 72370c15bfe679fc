// PIR/NBRF: ">P1;ID" (or another two-letter type), a title line, then the residues ended by
// "*". A sequence without its "*" before the next entry or the end is damage.
#pragma once

#include "formats/recordparser.h"

namespace seqdock
{

class PirParser final : public RecordParser
{
public:
    explicit PirParser(Sink sink) : RecordParser(std::move(sink)) {}
    qsizetype heldBytes() const override { return m_residues.size(); }

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    void unterminated();
    enum class State { Between, Title, Sequence, Ended };
    State m_state = State::Between;
    qint64 m_entryLine = 0;
    QByteArray m_id, m_title, m_residues;
};

} // namespace seqdock
