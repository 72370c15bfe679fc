// AlignmentSelection: what is selected in an alignment window: whole rows (picked in the names
// column with Ctrl and Shift) or one rectangular block of cells (dragged in the grid).
#pragma once

#include <QObject>
#include <QRect>
#include <vector>

namespace seqdock::ui
{

class AlignmentSelection : public QObject
{
    Q_OBJECT
public:
    explicit AlignmentSelection(QObject *parent = nullptr) : QObject(parent) {}

    void setRowCount(qsizetype rows);

    /// A click on a name: alone, with Ctrl (toggles) or with Shift (the range from the last).
    void clickRow(qsizetype row, bool control, bool shift);
    /// The block of cells from one corner to the other (rows and columns, inclusive); the rows
    /// picked before are let go.
    void setBlock(qsizetype row1, qsizetype column1, qsizetype row2, qsizetype column2);
    void clear();

    bool hasRows() const { return m_selectedRows > 0; }
    bool hasBlock() const { return m_hasBlock; }
    bool isEmpty() const { return !hasRows() && !hasBlock(); }
    /// How many rows are selected, picked or the block's.
    qsizetype selectedRowCount() const { return m_hasBlock ? m_block.height() : m_selectedRows; }
    bool isRowSelected(qsizetype row) const
    {
        return row < qsizetype(m_rows.size()) && m_rows[row];
    }
    /// The selected rows in order: the picked rows, or the block's rows.
    std::vector<qsizetype> rows() const;
    /// The block: x columns, y rows; empty without one.
    QRect block() const { return m_hasBlock ? m_block : QRect(); }

Q_SIGNALS:
    void changed();

private:
    std::vector<bool> m_rows;
    qsizetype m_selectedRows = 0;
    qsizetype m_anchor = -1;
    bool m_hasBlock = false;
    QRect m_block;
};

} // namespace seqdock::ui
