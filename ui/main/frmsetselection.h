// frmSetSelection: a modeless dialog that selects the residues From to To in the main view.
#pragma once

#include <QDialog>

class Prompter;
class SeqView;
class QLineEdit;
class QPushButton;

class frmSetSelection : public QDialog
{
    Q_OBJECT
public:
    /// The range is selected in view, the main window's sequence view.
    frmSetSelection(Prompter &prompter, SeqView &view, QWidget *parent = nullptr);

    /// "Ok": checks the range against the text shown in the view now, selects it there and
    /// closes; a bad range shows "Error input!" and keeps the dialog open.
    void Command1_Click();

Q_SIGNALS:
    /// A range was selected in the view (before the dialog closes).
    void rangeSelected();

protected:
    /// The boxes take digits and backspace only; Enter runs "Ok".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Prompter &m_prompter;
    SeqView &m_view;
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
