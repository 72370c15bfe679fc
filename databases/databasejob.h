// DatabaseJob: the database manager's use cases without a window: building a database from a
// sequence file with bin/formatdb, renaming and deleting one, each followed by a fresh
// catalogue.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"
#include "databases/dbmanager.h"

namespace seqdock
{

class DatabaseJob : public ToolJob
{
    Q_OBJECT
public:
    DatabaseJob(const AppPaths &paths, ToolRunner &runner, QObject *parent = nullptr);

    /// A source file checked for a build.
    struct Source {
        bool isFile = false; // the text names an existing file
        QString path;        // absolute; a relative text is seen from the application folder
        QString name;        // the database name the file gives
        DbNameProblem problem = DbNameProblem::None;
        bool exists = false; // a database of that name is there already
    };
    /// Checks the text of the source box. Changes nothing.
    [[nodiscard]] Source checkSource(const QString &text) const;

    struct BuildResult {
        enum class Status {
            CopyFailed, // the source could not be copied into the database folder
            NotStarted, // formatdb did not start; the copy stays, as after a build
            Built,      // formatdb ran to its end with 0 and its database files are there
            NotBuilt,   // anything else; the folder is as it was before
        };
        Status status = Status::CopyFailed;
        QString error; // for CopyFailed
        ToolResult tool;
    };
    /// Copies the checked source into the database folder and starts building a database of
    /// kind from it; buildFinished tells the end. Precondition: source.isFile and
    /// source.problem == None. After a run the catalogue is rebuilt (catalogueChanged, before
    /// buildFinished).
    void startBuild(const Source &source, DbKind kind);

    /// Renames the database old to answer (see renameDatabase); the catalogue is rebuilt
    /// after a rename.
    [[nodiscard]] RenameResult rename(const QString &old, const QString &answer);
    /// Deletes the database name (see deleteDatabase); the catalogue is rebuilt when there was
    /// one. Returns whether there was one.
    bool remove(const QString &name);

    /// Rebuilds both catalogue files from the database folder and announces it.
    void refreshCatalogue();

Q_SIGNALS:
    /// The catalogue files were rebuilt after a change.
    void catalogueChanged();
    /// A build of the database name ended, before its run or after it; emitted once, from the
    /// event loop.
    void buildFinished(const QString &name, const seqdock::DatabaseJob::BuildResult &result);

private:
    AppPaths m_paths;
};

} // namespace seqdock
