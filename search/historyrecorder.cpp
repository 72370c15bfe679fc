// The history entries of finished results and their recording on the global thread pool.
#include "search/historyrecorder.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace seqdock::search
{

// A database given by the caller wins over the one named in the result, and only the last part of
// its path is kept: "/db/nr" becomes "nr".
HistoryEntry historyEntry(const BlastResult &result, const QString &database)
{
    HistoryEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.kind = ResultKind::BlastHits;
    entry.program = result.program;
    entry.database = QFileInfo(database.isEmpty() ? result.database : database).fileName();
    // Counts matched sequences over all queries, not their segment pairs.
    for (const QueryResult &q : result.queries)
        entry.hits += static_cast<int>(q.hits.size());
    entry.query = result.queries.isEmpty() ? QString() : queryName(result.queries.first());
    return entry;
}

HistoryEntry historyEntry(const HmmResult &result, const QString &database)
{
    HistoryEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.kind = ResultKind::HmmDomains;
    entry.program = QStringLiteral("hmmsearch");
    entry.database = QFileInfo(database).fileName();
    entry.query = result.profileName;
    // One hit per target, however many domains it has.
    entry.hits = static_cast<int>(result.targets.size());
    return entry;
}

HistoryEntry historyEntry(const BatchResults &batch)
{
    HistoryEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.kind = ResultKind::Batch;
    entry.program = batch.program;
    entry.database = QFileInfo(batch.database).fileName();
    entry.hits = batch.totalHits();
    const qsizetype count = batch.queries.size();
    // Five queries give the first name "and 4 more"; a batch without queries leaves the field
    // empty.
    if (count == 1)
        entry.query = batch.queries.first().name;
    else if (count > 1)
        entry.query =
            QStringLiteral("%1 and %2 more").arg(batch.queries.first().name).arg(count - 1);
    return entry;
}

QFuture<KeepReport> keepSearch(const QString &dataFolder, HistoryEntry entry,
                               const SearchResult &result)
{
    // The kind of the result replaces the one in the entry, so the two cannot disagree in the
    // history.
    entry.kind = result.kind;
    // Everything is captured by value, because the task runs on a pool thread and may outlive the
    // caller's references.
    return QtConcurrent::run([dataFolder, entry, result] {
        KeepReport report;
        if (!ResultHistory(dataFolder)
                 .record(entry, result.page, result.file, &report.error, &report.notice))
            return report;
        // An empty error is the sign of success for whoever reads the future, so text left there
        // by a successful record is cleared; the notice is kept.
        report.error.clear();
        return report;
    });
}

// Reading the reports, summing them up and recording them all happen in the pool task, which keeps
// the file work off the calling thread.
QFuture<KeptBatch> keepBatch(const QString &dataFolder, const QStringList &reports)
{
    return QtConcurrent::run([dataFolder, reports] {
        KeptBatch kept;
        kept.batch = summarizeBatch(existingReports(reports));
        // When no query finished, nothing is recorded, and the caller sees an empty query list
        // with no error.
        if (!anyFinished(kept.batch)) {
            kept.batch.queries.clear();
            return kept;
        }
        // The batch is returned even if recording fails; the error then tells why it is missing
        // from the history.
        if (ResultHistory(dataFolder)
                .recordBatch(historyEntry(kept.batch), kept.batch, &kept.report.error,
                             &kept.report.notice))
            kept.report.error.clear();
        return kept;
    });
}

} // namespace seqdock::search
