#include "batch/slurmbatch.h"

#include "batch/slurmcommands.h"
#include "tools/chunkrun.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>

namespace seqdock
{

namespace
{

struct Run {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runSlurm(const QString &program, const QStringList &arguments, int timeoutMs,
             const QString &workingDir = QString())
{
    Run run;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return run;
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted(5000))
        return run;
    run.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        run.err = program.toLocal8Bit() + " did not answer within " +
                  QByteArray::number(timeoutMs / 1000) + " s";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err.append(process.readAllStandardError());
    return run;
}

QString firstLine(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.value(0)).trimmed();
}

QString lastLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size > 4096)
        file.seek(size - 4096);
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return QString::fromLocal8Bit(lines.value(lines.size() - 1)).trimmed();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Replaces target by source in one step: a rename on the same file system, else a complete
// copy beside the target renamed over it, so the target name never holds a partial report.
bool moveReplacing(const QString &source, const QString &target)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
        0)
        return true;
    if (errno != EXDEV)
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit() && QFile::remove(source);
}

const QStringList &slurmCommands()
{
    static const QStringList names{QStringLiteral("sbatch"), QStringLiteral("squeue"),
                                   QStringLiteral("scancel"), QStringLiteral("scontrol")};
    return names;
}

} // namespace

SlurmBatch::SlurmBatch(const QString &appDir, const ClusterSettings &settings, QObject *parent)
    : QObject(parent), m_appDir(appDir), m_settings(settings)
{
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &SlurmBatch::poll);
}

SlurmBatch::~SlurmBatch()
{
    if (m_running) {
        if (m_squeue) {
            m_squeue->disconnect(this);
            m_squeue->kill();
            m_squeue->waitForFinished(1000);
        }
        (void)runSlurm(QStringLiteral("scancel"), {m_jobId}, 10000);
    }
    removeStaging();
}

QString SlurmBatch::unavailableReason()
{
    QStringList missing;
    for (const QString &name : slurmCommands())
        if (QStandardPaths::findExecutable(name).isEmpty())
            missing.append(name);
    if (!missing.isEmpty())
        return QStringLiteral("The Slurm command%1 %2 %3 not found on the search path (PATH). "
                              "Install Slurm's client commands (Debian package slurm-client) "
                              "or run the batch on this computer. Nothing was submitted.")
            .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
                 missing.join(QStringLiteral(", ")),
                 missing.size() > 1 ? QStringLiteral("were") : QStringLiteral("was"));

    const Run ping = runSlurm(QStringLiteral("scontrol"), {QStringLiteral("ping")}, 20000);
    if (!ping.started || ping.exitCode != 0) {
        const QString conf = qEnvironmentVariableIsSet("SLURM_CONF")
                                 ? qEnvironmentVariable("SLURM_CONF")
                                 : QStringLiteral("Slurm's default slurm.conf");
        QString said = firstLine(ping.out);
        if (said.isEmpty())
            said = firstLine(ping.err);
        return QStringLiteral("The Slurm controller (slurmctld) does not answer: %1 "
                              "Check that it runs and that SLURM_CONF names the cluster's "
                              "configuration (now: %2). Nothing was submitted.")
            .arg(said.isEmpty() ? QStringLiteral("scontrol ping failed.") : said + u'.', conf);
    }
    return {};
}

