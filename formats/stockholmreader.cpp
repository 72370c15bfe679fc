// Stockholm (.sto, .sth): "# STOCKHOLM 1.0", "#=GF/GS/GR/GC" mark-up lines, "name cells" lines
// (a name may come back in later blocks) and "//" at the alignment's end; a file may hold
// several alignments. "#=GS name DE text" describes a row.
#include "formats/alignmentreaders.h"
#include "formats/linecursor.h"

namespace seqdock
{

namespace
{
/// The first word of t and what follows it, without blanks at either end.
std::pair<QByteArrayView, QByteArrayView> splitWord(QByteArrayView t)
{
    t = t.trimmed();
    qsizetype split = 0;
    while (split < t.size() && t[split] != ' ' && t[split] != '\t')
        ++split;
    return {t.first(split), t.sliced(split).trimmed()};
}
} // namespace

AlignmentRows readStockholmRows(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView line;
    NamedRows gathered;
    QHash<QByteArray, QByteArray> descriptions; // a row may be described before it comes
    qsizetype begun = 0;                        // the line of "# STOCKHOLM"
    bool ended = false;
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRows::cancel();
        QByteArrayView t = line.trimmed();
        if (begun == 0 && t.startsWith("\xEF\xBB\xBF"))
            t = t.sliced(3);
        if (t.isEmpty())
            continue;
        if (t.startsWith("# STOCKHOLM")) {
            if (begun > 0)
                return AlignmentRows::failure(
                    lines.number(), QStringLiteral("a new alignment begins before the one begun "
                                                   "on line %1 ended with \"//\"")
                                        .arg(begun));
            begun = lines.number();
            continue;
        }
        if (begun == 0)
            return AlignmentRows::failure(lines.number(),
                                          QStringLiteral("the alignment does not begin with a "
                                                         "\"# STOCKHOLM\" line"));
        if (t == "//") {
            ended = true;
            break;
        }
        if (t.startsWith("#=GS")) {
            const auto [name, rest] = splitWord(splitWord(t).second);
            const auto [feature, description] = splitWord(rest);
            if (feature == "DE") {
                QByteArray &held = descriptions[name.toByteArray()];
                held += (held.isEmpty() ? "" : " ") + description.toByteArray();
            }
            continue;
        }
        if (t.startsWith('#'))
            continue; // other mark-up and comments
        const auto [name, cells] = splitWord(t);
        if (cells.isEmpty())
            return AlignmentRows::failure(lines.number(),
                                          QStringLiteral("the row \"%1\" should be a name and "
                                                         "its columns")
                                              .arg(QString::fromUtf8(name.toByteArray())));
        char bad = 0;
        QByteArray &row = gathered.row(name.toByteArray(), lines.number());
        const qsizetype from = row.size();
        if (!appendCells(row, cells, &bad))
            return AlignmentRows::failure(lines.number(), badCharacter(bad));
        // "." marks a gap in an insert column; as a cell it is a gap like any other.
        for (qsizetype i = from; i < row.size(); ++i)
            if (row[i] == '.')
                row[i] = '-';
    }
    if (!ended)
        return AlignmentRows::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("the alignment does not end with \"//\""));
    AlignmentRows &rows = gathered.rows;
    for (qsizetype i = 0; i < rows.names.size(); ++i)
        rows.descriptions[i] = descriptions.value(rows.names.at(i));
    return std::move(rows);
}

} // namespace seqdock
