/*
 * Runs a batch as a Slurm job array: it pings the controller, cuts the queries into chunks in a
 * staging folder, submits them with sbatch, then follows them on a timer through their status logs
 * and squeue. Slurm's commands answer by callback, so a cancel can arrive between any two steps;
 * the flags m_starting, m_submitting, m_running and m_cancelled tell where the batch stands. When
 * the report tasks have ended, a second array may search the JSON results with the same task
 * bookkeeping. The staging folder is removed at the end.
 */
#include "batch/slurmbatch.h"

#include "app/launcher.h"
#include "batch/slurmcommands.h"
#include "tools/chunkrun.h"
#include "tools/resultfiles.h"

#include <QCoreApplication>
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

QString firstLine(const QByteArray &bytes)
{
    // Trimming first keeps leading blank lines from counting as the first line: "\nerror: x\nmore"
    // gives "error: x". Empty output gives an empty text, which callers take as nothing said.
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.value(0)).trimmed();
}

QString lastLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    // Only the last 4096 bytes are read, however long the log is. The cut may fall inside a line,
    // which matters only when the last line itself is longer than that; then its tail is returned.
    if (size > 4096)
        file.seek(size - 4096);
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return QString::fromLocal8Bit(lines.value(lines.size() - 1)).trimmed();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile puts the file under its name only at commit, so a failed write leaves no
    // half-written script there.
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
    // EXDEV means that source and target are on different file systems, as a work folder and the
    // destination can be. Any other error would not be helped by copying and is left to the
    // caller.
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
        // An empty block before the end of the file is a read error. Cancelling the writing leaves
        // an earlier target as it was, and the source is still there.
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit() && QFile::remove(source);
}

// The commands a batch cannot do without. sacct is not among them: endTasks asks it only for the
// wording of a failure and settles the queries without its answer too.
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
    // Four looks a second at the status logs, which are plain files; poll holds the squeue calls
    // to a slower pace of its own.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &SlurmBatch::poll);
}

SlurmBatch::~SlurmBatch()
{
    if (m_running && !m_jobId.isEmpty()) {
        // The array must not outlive the batch: scancel runs on after this object, owned by
        // the application, without anyone waiting for it.
        LaunchRequest launch;
        launch.program = QStringLiteral("scancel");
        launch.arguments = {m_jobId};
        launch.timeoutMs = 10000;
        // runSlurm would not do here, because its launcher is a child of this object and would be
        // destroyed with it.
        auto *scancel = new Launcher(std::move(launch), QCoreApplication::instance());
        connect(scancel, &Launcher::finished, scancel, &QObject::deleteLater);
        scancel->start();
    }
    removeStaging();
}

// Starts one command and returns at once; done gets the answer later from the event loop. The
// callback is tied to this object, so none arrives after its destruction. Exit code -1 stands for
// every outcome but a normal end, so a caller's test for 0 also covers a command that did not
// start or ran out of time.
void SlurmBatch::runSlurm(const QString &program, const QStringList &arguments, int timeoutMs,
                          std::function<void(const SlurmAnswer &)> done, const QString &workingDir)
{
    LaunchRequest launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.timeoutMs = timeoutMs;
    launch.workingFolder = workingDir;
    auto *launcher = new Launcher(std::move(launch), this);
    // Shared between the two lambdas, as both are called after this function has returned.
    auto out = std::make_shared<QByteArray>();
    connect(launcher, &Launcher::outputLine, this, [out](const QString &line) {
        out->append(line.toLocal8Bit());
        out->append('\n');
    });
    connect(launcher, &Launcher::finished, this,
            [launcher, out, program, timeoutMs, done = std::move(done)](const ToolResult &r) {
                // Deleted later and not here, because this code runs inside the launcher's own
                // signal.
                launcher->deleteLater();
                SlurmAnswer answer;
                answer.started = r.outcome != ToolOutcome::NotStarted;
                answer.exitCode = r.outcome == ToolOutcome::Finished ? r.exitCode : -1;
                answer.out = *out;
                answer.err = r.errorOutput.toLocal8Bit();
                // Replaces whatever the command wrote to its error output: a ping with 20000 ms
                // reads "scontrol did not answer within 20 s".
                if (r.outcome == ToolOutcome::TimedOut)
                    answer.err = program.toLocal8Bit() + " did not answer within " +
                                 QByteArray::number(timeoutMs / 1000) + " s";
                done(answer);
            });
    launcher->start();
}