QString SlurmBatch::start(const BatchSettings &search, const QList<BatchQuery> &queries,
                          const QString &destination)
{
    Q_ASSERT(!m_running);
    const QString unavailable = unavailableReason();
    if (!unavailable.isEmpty())
        return unavailable;

    const QString base = m_settings.workFolder.isEmpty() ? destination : m_settings.workFolder;
    if (!QFileInfo(base).isDir())
        return QStringLiteral("The work folder %1 does not exist. Nothing was submitted.")
            .arg(base);
    QTemporaryDir staging(QDir(base).absoluteFilePath(QStringLiteral(".seqdock-batch-XXXXXX")));
    if (!staging.isValid())
        return QStringLiteral("Cannot create a folder in the work folder %1: %2. Nothing was "
                              "submitted.")
            .arg(base, staging.errorString());
    staging.setAutoRemove(false);
    m_staging = staging.path();
    m_queries = queries;
    m_reportCount = int(queries.size());
    m_search = search;
    m_reported.clear();
    m_resultsPhase = false;
    m_reportsDone = false;
    m_resultsDone = m_resultsFailed = m_resultsTotal = 0;
    m_resultsClock.invalidate();
    m_settled.clear();
    m_endedTasks.clear();
    m_failures.clear();
    m_chunkReasons.clear();
    m_done = 0;
    m_failed = 0;
    m_cancelled = false;
    m_pollTrouble.clear();
    m_squeueClock.invalidate();

    QDir dir(m_staging);
    if ((!m_settings.workFolder.isEmpty() && !dir.mkpath(QStringLiteral("reports"))) ||
        !dir.mkpath(QStringLiteral("logs"))) {
        removeStaging();
        return QStringLiteral("Cannot write into the work folder %1. Nothing was submitted.")
            .arg(base);
    }

    // Queries that cannot run fail now; the others are cut into chunks as on this computer
    // (about equal sizes, list order, one report name in one chunk), one chunk per task.
    QList<qint64> costs;
    for (int i = 0; i < m_queries.size(); ++i) {
        if (m_queries[i].report.isEmpty())
            fail(i, QStringLiteral("no usable report name"));
        costs.append(QFileInfo(QDir(m_appDir).absoluteFilePath(m_queries[i].query)).size());
    }
    int runnable = 0;
    for (const BatchQuery &query : std::as_const(m_queries))
        runnable += query.report.isEmpty() ? 0 : 1;
    const QList<QList<qsizetype>> plan =
        planBatchChunks(m_queries, costs, clusterTaskCount(runnable, m_settings));
    if (plan.isEmpty() && (!m_keepResults || m_extraResults.isEmpty())) {
        removeStaging();
        m_clock.start();
        m_reportsDone = true;
        QTimer::singleShot(0, this, [this] {
            Q_EMIT reportsFinished();
            Q_EMIT finished();
        });
        return {};
    }
    if (plan.isEmpty()) {
        // Only results to search: the reports are done already.
        m_running = true;
        m_clock.start();
        m_timer.start();
        QTimer::singleShot(0, this, [this] {
            if (m_running && !m_cancelled)
                arrayEnded();
        });
        return {};
    }

    m_base = base;
    const QString refused = submit(plan, false);
    if (!refused.isEmpty()) {
        removeStaging();
        return refused;
    }
    m_running = true;
    m_clock.start();
    m_timer.start();
    QTimer::singleShot(0, this, &SlurmBatch::poll);
    return {};
}

QString SlurmBatch::submit(const QList<QList<qsizetype>> &plan, bool results)
{
    QDir dir(m_staging);
    const QString logs = results ? QStringLiteral("results-logs") : QStringLiteral("logs");
    if (!dir.mkpath(logs))
        return QStringLiteral("Cannot write into the work folder %1. Nothing was submitted.")
            .arg(m_base);
    m_taskCount = int(plan.size());
    m_taskQueries.clear();
    m_endedTasks.clear();
    m_settled.clear();
    m_chunkReasons.clear();
    m_tasksRunning = m_tasksPending = 0;
    for (int task = 0; task < m_taskCount; ++task) {
        QList<int> chunk;
        QList<tools::ChunkQuery> list;
        for (qsizetype query : plan[task]) {
            chunk.append(int(query));
            list.append({m_queries[query].query, taskReport(int(query))});
        }
        m_taskQueries.append(chunk);
        QString error;
        if (!tools::writeChunkList(dir.filePath(chunkListName(task, results)), list, &error))
            return QStringLiteral("Cannot write into the work folder %1: %2 Nothing was "
                                  "submitted.")
                .arg(m_base, error);
    }
    const QString script =
        dir.filePath(results ? QStringLiteral("results.sh") : QStringLiteral("array.sh"));
    if (!writeFile(script, arrayScriptText(m_appDir, m_staging,
                                           chunkSwitches(m_search, m_settings.cpusPerTask),
                                           m_keepResults, results)
                               .toLocal8Bit()))
        return QStringLiteral("Cannot write into the work folder %1. Nothing was submitted.")
            .arg(m_base);

    const Run sbatch = runSlurm(QStringLiteral("sbatch"),
                                sbatchArguments(m_settings, m_taskCount, script, dir.filePath(logs),
                                                results ? QStringLiteral("seqdock-results")
                                                        : QStringLiteral("seqdock-batch")),
                                60000, m_staging);
    const std::optional<QString> id =
        sbatch.exitCode == 0 ? parseSbatchJobId(sbatch.out) : std::nullopt;
    if (!id) {
        QString said = firstLine(sbatch.err);
        if (said.isEmpty())
            said = firstLine(sbatch.out);
        return QStringLiteral("sbatch did not take the batch: %1 Nothing was submitted.")
            .arg(said.isEmpty() ? QStringLiteral("no job id.") : said);
    }
    m_jobId = *id;
    m_squeueClock.invalidate();
    return {};
}

