/*
 * Turns the cluster settings into the sizes, argument lists and shell script of a Slurm job array,
 * and the text that Slurm and the chunk program print back into maps and ids. The sizing functions
 * build on one another: the time limit bounds the letters per chunk, which set both the chunk
 * count and the round size written into the script. List names, log names, the script and the
 * parsers share the array's task index, counted from 0. The parsers skip lines they cannot read,
 * so stray output yields fewer entries and not an error. No state is kept between calls.
 */
#include "batch/slurmcommands.h"

#include "tools/chunkrun.h"
#include "tools/resultfiles.h"

#include <QRegularExpression>

#include <algorithm>

namespace seqdock
{

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and reopens it. it's becomes 'it'\''s', and an empty text
// becomes '', still one argument.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// The smallest of the queries, maxTasks and 1000. A maxTasks of 0 or less counts as 1, and no
// queries give 0 tasks: 5 queries with maxTasks 20 give 5.
int clusterTaskCount(int queryCount, const ClusterSettings &settings)
{
    return qMax(0, std::min({queryCount, qMax(1, settings.maxTasks), 1000}));
}

// Reads Slurm's time forms, where a lone number means minutes: "90" is 5400 s, "1:30" is 90 s,
// "2:00:00" is 7200 s and "1-12" is 129600 s. Text of another form, the empty one included, gives
// 0, which clusterChunkLetters takes as no limit.
qint64 slurmTimeLimitSeconds(const QString &limit)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d+)-)?(\\d+)(?::(\\d+))?(?::(\\d+))?$"));
    const QRegularExpressionMatch match = form.match(limit.trimmed());
    if (!match.hasMatch())
        return 0;
    // The days part changes what the first number after it means, hours and not minutes, so it has
    // to be known before the parts are weighed.
    const bool hasDays = match.hasCaptured(1);
    QList<qint64> parts;
    // Group 2 is mandatory in the pattern, so parts holds one to three numbers; the last branch
    // below relies on that when it reads parts[2].
    for (int i = 2; i <= 4; ++i) {
        if (match.hasCaptured(i))
            parts.append(match.captured(i).toLongLong());
    }
    qint64 seconds = 0;
    if (hasDays) {
        // days-hours[:minutes[:seconds]]
        static constexpr qint64 unit[] = {3600, 60, 1};
        for (qsizetype i = 0; i < parts.size(); ++i)
            seconds += parts[i] * unit[i];
        seconds += match.captured(1).toLongLong() * 86400;
    } else if (parts.size() == 1) {
        seconds = parts[0] * 60;
    } else if (parts.size() == 2) {
        seconds = parts[0] * 60 + parts[1];
    } else {
        seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    }
    return seconds;
}

// With chunkLetters 1000 and a limit of 90 s, a chunk gets 1000 * 90 / 120 = 750 letters, about 45
// s of work. The result is at least 1, so callers may divide by it.
qint64 clusterChunkLetters(const ClusterSettings &settings)
{
    // ChunkLetters is about a minute's work; a limit shorter than two minutes shrinks the
    // chunk so that one takes at most half of it, leaving room for a slow node.
    qint64 perChunk = qMax(1, settings.chunkLetters);
    const qint64 limit = slurmTimeLimitSeconds(settings.timeLimit);
    if (limit > 0 && limit < 120)
        perChunk = qMax<qint64>(1, perChunk * limit / 120);
    return perChunk;
}

// Kept at 1 or more even for chunks under 8 letters, because arrayScriptText takes 0 to mean that
// no round size is set.
qint64 clusterRoundLetters(const ClusterSettings &settings)
{
    // A chunk is about a minute's work and its reports are what a cancel, a failed node or
    // the time limit would otherwise take with it; eight rounds install reports every 8 s or
    // so, and a cancel at any moment loses at most an eighth of each running chunk, for seven
    // more BLAST+ start-ups a chunk (well under a second each on the benchmark's database).
    return qMax<qint64>(1, clusterChunkLetters(settings) / 8);
}

