// The results of a batch: one entry per query with its report page, its JSON result and what
// the batch's results window lists of it, and the small list file that keeps them together.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace seqdock::search
{

/// One query of a batch as its results window lists it.
struct BatchQueryEntry {
    QString name;   ///< the query's name (its report's file name without the extension)
    QString page;   ///< full path of its report page
    QString result; ///< full path of its JSON result (tools/resultfiles.h)
    int hits = 0;
    QString bestHit;       ///< empty when it has no hits
    double bestEvalue = 0; ///< of the best hit's best segment pair
    QString problem;       ///< why its result cannot be shown; empty when it can
};

struct BatchResults {
    QString program;
    QString database; ///< as the results name it ("data/db/globins")
    QList<BatchQueryEntry> queries;
    int totalHits() const;
};

/// True when the report file at @p path exists and is a finished report (see
/// tools::isCompleteReport): what a batch run again may skip.
bool batchReportIsComplete(const QString &path);

/// The batch of the reports at @p pages, in that order, each read from the JSON result
/// beside it. A query whose result is missing or damaged keeps its page and says why in
/// its problem.
BatchResults summarizeBatch(const QStringList &pages);

/// The reports of a finished batch's queries (@p reports, in the batch's order) that are
/// there, each once; empty entries are left out.
QStringList existingReports(const QStringList &reports);

/// Whether the search of any query of @p batch finished (its page is complete).
bool anyFinished(const BatchResults &batch);

/// A batch's list file, as the search history keeps it beside the files it names: our own
/// small JSON naming each query's files relative to the list's folder.
[[nodiscard]] bool writeBatchList(const QString &path, const BatchResults &batch, QString *error);

/// A batch list read back, or why it could not be.
struct BatchListRead {
    BatchResults batch;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

/// Reads writeBatchList's file; file names leading out of its folder are refused. A query
/// whose result has gone missing since says so in its problem.
[[nodiscard]] BatchListRead readBatchList(const QString &path);

/// The file name a batch list has in the search history: an extension no report or result
/// file of a batch takes.
inline QString batchListFileName()
{
    return QStringLiteral("batch.list");
}

} // namespace seqdock::search
