// The editor builds each user edit from the few kinds of AlignmentEdit, narrowed to the cells
// that change, so the history keeps no more than each edit touched.
#include "align/alignmenteditor.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace seqdock
{

AlignmentEditor::AlignmentEditor(std::shared_ptr<Alignment> alignment, QObject *parent)
    : QObject(parent), m_alignment(std::move(alignment))
{
    Q_ASSERT(m_alignment);
}

AlignmentEditor::~AlignmentEditor() = default;

QString AlignmentEditor::undoText() const
{
    return canUndo() ? m_history[size_t(m_done - 1)].text : QString();
}

QString AlignmentEditor::redoText() const
{
    return canRedo() ? m_history[size_t(m_done)].text : QString();
}

void AlignmentEditor::undo()
{
    if (!canUndo())
        return;
    // The count drops first, so it is then the index of the newest applied step: from m_done 2
    // this reverts step 1 and leaves m_done 1. The step stays in the history for redo.
    m_history[size_t(--m_done)].edit->revert(*m_alignment);
    Q_EMIT changed();
}

void AlignmentEditor::redo()
{
    if (!canRedo())
        return;
    m_history[size_t(m_done++)].edit->apply(*m_alignment);
    Q_EMIT changed();
}

void AlignmentEditor::markSaved()
{
    m_saved = m_done;
}

qsizetype AlignmentEditor::historyBytes() const
{
    // Counts the vector's reserved slots as well as the used ones, then what each step holds,
    // undone steps included, at two bytes a QString character.
    qsizetype bytes = qsizetype(m_history.capacity() * sizeof(Step));
    for (const Step &s : m_history)
        bytes += s.edit->heldBytes() + s.text.capacity() * 2;
    return bytes;
}

// The edit methods that change anything end here. Steps that were undone are dropped, since they
// follow a state the new edit replaces. Sizes and row pointers read from the alignment before this
// call may no longer hold after it.
void AlignmentEditor::push(std::unique_ptr<AlignmentEdit> edit, const QString &text)
{
    edit->apply(*m_alignment);
    m_history.resize(size_t(m_done));
    // With 4 steps, saved at 3 and undone to 1, a push drops steps 1 to 3, and position 3 would
    // later stand for a different state. -1 can never equal m_done, so isModified() stays true
    // until the next markSaved().
    if (m_saved > m_done)
        m_saved = -1; // the saved state was among the steps dropped
    m_history.push_back({std::move(edit), text});
    ++m_done;
    Q_EMIT changed();
}

// One column range serves all the rows, so it is the union of their changes: with a change at
// column 3 in one row and at 7 in another, first is 3, last is 7 and the patch is 5 columns wide
// in both. after must hold width cells for each row, end to end.
std::unique_ptr<AlignmentEdit> AlignmentEditor::patchTo(const QVector<qsizetype> &rows,
                                                        qsizetype left, qsizetype width,
                                                        const QByteArray &after,
                                                        const QByteArray *before) const
{
    const Alignment &a = *m_alignment;
    auto now = [&](qsizetype i) {
        return before ? before->constData() + i * width : a.rowData(rows[i]) + left;
    };
    // The first and last column where any row changes.
    qsizetype first = width, last = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const char *cells = now(i);
        const char *then = after.constData() + i * width;
        for (qsizetype c = 0; c < width; ++c)
            if (cells[c] != then[c]) {
                first = std::min(first, c);
                last = std::max(last, c);
            }
    }
    if (last < 0)
        return nullptr;
    const qsizetype w = last - first + 1;
    QByteArray kept, changed;
    kept.reserve(rows.size() * w);
    changed.reserve(rows.size() * w);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        kept.append(now(i) + first, w);
        changed.append(after.constData() + i * width + first, w);
    }
    return AlignmentEdit::patch(rows, left + first, w, std::move(kept), std::move(changed));
}

QByteArray AlignmentEditor::widenedCells(const QVector<qsizetype> &rows, qsizetype left,
                                         qsizetype width, qsizetype count) const
{
    const Alignment &a = *m_alignment;
    QByteArray out;
    out.reserve(rows.size() * width);
    for (qsizetype r : rows) {
        // Only width - count of these cells exist yet. The caller has to insert its gap columns at
        // left + width - count, or the old cells kept in the patch would not match the widened
        // alignment.
        out.append(a.rowData(r) + left, width - count);
        out.append(QByteArray(count, '-'));
    }
    return out;
}