// Enough chunks to hold the letters, rounded up, but no fewer than the tasks that may run at once,
// so that all of them get work. The units and 1000 cap that: 2500 letters at 1000 a chunk need 3,
// maxTasks 8 raises it to 8, and 5 units bring it down to 5. At the cap of 1000, chunks may exceed
// the wanted size.
int clusterChunkCount(qint64 letters, int units, const ClusterSettings &settings)
{
    if (units <= 0)
        return 0;
    const qint64 perChunk = clusterChunkLetters(settings);
    const qint64 bySize = (qMax<qint64>(0, letters) + perChunk - 1) / perChunk;
    const qint64 wanted = qMax<qint64>(bySize, qMax(1, settings.maxTasks));
    return int(std::min<qint64>({wanted, units, 1000}));
}

// taskCount must be at least 1, as the array runs from 0 to taskCount - 1; 12 tasks with maxTasks
// 4 give --array=0-11%4, where the part after % limits how many run at once. Slurm replaces %a in
// the log names with the task index, so each task writes its own pair.
QStringList sbatchArguments(const ClusterSettings &settings, int taskCount,
                            const QString &scriptPath, const QString &logFolder,
                            const QString &jobName)
{
    // --parsable cuts sbatch's answer down to the job id, the form parseSbatchJobId expects.
    QStringList arguments{
        QStringLiteral("--parsable"),
        QStringLiteral("--job-name=") + jobName,
        QStringLiteral("--array=0-") + QString::number(taskCount - 1) + u'%' +
            QString::number(qMax(1, settings.maxTasks)),
        QStringLiteral("--output=") + logFolder + QStringLiteral("/task-%a.out"),
        QStringLiteral("--error=") + logFolder + QStringLiteral("/task-%a.err"),
        QStringLiteral("--ntasks=1"),
        QStringLiteral("--requeue"),
        QStringLiteral("--cpus-per-task=%1").arg(qMax(1, settings.cpusPerTask)),
    };
    // An empty partition, account or time limit is left out, so the cluster's own default applies.
    if (!settings.partition.isEmpty())
        arguments.append(QStringLiteral("--partition=") + settings.partition);
    if (!settings.account.isEmpty())
        arguments.append(QStringLiteral("--account=") + settings.account);
    if (!settings.timeLimit.isEmpty())
        arguments.append(QStringLiteral("--time=") + settings.timeLimit);
    // The script must come last: sbatch hands whatever follows it to the script as arguments.
    arguments.append(scriptPath);
    return arguments;
}

// Relies on the list being the first argument of the chunk command, which mid(1) drops; the script
// puts its own list path there instead. The thread switch is added only above 1.
QStringList chunkSwitches(const BatchSettings &search, int cpusPerTask)
{
    // The switches of the chunk line this computer runs, without its list.
    QStringList switches = batchChunkCommand(search, QString()).arguments.mid(1);
    if (cpusPerTask > 1)
        switches << QStringLiteral("-a") << QString::number(cpusPerTask);
    return switches;
}

// These names must match the path arrayScriptText spells out with SLURM_ARRAY_TASK_ID; task 3
// reads task-3.list, or results-3.list in the results' array.
QString chunkListName(int task, bool results)
{
    return (results ? QStringLiteral("results-%1.list") : QStringLiteral("task-%1.list")).arg(task);
}

