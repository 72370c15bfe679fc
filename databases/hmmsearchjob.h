// HmmSearchJob: a profile HMM searched against a local database with bin/hmmsearch.sh, the
// text report left in temp/ for the window to show.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"

namespace seqdock
{

class HmmSearchJob : public ToolJob
{
    Q_OBJECT
public:
    HmmSearchJob(const AppPaths &paths, ToolRunner &runner, QObject *parent = nullptr);

    struct Result {
        enum class Status {
            NoProfile,   // the profile text names no file
            StaleReport, // the report of an earlier search cannot be cleared
            Ran,         // the tool was run: see tool
        };
        Status status = Status::NoProfile;
        QString report;     // absolute path of the report
        QString resultFile; // absolute path of the per-domain table kept beside it
        QString database;   // the database searched, as named in the catalogue
        QString error;      // for StaleReport
        ToolResult tool;
    };

    /// Checks the profile (a relative path is seen from the application folder, as the tool
    /// sees it), clears the earlier report and starts the search; finished tells the end. A
    /// report that does not count is removed when it can be.
    void start(const QString &profile, const QString &database);

Q_SIGNALS:
    /// The search ended, before its run or after it; emitted once, from the event loop.
    void finished(const seqdock::HmmSearchJob::Result &result);

private:
    AppPaths m_paths;
};

} // namespace seqdock
