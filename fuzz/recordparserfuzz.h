// What every format reader's fuzz target checks: the bytes read whole and in uneven pieces give
// the same records and the same damage, a damage names a line of the input, and nothing
// crashes.
#pragma once

#include "formats/recordparser.h"

#include <cstdlib>
#include <vector>

namespace seqdock
{

struct FuzzRead {
    std::vector<ParsedRecord> records;
    bool damaged = false;
    qint64 line = 0;
    qint64 withoutSequence = 0;
};

inline FuzzRead fuzzRead(SeqFormat format, const char *data, size_t size, size_t step)
{
    FuzzRead out;
    auto parser = RecordParser::create(
        format, [&](ParsedRecord &&r) { out.records.push_back(std::move(r)); });
    if (!parser)
        std::abort();
    for (size_t i = 0; i < size; i += step)
        parser->feed(data + i, qsizetype(std::min(step, size - i)));
    parser->finish();
    out.damaged = parser->damaged();
    out.line = parser->damaged() ? parser->damage().line : 0;
    out.withoutSequence = parser->withoutSequence();
    return out;
}

inline int fuzzFormat(SeqFormat format, const uint8_t *bytes, size_t size)
{
    const char *data = reinterpret_cast<const char *>(bytes);
    const FuzzRead whole = fuzzRead(format, data, size, size ? size : 1);
    const FuzzRead pieces = fuzzRead(format, data, size, 1 + size % 7);
    if (whole.records.size() != pieces.records.size() || whole.damaged != pieces.damaged ||
        whole.line != pieces.line || whole.withoutSequence != pieces.withoutSequence)
        std::abort();
    for (size_t i = 0; i < whole.records.size(); ++i) {
        const ParsedRecord &a = whole.records[i];
        const ParsedRecord &b = pieces.records[i];
        if (a.name != b.name || a.residues != b.residues || a.quality != b.quality)
            std::abort();
        if (a.residues.isEmpty()) // records without residues are counted, never handed on
            std::abort();
        if (!a.quality.isEmpty() && a.quality.size() != a.residues.size())
            std::abort();
    }
    const qint64 lines = std::count(data, data + size, '\n') + 1;
    if (whole.damaged && (whole.line < 0 || whole.line > lines))
        std::abort();
    return 0;
}

} // namespace seqdock
