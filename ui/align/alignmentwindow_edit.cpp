// The alignment window's Edit commands: each turns the selection into one editor step, and the
// grid, names, tree, profile and size catch up when the editor says the alignment changed.
#include "ui/align/alignmentwindow.h"

#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentnames.h"
#include "ui/align/alignmentoverview.h"
#include "ui/align/alignsequencesdialog.h"
#include "ui/align/treepane.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace seqdock::ui
{

// Builds the Edit menu and carries out its commands, together with the Shift drag that slides rows
// in the grid. A command typically reads the selection through selectedBlock, returns early when
// there is no editor or nothing fitting is picked, calls stopProfile, and only then calls the
// editor. Where the edit renumbers rows or columns, the selection is either cleared beforehand or
// moved along afterwards. alignmentEdited brings the views up to date and starts a timer for the
// consensus and conservation, while updateEditActions matches the menu to the selection. Both use
// actions created here, so the menu has to be built before either runs.
void AlignmentWindow::buildEditMenu(QMenu *edit)
{
    // Makes one menu item and connects it. An empty key, passed as {}, leaves the item without a
    // shortcut. The action is returned so that the caller can keep it in a member or in one of the
    // lists that updateEditActions switches on and off.
    auto add = [this, edit](const char *name, const QString &text, const QKeySequence &key,
                            auto slot) {
        QAction *a = edit->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    edit->addSeparator();
    m_undo = add("actionUndo", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                 [this] { undo(); });
    m_redo = add("actionRedo", QStringLiteral("Redo"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { redo(); });
    // Undo and Redo start disabled because nothing has been edited yet; alignmentEdited sets them
    // from the editor's state after a change.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    edit->addSeparator();
    m_needSelection << add("actionInsertGap", QStringLiteral("Insert Gap"),
                           QKeySequence(Qt::Key_Space), [this] { insertGap(); })
                    << add("actionDeleteGap", QStringLiteral("Delete Gap"),
                           QKeySequence(Qt::Key_Backspace), [this] { deleteGap(); });
    m_needBlock << add("actionMoveBlockLeft", QStringLiteral("Move Block Left"),
                       QKeySequence(Qt::ALT | Qt::Key_Left), [this] { moveBlock(-1); })
                << add("actionMoveBlockRight", QStringLiteral("Move Block Right"),
                       QKeySequence(Qt::ALT | Qt::Key_Right), [this] { moveBlock(1); });
    edit->addSeparator();
    m_needSelection << add("actionDeleteRows", QStringLiteral("Delete Rows"),
                           QKeySequence(Qt::Key_Delete), [this] { deleteSelectedRows(); });
    m_needBlock << add("actionDeleteColumns", QStringLiteral("Delete Columns"),
                       QKeySequence(Qt::SHIFT | Qt::Key_Delete),
                       [this] { deleteSelectedColumns(); });
    // Works on the whole alignment, so it goes into neither list and stays enabled whatever is
    // selected.
    add("actionRemoveGappyColumns", QStringLiteral("Remove Gappy Columns..."), {},
        [this] { removeGappyColumns(); });
    m_needSelection << add("actionTrimToSelection", QStringLiteral("Trim to Selection"), {},
                           [this] { trimToSelection(); })
                    << add("actionRemoveGapsInSelection",
                           QStringLiteral("Remove Gaps in Selection"), {},
                           [this] { removeGapsInSelection(); });
    m_renameRow = add("actionRenameRow", QStringLiteral("Rename Row..."), QKeySequence(Qt::Key_F2),
                      [this] { renameRow(); });
    edit->addSeparator();
    m_realign = add("actionRealignSelection", QStringLiteral("Realign Selection"), {},
                    [this] { realignSelection(); });
}

// Sets the selection-dependent items from three facts: whether there is an editor, how many rows
// are selected and whether there is a block. With an editor and one row picked but no block,
// Insert Gap, Delete Rows and Rename Row are on, while Move Block and Realign Selection are off.
void AlignmentWindow::updateEditActions()
{
    const bool editable = m_editor != nullptr;
    const qsizetype rows = m_selection.selectedRowCount();
    for (QAction *a : std::as_const(m_needSelection))
        a->setEnabled(editable && !m_selection.isEmpty());
    for (QAction *a : std::as_const(m_needBlock))
        a->setEnabled(editable && m_selection.hasBlock());
    m_renameRow->setEnabled(editable && rows == 1);
    m_realign->setEnabled(editable && rows >= 2);
}

// Called before the editor changes the alignment in place. It blocks the window's thread until the
// profile worker and the overview's picture are done, so on return neither is still reading the
// alignment.
void AlignmentWindow::stopProfile()
{
    // Drops a recount that is still pending from an earlier edit; the timer does not exist until
    // the first edit has been made.
    if (m_profileSoon)
        m_profileSoon->stop();
    // The flag goes up before the wait below, so that the worker can be told to give up early; in
    // the other order the wait would last for the full count.
    if (m_profileCancel)
        m_profileCancel->store(true);
    m_profileWatcher.waitForFinished();
    m_overview->waitForPicture();
}

// Needs an alignment in the painter and a live editor, as both are used without a check. The order
// matters: the painter and the selection are put right first, because the grid, names, overview
// and tree are refreshed from them afterwards.
void AlignmentWindow::alignmentEdited()
{
    const AlignmentPtr a = m_painter.alignment();
    // The painter keeps colours a column; the columns may have moved.
    m_painter.setAlignment(a);
    // The selection stays unless it no longer fits the rows and columns.
    const QRect block = m_selection.block();
    // QRect's right and bottom are inclusive, hence >=. A block ending at column 9 fits 10
    // columns, but once one column is deleted 9 >= 9 holds and the selection is reset. A changed
    // row count resets it too, since row numbers may now mean other rows.
    if (a->rowCount() != m_shownRows ||
        (!block.isNull() && (block.right() >= a->columnCount() || block.bottom() >= a->rowCount())))
        m_selection.setRowCount(a->rowCount());
    m_shownRows = a->rowCount();
    m_size->setText(
        QStringLiteral("%1 sequences, %2 columns").arg(a->rowCount()).arg(a->columnCount()));
    // The last hit's row and column may now point at a different cell, so the next Find does not
    // continue from them.
    m_findRow = m_findColumn = -1;
    m_grid->relayout();
    m_grid->viewport()->update();
    m_names->update();
    m_overview->refresh();
    m_treePane->relayout();
    m_undo->setEnabled(m_editor->canUndo());
    m_redo->setEnabled(m_editor->canRedo());
    m_undo->setToolTip(m_editor->undoText());
    m_redo->setToolTip(m_editor->redoText());
    // The profile is counted again once the edits pause: its threads, on every core but one,
    // would otherwise compete with the window for the processor at each key of a burst.
    if (!m_profileSoon) {
        // Created at the first edit and reused after that; the window owns it.
        m_profileSoon = new QTimer(this);
        m_profileSoon->setSingleShot(true);
        m_profileSoon->setInterval(200);
        connect(m_profileSoon, &QTimer::timeout, this, &AlignmentWindow::computeProfile);
    }
    // Starting a running timer restarts it, so edits at 0, 100 and 150 ms lead to one recount at
    // 350 ms.
    m_profileSoon->start();
}

// Turns the selection into the form the editor takes. The rows are sorted because callers use
// first() and last() as the top and bottom. Without a block the columns span the full width: two
// rows picked in a 120-column alignment give left 0 and width 120. With no alignment the result
// has no rows, which callers test for.
EditBlock AlignmentWindow::selectedBlock() const
{
    EditBlock b;
    const AlignmentPtr &a = m_painter.alignment();
    if (!a)
        return b;
    for (qsizetype r : m_selection.rows())
        b.rows.append(r);
    std::sort(b.rows.begin(), b.rows.end());
    const QRect block = m_selection.block();
    b.left = block.isNull() ? 0 : block.left();
    b.width = block.isNull() ? a->columnCount() : block.width();
    return b;
}

// Handles the Shift drag in three stages: the press records the rows and the starting column,
// moves edit the alignment, and the release ends the drag. m_slideColumn is the state between
// them, with -1 meaning that no drag is under way. Returning true keeps an event from the grid;
// returning false lets the grid handle it as usual.
bool AlignmentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_grid->viewport() || !m_editor)
        return QMainWindow::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const auto [row, column] = m_grid->cellAt(mouse->position().toPoint());
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ShiftModifier) ||
            row < 0)
            return false;
        // The picked rows slide together when the drag starts on one of them.
        m_slideRows.clear();
        // A press on a selected row, or inside the block, takes all the selected rows along; a
        // press elsewhere slides just the row under the mouse and leaves the selection as it is.
        // In the block's QRect, x is the column and y the row.
        if (m_selection.isRowSelected(row) || m_selection.block().contains(int(column), int(row)))
            for (qsizetype r : m_selection.rows())
                m_slideRows.append(r);
        else
            m_slideRows = {row};
        std::sort(m_slideRows.begin(), m_slideRows.end());
        m_slideColumn = column;
        return true;
    }
    if (m_slideColumn < 0)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        m_slideColumn = -1;
        return true;
    }
    // The mouse is outside the columns: the drag stays alive and the event is swallowed, but
    // nothing moves until it is back over a cell.
    if (column < 0)
        return true;
    stopProfile();
    // Goes one column at a time, so the slide follows the mouse as far as the editor allows and
    // m_slideColumn counts only steps that succeeded. Dragging from column 5 to 8 inserts gaps at
    // 5, 6 and 7. Dragging back to 6 deletes the gaps at 7 and 6, each just left of the residue,
    // and would stop at the first one the editor refuses.
    while (column > m_slideColumn && m_editor->insertGaps(m_slideRows, m_slideColumn, 1))
        ++m_slideColumn;
    while (column < m_slideColumn && m_slideColumn > 0 &&
           m_editor->deleteGaps(m_slideRows, m_slideColumn - 1, 1))
        --m_slideColumn;
    return true;
}

