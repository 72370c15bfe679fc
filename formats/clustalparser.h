// Clustal (and MUSCLE's and PROBCONS's Clustal-like output): a "CLUSTAL" title, then blocks of
// "name  columns [count]" lines; lines that begin with a blank are the consensus.
#pragma once

#include "formats/alignmentparser.h"

namespace seqdock
{

class ClustalParser final : public AlignmentParser
{
public:
    explicit ClustalParser(Sink sink) : AlignmentParser(std::move(sink)) {}

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    bool m_sawTitle = false;
};

} // namespace seqdock
