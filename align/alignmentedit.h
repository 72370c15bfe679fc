// AlignmentEdit: one undoable change to an alignment, holding only what the change needs to
// be undone and redone (the cells it replaced or took out, compressed when large), never a
// copy of the alignment.
#pragma once

#include "align/alignment.h"

#include <QString>
#include <memory>
#include <vector>

namespace seqdock
{

class AlignmentEdit
{
public:
    virtual ~AlignmentEdit() = default;
    /// Makes the change (again).
    virtual void apply(Alignment &alignment) = 0;
    /// Takes the change back; the alignment must be as apply left it.
    virtual void revert(Alignment &alignment) = 0;
    /// Bytes this edit holds.
    virtual qsizetype heldBytes() const = 0;

    /// New cells for a block: rows (ascending) x columns [left, left + width), before and
    /// after the change, row after row.
    static std::unique_ptr<AlignmentEdit> patch(QVector<qsizetype> rows, qsizetype left,
                                                qsizetype width, QByteArray before,
                                                QByteArray after);
    /// count new columns of gaps before column at.
    static std::unique_ptr<AlignmentEdit> insertGapColumns(qsizetype at, qsizetype count);
    /// The columns at positions (ascending) taken out.
    static std::unique_ptr<AlignmentEdit> removeColumns(QVector<qsizetype> positions);
    /// The rows at positions (ascending) taken out.
    static std::unique_ptr<AlignmentEdit> removeRows(QVector<qsizetype> positions);
    /// The rows reordered: row i afterwards is row order[i] before.
    static std::unique_ptr<AlignmentEdit> permuteRows(QVector<qsizetype> order);
    /// Row renamed.
    static std::unique_ptr<AlignmentEdit> rename(qsizetype row, QByteArray before,
                                                 QByteArray after);
    /// Several edits as one, applied in order and reverted in reverse.
    static std::unique_ptr<AlignmentEdit> group(std::vector<std::unique_ptr<AlignmentEdit>> edits);
};

} // namespace seqdock
