/*
 * Fetches one database entry through a scratch file. The file is cleared first, then the tool
 * runs, and only a run that reached its end has its file parsed and taken. The outcome of these
 * steps travels back in one result.
 */
#include "databases/retrievaljob.h"

#include "databases/dbcommands.h"

namespace seqdock
{

RetrievalJob::RetrievalJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

RetrievalJob::Result RetrievalJob::fetch(const QString &database, const QString &identifier)
{
    Result result;
    result.scratch = m_paths.absolute(fetchedFileRelative());
    // An earlier file would otherwise pass for this fetch's answer.
    const StaleOutput stale = clearStaleOutput(result.scratch);
    if (!stale.cleared) {
        result.status = Result::Status::StaleScratch;
        result.error = stale.error;
        return result;
    }
    result.tool = runTool(fastacmdLine(database, identifier).command, result.scratch);
    // After a run cut short, the scratch file is not read here.
    if (!result.tool.ranToEnd())
        return result;
    result.status = Result::Status::Taken;
    result.fetched = takeFetchedRecord(result.scratch);
    return result;
}

} // namespace seqdock