// The test for something to undo comes first, so that an idle key press does not stop a running
// count.
void AlignmentWindow::undo()
{
    if (!m_editor || !m_editor->canUndo())
        return;
    stopProfile();
    m_editor->undo();
}

void AlignmentWindow::redo()
{
    if (!m_editor || !m_editor->canRedo())
        return;
    stopProfile();
    m_editor->redo();
}

// With rows picked but no block, left is 0 and the gap goes in front of the first column.
void AlignmentWindow::insertGap()
{
    const EditBlock b = selectedBlock();
    if (!m_editor || b.rows.isEmpty())
        return;
    stopProfile();
    // The block follows its residues only if the editor accepted the gap. Columns 4 to 6 have left
    // 4 and width 3, so the new block runs from 5 to 4 + 3 = 7.
    if (m_editor->insertGaps(b.rows, b.left, 1) && m_selection.hasBlock())
        m_selection.setBlock(b.rows.first(), b.left + 1, b.rows.last(), b.left + b.width);
}

void AlignmentWindow::deleteGap()
{
    const EditBlock b = selectedBlock();
    // Nothing stands before column 0. Rows picked without a block also have left 0, so they end
    // here too.
    if (!m_editor || b.rows.isEmpty() || b.left < 1)
        return;
    stopProfile();
    // The last column is left + width - 1, and one less after the deletion: columns 4 to 6 become
    // 3 to 4 + 3 - 2 = 5.
    if (m_editor->deleteGaps(b.rows, b.left - 1, 1) && m_selection.hasBlock())
        m_selection.setBlock(b.rows.first(), b.left - 1, b.rows.last(), b.left + b.width - 2);
}