bool SlurmBatch::startResults()
{
    // Every report in place gets its result (of two queries with one report name, the later
    // one's), and so do the complete reports that lack one.
    QList<BatchQuery> wanted;
    QList<qsizetype> index;
    QList<qint64> costs;
    QHash<QString, qsizetype> byReport;
    const auto want = [&](qsizetype query) {
        const BatchQuery &q = m_queries.at(query);
        const auto found = byReport.constFind(q.report);
        if (found != byReport.constEnd()) {
            index[*found] = query;
            wanted[*found] = q;
            return;
        }
        byReport.insert(q.report, wanted.size());
        wanted.append(q);
        index.append(query);
        costs.append(QFileInfo(QDir(m_appDir).absoluteFilePath(q.query)).size());
    };
    for (qsizetype i = 0; i < m_reportCount; ++i)
        if (m_reported.contains(int(i)))
            want(i);
    for (const BatchQuery &extra : std::as_const(m_extraResults)) {
        m_queries.append(extra);
        want(m_queries.size() - 1);
    }
    if (wanted.isEmpty())
        return false;
    QList<QList<qsizetype>> plan =
        planBatchChunks(wanted, costs, clusterTaskCount(int(wanted.size()), m_settings));
    for (QList<qsizetype> &chunk : plan)
        for (qsizetype &k : chunk)
            k = index.at(k);
    m_resultsPhase = true;
    m_resultsTotal = int(wanted.size());
    const QString refused = submit(plan, true);
    if (!refused.isEmpty()) {
        // The reports stay; their results are missing, as a run again would find.
        m_pollTrouble = refused;
        m_resultsFailed = m_resultsTotal;
        return false;
    }
    m_resultsClock.start();
    QTimer::singleShot(0, this, &SlurmBatch::poll);
    return true;
}

void SlurmBatch::arrayEnded()
{
    if (!m_resultsPhase) {
        // The reports' last count is told before the results' progress follows it.
        Q_EMIT progressChanged();
        if (!m_cancelled) {
            m_reportsDone = true;
            Q_EMIT reportsFinished();
        }
        if (m_keepResults && !m_cancelled && m_running && startResults()) {
            Q_EMIT progressChanged();
            return;
        }
    }
    finish();
}

QString SlurmBatch::progressText() const
{
    QString text = QStringLiteral("Slurm job %1").arg(m_jobId);
    if (m_running && (m_tasksRunning > 0 || m_tasksPending > 0))
        text += QStringLiteral(" (%1 tasks running, %2 waiting)")
                    .arg(m_tasksRunning)
                    .arg(m_tasksPending);
    text += QStringLiteral(": ") + (m_resultsPhase ? BatchJob::resultsProgressText(progress())
                                                   : BatchJob::progressText(progress()));
    if (!m_pollTrouble.isEmpty())
        text += u'\n' + m_pollTrouble;
    return text;
}

BatchJob::Progress SlurmBatch::progress() const
{
    BatchJob::Progress p;
    p.total = m_resultsPhase ? m_resultsTotal : total();
    p.done = m_resultsPhase ? m_resultsDone : done();
    p.failed = m_resultsPhase ? m_resultsFailed : failed();
    p.elapsedMs = elapsedMs();
    const int settled = p.done + p.failed;
    const qint64 phaseMs =
        m_resultsPhase && m_resultsClock.isValid() ? m_resultsClock.elapsed() : p.elapsedMs;
    if (settled > 0)
        p.leftMs = phaseMs * (p.total - settled) / settled;
    return p;
}