bool AlignmentEditor::insertGaps(const QVector<qsizetype> &rows, qsizetype column, qsizetype count)
{
    const Alignment &a = *m_alignment;
    if (rows.isEmpty() || count <= 0 || column < 0 || column > a.columnCount())
        return false;
    bool grow = false;
    for (qsizetype r : rows) {
        const char *p = a.rowData(r);
        // Looks at the cells a row would lose off its end, leaving out those before column, which
        // do not move. One residue there, in one row, makes the whole alignment grow.
        for (qsizetype c = std::max(column, a.columnCount() - count); c < a.columnCount(); ++c)
            grow = grow || !Alignment::isGap(p[c]);
        // With fewer than count columns left, the new gaps cannot fit even over gaps, and width -
        // count below would be negative without growing. With 10 columns, 3 gaps at column 8 have
        // only 2 columns to use.
        grow = grow || a.columnCount() - column < count;
    }
    // A widening patch is made against the cells as they will be, so the large block is
    // reshaped once, by push, not also to build the patch.
    const qsizetype width = a.columnCount() + (grow ? count : 0) - column;
    QByteArray after;
    after.reserve(rows.size() * width);
    for (qsizetype r : rows) {
        after.append(QByteArray(count, '-'));
        // Without growth the row's last count cells, found above to be gaps, are left off. With 10
        // columns, 2 gaps at column 4 give width 6: the 2 gaps, then the cells of columns 4 to 7.
        after.append(a.rowData(r) + column, width - count);
    }
    const QByteArray widened = grow ? widenedCells(rows, column, width, count) : QByteArray();
    auto patch = patchTo(rows, column, width, after, grow ? &widened : nullptr);
    std::vector<std::unique_ptr<AlignmentEdit>> steps;
    // The widening has to come before the patch, whose columns and old cells are those of the
    // widened alignment. The group reverts in reverse, so undo restores the cells before the
    // columns go.
    if (grow)
        steps.push_back(AlignmentEdit::insertGapColumns(a.columnCount(), count));
    if (patch)
        steps.push_back(std::move(patch));
    if (steps.empty())
        return false;
    push(AlignmentEdit::group(std::move(steps)), tr("Insert Gaps"));
    return true;
}

bool AlignmentEditor::deleteGaps(const QVector<qsizetype> &rows, qsizetype column, qsizetype count)
{
    const Alignment &a = *m_alignment;
    if (count <= 0 || column < 0 || column + count > a.columnCount())
        return false;
    QVector<qsizetype> changing;
    QByteArray after;
    const qsizetype width = a.columnCount() - column;
    // Taking 2 gaps at column 2 turns "AC--GT" into "ACGT--", so the alignment keeps its width.
    // changing and after grow together, because patchTo pairs row i with the i-th stretch of
    // after.
    for (qsizetype r : rows) {
        const char *p = a.rowData(r) + column;
        if (!std::all_of(p, p + count, Alignment::isGap))
            continue;
        changing.append(r);
        after.append(p + count, width - count);
        after.append(QByteArray(count, '-'));
    }
    auto patch = changing.isEmpty() ? nullptr : patchTo(changing, column, width, after);
    if (!patch)
        return false;
    push(std::move(patch), tr("Delete Gaps"));
    return true;
}

bool AlignmentEditor::moveBlock(const EditBlock &block, qsizetype offset)
{
    const Alignment &a = *m_alignment;
    if (offset == 0 || block.rows.isEmpty() || block.width <= 0)
        return false;
    // The patch spans the block and the columns it moves over. A block at column 3, 4 wide, moved
    // by 2 spans columns 3 to 8 and needs gaps in 7 and 8; moved by -2 it spans 1 to 6 and needs
    // them in 1 and 2.
    const qsizetype left = std::min(block.left, block.left + offset);
    const qsizetype width = block.width + std::abs(offset);
    if (left < 0 || left + width > a.columnCount())
        return false;
    // The gaps the block moves into, right of it when it moves right.
    const qsizetype into = offset > 0 ? block.left + block.width : left;
    QByteArray after;
    for (qsizetype r : block.rows) {
        const char *p = a.rowData(r);
        if (!std::all_of(p + into, p + into + std::abs(offset), Alignment::isGap))
            return false;
        const QByteArray gaps(p + into, std::abs(offset));
        const QByteArray cells(p + block.left, block.width);
        after += offset > 0 ? gaps + cells : cells + gaps;
    }
    auto patch = patchTo(block.rows, left, width, after);
    if (!patch)
        return false;
    push(std::move(patch), tr("Move Block"));
    return true;
}

bool AlignmentEditor::deleteRows(const QVector<qsizetype> &rows)
{
    if (rows.isEmpty() || rows.size() >= m_alignment->rowCount())
        return false;
    push(AlignmentEdit::removeRows(rows), tr("Delete Rows"));
    return true;
}

