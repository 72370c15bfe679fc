// The main window's Align menu: aligning the selected entries and opening alignment files,
// each alignment in a window of its own.
#include "ui/main/mainwindow.h"

#include "ui/align/alignmentwindow.h"
#include "ui/align/alignmentwindows.h"
#include "ui/align/alignsequencesdialog.h"
#include "ui/common/prompter.h"
#include "ui/main/sequencelistview.h"

namespace seqdock
{

namespace
{
const QString kAlignmentFilter = QStringLiteral(
    "Alignments (*.fasta *.fa *.afa *.fas *.aln *.sto *.sth *.phy *.nex *.msf);;All files (*)");
}

// Ids the store no longer finds are dropped first, and only then is the count checked: three
// selected ids with two missing leave one sequence and bring up the warning. The check also
// guarantees that sequences.first() below has an element to give the dialog its title.
void MainWindow::onAlignSelectedClicked()
{
    const QVector<qint32> ids = selectedIds();
    QVector<AlignerInput> sequences;
    sequences.reserve(ids.size());
    for (qint32 id : ids) {
        const RecordView r = m_workspace.store().find(id);
        if (r)
            sequences.append({r.name, r.residues});
    }
    if (sequences.size() < 2) {
        m_prompter.message(this, QStringLiteral("Choose two or more sequences to align."),
                           Prompter::Icon::Warning);
        return;
    }
    auto *dialog = new ui::AlignSequencesDialog(m_context, sequences,
                                                QString::fromUtf8(sequences.first().name), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The main window is the connection's context and the new window's parent, so a finished
    // alignment outlives the dialog, which deletes itself on closing.
    connect(dialog, &ui::AlignSequencesDialog::aligned, this,
            [this](std::shared_ptr<Alignment> alignment, const QString &title) {
                showAlignment(std::move(alignment), title);
            });
    // Not modal: the main window stays usable (and a search may run) while it aligns.
    dialog->show();
}

void MainWindow::onOpenAlignmentClicked()
{
    const QString path = m_prompter.openFileName(this, QStringLiteral("Open Alignment"), QString(),
                                                 kAlignmentFilter);
    if (!path.isEmpty())
        openAlignmentFile(path);
}

// The window is shown before the file is read and is returned whatever openFile() makes of the
// path, so a returned window does not mean that an alignment was loaded.
QMainWindow *MainWindow::openAlignmentFile(const QString &path)
{
    ui::AlignmentWindow *window = ui::newAlignmentWindow(m_context, workspace(), this);
    window->show();
    window->openFile(path);
    return window;
}

// Here the alignment is set before the window is shown, so the window never appears empty. The
// caller's share is moved into the window.
QMainWindow *MainWindow::showAlignment(AlignmentPtr alignment, const QString &title)
{
    ui::AlignmentWindow *window = ui::newAlignmentWindow(m_context, workspace(), this);
    window->setAlignment(std::move(alignment), title);
    window->show();
    return window;
}

} // namespace seqdock
