// The batch job: chunks of queries run side by side, one single-threaded BLAST+ search each,
// so every core works and each process's start-up is shared by the queries of its chunk.
#include "batch/batchjob.h"

#include "app/launcher.h"
#include "tools/resultfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>

namespace seqdock
{

namespace
{

// What a query costs beyond its residues: its part of the search's fixed work.
constexpr qint64 kQueryBaseCost = 256;

// Rounds to the nearest second before choosing the form, so 3599500 ms becomes 3600 s and shows as
// 1:00:00, not 59:60. Below an hour the minutes are not padded: 61000 ms gives 1:01.
QString clockText(qint64 ms)
{
    const qint64 s = (ms + 500) / 1000;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// What a chunk ended before it finished writing leaves: the report and its result.
void removePartial(const QString &report)
{
    QFile::remove(tools::partialReportPath(report));
    QFile::remove(tools::partialReportPath(tools::resultFilesFor(report).json));
}

} // namespace

// Splits the queries into runs of roughly equal cost. Four queries of cost 300 in two chunks:
// after the second one sum is 600, and 600 * 2 reaches 1200 * 1, so {0, 1} is closed and {2, 3} is
// left for the end. Queries without a report path are in no chunk; start() settles those as
// failed.
QList<QList<qsizetype>> planBatchChunks(const QList<BatchQuery> &queries,
                                        const QList<qint64> &costs, int chunks, qint64 maxCost)
{
    // Units: the queries sharing one report path, kept together.
    QList<QList<qsizetype>> units;
    QHash<QString, qsizetype> unitOf;
    qint64 total = 0;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        if (queries.at(i).report.isEmpty())
            continue;
        const auto found = unitOf.constFind(queries.at(i).report);
        if (found == unitOf.constEnd()) {
            unitOf.insert(queries.at(i).report, units.size());
            units.append(QList<qsizetype>{i});
        } else {
            units[*found].append(i);
        }
        total += costs.value(i, 0);
    }
    QList<QList<qsizetype>> plan;
    if (units.isEmpty())
        return plan;
    // The early return above matters here: with no units the upper bound would lie below the lower
    // one, which std::clamp does not allow.
    const qsizetype wanted = std::clamp<qsizetype>(chunks, 1, units.size());
    // Contiguous runs of units, each closed once it reaches its share of the cost so far.
    qint64 sum = 0;
    qint64 currentCost = 0;
    QList<qsizetype> current;
    for (qsizetype u = 0; u < units.size(); ++u) {
        qint64 unitCost = 0;
        for (qsizetype i : std::as_const(units.at(u)))
            unitCost += costs.value(i, 0);
        // The cap is tested before the unit is added, so a chunk exceeds maxCost only when a
        // single unit does so by itself. Chunks closed here count towards the plan too, which can
        // therefore grow past the wanted number; a maxCost of 0 or less turns the cap off.
        if (maxCost > 0 && !current.isEmpty() && currentCost + unitCost > maxCost) {
            std::sort(current.begin(), current.end());
            plan.append(current);
            current.clear();
            currentCost = 0;
        }
        current.append(units.at(u));
        sum += unitCost;
        currentCost += unitCost;
        const qsizetype unitsLeft = units.size() - u - 1;
        const qsizetype chunksLeft = wanted - plan.size() - 1;
        // Compares the running sum with the cumulative share, multiplied out so that no division
        // rounds. An expensive early unit thus uses up part of the later shares: with costs 500,
        // 100, 100, 100 and two chunks, 500 * 2 exceeds 800, so the first query gets a chunk to
        // itself.
        const bool shareReached = sum * wanted >= total * (plan.size() + 1);
        // The second test keeps one unit for each chunk still wanted. With costs 1, 1, 10 and
        // three chunks the first share is not reached (3 against 12), but two units are left for
        // two chunks, so the chunk is closed anyway. The last wanted chunk is not closed here; it
        // takes the remainder.
        if (chunksLeft > 0 && (shareReached || unitsLeft == chunksLeft)) {
            // Joined units can interleave: for reports A, B, A the units are {0, 2} and {1}, and
            // sorting turns 0, 2, 1 back into the order of the queries.
            std::sort(current.begin(), current.end());
            plan.append(current);
            current.clear();
            currentCost = 0;
        }
    }
    if (!current.isEmpty()) {
        std::sort(current.begin(), current.end());
        plan.append(current);
    }
    return plan;
}

// The setting can only lower the number of cores. On a machine with 8, "4" gives 4, "16" gives 8,
// and "0" or "abc" also gives 8.
int batchCores(const QString &setting)
{
    const int cores = qMax(1, QThread::idealThreadCount());
    bool ok = false;
    const int asked = setting.trimmed().toInt(&ok);
    if (!ok || asked < 1)
        return cores;
    return qMin(asked, cores);
}

BatchJob::BatchJob(const QString &appDir, const BatchSettings &settings, QList<BatchQuery> queries,
                   int cores, const QString &workParent, QObject *parent)
    : QObject(parent), m_appDir(appDir), m_settings(settings), m_queries(std::move(queries)),
      m_cores(qMax(1, cores)), m_workParent(workParent)
{
    // Twice a second progressChanged is emitted without any query having settled, so a display of
    // the elapsed time keeps moving during long searches.
    m_tick.setInterval(500);
    connect(&m_tick, &QTimer::timeout, this, &BatchJob::progressChanged);
}

BatchJob::~BatchJob()
{
    // A job that is not running has no chunks to end, and finish() has already removed the scratch
    // folder of one that ran.
    if (!m_running)
        return;
    // The handles end their programs as they go, synchronously; what those left half-written
    // goes after them.
    m_cancelled = true;
    // The list is emptied first, so a signal that arrives while a launcher is being deleted finds
    // no entry in readStatus or chunkEnded and is ignored.
    const QList<Running> running = std::exchange(m_runningChunks, {});
    for (const Running &run : running)
        delete run.launcher;
    for (const Running &run : running)
        removeUnfinished(run);
    if (!m_workDir.isEmpty())
        QDir(m_workDir).removeRecursively();
}

BatchJob::Progress BatchJob::progress() const
{
    Progress p;
    p.total = int(m_queries.size());
    p.done = m_done;
    p.failed = m_failed;
    p.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    // Assumes the remaining cost goes at the pace of the settled cost, failures included: 60 s for
    // 1000 of 4000 leaves 60 * 3000 / 1000 = 180 s. Until some cost has settled, leftMs keeps its
    // default, which also avoids dividing by zero.
    if (m_settledCost > 0 && m_totalCost > 0)
        p.leftMs = p.elapsedMs * (m_totalCost - m_settledCost) / m_settledCost;
    return p;
}

BatchJob::Progress BatchJob::resultsProgress() const
{
    // The elapsed time is that of the whole job, while the estimate uses the clock that startNext
    // starts with the first results chunk. Until the reports are done, more results may be queued
    // and the total cost may still grow, so no estimate is made.
    Progress p;
    p.total = m_resultsWanted;
    p.done = m_resultsDone;
    p.failed = m_resultsFailed;
    p.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    // Estimated from the results' own pace once the reports no longer add to them.
    if (m_reportsDone && m_resultsSettledCost > 0 && m_resultsClock.isValid())
        p.leftMs = m_resultsClock.elapsed() * (m_resultsTotalCost - m_resultsSettledCost) /
                   m_resultsSettledCost;
    return p;
}

QString BatchJob::progressText(const Progress &p)
{
    // With 3 done, 1 failed, 10 in total, 65000 ms elapsed and 97500 ms left this reads "3 of 10
    // done, 1 failed; 1:05 elapsed, about 1:38 left". A negative leftMs means there is no estimate
    // yet, and the last part is dropped once all queries have settled.
    QString text = QStringLiteral("%1 of %2 done, %3 failed; %4 elapsed")
                       .arg(p.done)
                       .arg(p.total)
                       .arg(p.failed)
                       .arg(clockText(p.elapsedMs));
    if (p.done + p.failed < p.total)
        text += p.leftMs < 0 ? QStringLiteral(", estimating the time left")
                             : QStringLiteral(", about %1 left").arg(clockText(p.leftMs));
    return text;
}

QString BatchJob::resultsProgressText(const Progress &p)
{
    return QStringLiteral("Results: ") + progressText(p);
}

namespace
{
// Both the writer of a list and the launch that reads it get the path from here, so they must pass
// the same kind and index. Index 0 of kind "chunk" gives chunk-0001; the kind keeps report and
// results lists apart in the one folder.
QString chunkListPath(const QString &workDir, const char *kind, qsizetype index)
{
    return workDir + QStringLiteral("/%1-%2")
                         .arg(QLatin1String(kind))
                         .arg(index + 1, 4, 10, QLatin1Char('0'));
}
} // namespace

void BatchJob::start()
{
    Q_ASSERT(!m_running);
    m_running = true;
    m_cancelled = false;
    m_reportsDone = false;
    m_clock.start();
    m_resultsClock.invalidate();
    m_state = QList<State>(m_queries.size(), State::Pending);
    m_costs.clear();
    m_totalCost = 0;
    // The job's own queries come first and the extra ones after them, so an index into m_queries
    // names the same query in m_resultQueries. chunkEnded relies on this when it hands report
    // indexes to queueResults.
    m_resultQueries = m_queries;
    m_resultQueries.append(m_extraResults);
    QList<qint64> resultCosts;
    for (const BatchQuery &q : std::as_const(m_resultQueries)) {
        const QFileInfo info(QDir(m_appDir).absoluteFilePath(q.query));
        // The size of the query file stands in for its residues; a file of 1000 bytes costs 1256,
        // and a missing one still costs 256.
        resultCosts << kQueryBaseCost + (info.isFile() ? info.size() : 0);
    }
    for (qsizetype i = 0; i < m_queries.size(); ++i) {
        m_costs << resultCosts.at(i);
        m_totalCost += resultCosts.at(i);
    }
    m_resultState = QList<State>(m_resultQueries.size(), State::Pending);
    m_resultWanted = QList<bool>(m_resultQueries.size(), false);
    m_resultChunks.clear();
    m_readyResults.clear();
    m_resultsWanted = m_resultsDone = m_resultsFailed = 0;
    m_resultsSettledCost = m_resultsTotalCost = 0;
    // Needs m_costs filled, since plannedChunks reads it as well.
    m_chunks = planBatchChunks(m_queries, m_costs, plannedChunks());
    // These queries are in no chunk, so no status line and no chunk end would ever settle them,
    // and done plus failed would stay below the total.
    for (qsizetype i = 0; i < m_queries.size(); ++i) {
        if (m_queries.at(i).report.isEmpty())
            settle(i, false);
    }

    // The chunk lists live in a scratch folder of their own, so the end removes them all.
    const QString stamp = QStringLiteral("batch-%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(quintptr(this), 0, 16);
    // The process id separates programs sharing the parent folder, and the object's address
    // separates jobs living at the same time in one program.
    m_workDir = QDir(m_workParent).absoluteFilePath(stamp);
    QString error;
    bool ready = QDir().mkpath(m_workDir);
    for (qsizetype c = 0; ready && c < m_chunks.size(); ++c) {
        QList<tools::ChunkQuery> list;
        for (qsizetype i : std::as_const(m_chunks.at(c)))
            list.append({m_queries.at(i).query, m_queries.at(i).report});
        ready = tools::writeChunkList(chunkListPath(m_workDir, "chunk", c), list, &error);
    }
    if (!ready) {
        // Nothing can run without its list.
        for (qsizetype i = 0; i < m_queries.size(); ++i)
            settle(i, false);
        // Leaves startNext nothing to start, so the job ends through the timer below. Queries
        // settled earlier are not counted twice, because settle ignores them.
        m_nextChunk = m_chunks.size();
    } else {
        m_nextChunk = 0;
        // The missing results wait for the reports like the others.
        if (m_keepResults && !m_extraResults.isEmpty()) {
            QList<BatchQuery> extras;
            QList<qint64> extraCosts;
            for (qsizetype k = 0; k < m_extraResults.size(); ++k) {
                extras << m_extraResults.at(k);
                extraCosts << resultCosts.at(m_queries.size() + k);
            }
            // The plan counts the extra queries from 0, so its indexes are moved behind the job's
            // own queries before queueing: with 10 queries, extra 0 becomes 10.
            const QList<QList<qsizetype>> plan =
                planBatchChunks(extras, extraCosts, m_cores * m_chunksPerCore);
            for (QList<qsizetype> chunk : plan) {
                for (qsizetype &i : chunk)
                    i += m_queries.size();
                queueResults(chunk);
            }
        }
    }
    m_tick.start();
    startNext();
    if (m_runningChunks.isEmpty()) {
        // Deferred to the event loop so that finished is not emitted from inside start(). If
        // cancel() ends the job before then, finish() sees that it is no longer running and
        // returns.
        QTimer::singleShot(0, this, &BatchJob::finish);
    } else if (runningOf(false) == 0) {
        // Only results to search: the reports are done already.
        QTimer::singleShot(0, this, [this] {
            // Checked again because a chunk may have ended, or the job been cancelled, before the
            // timer fired; reportsFinished must not be emitted a second time.
            if (m_running && !m_cancelled && !m_reportsDone) {
                m_reportsDone = true;
                Q_EMIT reportsFinished();
            }
        });
    }
}

// Takes the larger of the number the cores ask for and the letters divided by m_chunkLetters,
// rounded up. With 4 cores, 2 chunks a core, 9500 letters and 1000 a chunk that is max(8, 10) =
// 10. planBatchChunks lowers it again when there are fewer units.
int BatchJob::plannedChunks() const
{
    const int least = m_cores * m_chunksPerCore;
    if (m_chunkLetters <= 0)
        return least;
    qint64 letters = 0;
    for (qsizetype i = 0; i < m_queries.size(); ++i) {
        // Taking the base cost off again leaves the file size that start() added to it.
        if (!m_queries.at(i).report.isEmpty())
            letters += m_costs.at(i) - kQueryBaseCost;
    }
    return int(qMax<qint64>(least, (letters + m_chunkLetters - 1) / m_chunkLetters));
}

int BatchJob::runningOf(bool results) const
{
    return int(std::count_if(m_runningChunks.cbegin(), m_runningChunks.cend(),
                             [results](const Running &r) { return r.results == results; }));
}

// Takes indexes into m_resultQueries and turns those not queued before into one results chunk. It
// starts nothing itself; the chunk waits in m_readyResults until startNext has a free core.
void BatchJob::queueResults(const QList<qsizetype> &queries)
{
    QList<qsizetype> wanted;
    for (qsizetype i : queries) {
        if (m_resultQueries.at(i).report.isEmpty() || m_resultWanted.at(i))
            continue;
        m_resultWanted[i] = true;
        ++m_resultsWanted;
        const QFileInfo info(QDir(m_appDir).absoluteFilePath(m_resultQueries.at(i).query));
        m_resultsTotalCost += kQueryBaseCost + (info.isFile() ? info.size() : 0);
        wanted << i;
    }
    if (wanted.isEmpty())
        return;
    // This number names both the entry in m_resultChunks and the list file. The entry is added
    // even if writing the list fails, so later numbers still match.
    const qsizetype c = m_resultChunks.size();
    m_resultChunks.append(wanted);
    QList<tools::ChunkQuery> list;
    for (qsizetype i : std::as_const(wanted))
        list.append({m_resultQueries.at(i).query, m_resultQueries.at(i).report});
    QString error;
    if (!tools::writeChunkList(chunkListPath(m_workDir, "results", c), list, &error)) {
        // A chunk without its list never becomes ready, so its queries are settled as failed here;
        // otherwise the results would wait for them for ever.
        for (qsizetype i : std::as_const(wanted))
            settleResult(i, false);
        return;
    }
    m_readyResults.append(c);
}

Launcher *BatchJob::makeChunk(const QString &list, bool results)
{
    ToolCommand line = batchChunkCommand(m_settings, list);
    if (results)
        line.arguments.prepend(QStringLiteral("--results"));
    LaunchRequest launch = LaunchRequest::fromCommand(line, m_appDir);
    // The variable is either set or put on the unset list, never just left alone, as a value in
    // this program's own environment might otherwise reach the chunk. The round letters below are
    // handled alike.
    if (m_keepResults)
        launch.environment.insert(QLatin1String(tools::kKeepResultsVariable), QStringLiteral("1"));
    else
        launch.unsetEnvironment.append(QLatin1String(tools::kKeepResultsVariable));
    if (m_roundLetters > 0)
        launch.environment.insert(QLatin1String(tools::kRoundLettersVariable),
                                  QString::number(m_roundLetters));
    else
        launch.unsetEnvironment.append(QLatin1String(tools::kRoundLettersVariable));
    // A results chunk only gets the processor time nothing else wants (its searches inherit
    // that), so the reports come as soon as without results.
    launch.idle = results;
    auto *launcher = new Launcher(std::move(launch), this);
    // The launcher's pointer is the key by which both handlers find their entry in
    // m_runningChunks, so the caller must add that entry before it starts the launcher.
    connect(launcher, &Launcher::outputLine, this,
            [this, launcher](const QString &text) { readStatus(launcher, text); });
    connect(launcher, &Launcher::finished, this, [this, launcher] { chunkEnded(launcher); });
    return launcher;
}

void BatchJob::startNext()
{
    // Called from start() and after a chunk's end to fill the free cores. Report and results
    // chunks count together against m_cores, so with 4 cores and 3 report chunks still running,
    // one results chunk may join them.
    while (!m_cancelled && m_runningChunks.size() < m_cores && m_nextChunk < m_chunks.size()) {
        const qsizetype c = m_nextChunk++;
        Launcher *launcher = makeChunk(chunkListPath(m_workDir, "chunk", c), false);
        m_runningChunks.append({launcher, c, false});
        launcher->start();
        // This peak counts report chunks only; m_peakProcesses counts both kinds.
        m_peakRunning = qMax(m_peakRunning, runningOf(false));
        m_peakProcesses = qMax(m_peakProcesses, int(m_runningChunks.size()));
    }
    // The results only once the last report search has started, on the cores the reports
    // have left.
    while (!m_cancelled && m_nextChunk >= m_chunks.size() && m_runningChunks.size() < m_cores &&
           !m_readyResults.isEmpty()) {
        const qsizetype c = m_readyResults.takeFirst();
        if (!m_resultsClock.isValid())
            m_resultsClock.start();
        Launcher *launcher = makeChunk(chunkListPath(m_workDir, "results", c), true);
        m_runningChunks.append({launcher, c, true});
        launcher->start();
        m_peakProcesses = qMax(m_peakProcesses, int(m_runningChunks.size()));
    }
}

void BatchJob::readStatus(Launcher *launcher, const QString &text)
{
    const auto run = std::find_if(m_runningChunks.cbegin(), m_runningChunks.cend(),
                                  [launcher](const Running &r) { return r.launcher == launcher; });
    // Once cancelled, status lines are ignored, so the queries concerned stay Pending and
    // removeUnfinished clears their partial files.
    if (run == m_runningChunks.cend() || m_cancelled)
        return;
    // "done<TAB>index" or "failed<TAB>index" of a query of the chunk, in its list's order.
    const QList<qsizetype> &chunk =
        run->results ? m_resultChunks.at(run->chunk) : m_chunks.at(run->chunk);
    const QStringList fields = text.split(u'\t');
    bool ok = false;
    // The index is a position in the chunk, not a query number: for a chunk of queries 4, 7 and 9,
    // "done" with 2 settles query 9. A line without a usable index is skipped, while a valid index
    // with a word other than "done" counts as a failure.
    const qsizetype at = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : -1;
    if (!ok || at < 0 || at >= chunk.size())
        return;
    if (run->results)
        settleResult(chunk.at(at), fields.at(0) == QLatin1String("done"));
    else
        settle(chunk.at(at), fields.at(0) == QLatin1String("done"));
}

void BatchJob::settle(qsizetype query, bool done)
{
    // The first verdict stands. This keeps the counts and the settled cost right when the end of a
    // chunk or a failed start settles whatever is left.
    if (m_state.at(query) != State::Pending)
        return;
    m_state[query] = done ? State::Done : State::Failed;
    (done ? m_done : m_failed) += 1;
    m_settledCost += m_costs.value(query, 0);
    Q_EMIT progressChanged();
}

void BatchJob::settleResult(qsizetype query, bool done)
{
    if (m_resultState.at(query) != State::Pending)
        return;
    m_resultState[query] = done ? State::Done : State::Failed;
    (done ? m_resultsDone : m_resultsFailed) += 1;
    const QFileInfo info(QDir(m_appDir).absoluteFilePath(m_resultQueries.at(query).query));
    m_resultsSettledCost += kQueryBaseCost + (info.isFile() ? info.size() : 0);
    Q_EMIT progressChanged();
}

void BatchJob::chunkEnded(Launcher *launcher)
{
    const auto it = std::find_if(m_runningChunks.begin(), m_runningChunks.end(),
                                 [launcher](const Running &r) { return r.launcher == launcher; });
    if (it == m_runningChunks.end())
        return;
    // Copied because erasing the entry invalidates the iterator, and the chunk's number and kind
    // are still needed below.
    const Running run = *it;
    m_runningChunks.erase(it);
    launcher->deleteLater();
    if (m_cancelled) {
        removeUnfinished(run);
        if (m_runningChunks.isEmpty())
            finish();
        return;
    }
    if (run.results) {
        // Whatever the chunk did not report on has no result: it crashed or was ended.
        for (qsizetype i : std::as_const(m_resultChunks.at(run.chunk))) {
            if (m_resultState.at(i) == State::Pending) {
                QFile::remove(tools::partialReportPath(
                    tools::resultFilesFor(m_resultQueries.at(i).report).json));
                settleResult(i, false);
            }
        }
    } else {
        QList<qsizetype> reported;
        for (qsizetype i : std::as_const(m_chunks.at(run.chunk))) {
            if (m_state.at(i) == State::Pending) {
                removePartial(m_queries.at(i).report);
                settle(i, false);
            }
            // Of two queries with one report name only the later one's report stays.
            if (m_state.at(i) == State::Done)
                reported.append(i);
        }
        // Only queries whose report is done get a result search. They are queued before
        // m_reportsDone is set below, so the results' total is complete when resultsProgress
        // begins to estimate. Settling emits progressChanged, and a slot may have cancelled the
        // job meanwhile.
        if (m_keepResults && !m_cancelled)
            queueResults(reported);
    }
    if (!m_running || m_cancelled)
        return;
    // The reports are over when no report chunk is left to start and none is running; results
    // chunks may still be going.
    if (!m_reportsDone && m_nextChunk >= m_chunks.size() && runningOf(false) == 0) {
        m_reportsDone = true;
        Q_EMIT reportsFinished();
        if (!m_running || m_cancelled)
            return;
    }
    startNext();
    // With at least one core, startNext leaves the list empty only when neither reports nor
    // results are waiting, so the job is over.
    if (m_runningChunks.isEmpty() && m_running)
        finish();
}

void BatchJob::removeUnfinished(const Running &run)
{
    // Nothing half-written stays; the reports and results that were whole before stay.
    if (run.results) {
        for (qsizetype i : std::as_const(m_resultChunks.at(run.chunk))) {
            if (m_resultState.at(i) == State::Pending)
                QFile::remove(tools::partialReportPath(
                    tools::resultFilesFor(m_resultQueries.at(i).report).json));
        }
    } else {
        for (qsizetype i : std::as_const(m_chunks.at(run.chunk))) {
            if (m_state.at(i) == State::Pending)
                removePartial(m_queries.at(i).report);
        }
    }
}

void BatchJob::cancel()
{
    if (!m_running || m_cancelled)
        return;
    // Set before the launchers are told, so a chunk's end takes the cancelled path in chunkEnded
    // and starts nothing new. With chunks running, cancel() may return before the job has ended;
    // finished tells when it has.
    m_cancelled = true;
    // Each chunk's end removes what it left unfinished; the last one ends the job.
    for (const Running &run : std::as_const(m_runningChunks))
        run.launcher->cancel();
    if (m_runningChunks.isEmpty())
        finish();
}

void BatchJob::finish()
{
    // Several paths lead here, among them the timer in start(), the last chunk's end and cancel();
    // this test lets only the first of them end the job.
    if (!m_running)
        return;
    if (!m_reportsDone && !m_cancelled) {
        // Nothing ran at all: the reports are as done as they will be.
        m_reportsDone = true;
        Q_EMIT reportsFinished();
        // A slot of reportsFinished may have called cancel(), which ends the job from within when
        // nothing runs; going on would emit finished twice.
        if (!m_running)
            return;
    }
    // Cleared before the signals below, so a slot that calls cancel() from them has no effect.
    m_running = false;
    m_tick.stop();
    if (!m_workDir.isEmpty())
        QDir(m_workDir).removeRecursively();
    Q_EMIT progressChanged();
    Q_EMIT finished();
}

} // namespace seqdock
