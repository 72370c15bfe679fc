// The kinds of undoable change. Cells an edit must keep are compressed once they pass a few
// kilobytes: a deleted column of a large family is mostly a few residues and gaps.
#include "align/alignmentedit.h"

#include <cstring>

namespace seqdock
{

namespace
{
// Cells kept for undo, compressed when that pays.
class KeptCells
{
public:
    KeptCells() = default;
    // Takes the cells over and decides once whether they are held packed; get gives back the same
    // bytes either way.
    explicit KeptCells(QByteArray cells)
    {
        m_size = cells.size();
        if (m_size >= 4096) {
            QByteArray packed = qCompress(cells, 1);
            // Packing must save more than half, or the plain bytes stay: 10000 cells are kept
            // packed only when they come to less than 5000 bytes. Otherwise each get would pay for
            // unpacking with little gained.
            if (packed.size() < m_size / 2) {
                m_data = std::move(packed);
                m_data.squeeze();
                m_packed = true;
                return;
            }
        }
        m_data = std::move(cells);
        // heldBytes counts capacity, so spare room is given back first.
        m_data.squeeze();
    }
    QByteArray get() const { return m_packed ? qUncompress(m_data) : m_data; }
    qsizetype heldBytes() const { return m_data.capacity() + qsizetype(sizeof(*this)); }

private:
    QByteArray m_data;
    qsizetype m_size = 0;
    bool m_packed = false;
};

qsizetype vectorBytes(const QVector<qsizetype> &v)
{
    return v.capacity() * qsizetype(sizeof(qsizetype));
}

// Overwrites a block of cells, the same columns in each listed row, and keeps the block as it was
// and as it becomes. The rows need not be neighbours. The alignment's shape does not change, so
// apply and revert are the same copy with different cells.
class Patch : public AlignmentEdit
{
public:
    Patch(QVector<qsizetype> rows, qsizetype left, qsizetype width, QByteArray before,
          QByteArray after)
        : m_rows(std::move(rows)), m_left(left), m_width(width), m_before(std::move(before)),
          m_after(std::move(after))
    {
        m_rows.squeeze();
    }
    void apply(Alignment &a) override { write(a, m_after.get()); }
    void revert(Alignment &a) override { write(a, m_before.get()); }
    qsizetype heldBytes() const override
    {
        return qsizetype(sizeof(*this)) + vectorBytes(m_rows) + m_before.heldBytes() +
               m_after.heldBytes();
    }

private:
    void write(Alignment &a, const QByteArray &cells) const
    {
        // Cells lie row after row in the order of m_rows. With rows 4 and 7, left 10 and width 3,
        // bytes 0 to 2 go to columns 10 to 12 of row 4 and bytes 3 to 5 to those of row 7. Nothing
        // is checked here: cells must hold rows x width bytes, and the block must lie inside the
        // alignment.
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            std::memcpy(a.mutableRowData(m_rows[i]) + m_left, cells.constData() + i * m_width,
                        size_t(m_width));
    }
    QVector<qsizetype> m_rows;
    qsizetype m_left, m_width;
    KeptCells m_before, m_after;
};

// Inserts a run of gap columns. Only the place and the count are kept, as the inserted cells are
// all gaps and revert can drop what removeColumns returns. Later edits to these columns must
// therefore be reverted before this one.
class InsertGapColumns : public AlignmentEdit
{
public:
    InsertGapColumns(qsizetype at, qsizetype count) : m_at(at), m_count(count) {}
    // Empty cells make insertColumns use its default fill, the gap "-".
    void apply(Alignment &a) override { a.insertColumns(positions(), {}); }
    void revert(Alignment &a) override { (void)a.removeColumns(positions()); }
    qsizetype heldBytes() const override { return qsizetype(sizeof(*this)); }

private:
    QVector<qsizetype> positions() const
    {
        // at 5 and count 3 give 5, 6, 7: ascending, and as the columns stand after the insertion,
        // which suits both insertColumns and removeColumns.
        QVector<qsizetype> p(m_count);
        for (qsizetype i = 0; i < m_count; ++i)
            p[i] = m_at + i;
        return p;
    }
    qsizetype m_at, m_count;
};

// Removes columns and holds their cells only while they are out of the alignment: apply takes
// them, revert puts them back and lets go of its copy. The two must alternate, starting with
// apply, since a revert without kept cells would insert gaps.
class RemoveColumns : public AlignmentEdit
{
public:
    explicit RemoveColumns(QVector<qsizetype> positions) : m_positions(std::move(positions))
    {
        m_positions.squeeze();
    }
    void apply(Alignment &a) override { m_cells = KeptCells(a.removeColumns(m_positions)); }
    void revert(Alignment &a) override
    {
        // The same positions work both ways. Removing 1 and 3 from "ABCDE" leaves "ACE" and keeps
        // "BD"; putting these back at 1 and 3 gives "ABCDE" again.
        a.insertColumns(m_positions, m_cells.get());
        m_cells = KeptCells();
    }
    qsizetype heldBytes() const override
    {
        return qsizetype(sizeof(*this)) + vectorBytes(m_positions) + m_cells.heldBytes();
    }

private:
    QVector<qsizetype> m_positions;
    KeptCells m_cells;
};

// Removes rows with their names and, like RemoveColumns, holds them only between apply and revert.
class RemoveRows : public AlignmentEdit
{
public:
    explicit RemoveRows(QVector<qsizetype> positions) : m_positions(std::move(positions))
    {
        m_positions.squeeze();
    }
    void apply(Alignment &a) override
    {
        // The names go one after the other, each ended by a zero byte, kept like the cells.
        QByteArray names;
        for (qsizetype r : m_positions)
            names += a.name(r) + '\0';
        // The names must be collected before removeRows, which takes them out of the alignment
        // along with the cells.
        m_names = KeptCells(std::move(names));
        m_cells = KeptCells(a.removeRows(m_positions));
    }
    void revert(Alignment &a) override
    {
        QList<QByteArray> names = m_names.get().split('\0');
        // The zero byte after the last name makes split return one empty piece too many: "a",
        // zero, "b", zero gives "a", "b" and "". Dropping just that piece keeps rows whose own
        // name is empty.
        names.removeLast();
        a.insertRows(m_positions, names, m_cells.get());
        m_cells = KeptCells();
        m_names = KeptCells();
    }
    qsizetype heldBytes() const override
    {
        return qsizetype(sizeof(*this)) + vectorBytes(m_positions) + m_cells.heldBytes() +
               m_names.heldBytes();
    }

private:
    QVector<qsizetype> m_positions;
    KeptCells m_names;
    KeptCells m_cells;
};

// Reorders the rows. The order alone is enough to undo it, so no cells are kept; it must name each
// row exactly once, or there is no inverse.
class PermuteRows : public AlignmentEdit
{
public:
    explicit PermuteRows(QVector<qsizetype> order) : m_order(std::move(order))
    {
        m_order.squeeze();
    }
    void apply(Alignment &a) override { a.permuteRows(m_order); }
    void revert(Alignment &a) override
    {
        // Order {2, 0, 1} turns rows A, B, C into C, A, B. Its inverse is {1, 2, 0}, which picks
        // A, B, C out of that again.
        QVector<qsizetype> inverse(m_order.size());
        for (qsizetype i = 0; i < m_order.size(); ++i)
            inverse[m_order[i]] = i;
        a.permuteRows(inverse);
    }
    qsizetype heldBytes() const override { return qsizetype(sizeof(*this)) + vectorBytes(m_order); }

private:
    QVector<qsizetype> m_order;
};

// Changes one row's name. Both names come from the caller, so revert restores the given before,
// whatever name the row has by then.
class Rename : public AlignmentEdit
{
public:
    Rename(qsizetype row, QByteArray before, QByteArray after)
        : m_row(row), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void apply(Alignment &a) override { a.setName(m_row, m_after); }
    void revert(Alignment &a) override { a.setName(m_row, m_before); }
    qsizetype heldBytes() const override
    {
        return qsizetype(sizeof(*this)) + m_before.capacity() + m_after.capacity();
    }

private:
    qsizetype m_row;
    QByteArray m_before, m_after;
};

// Makes several edits act as one undo step and owns them.
class Group : public AlignmentEdit
{
public:
    explicit Group(std::vector<std::unique_ptr<AlignmentEdit>> edits) : m_edits(std::move(edits)) {}
    void apply(Alignment &a) override
    {
        for (auto &e : m_edits)
            e->apply(a);
    }
    void revert(Alignment &a) override
    {
        // Undone last to first, because each edit's positions refer to the alignment as the edits
        // before it left it.
        for (auto it = m_edits.rbegin(); it != m_edits.rend(); ++it)
            (*it)->revert(a);
    }
    qsizetype heldBytes() const override
    {
        qsizetype bytes = qsizetype(sizeof(*this));
        for (const auto &e : m_edits)
            bytes += e->heldBytes();
        return bytes;
    }

private:
    std::vector<std::unique_ptr<AlignmentEdit>> m_edits;
};
} // namespace

// The edit classes are local to this file, so other code creates them through these functions and
// handles them as AlignmentEdit. Creating an edit changes nothing until apply is called.
std::unique_ptr<AlignmentEdit> AlignmentEdit::patch(QVector<qsizetype> rows, qsizetype left,
                                                    qsizetype width, QByteArray before,
                                                    QByteArray after)
{
    return std::make_unique<Patch>(std::move(rows), left, width, std::move(before),
                                   std::move(after));
}

std::unique_ptr<AlignmentEdit> AlignmentEdit::insertGapColumns(qsizetype at, qsizetype count)
{
    return std::make_unique<InsertGapColumns>(at, count);
}

// positions must be ascending, as Alignment::removeColumns and insertColumns expect; they are
// passed on unsorted and unchecked. The same holds for removeRows.
std::unique_ptr<AlignmentEdit> AlignmentEdit::removeColumns(QVector<qsizetype> positions)
{
    return std::make_unique<RemoveColumns>(std::move(positions));
}

std::unique_ptr<AlignmentEdit> AlignmentEdit::removeRows(QVector<qsizetype> positions)
{
    return std::make_unique<RemoveRows>(std::move(positions));
}

std::unique_ptr<AlignmentEdit> AlignmentEdit::permuteRows(QVector<qsizetype> order)
{
    return std::make_unique<PermuteRows>(std::move(order));
}

std::unique_ptr<AlignmentEdit> AlignmentEdit::rename(qsizetype row, QByteArray before,
                                                     QByteArray after)
{
    return std::make_unique<Rename>(row, std::move(before), std::move(after));
}

std::unique_ptr<AlignmentEdit>
AlignmentEdit::group(std::vector<std::unique_ptr<AlignmentEdit>> edits)
{
    return std::make_unique<Group>(std::move(edits));
}

} // namespace seqdock
