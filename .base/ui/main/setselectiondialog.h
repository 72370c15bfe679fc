// SetSelectionDialog: a modeless dialog that selects the residues From to To in the main view.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace seqdock
{

class Prompter;
class SequenceView;

class SetSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    /// The range is selected in view, the main window's sequence view.
    SetSelectionDialog(Prompter &prompter, SequenceView &view, QWidget *parent = nullptr);

    /// "Ok": checks the range against the text shown in the view now, selects it there and
    /// closes; a bad range shows "Error input!" and keeps the dialog open.
    void onOkClicked();

Q_SIGNALS:
    /// A range was selected in the view (before the dialog closes).
    void rangeSelected();

protected:
    /// The boxes take digits and backspace only; Enter runs "Ok".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Prompter &m_prompter;
    SequenceView &m_view;
    QLineEdit *m_fromEdit = nullptr;
    QLineEdit *m_toEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace seqdock