QString SlurmBatch::missingCommandsReason()
{
    QStringList missing;
    for (const QString &name : slurmCommands())
        if (QStandardPaths::findExecutable(name).isEmpty())
            missing.append(name);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("The Slurm command%1 %2 %3 not found on the search path (PATH). "
                          "Install Slurm's client commands (Debian package slurm-client) "
                          "or run the batch on this computer. Nothing was submitted.")
        .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
             missing.join(QStringLiteral(", ")),
             missing.size() > 1 ? QStringLiteral("were") : QStringLiteral("was"));
}

QString SlurmBatch::pingReason(const SlurmAnswer &ping)
{
    if (ping.started && ping.exitCode == 0)
        return {};
    const QString conf = qEnvironmentVariableIsSet("SLURM_CONF")
                             ? qEnvironmentVariable("SLURM_CONF")
                             : QStringLiteral("Slurm's default slurm.conf");
    // Standard output is tried before the error output here, the other way round from submitArray.
    QString said = firstLine(ping.out);
    if (said.isEmpty())
        said = firstLine(ping.err);
    return QStringLiteral("The Slurm controller (slurmctld) does not answer: %1 "
                          "Check that it runs and that SLURM_CONF names the cluster's "
                          "configuration (now: %2). Nothing was submitted.")
        .arg(said.isEmpty() ? QStringLiteral("scontrol ping failed.") : said + u'.', conf);
}

void SlurmBatch::start(const BatchSettings &search, const QList<BatchQuery> &queries,
                       const QString &destination)
{
    Q_ASSERT(!isRunning());
    // While this is set, cancel() only leaves a mark in m_cancelled. Each way out of the start
    // clears it: refuse, endUnsubmitted, beginRunning and the case in prepare with nothing to run.
    m_starting = true;
    m_cancelled = false;
    m_jobId.clear();
    const QString missing = missingCommandsReason();
    if (!missing.isEmpty()) {
        // Never from inside this call: the caller may still be connecting.
        QTimer::singleShot(0, this, [this, missing] { refuse(missing); });
        return;
    }
    runSlurm(QStringLiteral("scontrol"), {QStringLiteral("ping")}, 20000,
             [this, search, queries, destination](const SlurmAnswer &ping) {
                 // Looked at before the cancel, so a controller that does not answer is told as a
                 // refusal even when the batch was cancelled meanwhile.
                 const QString down = pingReason(ping);
                 if (!down.isEmpty())
                     refuse(down);
                 else if (m_cancelled)
                     endUnsubmitted();
                 else
                     prepare(search, queries, destination);
             });
}

// Ends a start with refused() alone; finished() does not follow. It may be called before the
// staging folder exists, as removeStaging then does nothing.
void SlurmBatch::refuse(const QString &message)
{
    removeStaging();
    m_starting = false;
    Q_EMIT refused(message);
}

void SlurmBatch::endUnsubmitted()
{
    // Cancelled before anything reached Slurm.
    removeStaging();
    m_starting = false;
    m_clock.start();
    Q_EMIT finished();
}

