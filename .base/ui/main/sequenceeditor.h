// SequenceEditor: the sequence editor. In new mode the user types sequences and adds them one after
// another; in modify mode the name and residues of the current sequence are changed in place.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace seqdock
{

class Prompter;
class Workspace;
class SequenceView;

/// The mode the sequence editor opens in.
enum class EditorMode { New, Modify };

class SequenceEditor : public QDialog
{
    Q_OBJECT
public:
    /// Loads the editor; in modify mode the boxes are filled from the current sequence, which
    /// must exist. Records are added to and changed in workspace.
    SequenceEditor(Prompter &prompter, Workspace &workspace, EditorMode mode,
                   QWidget *parent = nullptr);

    EditorMode mode() const { return m_mode; }

    /// "&OK": adds what was typed as a new record; the dialog stays open.
    void onAddClicked();
    /// "&Reset": empties both boxes.
    void onNewClicked();
    /// "&Modify": writes the boxes into the current record and closes.
    void onModifyClicked();

private:
    Prompter &m_prompter;
    Workspace &m_workspace;
    EditorMode m_mode;
    QByteArray m_loadedName; // modify mode: the stored name's bytes
    // The sequence box: a text box, or for a long record in modify mode an editable view over
    // a copy of its residues (a text box takes seconds per million residues to lay out).
    QPlainTextEdit *m_sequenceEdit = nullptr;
    SequenceView *m_longSequence = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_cancelButtons[2] = {nullptr, nullptr};
};

} // namespace seqdock
