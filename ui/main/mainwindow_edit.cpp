// The main window's commands that write, copy, edit and inspect sequences: save, copy, the
// editor, the position readout, the range selection and the About box.
#include "ui/common/clipboardtext.h"
#include "ui/common/prompter.h"
#include "ui/common/sequenceview.h"
#include "ui/main/aboutdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequenceeditor.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/setselectiondialog.h"
#include "workspace/fastawriter.h"
#include "workspace/positionreadout.h"

#include <QApplication>
#include <QLabel>

namespace seqdock
{

namespace
{
QString saveFilter()
{
    return QStringLiteral("*.txt|*.txt|*.*|*.*");
}

bool onlySpaces(const QString &name)
{
    for (QChar c : name)
        if (c != u' ')
            return false;
    return true;
}

// A long write keeps the window still for a moment; the cursor says so.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

void MainWindow::onSaveSequenceClicked()
{
    m_commonDialog.setFilter(saveFilter());
    m_commonDialog.setFilterIndex(1);
    const QString path = m_commonDialog.showSave(this);
    if (path.isEmpty())
        return;
    const RecordView record = m_workspace.current();
    bool ok = false;
    if (record) {
        BusyCursor busy;
        ok = FastaWriter::writeFile(path, 1, [record](qsizetype) {
            return std::optional<FastaWriter::Record>({record->name, record->residues});
        });
    }
    if (!ok)
        m_prompter.message(this, QStringLiteral("Error! Please try again!"));
}

void MainWindow::onSaveSequencesClicked()
{
    // FASTQ is offered only when every listed record came with its qualities.
    const bool offerFastq = m_workspace.everyEntryHasQuality();
    m_commonDialog.setFilter(offerFastq ? saveFilter() + QStringLiteral("|FASTQ|*.fastq;*.fq")
                                        : saveFilter());
    if (!offerFastq && m_commonDialog.filterIndex() > 2)
        m_commonDialog.setFilterIndex(1);
    const QString path = m_commonDialog.showSave(this);
    if (onlySpaces(path))
        return;
    const bool fastq = offerFastq && m_commonDialog.filterIndex() == 3;
    const SequenceStore &store = m_workspace.store();
    bool ok = false;
    {
        BusyCursor busy;
        ok = FastaWriter::writeFile(
            path, m_listModel->rowCount(),
            [this, &store, fastq](qsizetype row) -> std::optional<FastaWriter::Record> {
                const qint32 id = m_listModel->idAt(int(row));
                const RecordView record = store.find(id);
                if (!record)
                    return std::nullopt;
                if (!fastq)
                    return FastaWriter::Record{record->name, record->residues};
                // Letters that cannot be read back fail the save: never a FASTQ file with a
                // record missing its qualities.
                QByteArray quality = m_workspace.quality(id);
                if (quality.size() != record->residues.size())
                    return std::nullopt;
                return FastaWriter::Record{record->name, record->residues, std::move(quality)};
            });
    }
    if (!ok)
        m_prompter.message(this, QStringLiteral("Error! Please try again!"));
}

void MainWindow::onCopyClicked()
{
    const RecordView record = m_workspace.current();
    if (!record)
        return;
    // The name's bytes go out as they are; the text is made only when it is pasted, from
    // shares of the record's name and residues taken now.
    ClipboardText::put([name = record->name, residues = record->residues] {
        return FastaWriter::clipboardBytes(name, residues);
    });
}

void MainWindow::onNewClicked()
{
    openEditor(EditorMode::New);
}

void MainWindow::openEditor(EditorMode mode)
{
    // Modify mode fills its boxes from the current record; with none there is nothing to edit.
    if (mode == EditorMode::Modify && !m_workspace.current())
        return;
    SequenceEditor editor(m_prompter, m_workspace, mode, this);
    editor.exec();
}

void MainWindow::updatePositionReadout()
{
    m_panels[3]->setText(positionReadout(m_sequenceView->selStart(), m_sequenceView->selLength(),
                                         m_sequenceView->text().size()));
}

void MainWindow::onSetSelectionClicked()
{
    // A dialog just closed may wait for its deletion; only an open one is brought back.
    if (m_setSelectionDialog && m_setSelectionDialog->isVisible()) {
        m_setSelectionDialog->show();
        m_setSelectionDialog->raise();
        m_setSelectionDialog->activateWindow();
        return;
    }
    auto *dialog = new SetSelectionDialog(m_prompter, *m_sequenceView, this);
    connect(dialog, &SetSelectionDialog::rangeSelected, this, &MainWindow::updatePositionReadout);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_setSelectionDialog = dialog;
    dialog->show();
}

void MainWindow::onAboutClicked()
{
    AboutDialog about(this);
    about.exec();
}

} // namespace seqdock