void SlurmBatch::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    const Run scancel = runSlurm(QStringLiteral("scancel"), {m_jobId}, 10000);
    if (scancel.exitCode != 0)
        m_pollTrouble = QStringLiteral("scancel: ") + firstLine(scancel.err);
    poll();
}

QString SlurmBatch::taskReport(int query) const
{
    if (m_settings.workFolder.isEmpty())
        return m_queries[query].report;
    return m_staging + QStringLiteral("/reports/%1.htm").arg(query);
}

QString SlurmBatch::logPath(int task, const char *suffix) const
{
    return m_staging +
           (m_resultsPhase ? QStringLiteral("/results-logs/task-%1.")
                           : QStringLiteral("/logs/task-%1."))
               .arg(task) +
           QString::fromLatin1(suffix);
}

void SlurmBatch::fail(int query, const QString &reason)
{
    if (m_settled.contains(query))
        return;
    m_settled.insert(query);
    ++m_failed;
    const BatchQuery &q = m_queries[query];
    m_failures.insert(q.report.isEmpty() ? q.query : q.report, reason);
}

void SlurmBatch::settle(int query, const QString &failure)
{
    if (m_settled.contains(query))
        return;
    const QString written = taskReport(query);
    const QString target = m_queries[query].report;
    if (m_resultsPhase) {
        // A result written in the work folder goes beside its report.
        const QString json = tools::resultFilesFor(written).json;
        const QString targetJson = tools::resultFilesFor(target).json;
        m_settled.insert(query);
        if (!failure.isEmpty()) {
            QFile::remove(tools::partialReportPath(json));
            ++m_resultsFailed;
        } else if (json != targetJson && !moveReplacing(json, targetJson)) {
            ++m_resultsFailed;
        } else {
            ++m_resultsDone;
        }
        return;
    }
    // A report written anew makes an earlier result beside it stale; its own is to follow.
    if (m_keepResults && written != target)
        QFile::remove(tools::resultFilesFor(target).json);
    // A report written in the work folder goes to its place; so does the page of a failed
    // search, as on this computer.
    bool moved = written == target || !QFileInfo::exists(written) || moveReplacing(written, target);
    if (!failure.isEmpty()) {
        // A task ended while writing leaves only its partial files, which go.
        QFile::remove(tools::partialReportPath(written));
        fail(query, failure);
    } else if (!moved)
        fail(query, QStringLiteral("cannot write the report"));
    else {
        m_settled.insert(query);
        m_reported.insert(query);
        ++m_done;
    }
}

void SlurmBatch::readStatus(int task)
{
    QFile out(logPath(task, "out"));
    if (!out.open(QIODevice::ReadOnly))
        return;
    const QMap<int, QString> status = parseChunkStatus(out.readAll());
    const QList<int> &chunk = m_taskQueries[task];
    for (auto it = status.begin(); it != status.end(); ++it) {
        if (it.key() >= chunk.size())
            continue;
        // A failure is told once the task has ended, with Slurm's word on the task.
        if (it.value().isEmpty())
            settle(chunk[it.key()], QString());
        else
            m_chunkReasons.insert(chunk[it.key()], it.value());
    }
}

void SlurmBatch::poll()
{
    if (!m_running)
        return;
    for (int task = 0; task < m_taskCount; ++task)
        if (!m_endedTasks.contains(task))
            readStatus(task);
    Q_EMIT progressChanged();
    if (m_squeue)
        return;
    // squeue once a second spares the controller; at once when every query has its status,
    // as the tasks are then ending.
    qsizetype inArray = 0;
    for (const QList<int> &task : std::as_const(m_taskQueries))
        inArray += task.size();
    const bool allReported = m_settled.size() + m_chunkReasons.size() >= inArray;
    if (m_squeueClock.isValid() && m_squeueClock.elapsed() < 1000 && !allReported && !m_cancelled)
        return;
    m_squeueClock.start();
    const QString path = QStandardPaths::findExecutable(QStringLiteral("squeue"));
    auto *process = new QProcess(this);
    m_squeue = process;
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, &SlurmBatch::onSqueueFinished);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            onSqueueFinished(-1, QProcess::CrashExit);
        (void)process;
    });
    process->start(path, {QStringLiteral("-h"), QStringLiteral("-r"), QStringLiteral("-j"), m_jobId,
                          QStringLiteral("-o"), QStringLiteral("%K|%T")});
}

