/*
 * Keeps either a set of picked rows or one rectangular block, not both: a row click drops the
 * block and a new block unpicks the rows. m_selectedRows is a running count of the true entries in
 * m_rows, so the two must change together. Each accepted change ends with changed().
 */
#include "ui/align/alignmentselection.h"

namespace seqdock::ui
{

void AlignmentSelection::setRowCount(qsizetype rows)
{
    m_rows.assign(size_t(rows), false);
    m_selectedRows = 0;
    m_anchor = -1;
    m_hasBlock = false;
    Q_EMIT changed();
}

// The anchor moves on a plain or Ctrl click but stays put on a Shift click that extends from it.
// With the anchor at 2, Shift on 5 picks rows 2 to 5, and Shift on 3 then leaves 2 and 3.
void AlignmentSelection::clickRow(qsizetype row, bool control, bool shift)
{
    if (row < 0 || row >= qsizetype(m_rows.size()))
        return;
    m_hasBlock = false;
    if (shift && m_anchor >= 0) {
        if (!control) {
            std::fill(m_rows.begin(), m_rows.end(), false);
            m_selectedRows = 0;
        }
        for (qsizetype r = std::min(row, m_anchor); r <= std::max(row, m_anchor); ++r)
            if (!m_rows[r]) {
                m_rows[r] = true;
                ++m_selectedRows;
            }
    } else if (control) {
        m_rows[row] = !m_rows[row];
        m_selectedRows += m_rows[row] ? 1 : -1;
        m_anchor = row;
    } else {
        std::fill(m_rows.begin(), m_rows.end(), false);
        m_rows[row] = true;
        m_selectedRows = 1;
        m_anchor = row;
    }
    Q_EMIT changed();
}

void AlignmentSelection::setBlock(qsizetype row1, qsizetype column1, qsizetype row2,
                                  qsizetype column2)
{
    if (m_selectedRows > 0) {
        std::fill(m_rows.begin(), m_rows.end(), false);
        m_selectedRows = 0;
    }
    m_hasBlock = true;
    // QRect includes both corners, so a drag from row 5 up to row 2 has a height of 4.
    m_block = QRect(QPoint(int(std::min(column1, column2)), int(std::min(row1, row2))),
                    QPoint(int(std::max(column1, column2)), int(std::max(row1, row2))));
    Q_EMIT changed();
}

void AlignmentSelection::clear()
{
    std::fill(m_rows.begin(), m_rows.end(), false);
    m_selectedRows = 0;
    m_hasBlock = false;
    Q_EMIT changed();
}

std::vector<qsizetype> AlignmentSelection::rows() const
{
    std::vector<qsizetype> out;
    if (m_hasBlock) {
        for (qsizetype r = m_block.top(); r <= m_block.bottom(); ++r)
            out.push_back(r);
        return out;
    }
    out.reserve(size_t(m_selectedRows));
    for (qsizetype r = 0; r < qsizetype(m_rows.size()); ++r)
        if (m_rows[r])
            out.push_back(r);
    return out;
}

} // namespace seqdock::ui