// The two variables are either exported or explicitly unset, since sbatch by default passes on the
// submitter's environment and a value left there would reach the tasks. exec replaces the shell
// with the chunk program, so its exit code or signal is what Slurm records for the task.
QString arrayScriptText(const QString &appDir, const QString &stagingFolder,
                        const QStringList &switches, bool keepResults, bool results,
                        qint64 roundLetters)
{
    // The task id stands in double quotes, outside the quoted folder, so that the shell on the
    // node expands it. One arg() call fills all four places at once, so a %1 in a path is not
    // taken for a placeholder.
    QString line =
        QStringLiteral("exec %1%2 %3/%4-\"$SLURM_ARRAY_TASK_ID\".list")
            .arg(shellQuoted(batchChunkCommand({}, QString()).program),
                 results ? QStringLiteral(" --results") : QString(), shellQuoted(stagingFolder),
                 results ? QStringLiteral("results") : QStringLiteral("task"));
    for (const QString &option : switches)
        line += u' ' + shellQuoted(option);
    // sbatch --requeue puts a task whose node failed back in the queue, and the batch turns
    // that off once it has happened, so a second failure ends the task as Slurm tells it. Should
    // the batch not have been in time, a third start ends here: its queries fail rather than
    // wait on a node that keeps failing.
    return QStringLiteral("#!/bin/sh\n"
                          "# One task of a Seqdock batch: one chunk of its queries.\n"
                          "if [ \"${SLURM_RESTART_COUNT:-0}\" -gt 1 ]; then\n"
                          "    echo \"requeued once already after its node failed\" >&2\n"
                          "    exit 1\n"
                          "fi\n"
                          "cd %1 || exit 1\n%2\n%3\n")
               .arg(shellQuoted(appDir),
                    (keepResults ? QStringLiteral("%1=1; export %1") : QStringLiteral("unset %1"))
                        .arg(QLatin1String(tools::kKeepResultsVariable)),
                    roundLetters > 0 ? QStringLiteral("%1=%2; export %1")
                                           .arg(QLatin1String(tools::kRoundLettersVariable))
                                           .arg(roundLetters)
                                     : QStringLiteral("unset %1")
                                           .arg(QLatin1String(tools::kRoundLettersVariable))) +
           line + u'\n';
}

// Maps each query index to an empty string when done or to a reason when failed. A failure without
// a reason gets "failed", since an empty one would read as done. When an index comes twice, the
// later line wins.
QMap<int, QString> parseChunkStatus(const QByteArray &output)
{
    QMap<int, QString> status;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 2 || (fields[0] != "done" && fields[0] != "failed"))
            continue;
        bool ok = false;
        const int index = fields[1].trimmed().toInt(&ok);
        if (!ok || index < 0)
            continue;
        QString reason;
        if (fields[0] == "failed") {
            // Cut from the whole line and not from fields, so that tabs within the reason survive;
            // the 2 stands for the tabs after the first two fields.
            reason = QString::fromUtf8(line.mid(fields[0].size() + fields[1].size() + 2)).trimmed();
            if (reason.isEmpty())
                reason = QStringLiteral("failed");
        }
        status.insert(index, reason);
    }
    return status;
}

// On a multi-cluster setup sbatch answers "42;name", of which "42" is kept. Anything but digits,
// such as a message, gives nullopt.
std::optional<QString> parseSbatchJobId(const QByteArray &output)
{
    const QString first = QString::fromLocal8Bit(output).trimmed().section(u'\n', 0, 0);
    const QString id = first.section(u';', 0, 0).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(id).hasMatch())
        return std::nullopt;
    return id;
}

// -h drops the header and -r gives each waiting task its own line instead of a range. Both squeue
// parsers read these fields by position, so their order here must not change alone.
QStringList squeueArguments(const QString &jobId)
{
    // -o has no field for the restarts; -O's ":|" ends a field with | and pads nothing.
    return {QStringLiteral("-h"), QStringLiteral("-r"),
            QStringLiteral("-j"), jobId,
            QStringLiteral("-O"), QStringLiteral("ArrayTaskID:|,State:|,RestartCnt:|,Requeue:")};
}

// Lists tasks that have restarted and may still be requeued: "3|RUNNING|1|1" gives 3. Once
// requeueing is off the last field is 0 and the task no longer appears.
QList<int> parseRequeuedTasks(const QByteArray &output)
{
    QList<int> tasks;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('|');
        if (fields.size() < 4)
            continue;
        bool taskOk = false;
        bool restartsOk = false;
        const int task = fields[0].trimmed().toInt(&taskOk);
        const int restarts = fields[2].trimmed().toInt(&restartsOk);
        if (taskOk && task >= 0 && restartsOk && restarts > 0 && fields[3].trimmed() == "1")
            tasks.append(task);
    }
    return tasks;
}

// Arguments for scontrol; 42_3 addresses task 3 alone and leaves the rest of array 42 as it is.
QStringList noRequeueArguments(const QString &jobId, int task)
{
    return {QStringLiteral("update"), QStringLiteral("JobId=%1_%2").arg(jobId).arg(task),
            QStringLiteral("Requeue=0")};
}