void AlignmentWindow::moveBlock(int offset)
{
    const EditBlock b = selectedBlock();
    if (!m_editor || !m_selection.hasBlock())
        return;
    stopProfile();
    // The selection shifts only when the move succeeded, so repeated key presses keep working on
    // the same residues.
    if (m_editor->moveBlock(b, offset))
        m_selection.setBlock(b.rows.first(), b.left + offset, b.rows.last(),
                             b.left + b.width - 1 + offset);
}

void AlignmentWindow::deleteSelectedRows()
{
    const EditBlock b = selectedBlock();
    if (!m_editor || b.rows.isEmpty())
        return;
    if (b.rows.size() == m_editor->alignment().rowCount()) {
        m_context.prompter().message(this, QStringLiteral("An alignment keeps at least one row."),
                                     Prompter::Icon::Warning);
        return;
    }
    stopProfile();
    // Row numbers shift once rows are gone, so the selection is cleared before the edit; b is a
    // copy and still holds the rows to delete.
    m_selection.clear();
    (void)m_editor->deleteRows(b.rows);
}

// Takes the block's columns out of the whole alignment, not just out of the block's rows. A block
// over columns 3 to 5 gives the list 3, 4, 5.
void AlignmentWindow::deleteSelectedColumns()
{
    const QRect block = m_selection.block();
    if (!m_editor || block.isNull())
        return;
    if (block.width() == m_editor->alignment().columnCount()) {
        m_context.prompter().message(this,
                                     QStringLiteral("An alignment keeps at least one column."),
                                     Prompter::Icon::Warning);
        return;
    }
    QVector<qsizetype> columns;
    for (qsizetype c = block.left(); c <= block.right(); ++c)
        columns.append(c);
    stopProfile();
    m_selection.clear();
    (void)m_editor->deleteColumns(columns);
}

