// Clustal (.aln) written: a "CLUSTAL" title line, then blocks of "name cells" lines in the same
// order, each block closed by a blank line (read by formats/clustalreader.cpp).
#include "align/formatcodecs.h"
#include "align/namefitting.h"

namespace seqdock
{

AlignmentText writeClustal(const Alignment &alignment)
{
    // Many readers find Clustal's rows by name (EMBOSS among them): names must differ.
    FittedNames fitted = fitNames(alignment.names(), NameRules::of(false, 0, false));
    qsizetype width = 0;
    for (const QByteArray &n : fitted.names)
        width = std::max(width, n.size());
    width = std::max<qsizetype>(width + 4, 16);
    AlignmentText out;
    out.changedNames = fitted.changes;
    out.text = "CLUSTAL W (1.83) multiple sequence alignment\n\n\n";
    const qsizetype columns = alignment.columnCount();
    for (qsizetype c = 0; c < columns; c += 60) {
        const qsizetype n = std::min<qsizetype>(60, columns - c);
        for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
            out.text.append(fitted.names.at(r).leftJustified(width, ' '));
            out.text.append(alignment.rowData(r) + c, n).append('\n');
        }
        out.text.append('\n');
    }
    return out;
}

} // namespace seqdock