bool AlignmentEditor::deleteColumns(const QVector<qsizetype> &columns)
{
    if (columns.isEmpty() || columns.size() >= m_alignment->columnCount())
        return false;
    push(AlignmentEdit::removeColumns(columns), tr("Delete Columns"));
    return true;
}

QVector<qsizetype> AlignmentEditor::gappyColumns(const Alignment &alignment, int percent)
{
    const qsizetype rows = alignment.rowCount(), columns = alignment.columnCount();
    QVector<qsizetype> gaps(columns, 0);
    for (qsizetype r = 0; r < rows; ++r) {
        const char *p = alignment.rowData(r);
        for (qsizetype c = 0; c < columns; ++c)
            gaps[c] += Alignment::isGap(p[c]) ? 1 : 0;
    }
    QVector<qsizetype> out;
    // Multiplying instead of dividing keeps the test exact: at 50 percent of 7 rows, 4 gaps pass
    // (400 >= 350) and 3 do not (300). Without rows, 0 >= 0 would pick each column, hence rows >
    // 0.
    for (qsizetype c = 0; c < columns; ++c)
        if (rows > 0 && gaps[c] * 100 >= qsizetype(percent) * rows)
            out.append(c);
    return out;
}

bool AlignmentEditor::removeGappyColumns(int percent)
{
    if (percent < 1 || percent > 100)
        return false;
    const QVector<qsizetype> columns = gappyColumns(*m_alignment, percent);
    if (columns.isEmpty() || columns.size() >= m_alignment->columnCount())
        return false;
    push(AlignmentEdit::removeColumns(columns), tr("Remove Gappy Columns"));
    return true;
}

bool AlignmentEditor::trimTo(const EditBlock &block)
{
    const Alignment &a = *m_alignment;
    if (block.rows.isEmpty() || block.width <= 0 || block.left < 0 ||
        block.left + block.width > a.columnCount())
        return false;
    QVector<qsizetype> columns, rows;
    for (qsizetype c = 0; c < a.columnCount(); ++c)
        if (c < block.left || c >= block.left + block.width)
            columns.append(c);
    // k walks block.rows alongside r, which needs them ascending and without repeats. An entry out
    // of order would never match, k would stay on it, and the block's later rows would be deleted.
    qsizetype k = 0;
    for (qsizetype r = 0; r < a.rowCount(); ++r) {
        if (k < block.rows.size() && block.rows[k] == r)
            ++k;
        else
            rows.append(r);
    }
    std::vector<std::unique_ptr<AlignmentEdit>> steps;
    if (!columns.isEmpty())
        steps.push_back(AlignmentEdit::removeColumns(columns));
    if (!rows.isEmpty())
        steps.push_back(AlignmentEdit::removeRows(rows));
    if (steps.empty())
        return false;
    push(AlignmentEdit::group(std::move(steps)), tr("Trim to Selection"));
    return true;
}

bool AlignmentEditor::removeGapsIn(const EditBlock &block)
{
    const Alignment &a = *m_alignment;
    if (block.rows.isEmpty() || block.width <= 0 || block.left < 0 ||
        block.left + block.width > a.columnCount())
        return false;
    QByteArray after;
    for (qsizetype r : block.rows) {
        const char *p = a.rowData(r) + block.left;
        QByteArray row;
        for (qsizetype c = 0; c < block.width; ++c)
            if (!Alignment::isGap(p[c]))
                row.append(p[c]);
        // Padding back to the block's width keeps the cells right of the block where they are:
        // "A--C-G" becomes "ACG---".
        row.append(QByteArray(block.width - row.size(), '-'));
        after += row;
    }
    auto patch = patchTo(block.rows, block.left, block.width, after);
    if (!patch)
        return false;
    push(std::move(patch), tr("Remove Gaps in Selection"));
    return true;
}

bool AlignmentEditor::renameRow(qsizetype row, const QByteArray &name)
{
    if (row < 0 || row >= m_alignment->rowCount() || m_alignment->name(row) == name ||
        name.isEmpty())
        return false;
    push(AlignmentEdit::rename(row, m_alignment->name(row), name), tr("Rename"));
    return true;
}

bool AlignmentEditor::reorder(const QVector<qsizetype> &order, const QString &text)
{
    // One row out of place is enough to record the whole order. Sorting rows already in order
    // makes no step, so redo steps survive it.
    for (qsizetype i = 0; i < order.size(); ++i)
        if (order[i] != i) {
            push(AlignmentEdit::permuteRows(order), text);
            return true;
        }
    return false;
}

