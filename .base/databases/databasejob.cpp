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

DatabaseJob::BuildResult DatabaseJob::build(const Source &source, DbKind kind)
{
    Q_ASSERT(source.isFile && source.problem == DbNameProblem::None);
    BuildResult result;
    const DbFileResult copied = copySourceToDb(source.path, m_paths.dbPath, source.name);
    if (!copied.ok) {
        result.error = copied.error;
        return result;
    }
    result.tool = runTool(formatdbLine(source.name, kind).command, {});
    if (result.tool.outcome == ToolRunner::Outcome::NotStarted) {
        // Nothing ran: the copy stays, as it would after a build.
        settleSourceCopy(copied, m_paths.dbPath, source.name, true);
        result.status = BuildResult::Status::NotStarted;
        return result;
    }
    // The tool's word alone is not enough: its database files must be there too.
    result.tool.outputPresent = databaseBuilt(m_paths.dbPath, source.name, kind);
    const bool built = result.tool.counts();
    settleSourceCopy(copied, m_paths.dbPath, source.name, built);
    result.status = built ? BuildResult::Status::Built : BuildResult::Status::NotBuilt;
    refreshCatalogue();
    return result;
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
