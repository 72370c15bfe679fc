// Stockholm (.sto, .sth) written: "# STOCKHOLM 1.0", a "name cells" line a row and "//" at the
// end (read by formats/stockholmreader.cpp).
#include "align/formatcodecs.h"
#include "align/namefitting.h"

namespace seqdock
{

AlignmentText writeStockholm(const Alignment &alignment)
{
    // Rows are found by name, so names must differ and hold no space.
    // A line that starts with "#" is mark-up and one that starts with "//" ends the file.
    NameRules rules = NameRules::of(false, 0, false);
    rules.leading = "#/";
    FittedNames fitted = fitNames(alignment.names(), rules);
    qsizetype width = 0;
    for (const QByteArray &n : fitted.names)
        width = std::max(width, n.size());
    AlignmentText out;
    out.changedNames = fitted.changes;
    out.text = "# STOCKHOLM 1.0\n";
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        out.text.append(fitted.names.at(r).leftJustified(width + 2, ' '));
        out.text.append(alignment.rowData(r), alignment.columnCount()).append('\n');
    }
    out.text.append("//\n");
    return out;
}

} // namespace seqdock
