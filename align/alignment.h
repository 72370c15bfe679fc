// Alignment: the rows of a multiple alignment held compactly: every cell one byte in one block,
// the names kept whole beside it. Each row may keep a few spare cells at its end, so columns
// added there leave the other rows where they are.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVector>
#include <memory>

namespace seqdock
{

class Alignment
{
public:
    Alignment() = default;

    /// An alignment of the given names and rows. Every row must have the same length (the
    /// readers check this with a line number before they build one).
    static Alignment fromRows(QVector<QByteArray> names, const QVector<QByteArray> &rows);

    qsizetype rowCount() const { return m_names.size(); }
    qsizetype columnCount() const { return m_columns; }
    bool isEmpty() const { return m_names.isEmpty(); }

    const QByteArray &name(qsizetype row) const { return m_names.at(row); }
    const QVector<QByteArray> &names() const { return m_names; }
    void setName(qsizetype row, QByteArray name) { m_names[row] = std::move(name); }

    /// The cells of row, columnCount() bytes.
    const char *rowData(qsizetype row) const { return m_cells.constData() + row * m_stride; }
    QByteArrayView rowView(qsizetype row) const { return {rowData(row), m_columns}; }
    char cell(qsizetype row, qsizetype column) const { return rowData(row)[column]; }
    /// The residues of row with its gaps removed.
    QByteArray ungapped(qsizetype row) const;
    /// Position (from 1) of the residue at column in row counted without gaps; 0 on a gap.
    qsizetype residuePosition(qsizetype row, qsizetype column) const;

    /// True for the gap characters of every format: "-", "." and "~".
    static bool isGap(char c) { return c == '-' || c == '.' || c == '~'; }
    /// True when the residues look like DNA or RNA (at least 90% of the non-gap cells are
    /// A, C, G, T, U or N, either case); sampled on large alignments.
    bool isNucleotide() const;

    /// Bytes held by the cells and the names.
    qsizetype heldBytes() const;

    // Building, for the readers: rows appended one after the other.
    /// Reserves room for about this many cells.
    void reserveCells(qsizetype cells) { m_cells.reserve(cells); }
    /// Starts a new row named name; its cells follow by appendCells.
    void beginRow(QByteArray name) { m_names.append(std::move(name)); }
    void appendCells(const char *data, qsizetype size) { m_cells.append(data, size); }
    /// Makes room for n more cells and returns where they go; trimCells(size) then gives back
    /// what was not used. The room comes from reserveCells when it was enough.
    char *growCells(qsizetype n)
    {
        const qsizetype at = m_cells.size();
        m_cells.resize(at + n);
        return m_cells.data() + at;
    }
    void trimCells(qsizetype size) { m_cells.truncate(size); }
    /// Makes the block rows x columns cells at once (left unset) for readers that fill rows in
    /// place, perhaps on several threads; the names follow by setNames.
    char *allocateCells(qsizetype rows, qsizetype columns)
    {
        m_columns = m_stride = columns;
        m_cells = QByteArray(rows * columns, Qt::Uninitialized);
        return m_cells.data();
    }
    void setNames(QVector<QByteArray> names) { m_names = std::move(names); }
    /// Bytes of cells appended so far.
    qsizetype cellBytes() const { return m_cells.size(); }
    /// Fixes the column count once the first row is complete.
    void setColumnCount(qsizetype columns) { m_columns = m_stride = columns; }
    /// Gives back room reserved beyond the cells.
    void squeeze() { m_cells.squeeze(); }

    // Reshaping in place, for the editor and its undo (alignmentreshape.cpp).
    char *mutableRowData(qsizetype row) { return m_cells.data() + row * m_stride; }
    /// Cells from one row's start to the next: columnCount() and the spare room after it.
    qsizetype rowStride() const { return m_stride; }
    /// Puts columns back at positions (ascending, as they stand afterwards), their cells
    /// row after row in cells (rows x positions.size() bytes), or fill when cells is empty.
    void insertColumns(const QVector<qsizetype> &positions, QByteArrayView cells, char fill = '-');
    /// Removes the columns at positions (ascending) and returns their cells row after row.
    QByteArray removeColumns(const QVector<qsizetype> &positions);
    /// Puts rows back at positions (ascending, as they stand afterwards) with their names and
    /// cells (positions.size() x columnCount() bytes).
    void insertRows(const QVector<qsizetype> &positions, const QVector<QByteArray> &names,
                    QByteArrayView cells);
    /// Removes the rows at positions (ascending) and returns their cells row after row (their
    /// names are still in names() until then).
    QByteArray removeRows(const QVector<qsizetype> &positions);
    /// Puts the rows in order: row i afterwards is row order[i] before.
    void permuteRows(const QVector<qsizetype> &order);

private:
    QVector<QByteArray> m_names;
    QByteArray m_cells;
    qsizetype m_columns = 0;
    qsizetype m_stride = 0; // at least m_columns; the cells past m_columns in a row are spare
};

using AlignmentPtr = std::shared_ptr<const Alignment>;

} // namespace seqdock
