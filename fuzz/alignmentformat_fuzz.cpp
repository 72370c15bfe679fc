// The alignment readers on arbitrary bytes: nothing may crash; an alignment that reads must be
// written in every format and read back with the same rows and cells (gaps as any gap).
#include "align/alignmentformat.h"

#include <cstdlib>

using namespace seqdock;

namespace
{
QByteArray dashed(QByteArrayView cells)
{
    QByteArray out = cells.toByteArray().toUpper();
    for (char &c : out)
        if (Alignment::isGap(c))
            c = '-';
    return out;
}
/// A name as a FASTA header line holds it: trailing spaces, tabs and CRs are not kept.
QByteArray headerName(QByteArray name)
{
    while (!name.isEmpty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
        name.chop(1);
    return name;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const AlignmentRead read =
        readAlignment(QByteArrayView(reinterpret_cast<const char *>(bytes), qsizetype(size)));
    if (!read.ok()) {
        if (read.error.isEmpty())
            std::abort(); // a failure always says why
        return 0;
    }
    const Alignment &a = *read.alignment;
    for (AlignmentFormat f : alignmentFormats()) {
        const AlignmentText text = writeAlignment(a, f);
        const AlignmentRead back = readAlignment(text.text);
        // A format that needs columns cannot hold an alignment without any.
        if (!back.ok() && a.columnCount() == 0)
            continue;
        if (!back.ok() || back.alignment->rowCount() != a.rowCount() ||
            back.alignment->columnCount() != a.columnCount())
            std::abort();
        for (qsizetype r = 0; r < a.rowCount(); ++r)
            if (dashed(back.alignment->rowView(r)) != dashed(a.rowView(r)))
                std::abort();
        if (f == AlignmentFormat::Fasta)
            for (qsizetype r = 0; r < a.rowCount(); ++r)
                if (back.alignment->name(r) != headerName(a.name(r)))
                    std::abort();
    }
    return 0;
}
