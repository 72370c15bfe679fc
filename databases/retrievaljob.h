// RetrievalJob: one entry of a local database fetched by its identifier with bin/fastacmd.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"
#include "databases/fetchedrecord.h"

namespace seqdock
{

class RetrievalJob : public ToolJob
{
    Q_OBJECT
public:
    RetrievalJob(const AppPaths &paths, ToolRunner &runner, QObject *parent = nullptr);

    struct Result {
        enum class Status {
            StaleScratch, // the scratch file of an earlier fetch cannot be cleared
            NotRun,       // fastacmd did not run to its end: nothing to show
            Taken,        // the scratch file was taken: see fetched
        };
        Status status = Status::NotRun;
        QString scratch; // absolute path of the scratch file
        QString error;   // for StaleScratch
        ToolResult tool;
        FetchOutcome fetched;
    };

    /// Clears the scratch file, starts fastacmd for identifier (passed as given) in database
    /// and, once it has ended, takes the record it wrote (see takeFetchedRecord); finished
    /// tells the end.
    void start(const QString &database, const QString &identifier);

Q_SIGNALS:
    /// The fetch ended, before its run or after it; emitted once, from the event loop.
    void finished(const seqdock::RetrievalJob::Result &result);

private:
    AppPaths m_paths;
};

} // namespace seqdock