void SlurmBatch::prepare(const BatchSettings &search, const QList<BatchQuery> &queries,
                         const QString &destination)
{
    const QString base = m_settings.workFolder.isEmpty() ? destination : m_settings.workFolder;
    if (!QFileInfo(base).isDir())
        return refuse(
            QStringLiteral("The work folder %1 does not exist. Nothing was submitted.").arg(base));
    QTemporaryDir staging(QDir(base).absoluteFilePath(QStringLiteral(".seqdock-batch-XXXXXX")));
    if (!staging.isValid())
        return refuse(QStringLiteral("Cannot create a folder in the work folder %1: %2. Nothing "
                                     "was submitted.")
                          .arg(base, staging.errorString()));
    // Until here an early return deletes the folder by itself. From now on it must outlive this
    // function, because the tasks read their lists from it, and removeStaging is what deletes it.
    staging.setAutoRemove(false);
    m_staging = staging.path();
    m_queries = queries;
    // Kept apart from the list's size, because startResults appends the queries that need only a
    // result to m_queries.
    m_reportCount = int(queries.size());
    m_search = search;
    // All counts and sets are reset before the loop below, which already calls fail() for queries
    // without a report name.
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
    m_pollTrouble.clear();
    m_squeueClock.invalidate();

    QDir dir(m_staging);
    // A reports folder is needed only with a work folder set; without one the tasks write straight
    // to the final paths, as taskReport tells.
    if ((!m_settings.workFolder.isEmpty() && !dir.mkpath(QStringLiteral("reports"))) ||
        !dir.mkpath(QStringLiteral("logs")))
        return refuse(QStringLiteral("Cannot write into the work folder %1. Nothing was submitted.")
                          .arg(base));

    // Queries that cannot run fail now; the others are cut into chunks sized by their letters
    // (about equal sizes, list order, one report name in one chunk), one chunk per task,
    // searched in rounds (clusterRoundLetters), so reports reach the destination every few
    // seconds and a cancel keeps every round that ended.
    QList<qint64> costs;
    qint64 letters = 0;
    QSet<QString> reports;
    for (int i = 0; i < m_queries.size(); ++i) {
        if (m_queries[i].report.isEmpty())
            fail(i, QStringLiteral("no usable report name"));
        // Every query gets a cost, even one without a report, since planBatchChunks looks costs up
        // by query index. The file size in bytes stands for the letters, and only queries with a
        // report add to the sum. Two queries of 300 and 500 bytes with one report path give 800
        // letters but one report, as they must share a chunk.
        costs.append(QFileInfo(QDir(m_appDir).absoluteFilePath(m_queries[i].query)).size());
        if (!m_queries[i].report.isEmpty()) {
            reports.insert(m_queries[i].report);
            letters += costs.last();
        }
    }
    // An array at Slurm's largest size takes no more chunks for the letters' bound.
    const int chunks = clusterChunkCount(letters, int(reports.size()), m_settings);
    const QList<QList<qsizetype>> plan = planBatchChunks(
        m_queries, costs, chunks, chunks >= 1000 ? 0 : clusterChunkLetters(m_settings));
    if (plan.isEmpty() && (!m_keepResults || m_extraResults.isEmpty())) {
        removeStaging();
        m_starting = false;
        m_clock.start();
        m_reportsDone = true;
        // With nothing to run the signals still come in the order of a real batch, so a listener
        // needs no special case.
        Q_EMIT submitted();
        Q_EMIT reportsFinished();
        Q_EMIT finished();
        return;
    }
    if (plan.isEmpty()) {
        // Only results to search: the reports are done already.
        beginRunning();
        // arrayEnded finds m_resultsPhase still false, so it announces the reports and starts the
        // results array just as after a real array of reports.
        QTimer::singleShot(0, this, [this] {
            if (m_running && !m_cancelled)
                arrayEnded();
        });
        return;
    }

    m_base = base;
    // The lists and the script must be complete before sbatch is called, since a task may start at
    // once.
    const QString unwritable = writeArray(plan, false);
    if (!unwritable.isEmpty())
        return refuse(unwritable);
    submitArray(false, [this](const QString &notTaken) {
        if (!notTaken.isEmpty())
            return refuse(notTaken);
        beginRunning();
        // cancel() returns early while m_cancelled is set or m_running is not, hence beginRunning
        // first and the flag cleared before the call.
        if (m_cancelled) {
            m_cancelled = false; // the array is there now: cancel it as any other
            cancel();
        }
        QTimer::singleShot(0, this, &SlurmBatch::poll);
    });
}

