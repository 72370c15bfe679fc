/*
 * Runs a batch of searches one after another, for stored sequences or for the files of a folder.
 * Both loops work out a report path, announce the query and pass a command to runQuery, which
 * clears the old report, runs the tool and counts the outcome. The stop flag is read between
 * queries, so the tally covers the queries reached.
 */
#include "search/batchjob.h"

#include "app/filepaths.h"
#include "search/queryfile.h"

#include <QFileInfo>

BatchJob::BatchJob(const AppPaths &paths, ToolRunner &runner, const BatchSettings &settings,
                   QObject *parent)
    : ToolJob(runner, parent), m_paths(paths), m_settings(settings)
{
}

BatchJob::Tally BatchJob::runQueries(const seqs &store, const QList<Query> &queries,
                                     const QString &destination)
{
    Tally tally;
    for (const Query &query : queries) {
        if (m_stopRequested)
            break;
        Q_EMIT queryStarted(QString::number(query.id));
        const QString report = isSafeReportName(query.name)
                                   ? batchReportPath(destination, query.name)
                                   : QString();
        // The empty path is tested first, so no query file is written for an unusable name.
        // runQuery is skipped here, so total is raised too and missing stays within it.
        if (report.isEmpty() || !WriteQueryFile(store, m_paths, query.id)) {
            ++tally.total;
            ++tally.missing;
            continue;
        }
        runQuery(batchSeqCommand(m_settings, query.id, report), report, tally);
    }
    return tally;
}

BatchJob::Tally BatchJob::runFolder(const QString &source, const QString &destination)
{
    Tally tally;
    for (const QFileInfo &file : batchSourceFiles(source)) {
        if (m_stopRequested)
            break;
        Q_EMIT queryStarted(file.fileName());
        const QString path = source + file.fileName();
        const QString title = GetFileTitle(path);
        const QString report
            = isSafeReportName(title) ? batchReportPath(destination, title) : QString();
        // With an unusable title the command carries an empty report path; runQuery counts it as
        // missing and returns before running it.
        runQuery(batchFileCommand(m_settings, path, report), report, tally);
    }
    return tally;
}

void BatchJob::runQuery(const ToolCommand &command, const QString &reportPath, Tally &tally)
{
    ++tally.total;
    // An earlier report that cannot be cleared could pass for this query's: no run.
    if (reportPath.isEmpty() || !clearStaleOutput(reportPath).cleared) {
        ++tally.missing;
        return;
    }
    // A tool that failed may leave a page with its reason: not a report.
    if (!runTool(command, reportPath).counts())
        ++tally.missing;
}
