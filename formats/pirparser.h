// PIR/NBRF: ">P1;ID" (or another two-letter type), a title line, then the residues up to the
// next entry, ended by "*". A sequence without its "*" is damage.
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
    [[nodiscard]] bool endEntry();
    enum class State { Between, Title, Sequence };
    State m_state = State::Between;
    qint64 m_entryLine = 0;
    QByteArray m_id, m_title, m_residues;
};

} // namespace seqdock
