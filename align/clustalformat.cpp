// Clustal (.aln): a "CLUSTAL" title line, then blocks of "name cells [count]" lines in the same
// order, each block closed by a blank line; lines that begin with a space are the conservation
// marks and are not rows.
#include "align/formatcodecs.h"
#include "align/linecursor.h"
#include "align/namefitting.h"

namespace seqdock
{

namespace
{
QList<QByteArrayView> splitFields(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.append(line.sliced(start, i - start));
    }
    return fields;
}

bool allDigits(QByteArrayView field)
{
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return !field.isEmpty();
}
} // namespace

AlignmentRead readClustal(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView line;
    // The title line.
    while (lines.next(line) && isBlank(line)) {
    }
    QVector<QByteArray> names;
    QVector<QByteArray> rows;
    QVector<qsizetype> starts;
    qsizetype inBlock = 0; // rows of the block being read
    bool firstBlock = true;
    auto endBlock = [&]() -> AlignmentRead {
        if (inBlock > 0 && !firstBlock && inBlock != names.size())
            return AlignmentRead::failure(lines.number(),
                                          QStringLiteral("the block has %1 rows, the first "
                                                         "has %2")
                                              .arg(inBlock)
                                              .arg(names.size()));
        if (inBlock > 0)
            firstBlock = false;
        inBlock = 0;
        return {};
    };
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRead::cancel();
        if (isBlank(line)) {
            AlignmentRead fault = endBlock();
            if (!fault.error.isEmpty())
                return fault;
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t')
            continue; // conservation marks
        const QList<QByteArrayView> fields = splitFields(line);
        if (fields.size() < 2 || fields.size() > 3 || (fields.size() == 3 && !allDigits(fields[2])))
            return AlignmentRead::failure(lines.number(),
                                          QStringLiteral("expected a name and its residues"));
        QByteArray *row = nullptr;
        if (firstBlock) {
            names.append(fields[0].toByteArray());
            rows.append(QByteArray());
            starts.append(lines.number());
            row = &rows.last();
        } else {
            if (inBlock >= names.size())
                return AlignmentRead::failure(lines.number(),
                                              QStringLiteral("the block has more rows than the "
                                                             "first"));
            if (fields[0] != names.at(inBlock))
                return AlignmentRead::failure(
                    lines.number(), QStringLiteral("expected the row \"%1\", found \"%2\"")
                                        .arg(QString::fromUtf8(names.at(inBlock)),
                                             QString::fromUtf8(fields[0].toByteArray())));
            row = &rows[inBlock];
        }
        ++inBlock;
        char bad = 0;
        if (!appendCells(*row, fields[1], &bad))
            return AlignmentRead::failure(lines.number(), badCharacter(bad));
    }
    AlignmentRead fault = endBlock();
    if (!fault.error.isEmpty())
        return fault;
    return alignmentFromRows(std::move(names), rows, starts);
}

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
