// Stockholm (.sto, .sth): "# STOCKHOLM 1.0", "#=" mark-up lines, "name cells" lines (a name may
// come back in later blocks) and "//" at the end.
#include "align/formatcodecs.h"
#include "align/linecursor.h"
#include "align/namefitting.h"

#include <QHash>

namespace seqdock
{

AlignmentRead readStockholm(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView line;
    NamedRows gathered;
    bool ended = false;
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRead::cancel();
        const QByteArrayView t = line.trimmed();
        if (t.isEmpty() || t.startsWith('#'))
            continue;
        if (t == "//") {
            ended = true;
            break;
        }
        qsizetype split = 0;
        while (split < t.size() && t[split] != ' ' && t[split] != '\t')
            ++split;
        const QByteArray name = t.first(split).toByteArray();
        const QByteArrayView cells = t.sliced(split).trimmed();
        if (cells.isEmpty())
            return AlignmentRead::failure(lines.number(),
                                          QStringLiteral("expected a name and its residues"));
        char bad = 0;
        QByteArray &row = gathered.row(name, lines.number());
        const qsizetype from = row.size();
        if (!appendCells(row, cells, &bad))
            return AlignmentRead::failure(lines.number(), badCharacter(bad));
        // "." marks a gap in an insert column; as a cell it is a gap like any other.
        for (qsizetype i = from; i < row.size(); ++i)
            if (row[i] == '.')
                row[i] = '-';
    }
    if (!ended)
        return AlignmentRead::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("the alignment does not end with \"//\""));
    return alignmentFromRows(std::move(gathered.names), gathered.rows, gathered.starts);
}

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
