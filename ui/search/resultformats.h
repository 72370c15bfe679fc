// The kinds of result the results window shows, in one list: how each is read from the files
// its value names, the queries it lists and the table model of each query. A new kind of
// result is one entry and one ShownResult.
#pragma once

#include "search/resulthistory.h"
#include "search/searchresult.h"
#include "ui/search/resulttablemodel.h"

#include <QList>
#include <QString>

#include <memory>

namespace seqdock::ui
{

/// One row of the query list above the hit table.
struct QueryListRow {
    QString name;
    QString hits;
    QString bestHit;
    QString bestEvalue;
    QString problem; ///< why its hits cannot be shown; empty when they can
};

/// One query of a result as the window shows it.
struct ShownQuery {
    std::unique_ptr<ResultTableModel> model;
    QString name;    ///< for the title and the file names offered
    QString page;    ///< full path of its report page
    QString problem; ///< why its hits cannot be shown; empty when they can
};

/// A result read for the window.
class ShownResult
{
public:
    virtual ~ShownResult() = default;
    /// The rows of the query list; the list is shown when listsQueries() is true.
    virtual QList<QueryListRow> queryList() const = 0;
    virtual bool listsQueries() const = 0;
    /// The number of queries; 0 when there is nothing to show.
    virtual int queryCount() const = 0;
    /// The query at @p index (0 <= index < queryCount()), its files read when needed.
    virtual ShownQuery query(int index) const = 0;
    /// The history's entry of the result, for a search that just finished.
    virtual search::HistoryEntry historyEntry() const = 0;

    /// The database the hits are fetched from, relative to the application folder;
    /// empty when the hits have no database.
    QString database;
};

/// One kind of result the window shows.
struct ResultFormat {
    search::ResultKind kind;
    /// Reads the result's files; nullptr with the message saying why in @p error when they
    /// cannot be.
    std::unique_ptr<ShownResult> (*read)(const search::SearchResult &result, QString *error);
};

/// Every kind of result, one entry each.
const QList<ResultFormat> &resultFormats();

/// Reads @p result through the entry of its kind; nullptr with the reason in @p error.
std::unique_ptr<ShownResult> readShownResult(const search::SearchResult &result, QString *error);

/// A batch already read (the batch's worker reads it), shown as the batch entry shows it.
std::unique_ptr<ShownResult> shownBatch(search::BatchResults batch);

} // namespace seqdock::ui
