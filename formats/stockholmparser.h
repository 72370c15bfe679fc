// Stockholm: "# STOCKHOLM 1.0", markup lines "#=GF/GS/GR/GC", rows "name columns", and "//"
// at each alignment's end (a file may hold several). "#=GS name DE text" describes a row.
#pragma once

#include "formats/alignmentparser.h"

namespace seqdock
{

class StockholmParser final : public AlignmentParser
{
public:
    explicit StockholmParser(Sink sink) : AlignmentParser(std::move(sink)) {}

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    bool m_open = false;
    qint64 m_openLine = 0;
};

} // namespace seqdock