// Reads only the first two fields of the squeue line, the task and its state; a line whose first
// field is no number is passed over.
QMap<int, QString> parseSqueueTasks(const QByteArray &output)
{
    QMap<int, QString> tasks;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('|');
        bool ok = false;
        const int task = fields.value(0).toInt(&ok);
        if (ok && task >= 0 && fields.size() >= 2)
            tasks.insert(task, QString::fromLatin1(fields[1]).trimmed());
    }
    return tasks;
}

// Slurm writes exit codes as code:signal, and zeros are left out. FAILED with reason
// NonZeroExitCode and "1:0" reads "FAILED (NonZeroExitCode, exit code 1)"; with nothing to add,
// the state stands alone.
QString TaskEnd::text() const
{
    QStringList details;
    if (!reason.isEmpty() && reason != QStringLiteral("None"))
        details.append(reason);
    const QString code = exitCode.section(u':', 0, 0);
    const QString signal = exitCode.section(u':', 1, 1);
    if (!code.isEmpty() && code != QStringLiteral("0"))
        details.append(QStringLiteral("exit code ") + code);
    if (!signal.isEmpty() && signal != QStringLiteral("0"))
        details.append(QStringLiteral("signal ") + signal);
    return details.isEmpty()
               ? state
               : state + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
}

// Expects each job record on one line, as scontrol prints with its one-line option. A record
// without ArrayTaskId adds nothing.
QMap<int, TaskEnd> parseScontrolJobs(const QByteArray &output)
{
    QMap<int, TaskEnd> ends;
    for (const QByteArray &rawLine : output.split('\n')) {
        const QString line = QString::fromLocal8Bit(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        // Fields are Key=Value separated by blanks; the values read here hold none.
        QMap<QString, QString> fields;
        for (const QString &field : line.split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype eq = field.indexOf(u'=');
            if (eq > 0)
                fields.insert(field.left(eq), field.mid(eq + 1));
        }
        // A record may stand for several tasks not yet split off: "5-9%3", "1,3-4".
        const TaskEnd end{fields.value(QStringLiteral("JobState")),
                          fields.value(QStringLiteral("Reason")),
                          fields.value(QStringLiteral("ExitCode"))};
        // The part from % on is the limit on running tasks, not an index: "5-9%3" becomes "5-9"
        // and sets tasks 5 to 9 to the same end.
        const QString ids = fields.value(QStringLiteral("ArrayTaskId")).section(u'%', 0, 0);
        for (const QString &range : ids.split(u',', Qt::SkipEmptyParts)) {
            bool firstOk = false;
            bool lastOk = false;
            const int first = range.section(u'-', 0, 0).toInt(&firstOk);
            const int last =
                range.contains(u'-') ? range.section(u'-', 1, 1).toInt(&lastOk) : first;
            // An unreadable or reversed range is skipped on its own, and the others in the list
            // still count. The width bound keeps a garbled number from filling the map.
            if (!firstOk || (range.contains(u'-') && !lastOk) || first < 0 || last < first ||
                last - first > 100000)
                continue;
            for (int task = first; task <= last; ++task)
                ends.insert(task, end);
        }
    }
    return ends;
}

// Takes the fields as id, state, exit code and, if present, reason.
QMap<int, TaskEnd> parseSacctJobs(const QByteArray &output)
{
    QMap<int, TaskEnd> ends;
    for (const QByteArray &rawLine : output.split('\n')) {
        const QStringList fields = QString::fromLocal8Bit(rawLine).trimmed().split(u'|');
        if (fields.size() < 3)
            continue;
        const QString id = fields[0];
        const qsizetype underscore = id.indexOf(u'_');
        if (underscore < 0)
            continue;
        // Job steps such as "42_3.batch" fail the conversion, so they cannot overwrite the entry
        // of the task itself.
        bool ok = false;
        const int task = id.mid(underscore + 1).toInt(&ok);
        if (!ok)
            continue;
        // Only the first word of the state is kept, so "CANCELLED by 1000" becomes "CANCELLED".
        ends.insert(task, {fields[1].section(u' ', 0, 0), fields.value(3), fields[2]});
    }
    return ends;
}

} // namespace seqdock
