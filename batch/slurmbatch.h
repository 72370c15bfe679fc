// A batch search run as one Slurm job array: each array task runs one chunk of the queries with
// bin/blastchunk, as this computer does, from a chunk list in a work folder the nodes see.
#pragma once

#include "batch/batchjob.h"
#include "batch/batchsearch.h"
#include "batch/clustersettings.h"
#include "batch/slurmcommands.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

namespace seqdock
{

class SlurmBatch : public QObject
{
    Q_OBJECT
public:
    /// appDir: the application folder, which the nodes must see at the same path (they run
    /// its bin/ programs on its data/db/ databases).
    SlurmBatch(const QString &appDir, const ClusterSettings &settings, QObject *parent = nullptr);
    /// A batch still running is cancelled and its work folder removed.
    ~SlurmBatch() override;

    /// Checks the cluster (its commands on PATH, the controller answering `scontrol ping`
    /// under SLURM_CONF when set), writes the chunk lists and the array's script into a new
    /// folder inside the work folder (the destination when WorkFolder is empty) and submits
    /// one array; returns at once, every Slurm command running without blocking this thread.
    /// With a WorkFolder set, the reports are written there and moved to their places as
    /// their tasks end; without, the tasks write them in place. submitted() follows when the
    /// array was submitted, then progressChanged() and finished(); refused() with a message
    /// saying what is missing or what failed when the cluster cannot take it (nothing is then
    /// submitted, nothing left behind, and finished() does not follow). Must not be called
    /// while running.
    void start(const BatchSettings &search, const QList<BatchQuery> &queries,
               const QString &destination);

    /// Whether each report gets its JSON result beside it (moved along with it from a
    /// WorkFolder); off by default. Takes effect at the next start(). The results are a
    /// second array, submitted once every task of the reports' array has ended, so the
    /// reports come as soon as without results.
    void setKeepResults(bool keep) { m_keepResults = keep; }
    /// Queries whose reports are complete already and that need only their JSON result (a
    /// batch resumed); searched with the results when results are kept.
    void setMissingResults(QList<BatchQuery> queries) { m_extraResults = std::move(queries); }
    /// True once every task of the reports' array has ended; the results may still run.
    bool reportsAreDone() const { return m_reportsDone; }
    /// Results that are in place, and queries whose result could not be had.
    int resultsDone() const { return m_resultsDone; }
    int resultsFailed() const { return m_resultsFailed; }

    /// Cancels the array with scancel; finished() follows once Slurm has ended its tasks.
    /// Before the array is submitted: it is never submitted, or cancelled as soon as sbatch
    /// has named it.
    void cancel();

