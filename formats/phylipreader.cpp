// PHYLIP (.phy): "rows columns", then the rows, each beginning with its name: relaxed (the
// name ends at the first blank) or strict (the first 10 characters, blanks allowed),
// interleaved (a line a row, then further blocks of cells in the same order without names) or
// sequential (a row's cells go on over lines until it holds the columns). Which of the four is
// decided at the end: the first reading in which every row holds the announced columns.
#include "formats/alignmentreaders.h"
#include "formats/linecursor.h"

#include <vector>

namespace seqdock
{

namespace
{
struct Text {
    qsizetype rows = 0;
    qsizetype columns = 0;
    std::vector<QByteArrayView> lines; // the non-blank lines after the counts
    std::vector<qsizetype> numbers;    // their line numbers
    qsizetype lastLine = 0;
};

/// The name and the cells of a row's first line.
std::pair<QByteArrayView, QByteArrayView> splitRow(QByteArrayView line, bool strict)
{
    if (strict)
        return {line.first(std::min<qsizetype>(10, line.size())).trimmed(),
                line.sliced(std::min<qsizetype>(10, line.size()))};
    const QByteArrayView t = line.trimmed();
    qsizetype split = 0;
    while (split < t.size() && t[split] != ' ' && t[split] != '\t')
        ++split;
    return {t.first(split), t.sliced(split)};
}

/// The rows of one reading, or its damage.
AlignmentRows readAs(const Text &text, bool strict, bool interleaved, const ReadControl &control)
{
    AlignmentRows rows;
    size_t at = 0;
    char bad = 0;
    bool cancelled = false;
    auto append = [&](qsizetype row, QByteArrayView cells) {
        cancelled = cancelled || ((at & 0xfff) == 0 && control.cancelled());
        return !cancelled && appendCells(rows.cells[row], cells, &bad);
    };
    auto fault = [&]() {
        return cancelled ? AlignmentRows::cancel()
                         : AlignmentRows::failure(text.numbers[at], badCharacter(bad));
    };
    // The rows grow with the names read: the count is the file's word, not a size to
    // allocate up front.
    while (rows.names.size() < text.rows && at < text.lines.size()) {
        const auto [name, cells] = splitRow(text.lines[at], strict);
        rows.addRow(name.toByteArray(), text.numbers[at]);
        if (!append(rows.names.size() - 1, cells))
            return fault();
        ++at;
        if (interleaved)
            continue;
        while (rows.cells.last().size() < text.columns && at < text.lines.size()) {
            if (!append(rows.names.size() - 1, text.lines[at]))
                return fault();
            ++at;
        }
    }
    for (qsizetype row = 0; interleaved && at < text.lines.size();
         ++at, row = (row + 1) % text.rows)
        if (!append(row, text.lines[at]))
            return fault();
    if (rows.names.size() < text.rows || at < text.lines.size())
        return AlignmentRows::failure(
            text.lastLine, QStringLiteral("the first line says %1 rows, the file "
                                          "has %2")
                               .arg(text.rows)
                               .arg(at < text.lines.size() ? QStringLiteral("more")
                                                           : QString::number(rows.names.size())));
    for (qsizetype i = 0; i < rows.names.size(); ++i)
        if (rows.cells.at(i).size() != text.columns)
            return AlignmentRows::failure(
                text.lastLine, QStringLiteral("the sequence \"%1\" has %2 columns, the first line "
                                              "says %3: the rows do not hold the %4 rows of %3 "
                                              "columns it announces")
                                   .arg(QString::fromUtf8(rows.names.at(i)))
                                   .arg(rows.cells.at(i).size())
                                   .arg(text.columns)
                                   .arg(text.rows));
    rows.strictNames = strict;
    return rows;
}
} // namespace

AlignmentRows readPhylipRows(QByteArrayView all, const ReadControl &control)
{
    LineCursor lines(all);
    QByteArrayView line;
    while (lines.next(line) && isBlank(line)) {
    }
    Text text;
    const QList<QByteArray> counts = line.toByteArray().simplified().split(' ');
    bool okRows = false, okColumns = false;
    text.rows = counts.value(0).toLongLong(&okRows);
    text.columns = counts.value(1).toLongLong(&okColumns);
    text.lastLine = std::max<qsizetype>(1, lines.number());
    if (!okRows || !okColumns || text.rows <= 0 || text.columns < 0)
        return AlignmentRows::failure(text.lastLine,
                                      QStringLiteral("the first line should give the number of "
                                                     "rows and columns"));
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRows::cancel();
        text.lastLine = lines.number();
        if (isBlank(line))
            continue;
        text.lines.push_back(line);
        text.numbers.push_back(lines.number());
    }
    // Relaxed before strict, so a file either reads keeps its whole names and is saved back
    // relaxed; interleaved before sequential, as most programs write it. The first reading's
    // damage is the one told.
    AlignmentRows first;
    for (const bool strict : {false, true})
        for (const bool interleaved : {true, false}) {
            AlignmentRows rows = readAs(text, strict, interleaved, control);
            if (rows.ok() || rows.cancelled)
                return rows;
            if (!strict && interleaved)
                first = std::move(rows);
        }
    return first;
}

} // namespace seqdock
