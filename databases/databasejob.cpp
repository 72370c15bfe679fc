#include "databases/databasejob.h"

#include "databases/catalogue.h"
#include "databases/dbcommands.h"

#include <QDir>
#include <QFileInfo>

namespace seqdock
{

DatabaseJob::DatabaseJob(const AppPaths &paths, ToolRunner &runner, QObject *parent)
    : ToolJob(runner, parent), m_paths(paths)
{
}

DatabaseJob::Source DatabaseJob::checkSource(const QString &text) const
{
    Source source;
    const QString trimmed = text.trimmed();
    // A relative path is seen from the application folder, where the tools run.
    const QFileInfo info(QDir(m_paths.appDir), trimmed);
    source.path = info.absoluteFilePath();
    source.isFile = !trimmed.isEmpty() && info.isFile();
    if (!source.isFile)
        return source;
    source.name = buildDbName(source.path);
    source.problem = checkDbName(source.name);
    if (source.problem == DbNameProblem::None)
        source.exists = databaseExists(m_paths.dbPath, source.name);
    return source;
}

void DatabaseJob::startBuild(const Source &source, DbKind kind)
{
    Q_ASSERT(source.isFile && source.problem == DbNameProblem::None);
    const QString name = source.name;
    const DbFileResult copied = copySourceToDb(source.path, m_paths.dbPath, name);
    if (!copied.ok) {
        BuildResult result;
        result.error = copied.error;
        later([this, name, result] { Q_EMIT buildFinished(name, result); });
        return;
    }
    startTool(
        formatdbLine(name, kind).command, {}, [this, name, kind, copied](const ToolResult &tool) {
            BuildResult result;
            result.tool = tool;
            if (tool.outcome == ToolOutcome::NotStarted) {
                // Nothing ran: the copy stays, as it would after a build.
                settleSourceCopy(copied, m_paths.dbPath, name, true);
                result.status = BuildResult::Status::NotStarted;
                Q_EMIT buildFinished(name, result);
                return;
            }
            // The tool's word alone is not enough: its database files must be there too.
            result.tool.outputPresent = databaseBuilt(m_paths.dbPath, name, kind);
            const bool built = result.tool.counts();
            settleSourceCopy(copied, m_paths.dbPath, name, built);
            result.status = built ? BuildResult::Status::Built : BuildResult::Status::NotBuilt;
            refreshCatalogue();
            Q_EMIT buildFinished(name, result);
        });
}

RenameResult DatabaseJob::rename(const QString &old, const QString &answer)
{
    const RenameResult result = renameDatabase(m_paths.dbPath, old, answer);
    if (result.status == RenameStatus::Renamed)
        refreshCatalogue();
    return result;
}

bool DatabaseJob::remove(const QString &name)
{
    if (!deleteDatabase(m_paths.dbPath, name))
        return false;
    refreshCatalogue();
    return true;
}

void DatabaseJob::refreshCatalogue()
{
    // A catalogue that cannot be written shows as before; the next change tries again.
    (void)neatenDatabases(m_paths.dataPath, m_paths.dbPath);
    Q_EMIT catalogueChanged();
}

} // namespace seqdock
