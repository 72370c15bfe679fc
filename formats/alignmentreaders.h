// The reader of each alignment format behind readAlignmentRows, and what they share: the
// kinds of byte a cell may be, rows gathered by name, and the check that the rows line up.
#pragma once

#include "formats/alignmentrows.h"

#include <QHash>
#include <array>

namespace seqdock
{

// Each reads the first alignment of text in its format, as readAlignmentRows says, except
// that the rows' lengths are checked against each other by readAlignmentRows afterwards.
[[nodiscard]] AlignmentRows readClustalRows(QByteArrayView text, const ReadControl &control);
[[nodiscard]] AlignmentRows readStockholmRows(QByteArrayView text, const ReadControl &control);
[[nodiscard]] AlignmentRows readPhylipRows(QByteArrayView text, const ReadControl &control);
[[nodiscard]] AlignmentRows readNexusRows(QByteArrayView text, const ReadControl &control);
[[nodiscard]] AlignmentRows readMsfRows(QByteArrayView text, const ReadControl &control);

/// What a byte is in an alignment's row: a cell (a letter or one of "-.~*?"), a blank that is
/// left out, or a byte no cell can be.
enum CellKind : unsigned char { BadCell = 0, Cell = 1, Blank = 2 };

constexpr std::array<unsigned char, 256> makeCellKinds()
{
    std::array<unsigned char, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = t[c + 32] = Cell;
    for (char c : {'-', '.', '~', '*', '?'})
        t[static_cast<unsigned char>(c)] = Cell;
    t[' '] = t['\t'] = t['\r'] = Blank;
    return t;
}
inline constexpr std::array<unsigned char, 256> kCellKinds = makeCellKinds();

/// Appends the cells of text to row, leaving out blanks; false (with the offending character
/// in *bad) for a byte no cell can be.
bool appendCells(QByteArray &row, QByteArrayView text, char *bad);

/// Rows gathered by name in the order their names first come, for the formats whose blocks
/// name every row again (Stockholm, NEXUS).
struct NamedRows {
    AlignmentRows rows;
    QHash<QByteArray, qsizetype> index;

    /// The cells of the row named name; a new row (first seen on line) is added.
    QByteArray &row(const QByteArray &name, qsizetype line);
};

/// rows when every row is as long as the first, else the damage at the first row that is not.
[[nodiscard]] AlignmentRows checkedRows(AlignmentRows rows);
/// rows when every row holds columns cells, else the damage at the first row that does not,
/// said as "the sequence "x" has 4 columns, " followed by source and columns ("the header
/// says").
[[nodiscard]] AlignmentRows rowsOfLength(AlignmentRows rows, qsizetype columns,
                                         const QString &source);

} // namespace seqdock
