/*
 * Sends a text to the reader of its format and gives the result one shared check, that all rows
 * are equally long. The format readers build their rows with the helpers here: addRow, appendCells
 * and NamedRows. Damage and cancelling travel as an AlignmentRows without rows, so callers test
 * ok() before using the lists.
 */
#include "formats/alignmentrows.h"

#include "formats/alignmentreaders.h"

namespace seqdock
{

// The four lists are parallel: index i means the same row in each, so they must grow together.
void AlignmentRows::addRow(QByteArray name, qsizetype line)
{
    names.append(std::move(name));
    cells.append(QByteArray());
    lines.append(line);
    descriptions.append(QByteArray());
}

AlignmentRows AlignmentRows::failure(qsizetype line, const QString &what)
{
    AlignmentRows r;
    r.faultLine = line;
    r.fault = what;
    return r;
}

AlignmentRows AlignmentRows::cancel()
{
    AlignmentRows r;
    r.cancelled = true;
    return r;
}

AlignmentRows readAlignmentRows(SeqFormat format, QByteArrayView text, const ReadControl &control)
{
    AlignmentRows rows;
    switch (format) {
    case SeqFormat::Clustal:
        rows = readClustalRows(text, control);
        break;
    case SeqFormat::Stockholm:
        rows = readStockholmRows(text, control);
        break;
    case SeqFormat::Phylip:
        rows = readPhylipRows(text, control);
        break;
    case SeqFormat::Nexus:
        rows = readNexusRows(text, control);
        break;
    case SeqFormat::Msf:
        rows = readMsfRows(text, control);
        break;
    default:
        Q_ASSERT(false);
        return AlignmentRows::failure(1, QStringLiteral("not an alignment format"));
    }
    // A failed or cancelled result passes through unchanged, keeping its own fault line.
    return rows.ok() ? checkedRows(std::move(rows)) : rows;
}

QString badCharacter(char c)
{
    // Plain char may be signed; without the cast, byte 0xe9 could be negative and print wrongly.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
        return QStringLiteral("the character \"%1\" cannot be in an alignment").arg(QLatin1Char(c));
    return QStringLiteral("the byte 0x%1 cannot be in an alignment")
        .arg(u, 2, 16, QLatin1Char('0'));
}

// On false, row keeps the cells appended before the bad character.
bool appendCells(QByteArray &row, QByteArrayView text, char *bad)
{
    for (char c : text) {
        const unsigned char kind = kCellKinds[static_cast<unsigned char>(c)];
        if (kind == Cell) {
            row.append(c);
        } else if (kind == BadCell) {
            *bad = c;
            return false;
        }
    }
    return true;
}

// The reference points into rows.cells, so adding another row may invalidate it.
QByteArray &NamedRows::row(const QByteArray &name, qsizetype line)
{
    auto it = index.constFind(name);
    if (it != index.constEnd())
        return rows.cells[*it];
    // The size before addRow is the new row's position: 0 for the first.
    index.insert(name, rows.names.size());
    rows.addRow(name, line);
    return rows.cells.last();
}

AlignmentRows checkedRows(AlignmentRows rows)
{
    if (rows.cells.isEmpty())
        return rows;
    const qsizetype columns = rows.cells.first().size();
    return rowsOfLength(std::move(rows), columns, QStringLiteral("the first has"));
}

// With rows of 5, 5 and 4 cells and columns 5, the third is reported, at the line its name first
// came on.
AlignmentRows rowsOfLength(AlignmentRows rows, qsizetype columns, const QString &source)
{
    for (qsizetype i = 0; i < rows.cells.size(); ++i)
        if (rows.cells.at(i).size() != columns)
            return AlignmentRows::failure(
                rows.lines.at(i), QStringLiteral("the sequence \"%1\" has %2 columns, %3 %4")
                                      .arg(QString::fromUtf8(rows.names.at(i)))
                                      .arg(rows.cells.at(i).size())
                                      .arg(source)
                                      .arg(columns));
    return rows;
}

} // namespace seqdock