void AlignmentWindow::removeGappyColumns()
{
    if (!m_editor)
        return;
    const std::optional<QString> typed =
        m_context.prompter().input(this, QStringLiteral("Gaps at least:"),
                                   QStringLiteral("Remove Gappy Columns"), QStringLiteral("50 %"));
    if (!typed)
        return;
    bool ok = false;
    // Accepts the number with or without the sign: "50 %" loses the % and then the space left
    // behind, giving 50. A fraction such as "12.5" fails toInt and gets the message below.
    const int percent = typed->trimmed().remove(QLatin1Char('%')).trimmed().toInt(&ok);
    if (!ok || percent < 1 || percent > 100) {
        m_context.prompter().message(this, QStringLiteral("Type a percent from 1 to 100."));
        return;
    }
    // Counted ahead of the edit so that both refusals, no such column and every column, leave the
    // selection and a running profile count untouched.
    const qsizetype found = AlignmentEditor::gappyColumns(m_editor->alignment(), percent).size();
    if (found == 0) {
        m_context.prompter().message(
            this, QStringLiteral("No column has %1 % gaps or more.").arg(percent));
        return;
    }
    if (found == m_editor->alignment().columnCount()) {
        m_context.prompter().message(
            this,
            QStringLiteral("Every column has %1 % gaps or more; none was removed.").arg(percent),
            Prompter::Icon::Warning);
        return;
    }
    stopProfile();
    m_selection.clear();
    (void)m_editor->removeGappyColumns(percent);
}

// Rows picked without a block keep their full width, so in that case only the other rows are
// dropped.
void AlignmentWindow::trimToSelection()
{
    const EditBlock b = selectedBlock();
    if (!m_editor || b.rows.isEmpty())
        return;
    stopProfile();
    m_selection.clear();
    (void)m_editor->trimTo(b);
}

void AlignmentWindow::removeGapsInSelection()
{
    const EditBlock b = selectedBlock();
    if (!m_editor || b.rows.isEmpty())
        return;
    stopProfile();
    (void)m_editor->removeGapsIn(b);
}

void AlignmentWindow::renameRow()
{
    const EditBlock b = selectedBlock();
    if (!m_editor || b.rows.size() != 1) {
        m_context.prompter().message(this, QStringLiteral("Select one row to rename."));
        return;
    }
    const qsizetype row = b.rows.first();
    const std::optional<QString> typed =
        m_context.prompter().input(this, QStringLiteral("Name:"), QStringLiteral("Rename Row"),
                                   QString::fromUtf8(m_editor->alignment().name(row)));
    // A cancelled prompt and a blank name both leave the row as it was, without a message.
    if (!typed || typed->trimmed().isEmpty())
        return;
    stopProfile();
    (void)m_editor->renameRow(row, typed->trimmed().toUtf8());
}

// Collects the selected residues without their gaps, hands them to the dialog and returns; the
// replacement happens later, when the dialog emits aligned. Without a block the rows are realigned
// over their full width.
void AlignmentWindow::realignSelection()
{
    const EditBlock b = selectedBlock();
    if (!m_editor || b.rows.size() < 2) {
        m_context.prompter().message(this, QStringLiteral("Select two or more rows to realign."));
        return;
    }
    QVector<AlignerInput> sequences;
    for (qsizetype r : b.rows) {
        AlignerInput in;
        in.name = m_editor->alignment().name(r);
        // sliced needs left and width to lie within the row; alignmentEdited keeps to this by
        // resetting a block that no longer fits.
        for (char c : m_editor->alignment().rowView(r).sliced(b.left, b.width))
            if (!Alignment::isGap(c))
                in.residues.append(c);
        sequences.append(std::move(in));
    }
    // On the heap, because open() below returns while the dialog is still showing; it deletes
    // itself when closed.
    auto *dialog = new AlignSequencesDialog(m_context, sequences, QString(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The aligner gives the rows back in their order; the block is replaced as it stood.
    const qsizetype columns = m_editor->alignment().columnCount();
    connect(dialog, &AlignSequencesDialog::aligned, this,
            [this, b, columns](std::shared_ptr<Alignment> aligned, const QString &) {
                // b was captured when the dialog opened, so the result is used only if it has one
                // row for each selected row and the alignment still has the same number of
                // columns. Otherwise it is dropped silently.
                if (!aligned || aligned->rowCount() != b.rows.size() ||
                    m_editor->alignment().columnCount() != columns)
                    return;
                QVector<QByteArray> rows;
                for (qsizetype r = 0; r < aligned->rowCount(); ++r)
                    rows.append(aligned->rowView(r).toByteArray());
                stopProfile();
                m_selection.clear();
                (void)m_editor->replaceBlock(b, rows);
            });
    // Modal to this window: no other edit may move the block while it is realigned.
    dialog->open();
}

void AlignmentWindow::sortRows(RowOrder order)
{
    if (!m_editor)
        return;
    stopProfile();
    // The selection goes by row number, and after sorting the same numbers would mark other
    // sequences.
    m_selection.clear();
    (void)m_editor->sortRows(order);
}

// Passes the tree's leaf names to the editor as the new row order, so the rows line up with the
// tree beside them. Does nothing until a tree is shown.
void AlignmentWindow::orderByTree()
{
    if (!m_editor || !m_treePane->hasTree())
        return;
    stopProfile();
    m_selection.clear();
    (void)m_editor->orderRows(m_treePane->tree().leafNames());
}

} // namespace seqdock::ui
