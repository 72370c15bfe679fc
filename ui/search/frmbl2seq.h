// frmBl2seq: the modal dialog that compares the two selected sequences with bl2seq, and loads
// and saves its parameter sets.
#pragma once

#include "search/bl2seqparams.h"
#include "ui/common/workbench.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class AppContext;

class frmBl2seq : public QDialog
{
    Q_OBJECT
public:
    /// Builds the dialog with its initial values, then loads the last-used set (or, when that
    /// cannot be read, the default set). The two sequences compared are those selected in
    /// workbench when the comparison starts.
    frmBl2seq(AppContext &context, Workbench &workbench, QWidget *parent = nullptr);

    /// The twelve values as the controls hold them.
    Bl2seqParams params() const;
    /// Puts the twelve values into the controls.
    void setParams(const Bl2seqParams &params);

    /// Reads a parameter file into the controls, then re-applies the program's state. An
    /// unreadable file leaves the controls as they were.
    ParaRead ReadParaFile(const QString &path, QString *error = nullptr);
    /// Writes the controls into a parameter file.
    bool WriteParaFile(const QString &path, QString *error = nullptr) const;

    QString lastUsedParaPath() const;
    QString defaultParaPath() const;

public Q_SLOTS:
    /// The mismatch and match boxes are enabled exactly when the program is "blastn".
    void cmbP_Click();
    /// The comparison: saves the last-used set, checks that two entries are selected, writes
    /// both query files, runs bl2seq, shows its report and closes the dialog.
    void cmdOK_Click();
    void cmdSave_Click();
    void cmdLoad_Click();
    void cmdDefault_Click();
    /// Closes without saving; during a comparison the report is then not shown.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_context;
    Workbench &m_workbench;
    bool m_running = false;
    bool m_closed = false;

    QComboBox *cmbP = nullptr;
    QComboBox *cmbM = nullptr;
    QLineEdit *txtX = nullptr;
    QLineEdit *txtW = nullptr;
    QLineEdit *txtd = nullptr;
    QLineEdit *txte = nullptr;
    QLineEdit *txtG = nullptr;
    QLineEdit *txtEG = nullptr;
    QLineEdit *txtq = nullptr;
    QLineEdit *txtr = nullptr;
    QCheckBox *chkF = nullptr;
    QCheckBox *chkG = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancle = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdDefault = nullptr;
};
