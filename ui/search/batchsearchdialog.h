// BatchSearchDialog: the batch search. Searches each selected sequence or each sequence file of a
// folder into its own report in a destination folder, with the main window's search bar
// settings of the moment the dialog opened; the batch job runs them on every core.
#pragma once

#include "batch/batchjob.h"
#include "batch/slurmbatch.h"

#include "ui/common/workbench.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace seqdock
{

class AppContext;

class BatchSearchDialog : public QDialog
{
    Q_OBJECT
public:
    /// settings: the search bar's settings of the moment the dialog opens. The queries are
    /// the entries selected in workbench when the run starts.
    BatchSearchDialog(AppContext &context, Workbench &workbench, const BatchSettings &settings,
                      QWidget *parent = nullptr);

    const BatchSettings &settings() const { return m_settings; }
    bool isRunning() const { return m_running; }

    /// The text "Finished!", followed by how many of total queries left no report when
    /// missing is not 0, and by how many complete reports were kept when skipped is not 0.
    static QString finishedText(int missing, int total, int skipped = 0);

Q_SIGNALS:
    /// The note under the controls changed (progress of a run).
    void noteChanged(const QString &text);
    /// A run started by "&BatchBlast" has ended (finished, cancelled or refused) and the
    /// dialog is ready for the next.
    void runFinished();

public Q_SLOTS:
    /// "Cancel" or closing during a run, also while the results follow the reports, ends
    /// every running tool and keeps only the reports and results that are complete; no
    /// results window opens then. A new batch cannot start until the run has ended.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void onSourceKindChosen();
    void onSourceClicked();
    void onDestinationClicked();
    void onSearchClicked();

private:
    void setNote(const QString &text);
    /// The queries of the selected entries (their query files written) or of the source
    /// folder's files, each with its report path, empty when it cannot have one.
    QList<seqdock::BatchQuery> selectedQueries(const QString &destination);
    QList<seqdock::BatchQuery> folderQueries(const QString &source, const QString &destination);
    /// Opens the batch's results window over the reports of @p queries (the whole batch,
    /// skipped queries included) when at least one is complete.
    void showResults(const QList<seqdock::BatchQuery> &queries);
    /// Asks whether to skip the queries whose reports are complete; removes them when so.
    /// Returns how many were skipped. The skipped ones whose JSON result is missing go to
    /// @p withoutResult when it is given.
    int offerResume(QList<seqdock::BatchQuery> &queries, QList<seqdock::BatchQuery> *withoutResult);
    /// Starts the batch on this computer; its signals carry the run to its end.
    void startOnComputer(const QList<seqdock::BatchQuery> &queries,
                         const QList<seqdock::BatchQuery> &withoutResult);
    /// Submits the queries to the Slurm cluster, whose arrays' signals carry the run to its
    /// end; a cluster that cannot take them is said in a message and ends the run.
    void startOnCluster(const QList<seqdock::BatchQuery> &queries,
                        const QList<seqdock::BatchQuery> &withoutResult,
                        const QString &destination);
    /// Every report is in: "Finished!" unless the run was cancelled.
    void onJobReportsFinished(int missing, int total);
    void onJobFinished();
    /// The run is over: the results window when it finished and keeps results, the closing
    /// note, runFinished(), and the dialog's close when one was asked for meanwhile.
    void endRun(bool finished);
    /// The message that the reports are done.
    void reportsDone(int missing, int total, int skipped);
    void onRunOnChosen(int index);

    AppContext &m_context;
    Workbench &m_workbench;
    BatchSettings m_settings;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_closeRequested = false;
    bool m_jobEnded = false;       // the job's finished() came
    bool m_tellingReports = false; // "Finished!" is up
    bool m_runKeepsResults = false;
    int m_runSkipped = 0;
    QList<seqdock::BatchQuery> m_runQueries; // the run's, with the ones a resume skipped
    seqdock::BatchJob *m_job = nullptr;
    seqdock::SlurmBatch *m_clusterJob = nullptr;

    QRadioButton *m_selectedOption = nullptr;
    QRadioButton *m_inFolderOption = nullptr;
    QLineEdit *m_sourceEdit = nullptr;
    QPushButton *m_sourceButton = nullptr;
    QLineEdit *m_destinationEdit = nullptr;
    QPushButton *m_destinationButton = nullptr;
    QComboBox *m_runOnBox = nullptr;
    QLabel *m_noteLabel = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace seqdock
