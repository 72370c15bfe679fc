// The results window's kinds of result: BLAST+ hits, a profile HMM search's targets and a
// batch of queries, each read from its files and shown query by query.
#include "ui/search/resultformats.h"

#include "search/historyrecorder.h"

namespace seqdock::ui
{

namespace
{

// One BLAST+ result, with one or more queries.
class BlastShown : public ShownResult
{
public:
    BlastShown(search::BlastResult result, QString page)
        : m_result(std::move(result)), m_page(std::move(page))
    {
    }

    QList<QueryListRow> queryList() const override
    {
        QList<QueryListRow> rows;
        for (const search::QueryResult &q : m_result.queries) {
            // The best hit is taken from the first hit and its first HSP, so the order in the
            // result decides. With either one absent, the name and E-value stay blank while the
            // hit count is still shown.
            const bool any = !q.hits.isEmpty() && !q.hits.first().hsps.isEmpty();
            rows.append({search::queryName(q), QString::number(q.hits.size()),
                         any ? search::subjectName(q.hits.first()) : QString(),
                         any ? search::formatEValue(q.hits.first().hsps.first().evalue) : QString(),
                         QString()});
        }
        return rows;
    }
    // A result with a single query needs no list to choose from.
    bool listsQueries() const override { return m_result.queries.size() > 1; }
    int queryCount() const override { return static_cast<int>(m_result.queries.size()); }
    ShownQuery query(int index) const override
    {
        // The index is not checked here; callers keep it below queryCount().
        const search::QueryResult &q = m_result.queries.at(index);
        // A new model is built on each call and handed over to the caller. The queries of one
        // result share a single report page.
        return {std::make_unique<BlastHitModel>(q), search::queryName(q), m_page, QString()};
    }
    search::HistoryEntry historyEntry() const override
    {
        // The inherited database is filled in by readBlast() after construction, so it has to be
        // set before an entry is requested.
        return search::historyEntry(m_result, database);
    }

private:
    search::BlastResult m_result;
    QString m_page;
};

// The targets of one profile.
class HmmShown : public ShownResult
{
public:
    HmmShown(search::HmmResult result, QString page)
        : m_result(std::move(result)), m_page(std::move(page))
    {
    }

    QList<QueryListRow> queryList() const override { return {}; }
    bool listsQueries() const override { return false; }
    // One even when the profile found no targets: the result is then an empty table, not nothing
    // to show.
    int queryCount() const override { return 1; }
    // The index is ignored, as the single profile is the only query.
    ShownQuery query(int) const override
    {
        return {std::make_unique<HmmTargetModel>(m_result), m_result.profileName, m_page,
                QString()};
    }
    search::HistoryEntry historyEntry() const override
    {
        return search::historyEntry(m_result, database);
    }

private:
    search::HmmResult m_result;
    QString m_page;
};

// A batch: each query with its own page and result, read when it is chosen.
class BatchShown : public ShownResult
{
public:
    explicit BatchShown(search::BatchResults batch) : m_batch(std::move(batch))
    {
        // Read from the member, because the parameter has already been moved from.
        database = m_batch.database;
    }