void SlurmBatch::beginRunning()
{
    m_starting = false;
    m_running = true;
    m_clock.start();
    m_timer.start();
    Q_EMIT submitted();
}

// Prepares the files of one array and starts its bookkeeping afresh, for the reports and again for
// the results. The plan holds indices into m_queries. An empty return means success, any other
// text is the reason for the user.
QString SlurmBatch::writeArray(const QList<QList<qsizetype>> &plan, bool results)
{
    QDir dir(m_staging);
    const QString logs = results ? QStringLiteral("results-logs") : QStringLiteral("logs");
    if (!dir.mkpath(logs))
        return QStringLiteral("Cannot write into the work folder %1. Nothing was submitted.")
            .arg(m_base);
    m_taskCount = int(plan.size());
    m_taskQueries.clear();
    m_endedTasks.clear();
    m_requeueOff.clear();
    // poll compares this set with the queries of the current array, so it must start empty.
    // Queries that failed in prepare stay counted in m_failed, and as no chunk holds them they are
    // not counted twice.
    m_settled.clear();
    m_chunkReasons.clear();
    m_tasksRunning = m_tasksPending = 0;
    for (int task = 0; task < m_taskCount; ++task) {
        QList<int> chunk;
        QList<tools::ChunkQuery> list;
        for (qsizetype query : plan[task]) {
            // The position in this list is the number the status lines use. With plan[1] = {4, 7},
            // status 1 of task 1 means query 7, so m_taskQueries and the chunk list must keep the
            // same order.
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
                                           m_keepResults, results, clusterRoundLetters(m_settings))
                               .toLocal8Bit()))
        return QStringLiteral("Cannot write into the work folder %1. Nothing was submitted.")
            .arg(m_base);

    return {};
}

// Submits the files writeArray left in the staging folder. done gets an empty text once m_jobId
// names the new array, else the reason; m_jobId then keeps its former value.
void SlurmBatch::submitArray(bool results, std::function<void(const QString &)> done)
{
    QDir dir(m_staging);
    const QString logs = results ? QStringLiteral("results-logs") : QStringLiteral("logs");
    const QString script =
        dir.filePath(results ? QStringLiteral("results.sh") : QStringLiteral("array.sh"));
    runSlurm(
        QStringLiteral("sbatch"),
        sbatchArguments(m_settings, m_taskCount, script, dir.filePath(logs),
                        results ? QStringLiteral("seqdock-results")
                                : QStringLiteral("seqdock-batch")),
        60000,
        [this, done = std::move(done)](const SlurmAnswer &sbatch) {
            // Exit code 0 alone is not enough: without an id the array could be neither asked
            // about nor cancelled.
            const std::optional<QString> id =
                sbatch.exitCode == 0 ? parseSbatchJobId(sbatch.out) : std::nullopt;
            if (!id) {
                QString said = firstLine(sbatch.err);
                if (said.isEmpty())
                    said = firstLine(sbatch.out);
                done(QStringLiteral("sbatch did not take the batch: %1 Nothing was "
                                    "submitted.")
                         .arg(said.isEmpty() ? QStringLiteral("no job id.") : said));
                return;
            }
            m_jobId = *id;
            // Makes the next poll ask squeue at once and not wait out the second since the last
            // array's question.
            m_squeueClock.invalidate();
            done({});
        },
        m_staging);
}

