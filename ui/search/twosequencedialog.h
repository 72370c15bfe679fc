// TwoSequenceDialog: the modal dialog that compares the two selected sequences with bl2seq, and
// loads and saves its parameter sets.
#pragma once

#include "search/bl2seqjob.h"
#include "search/bl2seqparams.h"
#include "ui/common/workbench.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace seqdock
{

class AppContext;

class TwoSequenceDialog : public QDialog
{
    Q_OBJECT
public:
    /// Builds the dialog with its initial values, then loads the last-used set (or, when that
    /// cannot be read, the default set). The two sequences compared are those selected in
    /// workbench when the comparison starts.
    TwoSequenceDialog(AppContext &context, Workbench &workbench, QWidget *parent = nullptr);

    /// The twelve values as the controls hold them.
    Bl2seqParams params() const;
    /// Puts the twelve values into the controls.
    void setParams(const Bl2seqParams &params);

    /// Reads a parameter file into the controls, then re-applies the program's state. An
    /// unreadable file leaves the controls as they were.
    ParaRead readParaFile(const QString &path, QString *error = nullptr);
    /// Writes the controls into a parameter file.
    bool writeParaFile(const QString &path, QString *error = nullptr) const;

    QString lastUsedParaPath() const;
    QString defaultParaPath() const;

public Q_SLOTS:
    /// The mismatch and match boxes are enabled exactly when the program compares nucleotides
    /// (blastn).
    void onProgramChosen();
    /// The comparison: saves the last-used set, checks that two entries are selected, writes
    /// both query files and starts bl2seq; once it has ended its report is shown and the
    /// dialog closes.
    void onOkClicked();
    void onSaveClicked();
    void onLoadClicked();
    void onDefaultClicked();
    /// Closes without saving; during a comparison the report is then not shown.
    void reject() override;

Q_SIGNALS:
    /// A comparison started by "&OK" ended (shown or not).
    void comparisonEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onComparisonEnded(const Bl2seqJob::Result &result);

    AppContext &m_context;
    Workbench &m_workbench;
    bool m_running = false;
    bool m_closed = false;

    QComboBox *m_programBox = nullptr;
    QComboBox *m_matrixBox = nullptr;
    QLineEdit *m_xDropOffEdit = nullptr;
    QLineEdit *m_wordSizeEdit = nullptr;
    QLineEdit *m_databaseSizeEdit = nullptr;
    QLineEdit *m_eValueEdit = nullptr;
    QLineEdit *m_gapOpenEdit = nullptr;
    QLineEdit *m_gapExtendEdit = nullptr;
    QLineEdit *m_mismatchPenaltyEdit = nullptr;
    QLineEdit *m_matchRewardEdit = nullptr;
    QCheckBox *m_filterBox = nullptr;
    QCheckBox *m_gappedBox = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_defaultButton = nullptr;
};

} // namespace seqdock
