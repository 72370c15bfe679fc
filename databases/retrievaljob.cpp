/*
 * Runs an external tool that writes one database entry to a scratch file, then reads that file
 * back. The result built before the run is captured by the callback, which completes a copy and
 * emits it.
 */
#include "databases/retrievaljob.h"

#include "databases/dbcommands.h"

namespace seqdock
{

RetrievalJob::RetrievalJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

void RetrievalJob::start(const QString &database, const QString &identifier)
{
    Result result;
    result.scratch = m_paths.absolute(fetchedFileRelative());
    // An earlier file would otherwise pass for this fetch's answer.
    const StaleOutput stale = clearStaleOutput(result.scratch);
    if (!stale.cleared) {
        result.status = Result::Status::StaleScratch;
        result.error = stale.error;
        // Sent through later() rather than emitted inside start().
        later([this, result] { Q_EMIT finished(result); });
        return;
    }
    startTool(fastacmdLine(database, identifier).command, result.scratch,
              [this, result](const ToolResult &tool) {
                  Result ended = result;
                  ended.tool = tool;
                  // Otherwise the status keeps its default, NotRun, and the scratch file is not
                  // read.
                  if (tool.ranToEnd()) {
                      ended.status = Result::Status::Taken;
                      ended.fetched = takeFetchedRecord(ended.scratch);
                  }
                  Q_EMIT finished(ended);
              });
}

} // namespace seqdock
