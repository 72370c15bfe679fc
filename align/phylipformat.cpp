// PHYLIP (.phy) written: "rows columns", then a line a row beginning with its name. Relaxed:
// the name ends at the first space. Strict: the name is the first 10 characters and may hold
// spaces (read by formats/phylipreader.cpp).
#include "align/formatcodecs.h"
#include "align/namefitting.h"

namespace seqdock
{

AlignmentText writePhylip(const Alignment &alignment, bool strict)
{
    const NameRules rules = strict ? NameRules::of(true, 10, false) : NameRules::of(false, 0, true);
    FittedNames fitted = fitNames(alignment.names(), rules);
    qsizetype width = 10;
    if (!strict)
        for (const QByteArray &n : fitted.names)
            width = std::max(width, n.size() + 2);
    AlignmentText out;
    out.changedNames = fitted.changes;
    out.text = QByteArray::number(alignment.rowCount()) + ' ' +
               QByteArray::number(alignment.columnCount()) + '\n';
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        out.text.append(fitted.names.at(r).leftJustified(width, ' '));
        const qsizetype at = out.text.size();
        out.text.append(alignment.rowData(r), alignment.columnCount()).append('\n');
        // PHYLIP readers take "." for "as the first row": every gap is written as "-".
        for (qsizetype i = at; i < out.text.size(); ++i)
            if (Alignment::isGap(out.text[i]))
                out.text[i] = '-';
    }
    return out;
}

} // namespace seqdock
