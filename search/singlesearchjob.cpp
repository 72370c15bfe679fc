/*
 * Prepares one search and then runs it, filling a single Result along the way: the paths first,
 * then either the preparation error or the tool's outcome. Both early exits and the run's callback
 * hand that Result to finished, so a listener has one place to look.
 */
#include "search/singlesearchjob.h"

#include "search/queryfile.h"
#include "tools/resultfiles.h"

namespace seqdock
{

SingleSearchJob::SingleSearchJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

void SingleSearchJob::start(const SequenceStore &store, const SearchBarValues &bar, qint32 id)
{
    Result result;
    result.reportRelative = reportRelative(bar.program, id);
    const QString report = m_paths.absolute(result.reportRelative);
    result.resultFile = seqdock::tools::resultFilesFor(report).json;
    QString error;
    if (!writeQueryFile(store, m_paths, id, &error)) {
        result.error = error;
        // Deferred, so that the caller of start gets control back before finished is emitted.
        later([this, result] { Q_EMIT finished(result); });
        return;
    }
    const StaleOutput stale = clearStaleOutput(report);
    if (!stale.cleared) {
        result.error = stale.error;
        later([this, result] { Q_EMIT finished(result); });
        return;
    }
    result.prepared = true;
    startSearchTool(blastallCommand(bar, id), report, [this, result](const ToolResult &tool) {
        Result ended = result;
        ended.tool = tool;
        Q_EMIT finished(ended);
    });
}

} // namespace seqdock