void SlurmBatch::onSqueueFinished(int exitCode, QProcess::ExitStatus status)
{
    QProcess *process = m_squeue;
    if (!process)
        return;
    m_squeue = nullptr;
    process->deleteLater();
    // An answer that comes after the batch has ended (cancelled between its arrays).
    if (!m_running)
        return;
    const QByteArray out = process->readAllStandardOutput();
    const QByteArray err = process->readAllStandardError();
    QMap<int, QString> active;
    if (status == QProcess::NormalExit && exitCode == 0) {
        active = parseSqueueTasks(out);
        m_pollTrouble.clear();
    } else if (err.contains("Invalid job id")) {
        // The controller has forgotten the array: every task has ended.
        m_pollTrouble.clear();
    } else {
        m_pollTrouble = QStringLiteral("squeue: ") +
                        (err.isEmpty() ? QStringLiteral("did not answer") : firstLine(err));
        Q_EMIT progressChanged();
        return;
    }
    m_tasksRunning = 0;
    m_tasksPending = 0;
    for (const QString &state : std::as_const(active)) {
        if (state == QStringLiteral("PENDING"))
            ++m_tasksPending;
        else
            ++m_tasksRunning;
    }
    QList<int> ended;
    for (int task = 0; task < m_taskCount; ++task)
        if (!active.contains(task) && !m_endedTasks.contains(task))
            ended.append(task);
    if (!ended.isEmpty())
        endTasks(ended);
    if (m_endedTasks.size() == m_taskCount)
        arrayEnded();
    else
        Q_EMIT progressChanged();
}

void SlurmBatch::endTasks(const QList<int> &tasks)
{
    // A task prints its queries' status before it ends, so all of it is there now.
    QList<int> short_;
    for (int task : tasks) {
        readStatus(task);
        m_endedTasks.insert(task);
        for (int query : m_taskQueries[task])
            if (!m_settled.contains(query)) {
                short_.append(task);
                break;
            }
    }
    if (short_.isEmpty())
        return;

    // Slurm's word on how those tasks ended: the controller while it remembers them, else the
    // accounting database where there is one.
    QMap<int, TaskEnd> ends = parseScontrolJobs(
        runSlurm(QStringLiteral("scontrol"),
                 {QStringLiteral("show"), QStringLiteral("job"), QStringLiteral("-o"), m_jobId},
                 10000)
            .out);
    bool askAccounting = false;
    for (int task : short_)
        askAccounting = askAccounting || !ends.contains(task);
    if (askAccounting) {
        const QMap<int, TaskEnd> accounted = parseSacctJobs(
            runSlurm(QStringLiteral("sacct"),
                     {QStringLiteral("-n"), QStringLiteral("-P"), QStringLiteral("-X"),
                      QStringLiteral("-j"), m_jobId, QStringLiteral("-o"),
                      QStringLiteral("JobID,State,ExitCode,Reason")},
                     10000)
                .out);
        for (auto it = accounted.begin(); it != accounted.end(); ++it)
            if (!ends.contains(it.key()))
                ends.insert(it.key(), it.value());
    }
    for (int task : short_) {
        const QString slurm =
            ends.contains(task) ? ends.value(task).text() : QStringLiteral("the task ended");
        const QString said = lastLine(logPath(task, "err"));
        for (int query : m_taskQueries[task]) {
            const QString why = m_chunkReasons.value(query, said);
            settle(query, why.isEmpty() ? slurm : slurm + QStringLiteral(": ") + why);
        }
    }
}

void SlurmBatch::finish()
{
    m_timer.stop();
    m_running = false;
    removeStaging();
    Q_EMIT progressChanged();
    Q_EMIT finished();
}

void SlurmBatch::removeStaging()
{
    if (m_staging.isEmpty())
        return;
    QDir(m_staging).removeRecursively();
    m_staging.clear();
}

} // namespace seqdock
