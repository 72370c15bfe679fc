// The main window's commands that write, copy, edit and inspect sequences: save, copy, the
// editor, the position readout, the range selection and the About box.
#include "ui/common/clipboardtext.h"
#include "ui/main/frmabout.h"
#include "ui/main/frmmain.h"
#include "ui/main/frmseq.h"
#include "ui/main/frmsetselection.h"
#include "ui/common/prompter.h"
#include "ui/main/seqlistmodel.h"
#include "ui/common/seqview.h"
#include "workspace/fastawriter.h"
#include "workspace/positionreadout.h"

#include <QApplication>
#include <QLabel>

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

void frmMain::mnuSaveSeq_Click()
{
    m_commonDialog.setFilter(saveFilter());
    m_commonDialog.setFilterIndex(1);
    const QString path = m_commonDialog.showSave(this);
    if (path.isEmpty())
        return;
    const seq *record = m_workspace.current();
    bool ok = false;
    if (record) {
        BusyCursor busy;
        ok = FastaWriter::writeFile(path, 1, [record](qsizetype) {
            return std::optional<FastaWriter::Record>({record->seqSeqname, record->seqSequence});
        });
    }
    if (!ok)
        m_prompter.message(this, QStringLiteral("Error! Please try again!"));
}

void frmMain::mnuSaveSeqs_Click()
{
    m_commonDialog.setFilter(saveFilter());
    const QString path = m_commonDialog.showSave(this);
    if (onlySpaces(path))
        return;
    const seqs &store = m_workspace.store();
    bool ok = false;
    {
        BusyCursor busy;
        ok = FastaWriter::writeFile(
            path, m_listModel->rowCount(),
            [this, &store](qsizetype row) -> std::optional<FastaWriter::Record> {
                const seq *record = store.GetSeq(m_listModel->idAt(int(row)));
                if (!record)
                    return std::nullopt;
                return FastaWriter::Record{record->seqSeqname, record->seqSequence};
            });
    }
    if (!ok)
        m_prompter.message(this, QStringLiteral("Error! Please try again!"));
}

void frmMain::mnuCopy_Click()
{
    const seq *record = m_workspace.current();
    if (!record)
        return;
    // The name's bytes go out as they are; the text is made only when it is pasted, from
    // shares of the record's name and residues taken now.
    ClipboardText::put([name = record->seqSeqname, residues = record->seqSequence] {
        return FastaWriter::clipboardBytes(name, residues);
    });
}

void frmMain::mnuFileNew_Click()
{
    openEditor(EditorMode::New);
}

void frmMain::openEditor(EditorMode mode)
{
    // Modify mode fills its boxes from the current record; with none there is nothing to edit.
    if (mode == EditorMode::Modify && !m_workspace.current())
        return;
    frmSeq editor(m_prompter, m_workspace, mode, this);
    editor.exec();
}

void frmMain::txtSeq_MouseMove()
{
    m_panels[3]->setText(
        positionReadout(txtSeq->selStart(), txtSeq->selLength(), txtSeq->text().size()));
}

void frmMain::mnuSelection_Click()
{
    // A dialog just closed may wait for its deletion; only an open one is brought back.
    if (m_frmSetSelection && m_frmSetSelection->isVisible()) {
        m_frmSetSelection->show();
        m_frmSetSelection->raise();
        m_frmSetSelection->activateWindow();
        return;
    }
    auto *dialog = new frmSetSelection(m_prompter, *txtSeq, this);
    connect(dialog, &frmSetSelection::rangeSelected, this, &frmMain::txtSeq_MouseMove);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_frmSetSelection = dialog;
    dialog->show();
}

void frmMain::mnuAbout_Click()
{
    frmAbout about(this);
    about.exec();
}