    /// True from start() until finished() or refused().
    bool isRunning() const { return m_starting || m_running; }
    bool wasCancelled() const { return m_cancelled; }
    QString jobId() const { return m_jobId; }
    int total() const { return m_reportCount; }
    /// Queries whose report is in place.
    int done() const { return m_done; }
    /// Queries that ended without a report.
    int failed() const { return m_failed; }
    /// As the batch on this computer counts them, for BatchJob::progressText; the time left
    /// is estimated from the queries settled so far.
    BatchJob::Progress progress() const;
    /// Per failed query (its report path, or its query path when it has no report name; two
    /// queries with one report name share an entry), why it has no report: Slurm's state and reason
    /// for its task and the task's last message.
    const QMap<QString, QString> &failures() const { return m_failures; }
    /// Array tasks running and waiting at the last look at squeue.
    int tasksRunning() const { return m_tasksRunning; }
    int tasksPending() const { return m_tasksPending; }
    /// The note for the batch dialog: "Slurm job 42 (3 tasks running, 12 waiting): " and the
    /// batch's progress text, and the trouble reaching Slurm on a line of its own when there
    /// is some.
    QString progressText() const;
    /// Time since the array was submitted.
    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    /// The last trouble reaching Slurm while polling (cleared when a poll succeeds).
    QString pollTrouble() const { return m_pollTrouble; }

Q_SIGNALS:
    /// The array was submitted (or nothing needed submitting); jobId() names it.
    void submitted();
    /// The cluster cannot take the batch: message says why; nothing was submitted.
    void refused(const QString &message);
    void progressChanged();
    /// Every task of the reports' array has ended (not after a cancel); results may follow.
    void reportsFinished();
    void finished();

private:
    /// What a Slurm command answered.
    struct SlurmAnswer {
        bool started = false;
        int exitCode = -1; ///< -1 when it did not run to its end
        QByteArray out;
        QByteArray err;
    };
    /// Runs a Slurm command (found on PATH) through the launcher; @p done gets its answer.
    /// @p timeoutMs 0: no limit.
    void runSlurm(const QString &program, const QStringList &arguments, int timeoutMs,
                  std::function<void(const SlurmAnswer &)> done,
                  const QString &workingDir = QString());
    /// The Slurm commands missing from PATH, as a message; empty when all are there.
    static QString missingCommandsReason();
    /// Why the controller does not answer after @p ping; empty when it does.
    static QString pingReason(const SlurmAnswer &ping);
    /// The start once the controller has answered: the staging folder, the plan, the array.
    void prepare(const BatchSettings &search, const QList<BatchQuery> &queries,
                 const QString &destination);
    void refuse(const QString &message);
    void endUnsubmitted();
    void beginRunning();
    /// Submits the array of the JSON results; false when it cannot (the batch then ends).
    bool startResults();
    /// Writes the chunk lists and script of one array; empty or the reason.
    QString writeArray(const QList<QList<qsizetype>> &plan, bool results);
    /// Submits the array writeArray wrote; @p done gets empty or the reason it was not taken.
    void submitArray(bool results, std::function<void(const QString &)> done);
    void arrayEnded();
    void poll();
    void onSqueueFinished(const SlurmAnswer &answer);
    /// Turns requeueing off for tasks Slurm has requeued once after their node failed, so
    /// that a second failure ends them with Slurm's own state and reason.
    void requeueOnlyOnce(const QList<int> &requeued);
    void readStatus(int task);
    void settle(int query, const QString &failure);
    /// Marks @p tasks ended and settles their queries, asking Slurm how those short of a
    /// report ended; afterTasksEnded() follows.
    void endTasks(const QList<int> &tasks);
    void settleShortTasks(const QList<int> &tasks, const QMap<int, TaskEnd> &ends);
    void afterTasksEnded();
    void finish();
    void removeStaging();
    QString taskReport(int query) const;
    QString logPath(int task, const char *suffix) const;
    void fail(int query, const QString &reason);

    QString m_appDir;
    ClusterSettings m_settings;
    QList<BatchQuery> m_queries;
    int m_reportCount = 0;
    QSet<int> m_reported; // queries whose report is in place
    QString m_staging;
    QString m_base; // the work folder, as messages name it
    QString m_jobId;
    int m_taskCount = 0;
    QList<QList<int>> m_taskQueries; // per task, its queries
    QSet<int> m_endedTasks;
    QSet<int> m_requeueOff;            // tasks whose requeueing is turned off, or being
    QSet<int> m_settled;               // queries with a report in place or a failure
    QMap<int, QString> m_chunkReasons; // per query, why its chunk says it failed
    int m_done = 0;
    int m_failed = 0;
    int m_tasksRunning = 0;
    int m_tasksPending = 0;
    QMap<QString, QString> m_failures;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_keepResults = false;
    // The results' array: its queries are m_queries' own first (same indices), then the
    // missing ones.
    QList<BatchQuery> m_extraResults;
    BatchSettings m_search;
    bool m_resultsPhase = false;
    bool m_reportsDone = false;
    int m_resultsDone = 0;
    int m_resultsFailed = 0;
    int m_resultsTotal = 0;
    QElapsedTimer m_resultsClock;
    QString m_pollTrouble;
    QTimer m_timer;
    bool m_starting = false;   // between start() and submitted() or refused()
    bool m_asking = false;     // squeue, or the questions after tasks ended, under way
    bool m_submitting = false; // the results' sbatch under way
    QElapsedTimer m_clock;
    QElapsedTimer m_squeueClock; // since the last squeue
};

} // namespace seqdock
