// PHYLIP (.phy): "rows columns", then a line a row beginning with its name, and further blocks
// of the rows' cells in the same order without names (interleaved). Relaxed: the name ends at
// the first space. Strict: the name is the first 10 characters and may hold spaces.
#include "align/formatcodecs.h"
#include "align/linecursor.h"
#include "align/namefitting.h"

namespace seqdock
{

namespace
{
AlignmentRead readPhylipAs(QByteArrayView text, const ReadControl &control, bool strict)
{
    LineCursor lines(text);
    QByteArrayView line;
    while (lines.next(line) && isBlank(line)) {
    }
    const QList<QByteArray> counts = line.toByteArray().simplified().split(' ');
    bool okRows = false, okColumns = false;
    const qsizetype rowCount = counts.value(0).toLongLong(&okRows);
    const qsizetype columns = counts.value(1).toLongLong(&okColumns);
    const qsizetype header = lines.number();
    if (!okRows || !okColumns || rowCount <= 0 || columns < 0)
        return AlignmentRead::failure(header, QStringLiteral("expected the counts of rows and "
                                                             "columns"));
    // The rows grow with the names read: the header's count is the file's word, not a size to
    // allocate up front.
    QVector<QByteArray> names;
    QVector<QByteArray> rows;
    QVector<qsizetype> starts;
    qsizetype next = 0; // the row the next line belongs to
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRead::cancel();
        if (isBlank(line))
            continue;
        QByteArrayView cells = line;
        if (names.size() < rowCount) {
            if (strict) {
                names.append(
                    line.first(std::min<qsizetype>(10, line.size())).trimmed().toByteArray());
                cells = line.sliced(std::min<qsizetype>(10, line.size()));
            } else {
                const QByteArrayView t = line.trimmed();
                qsizetype split = 0;
                while (split < t.size() && t[split] != ' ' && t[split] != '\t')
                    ++split;
                names.append(t.first(split).toByteArray());
                cells = t.sliced(split);
            }
            starts.append(lines.number());
            rows.append(QByteArray());
        }
        char bad = 0;
        if (!appendCells(rows[next], cells, &bad))
            return AlignmentRead::failure(lines.number(), badCharacter(bad));
        next = (next + 1) % rowCount;
    }
    if (names.size() < rowCount)
        return AlignmentRead::failure(std::max<qsizetype>(lines.number(), header),
                                      QStringLiteral("the header says %1 rows, the file has %2")
                                          .arg(rowCount)
                                          .arg(names.size()));
    for (qsizetype i = 0; i < rowCount; ++i)
        if (rows.at(i).size() != columns)
            return AlignmentRead::failure(
                starts.at(i), QStringLiteral("the sequence \"%1\" has %2 columns, the header "
                                             "says %3")
                                  .arg(QString::fromUtf8(names.at(i)))
                                  .arg(rows.at(i).size())
                                  .arg(columns));
    AlignmentRead read = alignmentFromRows(std::move(names), rows, starts);
    read.format = strict ? AlignmentFormat::PhylipStrict : AlignmentFormat::Phylip;
    return read;
}
} // namespace

AlignmentRead readPhylip(QByteArrayView text, const ReadControl &control)
{
    // A relaxed file whose counts do not add up may be a strict one (names with spaces, or
    // names run into their residues).
    AlignmentRead relaxed = readPhylipAs(text, control, false);
    if (relaxed.ok() || relaxed.cancelled)
        return relaxed;
    AlignmentRead strict = readPhylipAs(text, control, true);
    return strict.ok() ? strict : relaxed;
}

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
