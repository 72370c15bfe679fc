// The Slurm side of a cluster batch as pure functions: the sbatch line, the job scripts, and
// reading what sbatch, squeue, scontrol and sacct print.
#pragma once

#include "batch/batchsearch.h"
#include "batch/clustersettings.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace seqdock
{

/// text in single quotes for a POSIX shell, each ' written as '\'' : the shell reads it back
/// as exactly text, whatever it holds (blanks, $, `, \, newlines).
[[nodiscard]] QString shellQuoted(const QString &text);

/// How many array tasks (chunks) a batch of queryCount queries becomes: one per query up to
/// the number that may run at once, so every task starts in the first wave and none waits for
/// the throttle; never more than 1000 (Slurm's default largest array). 0 for no queries.
[[nodiscard]] int clusterTaskCount(int queryCount, const ClusterSettings &settings);

/// Seconds in a Slurm time limit ("minutes", "minutes:seconds", "hours:minutes:seconds",
/// "days-hours", "days-hours:minutes", "days-hours:minutes:seconds"); 0 for an empty,
/// unlimited or unreadable one.
[[nodiscard]] qint64 slurmTimeLimitSeconds(const QString &limit);

/// The most query letters one array task is given: ChunkLetters (about a minute's work), less
/// when the time limit is under two minutes, so that a chunk takes at most half of it.
[[nodiscard]] qint64 clusterChunkLetters(const ClusterSettings &settings);

/// The round size of a cluster task's chunk (bin/blastchunk's kRoundLettersVariable): an
/// eighth of clusterChunkLetters, at least 1, so a task installs reports every few seconds.
[[nodiscard]] qint64 clusterRoundLetters(const ClusterSettings &settings);

/// How many array tasks (chunks) a batch of @p letters query letters in @p units queries (or
/// groups sharing a report) becomes: enough that no chunk holds more than
/// clusterChunkLetters, never fewer than MaxTasks so the first wave fills the throttle,
/// never more than the units nor 1000 (Slurm's default largest array). 0 for no units.
[[nodiscard]] int clusterChunkCount(qint64 letters, int units, const ClusterSettings &settings);

/// sbatch's arguments for an array of taskCount tasks running scriptPath: parsable output,
/// the throttle, each task's output (task-N.out) and errors (task-N.err) in logFolder, and the
/// partition, account, CPUs per task and time limit that are set. A task whose node fails is
/// requeued (--requeue), once: the batch then turns requeueing off for that task
/// (noRequeueArguments), so that a second failure ends it with Slurm's NODE_FAIL, and the
/// script ends a task started a third time all the same. The script's own folder is the tasks'
/// current folder.
[[nodiscard]] QStringList sbatchArguments(const ClusterSettings &settings, int taskCount,
                                          const QString &scriptPath, const QString &logFolder,
                                          const QString &jobName);

/// The blastall switches of a chunk for search (bin/blastchunk takes them without -i and
/// -o): "-p program -d data/db/<database> -M matrix -e E-value -F T|F -T T", and "-a cpus"
/// when a task has more than one CPU (a report then names that thread count).
[[nodiscard]] QStringList chunkSwitches(const BatchSettings &search, int cpusPerTask);

/// The array's script: in appDir, bin/blastchunk runs stagingFolder's
/// task-<SLURM_ARRAY_TASK_ID>.list with switches; every path and switch quoted. With
/// @p keepResults the reports' JSON results are to follow (earlier ones go); the script says
/// so itself rather than relying on the environment sbatch passes on. With @p results the
/// tasks write the JSON results of results-<SLURM_ARRAY_TASK_ID>.list instead. With
/// @p roundLetters above 0 each task searches its chunk in rounds of that many letters and
/// installs every round's reports as it ends; else in one round.
[[nodiscard]] QString arrayScriptText(const QString &appDir, const QString &stagingFolder,
                                      const QStringList &switches, bool keepResults = false,
                                      bool results = false, qint64 roundLetters = 0);

/// The file name of task `task`'s chunk list inside the staging folder; @p results: of the
/// results array.
[[nodiscard]] QString chunkListName(int task, bool results = false);

/// What a chunk printed about its queries ("done<TAB>i", "failed<TAB>i<TAB>reason" lines;
/// other lines ignored): per 0-based position in its list, empty text for done, else the
/// reason ("failed" when it gives none).
[[nodiscard]] QMap<int, QString> parseChunkStatus(const QByteArray &output);

/// The job id sbatch --parsable printed ("123" or "123;cluster"), or nothing.
[[nodiscard]] std::optional<QString> parseSbatchJobId(const QByteArray &output);

/// squeue's arguments for the tasks of array @p jobId still queued or running, a line each:
/// "task|state|restarts|requeue" ("3|PENDING|1|1": requeued once, and would be again).
[[nodiscard]] QStringList squeueArguments(const QString &jobId);

/// Per array task id, its state, from squeueArguments' lines ("3|RUNNING|0|1", or
/// `squeue -h -r -o %K|%T`'s "3|RUNNING"); other lines are ignored.
[[nodiscard]] QMap<int, QString> parseSqueueTasks(const QByteArray &output);

/// The tasks in squeueArguments' lines that Slurm has requeued (restarts above 0) and would
/// requeue again (requeue 1).
[[nodiscard]] QList<int> parseRequeuedTasks(const QByteArray &output);

/// scontrol's arguments that turn requeueing off for task @p task of array @p jobId: its next
/// node failure ends it (NODE_FAIL) instead of putting it back in the queue.
[[nodiscard]] QStringList noRequeueArguments(const QString &jobId, int task);

/// How a task ended, as Slurm tells it.
struct TaskEnd {
    QString state;    // COMPLETED, FAILED, CANCELLED, TIMEOUT, NODE_FAIL, OUT_OF_MEMORY ...
    QString reason;   // Slurm's reason, "None" when it gives none
    QString exitCode; // "code:signal"
    /// "FAILED (NonZeroExitCode, exit code 1)", "CANCELLED (signal 9)" and the like.
    QString text() const;
};

/// Per array task id, the ends `scontrol show job -o <id>` prints (one job a line with
/// ArrayTaskId=, JobState=, Reason=, ExitCode=); a record for a range of tasks not yet split
/// off ("5-9%3") stands for each of them.
[[nodiscard]] QMap<int, TaskEnd> parseScontrolJobs(const QByteArray &output);

/// Per array task id, the ends of `sacct -n -P -X -o JobID,State,ExitCode,Reason` lines
/// ("123_4|FAILED|1:0|None"); "CANCELLED by 0" reads as CANCELLED.
[[nodiscard]] QMap<int, TaskEnd> parseSacctJobs(const QByteArray &output);

} // namespace seqdock
