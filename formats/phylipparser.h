// PHYLIP: a first line "rows columns", then the rows, strict (a name in the first ten
// characters) or relaxed (a name up to the first blank), sequential or interleaved. Which of
// the four is decided at the end: the reading in which every row holds the announced columns.
#pragma once

#include "formats/alignmentparser.h"

#include <vector>

namespace seqdock
{

class PhylipParser final : public AlignmentParser
{
public:
    explicit PhylipParser(Sink sink) : AlignmentParser(std::move(sink)) {}
    qsizetype heldBytes() const override { return m_held; }

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    bool tryReading(bool strict, bool interleaved);
    qint64 m_rows = -1;
    qint64 m_columns = 0;
    std::vector<QByteArray> m_lines; // the non-blank lines after the first
    qsizetype m_held = 0;
};

} // namespace seqdock
