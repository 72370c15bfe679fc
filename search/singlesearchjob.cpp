#include "search/singlesearchjob.h"

#include "search/queryfile.h"
#include "tools/resultfiles.h"

namespace seqdock
{

SingleSearchJob::SingleSearchJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

SingleSearchJob::Result SingleSearchJob::run(const SequenceStore &store, const SearchBarValues &bar,
                                             qint32 id)
{
    Result result;
    result.reportRelative = reportRelative(bar.program, id);
    const QString report = m_paths.absolute(result.reportRelative);
    result.resultFile = seqdock::tools::resultFilesFor(report).json;
    QString error;
    if (!writeQueryFile(store, m_paths, id, &error)) {
        result.error = error;
        return result;
    }
    const StaleOutput stale = clearStaleOutput(report);
    if (!stale.cleared) {
        result.error = stale.error;
        return result;
    }
    result.prepared = true;
    result.tool = runSearchTool(blastallCommand(bar, id), report);
    return result;
}

} // namespace seqdock
