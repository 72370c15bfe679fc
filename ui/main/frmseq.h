// frmSeq: the sequence editor. In new mode the user types sequences and adds them one after
// another; in modify mode the name and residues of the current sequence are changed in place.
#pragma once

#include <QDialog>

class Prompter;
class Workspace;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SeqView;

/// The mode the sequence editor opens in.
enum class EditorMode { New, Modify };

class frmSeq : public QDialog
{
    Q_OBJECT
public:
    /// Loads the editor; in modify mode the boxes are filled from the current sequence, which
    /// must exist. Records are added to and changed in workspace.
    frmSeq(Prompter &prompter, Workspace &workspace, EditorMode mode, QWidget *parent = nullptr);

    EditorMode mode() const { return m_mode; }

    /// "&OK": adds what was typed as a new record; the dialog stays open.
    void cmdAddSeq_Click();
    /// "&Reset": empties both boxes.
    void cmdNew_Click();
    /// "&Modify": writes the boxes into the current record and closes.
    void cmdModify_Click();

private:
    Prompter &m_prompter;
    Workspace &m_workspace;
    EditorMode m_mode;
    QByteArray m_loadedName; // modify mode: the stored name's bytes
    // The sequence box: a text box, or for a long record in modify mode an editable view over
    // a copy of its residues (a text box takes seconds per million residues to lay out).
    QPlainTextEdit *txtSequence = nullptr;
    SeqView *m_longSequence = nullptr;
    QLineEdit *txtSeqName = nullptr;
    QPushButton *cmdAddSeq = nullptr;
    QPushButton *cmdModify = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdCancel[2] = {nullptr, nullptr};
};
