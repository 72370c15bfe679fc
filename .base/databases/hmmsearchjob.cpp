/*
 * Runs one profile search: it fixes the report and result paths, clears an old report, runs the
 * tool and may remove a report that does not count. The order matters, since clearing after the
 * run would lose the new report. Both early returns leave the tool unstarted.
 */
#include "databases/hmmsearchjob.h"

#include "databases/dbcommands.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace seqdock
{

HmmSearchJob::HmmSearchJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

HmmSearchJob::Result HmmSearchJob::run(const QString &profile, const QString &database)
{
    Result result;
    result.report = m_paths.absolute(hmmResultRelative());
    result.resultFile = seqdock::tools::resultFilesFor(result.report).domains;
    result.database = database;
    const QFileInfo profileInfo(QDir(m_paths.appDir), profile);
    if (profile.isEmpty() || !profileInfo.isFile())
        return result;
    // An earlier report would otherwise be shown as this search's result.
    const StaleOutput stale = clearStaleOutput(result.report);
    if (!stale.cleared) {
        result.status = Result::Status::StaleReport;
        result.error = stale.error;
        return result;
    }
    result.status = Result::Status::Ran;
    result.tool = runTool(hmmsearchLine(profile, database).command, result.report);
    // A run that ended but does not count loses its report here; a report its owner cannot write
    // to is left in place.
    if (result.tool.ranToEnd() && !result.tool.counts()) {
        const QFileInfo left(result.report);
        if (left.exists() && (left.permissions() & QFileDevice::WriteOwner))
            QFile::remove(result.report);
    }
    return result;
}

} // namespace seqdock
