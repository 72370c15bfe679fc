// Clustal (.aln, and MUSCLE's and PROBCONS's Clustal-like output): a title line, then blocks
// of "name cells [count]" lines, every block naming the first block's rows in its order and
// closed by a blank line; lines that begin with a blank are the conservation marks.
#include "formats/alignmentreaders.h"
#include "formats/linecursor.h"

#include <QList>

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

/// What is wrong with a row line's fields ("name cells [count]"), or nothing.
QString rowFault(const QList<QByteArrayView> &fields, QByteArrayView line)
{
    const QString name = QString::fromLatin1(fields.value(0));
    if (fields.size() < 2)
        return QStringLiteral("the row \"%1\" holds no columns").arg(name);
    if (fields.size() == 2 || (fields.size() == 3 && allDigits(fields[2])))
        return {};
    // What follows the cells may only be the count of residues so far.
    const qsizetype after = fields[2].data() - line.data();
    return QStringLiteral("the row \"%1\" goes on after its columns with \"%2\"")
        .arg(name, QString::fromLatin1(line.sliced(after).trimmed()));
}
} // namespace

AlignmentRows readClustalRows(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView line;
    // The title line.
    while (lines.next(line) && isBlank(line)) {
    }
    AlignmentRows rows;
    qsizetype inBlock = 0; // rows of the block being read
    bool firstBlock = true;
    auto endBlock = [&]() -> QString {
        if (inBlock > 0 && !firstBlock && inBlock != rows.names.size())
            return QStringLiteral("the block has %1 rows, the first has %2")
                .arg(inBlock)
                .arg(rows.names.size());
        if (inBlock > 0)
            firstBlock = false;
        inBlock = 0;
        return {};
    };
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRows::cancel();
        if (isBlank(line)) {
            const QString fault = endBlock();
            if (!fault.isEmpty())
                return AlignmentRows::failure(lines.number(), fault);
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t')
            continue; // conservation marks
        const QList<QByteArrayView> fields = splitFields(line);
        const QString fault = rowFault(fields, line);
        if (!fault.isEmpty())
            return AlignmentRows::failure(lines.number(), fault);
        QByteArray *row = nullptr;
        if (firstBlock) {
            rows.addRow(fields[0].toByteArray(), lines.number());
            row = &rows.cells.last();
        } else {
            if (inBlock >= rows.names.size())
                return AlignmentRows::failure(
                    lines.number(), QStringLiteral("the block has more rows than the first"));
            if (fields[0] != rows.names.at(inBlock))
                return AlignmentRows::failure(
                    lines.number(), QStringLiteral("expected the row \"%1\", found \"%2\"")
                                        .arg(QString::fromUtf8(rows.names.at(inBlock)),
                                             QString::fromUtf8(fields[0].toByteArray())));
            row = &rows.cells[inBlock];
        }
        ++inBlock;
        char bad = 0;
        if (!appendCells(*row, fields[1], &bad))
            return AlignmentRows::failure(lines.number(), badCharacter(bad));
    }
    const QString fault = endBlock();
    if (!fault.isEmpty())
        return AlignmentRows::failure(lines.number(), fault);
    return rows;
}

} // namespace seqdock
