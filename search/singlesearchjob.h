// SingleSearchJob: one sequence of the store against a database with bin/blastall, the report
// left in temp/ for the window to show.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"
#include "search/blastcommand.h"
#include "workspace/sequencestore.h"

namespace seqdock
{

class SingleSearchJob : public ToolJob
{
    Q_OBJECT
public:
    SingleSearchJob(const AppPaths &paths, ToolRunner &runner, QObject *parent = nullptr);

    struct Result {
        bool prepared = false;  // the query file was written and the earlier report cleared
        QString error;          // why not, when !prepared
        ToolResult tool;        // the run, when prepared
        QString reportRelative; // the report's path relative to the application folder
        QString resultFile;     // full path of the JSON result kept beside the report
    };

    /// Writes the query file of record id, clears the report an earlier search left and starts
    /// blastall with the bar's values; finished tells the end. The bar's values are fixed when
    /// this is called. Without its query file the tool would search an older one of the same
    /// name, and a report not cleared could pass for this one's: either ends the job before
    /// the run. pageReady is emitted during the run when the tool says its report is complete.
    void start(const SequenceStore &store, const SearchBarValues &bar, qint32 id);

Q_SIGNALS:
    /// The search ended, before its run or after it; emitted once, from the event loop.
    void finished(const seqdock::SingleSearchJob::Result &result);

private:
    AppPaths m_paths;
};

} // namespace seqdock