// Returns true once sbatch has been asked, and the callback then carries the batch on or finishes
// it. False means that nothing is wanted or the files could not be written, and arrayEnded
// finishes at once.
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
        // A later query takes over the place of an earlier one with the same report: if queries 2
        // and 5 both write a.htm, the slot made for 2 now points to 5 and one result is searched.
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
        // Appended to m_queries because settle and taskReport know a query only by its index
        // there.
        m_queries.append(extra);
        want(m_queries.size() - 1);
    }
    if (wanted.isEmpty())
        return false;
    QList<QList<qsizetype>> plan =
        planBatchChunks(wanted, costs, clusterTaskCount(int(wanted.size()), m_settings));
    // The plan counts within wanted, while the tasks need indices into m_queries. With index = {0,
    // 3, 4} a chunk {1, 2} becomes {3, 4}.
    for (QList<qsizetype> &chunk : plan)
        for (qsizetype &k : chunk)
            k = index.at(k);
    m_resultsPhase = true;
    m_resultsTotal = int(wanted.size());
    const auto notSubmitted = [this](const QString &why) {
        // The reports stay; their results are missing, as a run again would find.
        m_pollTrouble = why;
        // Counting all of them as failed brings the progress to its total, though no task ran.
        m_resultsFailed = m_resultsTotal;
    };
    const QString unwritable = writeArray(plan, true);
    if (!unwritable.isEmpty()) {
        notSubmitted(unwritable);
        return false;
    }
    // Slurm is not asked about the array until sbatch has named it.
    m_submitting = true;
    submitArray(true, [this, notSubmitted](const QString &notTaken) {
        m_submitting = false;
        if (!notTaken.isEmpty()) {
            notSubmitted(notTaken);
            finish();
            return;
        }
        m_resultsClock.start();
        // As after the first array: the mark is cleared so that cancel() does not return early but
        // calls scancel for the new id.
        if (m_cancelled) {
            m_cancelled = false;
            cancel();
        }
        QTimer::singleShot(0, this, &SlurmBatch::poll);
    });
    return true;
}

// Reached once the array has no task left. After the reports it may start the results array and
// return with the batch still running; otherwise it finishes.
void SlurmBatch::arrayEnded()
{
    if (!m_resultsPhase) {
        // The reports' last count is told before the results' progress follows it.
        Q_EMIT progressChanged();
        if (!m_cancelled) {
            m_reportsDone = true;
            Q_EMIT reportsFinished();
        }
        // A slot of reportsFinished() may have cancelled the batch, so the flags are read again.
        // startResults comes last in the condition because it submits.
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
    // The results are timed by their own clock, or the time spent on the reports would swell their
    // estimate.
    const qint64 phaseMs =
        m_resultsPhase && m_resultsClock.isValid() ? m_resultsClock.elapsed() : p.elapsedMs;
    // Average time per settled query times those left: 10 of 40 settled after 60000 ms gives 60000
    // * 30 / 10 = 180000 ms. With none settled the value stays -1, which also avoids a division by
    // zero.
    if (settled > 0)
        p.leftMs = phaseMs * (p.total - settled) / settled;
    return p;
}

void SlurmBatch::cancel()
{
    if (m_starting) {
        // Before the array is there: it is cancelled as soon as sbatch has named it, or never
        // submitted when that is still to come.
        m_cancelled = true;
        return;
    }
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    if (m_submitting)
        return; // the results' array is cancelled once sbatch has named it
    runSlurm(QStringLiteral("scancel"), {m_jobId}, 10000, [this](const SlurmAnswer &scancel) {
        if (scancel.exitCode != 0)
            m_pollTrouble = QStringLiteral("scancel: ") + firstLine(scancel.err);
        // The batch does not end here but in the usual way, when squeue no longer lists its tasks.
        // The set m_cancelled lets poll ask without the one-second wait.
        poll();
    });
}

QString SlurmBatch::taskReport(int query) const
{
    if (m_settings.workFolder.isEmpty())
        return m_queries[query].report;
    // Numbered by query and not named after the report, so queries whose reports share a file name
    // in different folders do not collide here.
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
    // Status logs are read again and again, so a query already settled must not be counted a
    // second time.
    if (m_settled.contains(query))
        return;
    m_settled.insert(query);
    ++m_failed;
    const BatchQuery &q = m_queries[query];
    // A query without a report path is listed under its query file, as it has no other name to
    // show.
    m_failures.insert(q.report.isEmpty() ? q.query : q.report, reason);
}

// Gives a query its final state in the current array, once. An empty failure means that the tool
// reported success; a file that then cannot be moved into place still makes the query a failed
// one.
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
            // Without a work folder both paths are the same and there is nothing to move.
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
        // startResults later searches results for the queries in this set only.
        m_reported.insert(query);
        ++m_done;
    }
}

