// frmSetSelection: a modeless dialog that selects the residues From to To in the main view.
#pragma once

#include <QDialog>

class frmMain;
class QLineEdit;
class QPushButton;

class frmSetSelection : public QDialog
{
    Q_OBJECT
public:
    explicit frmSetSelection(frmMain &main, QWidget *parent = nullptr);

    /// "Ok": checks the range against the text shown in txtSeq now, selects it there and
    /// closes; a bad range shows "Error input!" and keeps the dialog open.
    void Command1_Click();

protected:
    /// The boxes take digits and backspace only; Enter runs "Ok".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain &m_main;
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