    QList<QueryListRow> queryList() const override
    {
        QList<QueryListRow> rows;
        for (const search::BatchQueryEntry &q : m_batch.queries) {
            // A query with a problem shows "-" and "no result" in place of figures. One that ran
            // but found nothing shows 0 hits and a blank E-value, since there is no best hit for
            // the value to belong to.
            const bool shown = q.problem.isEmpty();
            rows.append(
                {q.name, shown ? QString::number(q.hits) : QStringLiteral("-"),
                 shown ? q.bestHit : QStringLiteral("no result"),
                 shown && !q.bestHit.isEmpty() ? search::formatEValue(q.bestEvalue) : QString(),
                 q.problem});
        }
        return rows;
    }
    // True even for a batch of one, unlike a BLAST+ result, so that the query's problem column has
    // a row to appear in.
    bool listsQueries() const override { return true; }
    int queryCount() const override { return static_cast<int>(m_batch.queries.size()); }
    ShownQuery query(int index) const override
    {
        // A query's result holds its own queries only: one, or more for a query file with
        // several records, whose first is shown.
        const search::BatchQueryEntry &entry = m_batch.queries.at(index);
        // Starts as an empty result carrying the entry's name, so a query with a problem still
        // gets a model, just without hits. A file that reads but holds no queries ends the same
        // way, with no problem reported.
        search::QueryResult shown;
        shown.queryTitle = entry.name;
        QString problem = entry.problem;
        if (problem.isEmpty()) {
            // The file is read again on each call; nothing is cached. A failure becomes this
            // query's problem and leaves the rest of the batch usable.
            search::BlastResultRead read = search::readBlastJsonFile(entry.result);
            if (!read.ok())
                problem = read.error;
            else if (!read.result.queries.isEmpty())
                shown = read.result.queries.first();
        }
        return {std::make_unique<BlastHitModel>(shown), entry.name, entry.page, problem};
    }
    search::HistoryEntry historyEntry() const override { return search::historyEntry(m_batch); }

private:
    search::BatchResults m_batch;
};

// The message for a single search's result that does not read; its page was shown already.
QString unreadable(const QString &error, const QString &page)
{
    // Both values go in through one arg() call, so a "%2" inside the error text is not mistaken
    // for the page's place.
    return QStringLiteral("The results of this search cannot be shown in the results window: "
                          "%1\n\nThe report page is %2.")
        .arg(error, page);
}

std::unique_ptr<ShownResult> readBlast(const search::SearchResult &result, QString *error)
{
    search::BlastResultRead read = search::readBlastJsonFile(result.file);
    if (!read.ok()) {
        *error = unreadable(read.error, result.page);
        return nullptr;
    }
    // Copied before the result is moved into the BlastShown below.
    const QString named = read.result.database;
    auto shown = std::make_unique<BlastShown>(std::move(read.result), result.page);
    // The database given with the search takes precedence; the one named inside the result file is
    // the fallback.
    shown->database = result.database.isEmpty() ? named : result.database;
    return shown;
}

std::unique_ptr<ShownResult> readHmm(const search::SearchResult &result, QString *error)
{
    search::HmmResultRead read = search::readDomainTableFile(result.file);
    if (!read.ok()) {
        *error = unreadable(read.error, result.page);
        return nullptr;
    }
    auto shown = std::make_unique<HmmShown>(std::move(read.result), result.page);
    // There is no fallback here: an empty database in the search result stays empty.
    shown->database = result.database;
    return shown;
}

std::unique_ptr<ShownResult> readBatch(const search::SearchResult &result, QString *error)
{
    search::BatchListRead read = search::readBatchList(result.file);
    // The batch reader's own message is passed on unwrapped, as a batch has no separate report
    // page to point to.
    if (!read.ok()) {
        *error = read.error;
        return nullptr;
    }
    // This check belongs to reading from a file. shownBatch() accepts an empty batch, whose
    // queryCount() is then 0.
    if (read.batch.queries.isEmpty()) {
        *error = QStringLiteral("The batch %1 lists no queries.").arg(result.file);
        return nullptr;
    }
    return shownBatch(std::move(read.batch));
}

} // namespace

const QList<ResultFormat> &resultFormats()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<ResultFormat> formats = {
        {search::ResultKind::BlastHits, readBlast},
        {search::ResultKind::HmmDomains, readHmm},
        {search::ResultKind::Batch, readBatch},
    };
    return formats;
}

// The first entry of the matching kind decides: if its reader fails, nullptr and its message are
// returned and no other entry is tried. The readers write to error without a null check, so it
// must point to a string.
std::unique_ptr<ShownResult> readShownResult(const search::SearchResult &result, QString *error)
{
    for (const ResultFormat &format : resultFormats()) {
        if (format.kind == result.kind)
            return format.read(result, error);
    }
    *error = QStringLiteral("This kind of result cannot be shown.");
    return nullptr;
}

std::unique_ptr<ShownResult> shownBatch(search::BatchResults batch)
{
    // The same object readBatch() ends with, without going through the list file.
    return std::make_unique<BatchShown>(std::move(batch));
}

} // namespace seqdock::ui