// Reads a task's whole output each time; settle ignores what is already known. A log that cannot
// be opened is passed over, as a task still waiting has none.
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
    // One question at a time: m_asking also stays set while endTasks asks how tasks ended, so that
    // squeue does not hand it the same tasks again.
    if (m_asking || m_submitting)
        return;
    // squeue once a second spares the controller; at once when every query has its status,
    // as the tasks are then ending.
    qsizetype inArray = 0;
    for (const QList<int> &task : std::as_const(m_taskQueries))
        inArray += task.size();
    // A query counts as reported when it is settled or its failure reason is noted. In an array of
    // 30 queries, 28 settled and 2 with a reason are enough to ask squeue without waiting.
    const bool allReported = m_settled.size() + m_chunkReasons.size() >= inArray;
    if (m_squeueClock.isValid() && m_squeueClock.elapsed() < 1000 && !allReported && !m_cancelled)
        return;
    m_squeueClock.start();
    m_asking = true;
    runSlurm(QStringLiteral("squeue"), squeueArguments(m_jobId), 0,
             [this](const SlurmAnswer &answer) { onSqueueFinished(answer); });
}

void SlurmBatch::onSqueueFinished(const SlurmAnswer &answer)
{
    m_asking = false;
    // An answer that comes after the batch has ended (cancelled between its arrays).
    if (!m_running)
        return;
    // Tasks missing from this map are taken as ended. It stays empty when the controller no longer
    // knows the job, which ends every remaining task.
    QMap<int, QString> active;
    if (answer.exitCode == 0) {
        active = parseSqueueTasks(answer.out);
        m_pollTrouble.clear();
    } else if (answer.err.contains("Invalid job id")) {
        // The controller has forgotten the array: every task has ended.
        m_pollTrouble.clear();
    } else {
        // Here the tasks' states are unknown. Going on with an empty map would end them all, so
        // the trouble is shown and a later poll asks again.
        m_pollTrouble =
            QStringLiteral("squeue: ") +
            (answer.err.isEmpty() ? QStringLiteral("did not answer") : firstLine(answer.err));
        Q_EMIT progressChanged();
        return;
    }
    if (answer.exitCode == 0)
        requeueOnlyOnce(parseRequeuedTasks(answer.out));
    m_tasksRunning = 0;
    m_tasksPending = 0;
    for (const QString &state : std::as_const(active)) {
        if (state == QStringLiteral("PENDING"))
            ++m_tasksPending;
        else
            ++m_tasksRunning;
    }
    QList<int> ended;
    // With four tasks, squeue listing 1 and 3, and task 0 ended before, only task 2 is new here.
    for (int task = 0; task < m_taskCount; ++task)
        if (!active.contains(task) && !m_endedTasks.contains(task))
            ended.append(task);
    endTasks(ended);
}

