// frmBatch: the batch search. Runs blastall once per selected sequence or per sequence file of
// a folder, each into its own report in a destination folder, with the main window's search
// bar settings of the moment the dialog opened.
#pragma once

#include "search/batchjob.h"

#include "ui/workbench.h"

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmBatch : public QDialog
{
    Q_OBJECT
public:
    /// settings: the search bar's settings of the moment the dialog opens. The queries are
    /// the entries selected in workbench when the run starts.
    frmBatch(AppContext &context, Workbench &workbench, const BatchSettings &settings,
             QWidget *parent = nullptr);

    const BatchSettings &settings() const { return m_settings; }
    bool isRunning() const { return m_running; }

    /// The text "Finished!" is followed by when missing of total queries left no report.
    static QString finishedText(int missing, int total);

Q_SIGNALS:
    /// The note under the controls changed (progress of a run).
    void noteChanged(const QString &text);

public Q_SLOTS:
    /// Closing during a run stops the batch once the running query has ended.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void optInfolder_Click();
    void cmdSelS_Click();
    void cmdSelD_Click();
    void cmdBatchBlast_Click();

private:
    void setNote(const QString &text);
    /// The entries selected now, in list order, with their names.
    QList<BatchJob::Query> selectedQueries() const;

    AppContext &m_context;
    Workbench &m_workbench;
    BatchSettings m_settings;
    bool m_running = false;
    bool m_stopRequested = false;
    BatchJob *m_job = nullptr; // the batch running, if any

    QRadioButton *optSelected = nullptr;
    QRadioButton *optInfolder = nullptr;
    QLineEdit *txtSource = nullptr;
    QPushButton *cmdSelS = nullptr;
    QLineEdit *txtDestination = nullptr;
    QPushButton *cmdSelD = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *cmdBatchBlast = nullptr;
    QPushButton *cmdCancle = nullptr;
};
