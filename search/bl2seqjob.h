// Bl2seqJob: two sequences of the store compared with bin/bl2seq, the report left in temp/ for
// the window to show.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"
#include "search/bl2seqparams.h"
#include "workspace/sequencestore.h"

namespace seqdock
{

class Bl2seqJob : public ToolJob
{
    Q_OBJECT
public:
    Bl2seqJob(const AppPaths &paths, ToolRunner &runner, QObject *parent = nullptr);

    struct Result {
        bool prepared = false;  // the earlier report was cleared
        QString error;          // why not, when !prepared
        ToolResult tool;        // the run, when prepared
        QString reportRelative; // relative to the application folder
        QString resultFile;     // full path of the JSON result kept beside the report
    };

    /// Writes the query files of idA and idB, clears the report an earlier comparison of the
    /// two left, starts bl2seq under params; finished tells the end. A query file that cannot be
    /// written does not stop the comparison (the tool then reports its missing input).
    /// pageReady is emitted during the run when the tool says its report is complete.
    void start(const SequenceStore &store, const Bl2seqParams &params, qint32 idA, qint32 idB);

Q_SIGNALS:
    /// The comparison ended, before its run or after it; emitted once, from the event loop.
    void finished(const seqdock::Bl2seqJob::Result &result);

private:
    AppPaths m_paths;
};

} // namespace seqdock