void SlurmBatch::requeueOnlyOnce(const QList<int> &requeued)
{
    // A task back in the queue after its node failed waits out Slurm's credential lifetime
    // (two minutes by default) before it starts again: time enough to turn requeueing off.
    const QString jobId = m_jobId;
    for (int task : requeued) {
        if (m_requeueOff.contains(task))
            continue;
        // Marked before the answer comes, or the next squeue answer would send the same update
        // again.
        m_requeueOff.insert(task);
        runSlurm(QStringLiteral("scontrol"), noRequeueArguments(jobId, task), 10000,
                 [this, jobId, task](const SlurmAnswer &update) {
                     // By now the results array may have taken over m_jobId. The task number would
                     // then mean another task, so the answer is dropped.
                     if (update.exitCode == 0 || jobId != m_jobId)
                         return;
                     // Asked again at the next look at squeue.
                     m_requeueOff.remove(task);
                     m_pollTrouble = QStringLiteral("scontrol update: ") +
                                     (update.err.isEmpty() ? QStringLiteral("did not answer")
                                                           : firstLine(update.err));
                 });
    }
}

void SlurmBatch::afterTasksEnded()
{
    // The common way out for tasks that settled at once and those Slurm was asked about. Left set,
    // this flag would keep poll from asking squeue again.
    m_asking = false;
    if (!m_running)
        return;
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
        // A query whose tool reported a failure is not settled yet either, only noted in
        // m_chunkReasons, so its task also gets Slurm's word.
        for (int query : m_taskQueries[task])
            if (!m_settled.contains(query)) {
                short_.append(task);
                break;
            }
    }
    if (short_.isEmpty())
        return afterTasksEnded();

    // Slurm's word on how those tasks ended: the controller while it remembers them, else the
    // accounting database where there is one. No squeue meanwhile: their queries are not
    // settled yet.
    m_asking = true;
    runSlurm(QStringLiteral("scontrol"),
             {QStringLiteral("show"), QStringLiteral("job"), QStringLiteral("-o"), m_jobId}, 10000,
             [this, short_](const SlurmAnswer &shown) {
                 const QMap<int, TaskEnd> ends = parseScontrolJobs(shown.out);
                 bool askAccounting = false;
                 // One task the controller no longer describes is enough to ask the accounting
                 // database.
                 for (int task : short_)
                     askAccounting = askAccounting || !ends.contains(task);
                 if (!askAccounting)
                     return settleShortTasks(short_, ends);
                 runSlurm(QStringLiteral("sacct"),
                          {QStringLiteral("-n"), QStringLiteral("-P"), QStringLiteral("-X"),
                           QStringLiteral("-j"), m_jobId, QStringLiteral("-o"),
                           QStringLiteral("JobID,State,ExitCode,Reason")},
                          10000, [this, short_, ends](const SlurmAnswer &accounting) {
                              QMap<int, TaskEnd> all = ends;
                              const QMap<int, TaskEnd> accounted = parseSacctJobs(accounting.out);
                              // The controller's word stands where both know a task; accounting
                              // only fills the gaps.
                              for (auto it = accounted.begin(); it != accounted.end(); ++it)
                                  if (!all.contains(it.key()))
                                      all.insert(it.key(), it.value());
                              settleShortTasks(short_, all);
                          });
             });
}

void SlurmBatch::settleShortTasks(const QList<int> &tasks, const QMap<int, TaskEnd> &ends)
{
    // The batch may have ended while Slurm was being asked, and its logs are then gone.
    if (m_running) {
        for (int task : tasks) {
            const QString slurm =
                ends.contains(task) ? ends.value(task).text() : QStringLiteral("the task ended");
            const QString said = lastLine(logPath(task, "err"));
            for (int query : m_taskQueries[task]) {
                // The query's own reason comes first, else the last line of the task's error log.
                // Without word from Slurm that gives "the task ended: " and the reason. Queries
                // already settled pass through settle unchanged.
                const QString why = m_chunkReasons.value(query, said);
                settle(query, why.isEmpty() ? slurm : slurm + QStringLiteral(": ") + why);
            }
        }
    }
    afterTasksEnded();
}

void SlurmBatch::finish()
{
    m_timer.stop();
    // Cleared before the signals, so their slots and any late Slurm answer see a batch that has
    // ended. finished() comes last, after the staging folder is gone.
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
    // The cleared path makes a second call do nothing, as when the destructor follows finish().
    m_staging.clear();
}

} // namespace seqdock