bool AlignmentEditor::sortRows(RowOrder how)
{
    const Alignment &a = *m_alignment;
    QVector<qsizetype> order(a.rowCount());
    std::iota(order.begin(), order.end(), 0);
    if (how == RowOrder::Name) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Numeric mode puts "seq2" before "seq10". The names are decoded once, ahead of the sort,
        // and indexed by the row's old position, as the values in order are.
        collator.setNumericMode(true);
        QStringList names;
        for (const QByteArray &n : a.names())
            names.append(QString::fromUtf8(n));
        std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
            return collator.compare(names[x], names[y]) < 0;
        });
        return reorder(order, tr("Sort by Name"));
    }
    QVector<double> key(a.rowCount());
    for (qsizetype r = 0; r < a.rowCount(); ++r) {
        const char *p = a.rowData(r), *first = a.rowData(0);
        qsizetype same = 0, compared = 0, residues = 0;
        for (qsizetype c = 0; c < a.columnCount(); ++c) {
            const bool gap = Alignment::isGap(p[c]);
            residues += gap ? 0 : 1;
            if (!gap && !Alignment::isGap(first[c])) {
                ++compared;
                // Clearing bit 0x20 makes an ASCII letter upper case, so 'a' and 'A' count as the
                // same.
                same += (p[c] & ~0x20) == (first[c] & ~0x20) ? 1 : 0;
            }
        }
        // The sort is by rising key, so identity is negated: 9 of 10 equal gives -0.9 and comes
        // before 1 of 2 at -0.5. A row sharing no residue column with the first gets 0.0 and ends
        // up last, among those that never match it.
        key[r] = how == RowOrder::UngappedLength ? double(residues)
                                                 : (compared ? -double(same) / compared : 0.0);
    }
    if (how == RowOrder::IdentityToFirst && !key.isEmpty())
        key[0] = -2; // the first row stays first
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype x, qsizetype y) { return key[x] < key[y]; });
    return reorder(order,
                   how == RowOrder::UngappedLength ? tr("Sort by Length") : tr("Sort by Identity"));
}

bool AlignmentEditor::orderRows(const QStringList &names)
{
    const Alignment &a = *m_alignment;
    QHash<QByteArray, qsizetype> rank;
    // Names have to match as exact UTF-8 bytes. One listed twice takes its later place, since
    // insert replaces the value.
    for (qsizetype i = 0; i < names.size(); ++i)
        rank.insert(names[i].toUtf8(), i);
    QVector<qsizetype> order(a.rowCount());
    std::iota(order.begin(), order.end(), 0);
    const qsizetype unnamed = names.size();
    // Rows without a rank share names.size(), one past the last place, and the stable sort keeps
    // their order: rows A, B, C, D with names C, A become C, A, B, D.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        return rank.value(a.name(x), unnamed) < rank.value(a.name(y), unnamed);
    });
    return reorder(order, tr("Order by Tree"));
}

bool AlignmentEditor::replaceBlock(const EditBlock &block, const QVector<QByteArray> &rows)
{
    const Alignment &a = *m_alignment;
    if (block.rows.isEmpty() || rows.size() != block.rows.size() || block.left < 0 ||
        block.left + block.width > a.columnCount())
        return false;
    const qsizetype newWidth = rows.first().size();
    for (const QByteArray &r : rows)
        if (r.size() != newWidth)
            return false;
    // A block 5 wide replaced by rows of 8 gives width 8 and count 3; by rows of 4 it gives width
    // 5 and count 0, with one gap padded on. The alignment never shrinks here.
    const qsizetype width = std::max(newWidth, block.width), count = width - block.width;
    QByteArray after;
    for (const QByteArray &r : rows)
        after += r + QByteArray(width - newWidth, '-');
    // As for gaps: the patch is made against the widened cells without widening twice.
    const QByteArray widened =
        count > 0 ? widenedCells(block.rows, block.left, width, count) : QByteArray();
    auto patch = patchTo(block.rows, block.left, width, after, count > 0 ? &widened : nullptr);
    std::vector<std::unique_ptr<AlignmentEdit>> steps;
    // The columns go in right after the block, where widenedCells put its gaps, and before the
    // patch is applied. Rows outside the block get gaps there too.
    if (count > 0)
        steps.push_back(AlignmentEdit::insertGapColumns(block.left + block.width, count));
    if (patch)
        steps.push_back(std::move(patch));
    if (steps.empty())
        return false;
    push(AlignmentEdit::group(std::move(steps)), tr("Realign Selection"));
    return true;
}

} // namespace seqdock
