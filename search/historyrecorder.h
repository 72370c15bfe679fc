// Putting finished searches into the search history off the interface thread: the entry a
// result gives, and the copying of its files on a worker, for single searches and batches.
#pragma once

#include "search/batchresult.h"
#include "search/blastresult.h"
#include "search/hmmresult.h"
#include "search/resulthistory.h"
#include "search/searchresult.h"

#include <QFuture>

namespace seqdock::search
{

/// How keeping a search in the history went: both texts empty when it went well.
struct KeepReport {
    QString error;  ///< why it could not be kept; the history is then unchanged
    QString notice; ///< the damaged history set aside on the way, when one was
};

/// The history entry of a finished BLAST+ search, stamped now; @p database is the one
/// searched (any path; the entry keeps its name), empty for the one the result names.
HistoryEntry historyEntry(const BlastResult &result, const QString &database);
/// The entry of a finished profile HMM search of @p database.
HistoryEntry historyEntry(const HmmResult &result, const QString &database);
/// The entry of a finished batch, named after its first query and how many more there are.
HistoryEntry historyEntry(const BatchResults &batch);

/// Copies @p result's page and result file into a folder of its own in the history of
/// @p dataFolder and puts @p entry (of @p result's kind) first, on a worker thread. The
/// future's report says what failed; the files themselves are only read.
[[nodiscard]] QFuture<KeepReport> keepSearch(const QString &dataFolder, HistoryEntry entry,
                                             const SearchResult &result);

/// A batch that just finished, read and kept.
struct KeptBatch {
    BatchResults batch; ///< its queries; none when no query's search finished (nothing kept)
    KeepReport report;
};

/// Reads the finished batch whose reports are at @p reports (full paths, in the batch's
/// order; empty, repeated and missing ones are left out) and puts it into the history of
/// @p dataFolder, on a worker thread.
[[nodiscard]] QFuture<KeptBatch> keepBatch(const QString &dataFolder, const QStringList &reports);

} // namespace seqdock::search
