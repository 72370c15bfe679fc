// A finished search's result as a value: what kind of result it is and where its files are.
// The jobs' callers build it, the results window and the search history take it as it is.
#pragma once

#include <QString>

#include <optional>

namespace seqdock::search
{

/// The kinds of result a search leaves.
enum class ResultKind {
    BlastHits,  ///< BLAST+ hits read from its single-file JSON (-outfmt 15)
    HmmDomains, ///< a profile HMM search's per-domain table (--domtblout)
    Batch,      ///< a batch of queries: a list file naming each query's page and JSON
};

/// One finished search's result: its kind and its files.
struct SearchResult {
    ResultKind kind = ResultKind::BlastHits;
    QString page;     ///< full path of the report page
    QString file;     ///< full path of the result file the kind names
    QString database; ///< searched, relative to the application folder ("data/db/name");
                      ///< empty when the result file names it

    /// A BLAST+ search's JSON result @p json beside its report @p page.
    static SearchResult blastHits(const QString &page, const QString &json);
    /// A profile HMM search's domain table @p table beside @p page, of the database
    /// @p database: a name in data/db/ or a path relative to the application folder.
    static SearchResult hmmDomains(const QString &page, const QString &table,
                                   const QString &database);
    /// A kept batch's list file @p list (see writeBatchList), which names its pages.
    static SearchResult batch(const QString &list);
};

/// The name the search history keeps for @p kind.
QString kindName(ResultKind kind);

/// The kind the history names @p name; nullopt for a name it does not know.
std::optional<ResultKind> kindNamed(const QString &name);

} // namespace seqdock::search
