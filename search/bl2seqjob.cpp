/*
 * Prepares and starts a comparison of two stored sequences. start writes the query files, clears
 * the earlier report and launches the tool; either way the outcome travels in one Result through
 * finished.
 */
#include "search/bl2seqjob.h"

#include "search/bl2seqcommand.h"
#include "search/queryfile.h"
#include "tools/resultfiles.h"

namespace seqdock
{

Bl2seqJob::Bl2seqJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

void Bl2seqJob::start(const SequenceStore &store, const Bl2seqParams &params, qint32 idA,
                      qint32 idB)
{
    Result result;
    result.reportRelative = bl2seqReportRelative(idA, idB);
    const ToolCommand command = bl2seqCommand(params, idA, idB);
    if (writeQueryFile(store, m_paths, idA))
        (void)writeQueryFile(store, m_paths, idB);
    const QString report = m_paths.absolute(result.reportRelative);
    result.resultFile = seqdock::tools::resultFilesFor(report).json;
    const StaleOutput stale = clearStaleOutput(report);
    // An old report left in place could be taken for the new one, so the tool is not started.
    if (!stale.cleared) {
        result.error = stale.error;
        later([this, result] { Q_EMIT finished(result); });
        return;
    }
    result.prepared = true;
    // The lambda keeps its own copy of result, because start has returned when the tool ends.
    startSearchTool(command, report, [this, result](const ToolResult &tool) {
        Result ended = result;
        ended.tool = tool;
        Q_EMIT finished(ended);
    });
}

} // namespace seqdock
