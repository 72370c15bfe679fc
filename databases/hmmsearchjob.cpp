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

void HmmSearchJob::start(const QString &profile, const QString &database)
{
    Result result;
    result.report = m_paths.absolute(hmmResultRelative());
    result.resultFile = seqdock::tools::resultFilesFor(result.report).domains;
    result.database = database;
    const QFileInfo profileInfo(QDir(m_paths.appDir), profile);
    if (profile.isEmpty() || !profileInfo.isFile()) {
        later([this, result] { Q_EMIT finished(result); });
        return;
    }
    // An earlier report would otherwise be shown as this search's result.
    const StaleOutput stale = clearStaleOutput(result.report);
    if (!stale.cleared) {
        result.status = Result::Status::StaleReport;
        result.error = stale.error;
        later([this, result] { Q_EMIT finished(result); });
        return;
    }
    result.status = Result::Status::Ran;
    startTool(hmmsearchLine(profile, database).command, result.report,
              [this, result](const ToolResult &tool) {
                  Result ended = result;
                  ended.tool = tool;
                  if (tool.ranToEnd() && !tool.counts()) {
                      const QFileInfo left(ended.report);
                      if (left.exists() && (left.permissions() & QFileDevice::WriteOwner))
                          QFile::remove(ended.report);
                  }
                  Q_EMIT finished(ended);
              });
}

} // namespace seqdock
