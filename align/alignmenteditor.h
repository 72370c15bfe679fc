// AlignmentEditor: the edits a user makes to an alignment (gaps, blocks, rows, columns, names,
// order), each one step of an undo history whose memory grows with the size of the changes,
// not of the alignment.
#pragma once

#include "align/alignment.h"
#include "align/alignmentedit.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

namespace seqdock
{

/// A block of cells: some rows (ascending) over the columns [left, left + width).
struct EditBlock {
    QVector<qsizetype> rows;
    qsizetype left = 0;
    qsizetype width = 0;
};

enum class RowOrder {
    Name,            // by name, letters of either case together
    IdentityToFirst, // the first row, then the others by falling identity to it
    UngappedLength,  // shortest first, counted without gaps
};

class AlignmentEditor : public QObject
{
    Q_OBJECT
public:
    /// Edits alignment in place; alignment must not be null.
    explicit AlignmentEditor(std::shared_ptr<Alignment> alignment, QObject *parent = nullptr);
    ~AlignmentEditor() override;

    const Alignment &alignment() const { return *m_alignment; }
    std::shared_ptr<Alignment> sharedAlignment() const { return m_alignment; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < qsizetype(m_history.size()); }
    /// What Undo and Redo would take back or make again ("Insert Gaps"), empty for nothing.
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();
    /// True when the alignment differs from the one last saved (or handed in).
    bool isModified() const { return m_done != m_saved; }
    /// The alignment as it stands is the one saved.
    void markSaved();
    /// Bytes the undo history holds.
    qsizetype historyBytes() const;

    // The edits. Each returns false and records nothing when it would change nothing or
    // cannot be made as asked (the reason is in the comment of each).

    /// count gaps before column in each of rows; the residues after them move right, and the
    /// alignment grows when a row has no gaps to spare at its end.
    bool insertGaps(const QVector<qsizetype> &rows, qsizetype column, qsizetype count);
    /// Takes count gaps out at column in each of rows that has only gaps there; the rest of
    /// those rows moves left and gaps fill their ends. Rows with a residue there stay.
    bool deleteGaps(const QVector<qsizetype> &rows, qsizetype column, qsizetype count);
    /// Moves the block offset columns right (or left when negative) into gaps; false when a
    /// cell it would cover in any of its rows is not a gap, or it would leave the alignment.
    bool moveBlock(const EditBlock &block, qsizetype offset);
    /// Deletes the rows (ascending); false for none or all of them.
    bool deleteRows(const QVector<qsizetype> &rows);
    /// Deletes the columns (ascending); false for none or all of them.
    bool deleteColumns(const QVector<qsizetype> &columns);
    /// Deletes every column whose share of gaps is at least percent (1 to 100; 100 deletes
    /// the columns of gaps only); false when none is that gappy or every one is.
    bool removeGappyColumns(int percent);
    /// Keeps only the block's rows and columns.
    bool trimTo(const EditBlock &block);
    /// Within the block, each row's residues close up to the left, its gaps to the right.
    bool removeGapsIn(const EditBlock &block);
    /// Gives row a new name.
    bool renameRow(qsizetype row, const QByteArray &name);
    /// Sorts the rows; a stable sort, so equal rows keep their order.
    bool sortRows(RowOrder order);
    /// Puts the rows in the order of names (a tree's leaves); rows not named follow in their
    /// order.
    bool orderRows(const QStringList &names);
    /// Replaces the block with rows (one a block row, all the same width), the alignment
    /// growing when they are wider, gaps filling when narrower: the result of realigning
    /// only the block.
    bool replaceBlock(const EditBlock &block, const QVector<QByteArray> &rows);

    /// The columns removeGappyColumns(percent) removes.
    static QVector<qsizetype> gappyColumns(const Alignment &alignment, int percent);

Q_SIGNALS:
    /// The alignment changed (an edit, Undo or Redo).
    void changed();

private:
    struct Step {
        std::unique_ptr<AlignmentEdit> edit;
        QString text;
    };
    void push(std::unique_ptr<AlignmentEdit> edit, const QString &text);
    // A patch of rows over [left, left+width) from their cells now to after, narrowed to
    // the columns that change; null when nothing does. With before, the cells now are those
    // (row after row), for an edit that first widens the alignment.
    std::unique_ptr<AlignmentEdit> patchTo(const QVector<qsizetype> &rows, qsizetype left,
                                           qsizetype width, const QByteArray &after,
                                           const QByteArray *before = nullptr) const;
    // The cells of rows over [left, left + width) once count gap columns are added at the
    // end, row after row: the alignment itself is left as it is.
    QByteArray widenedCells(const QVector<qsizetype> &rows, qsizetype left, qsizetype width,
                            qsizetype count) const;
    bool reorder(const QVector<qsizetype> &order, const QString &text);

    std::shared_ptr<Alignment> m_alignment;
    std::vector<Step> m_history;
    qsizetype m_done = 0;  // steps applied
    qsizetype m_saved = 0; // m_done when saved; -1 when that state was dropped
};

} // namespace seqdock
