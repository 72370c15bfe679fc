// NEXUS: the MATRIX of a DATA or CHARACTERS block, sequential or interleaved, names quoted
// or not, [comments] dropped. Only the rows are read; the other blocks are passed over.
#pragma once

#include "formats/alignmentparser.h"

namespace seqdock
{

class NexusParser final : public AlignmentParser
{
public:
    explicit NexusParser(Sink sink) : AlignmentParser(std::move(sink)) {}

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    void matrixLine(QByteArrayView text);
    enum class State { Before, Matrix, Done };
    State m_state = State::Before;
    bool m_inComment = false;
    qint64 m_matrixLine = 0;
};

} // namespace seqdock
