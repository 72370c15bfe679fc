// BatchJob: blastall once per query (stored sequences or the sequence files of a folder), each
// into its own report in a destination folder, counting the queries left without a report.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"
#include "search/batchsearch.h"
#include "workspace/seqs.h"

#include <QList>

class BatchJob : public ToolJob
{
    Q_OBJECT
public:
    /// settings: the search bar's values, fixed for the whole batch.
    BatchJob(const AppPaths &paths, ToolRunner &runner, const BatchSettings &settings,
             QObject *parent = nullptr);

    /// A stored sequence to search: its identifier and its name as shown.
    struct Query
    {
        qint32 id = 0;
        QString name;
    };
    /// Queries run and queries that left no report.
    struct Tally
    {
        int total = 0;
        int missing = 0;
    };

    /// Searches each query in order into destination (ending in "/") + its name + ".htm". A
    /// name that cannot be a file name there, or a query file that cannot be written, leaves
    /// that query without a report; the batch goes on.
    [[nodiscard]] Tally runQueries(const seqs &store, const QList<Query> &queries,
                                   const QString &destination);
    /// Searches each qualifying file directly in source (ending in "/") into destination +
    /// its title + ".htm".
    [[nodiscard]] Tally runFolder(const QString &source, const QString &destination);

    /// Stops the batch once the running query has ended.
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }

Q_SIGNALS:
    /// A query starts: its identifier or its file name.
    void queryStarted(const QString &name);

private:
    /// Runs one query and counts it; an empty report path only counts it as missing.
    void runQuery(const ToolCommand &command, const QString &reportPath, Tally &tally);

    AppPaths m_paths;
    BatchSettings m_settings;
    bool m_stopRequested = false;
};
