// MSF (GCG): a header up to the "//" line naming each row ("Name: x Len: ..."), then blocks of
// "name columns columns ..." lines with "." and "~" for gaps.
#pragma once

#include "formats/alignmentparser.h"

#include <QSet>

namespace seqdock
{

class MsfParser final : public AlignmentParser
{
public:
    explicit MsfParser(Sink sink) : AlignmentParser(std::move(sink)) {}

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    bool m_inRows = false;
    QSet<QByteArray> m_names;
    QList<QByteArray> m_order;
};

} // namespace seqdock
