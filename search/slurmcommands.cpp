/*
 * Splits a batch of queries over the tasks of a Slurm job array, builds the sbatch arguments and
 * shell scripts for it, and reads back what Slurm's tools print. The functions share no state. The
 * task count is settled first, since the query shares and the array range both depend on it; the
 * array script then runs the task script numbered like its own index.
 */
#include "search/slurmcommands.h"

#include <QRegularExpression>

#include <algorithm>

namespace seqdock {

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    // Nothing is special inside single quotes except the quote itself, so each one closes the
    // string, adds an escaped quote and opens the string again: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

int clusterTaskCount(int queryCount, const ClusterSettings &settings)
{
    // With 25 queries and maxTasks 10 this gives 10, with 4 queries 4. A maxTasks of 0 counts as
    // 1, and no queries give 0 tasks.
    return qMax(0, std::min({queryCount, qMax(1, settings.maxTasks), 1000}));
}

QList<int> clusterTaskQueries(int task, int taskCount, int queryCount)
{
    QList<int> queries;
    if (taskCount <= 0 || task < 0 || task >= taskCount)
        return queries;
    // The remainder goes one query each to the first tasks, so the shares follow on without gaps:
    // 10 queries over 3 tasks give 0-3, 4-6 and 7-9. Task 1 starts at 1 * 3 + min(1, 1) = 4.
    const int base = queryCount / taskCount;
    const int longer = queryCount % taskCount;
    const int first = task * base + qMin(task, longer);
    const int size = base + (task < longer ? 1 : 0);
    for (int i = 0; i < size; ++i)
        queries.append(first + i);
    return queries;
}

QStringList sbatchArguments(const ClusterSettings &settings, int taskCount,
                            const QString &scriptPath, const QString &logFolder,
                            const QString &jobName)
{
    // The array range is inclusive, so taskCount must be at least 1: 10 tasks with maxTasks 10
    // give --array=0-9%10, the last number being how many may run at once. sbatch itself replaces
    // %a with the task's index.
    QStringList arguments{
        QStringLiteral("--parsable"),
        QStringLiteral("--job-name=") + jobName,
        QStringLiteral("--array=0-") + QString::number(taskCount - 1) + u'%'
            + QString::number(qMax(1, settings.maxTasks)),
        QStringLiteral("--output=") + logFolder + QStringLiteral("/task-%a.log"),
        QStringLiteral("--ntasks=1"),
        QStringLiteral("--cpus-per-task=%1").arg(qMax(1, settings.cpusPerTask)),
    };
    if (!settings.partition.isEmpty())
        arguments.append(QStringLiteral("--partition=") + settings.partition);
    if (!settings.account.isEmpty())
        arguments.append(QStringLiteral("--account=") + settings.account);
    if (!settings.timeLimit.isEmpty())
        arguments.append(QStringLiteral("--time=") + settings.timeLimit);
    // sbatch takes whatever follows the script as the script's own arguments, so the options must
    // come before it.
    arguments.append(scriptPath);
    return arguments;
}

QString arrayScriptText(const QString &stagingFolder)
{
    return QStringLiteral("#!/bin/sh\n"
                          "# One task of a Seqdock batch: the queries of its chunk.\n"
                          "exec /bin/sh %1/task-\"$SLURM_ARRAY_TASK_ID\".sh\n")
        .arg(shellQuoted(stagingFolder));
}

QString taskScriptText(const QString &appDir, const QList<TaskCommand> &commands)
{
    QString script = QStringLiteral("cd %1 || exit 1\nstatus=0\n").arg(shellQuoted(appDir));
    for (const TaskCommand &command : commands) {
        QString line = shellQuoted(command.program);
        for (const QString &argument : command.arguments)
            line += u' ' + shellQuoted(argument);
        const QString part = shellQuoted(command.partPath);
        // A report gets its final name only after its command succeeded. A failed command loses
        // its part file, the later ones still run, and the task exits with 1. One arg call fills
        // in all three texts, so a %2 inside a path is not taken for a placeholder.
        script += QStringLiteral("if %1; then mv -f -- %2 %3 || status=1; "
                                 "else rm -f -- %2; status=1; fi\n")
                      .arg(line, part, shellQuoted(command.reportPath));
    }
    script += QStringLiteral("exit $status\n");
    return script;
}

std::optional<QString> parseSbatchJobId(const QByteArray &output)
{
    const QString first = QString::fromLocal8Bit(output).trimmed().section(u'\n', 0, 0);
    const QString id = first.section(u';', 0, 0).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(id).hasMatch())
        return std::nullopt;
    return id;
}

QSet<int> parseSqueueTasks(const QByteArray &output)
{
    QSet<int> tasks;
    for (const QByteArray &line : output.split('\n')) {
        bool ok = false;
        const int task = line.trimmed().toInt(&ok);
        if (ok && task >= 0)
            tasks.insert(task);
    }
    return tasks;
}

QString TaskEnd::text() const
{
    QStringList details;
    if (!reason.isEmpty() && reason != QStringLiteral("None"))
        details.append(reason);
    // "0:9" is exit code 0 and signal 9, so only the signal is told.
    const QString code = exitCode.section(u':', 0, 0);
    const QString signal = exitCode.section(u':', 1, 1);
    if (!code.isEmpty() && code != QStringLiteral("0"))
        details.append(QStringLiteral("exit code ") + code);
    if (!signal.isEmpty() && signal != QStringLiteral("0"))
        details.append(QStringLiteral("signal ") + signal);
    return details.isEmpty() ? state
                             : state + QStringLiteral(" (") + details.join(QStringLiteral(", "))
                                   + u')';
}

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
        bool ok = false;
        const int task = fields.value(QStringLiteral("ArrayTaskId")).toInt(&ok);
        if (!ok)
            continue;
        ends.insert(task, {fields.value(QStringLiteral("JobState")),
                           fields.value(QStringLiteral("Reason")),
                           fields.value(QStringLiteral("ExitCode"))});
    }
    return ends;
}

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
        bool ok = false;
        // "12_3.batch" is a step of task 3 and fails the conversion, so it cannot overwrite the
        // entry of "12_3".
        const int task = id.mid(underscore + 1).toInt(&ok);
        if (!ok)
            continue;
        // "CANCELLED by 1000" is cut to its first word. The exit code comes before the reason in
        // the input, the reverse of TaskEnd, and a missing fourth field leaves the reason empty.
        ends.insert(task, {fields[1].section(u' ', 0, 0), fields.value(3), fields[2]});
    }
    return ends;
}

} // namespace seqdock
