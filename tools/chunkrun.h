// One chunk of a batch: several queries searched by one BLAST+ run (or one run a round of the
// chunk), its report cut into one report per query, each the report a search of that query
// alone gives. The unit of work that the batch runs on this computer's cores and that a
// cluster task runs on a node.
#pragma once

#include "tools/blastplustranslation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace seqdock::tools
{

/// One query of a chunk: the query file given to the search and the report it gets.
struct ChunkQuery {
    QString query;
    QString report;
    bool operator==(const ChunkQuery &) const = default;
};

/// A chunk list as read from its file; @c error set when it cannot be read.
struct ChunkList {
    QString error;
    QList<ChunkQuery> queries;
    bool ok() const { return error.isEmpty(); }
};

/// The text of a chunk list: one line per query, the query path, a tab and the report path;
/// "%", tab, CR and LF inside a path are written as %25, %09, %0D and %0A.
QByteArray chunkListText(const QList<ChunkQuery> &queries);

/// Reads chunkListText's form. Fails for a line without exactly one tab or with an empty
/// path, and for a "%" not followed by one of the four codes.
ChunkList parseChunkList(const QByteArray &text);

/// Writes @p queries to @p path (replacing it in one step). False with the reason in
/// @p error when the file cannot be written.
[[nodiscard]] bool writeChunkList(const QString &path, const QList<ChunkQuery> &queries,
                                  QString *error);

/// Reads the chunk list file at @p path.
ChunkList readChunkList(const QString &path);

/// The name a report is written under until it is complete: a hidden file beside it, so a
/// report exists under its own name only when whole.
QString partialReportPath(const QString &report);

/// Cuts a multi-query pairwise report of BLAST+ (HTML or text) into one report per query:
/// the header before the first query and the footer after the last one repeated around each
/// query's part. Empty when the report does not hold exactly @p count queries.
QList<QByteArray> splitPairwiseReport(const QByteArray &report, ReportKind kind, qsizetype count);

/// Cuts BLAST+'s JSON result of a multi-query search (-outfmt 15, one "BlastOutput2" element
/// per query, in query order) into one JSON result per query, each as a search of that query
/// alone writes it (its query named "Query_1"). Empty when the text is not such a result of
/// exactly @p count queries.
QList<QByteArray> splitJsonResult(const QByteArray &json, qsizetype count);

/// The 0-based positions of the queries that BLAST+'s error output warns about ("Query_3"
/// is position 2), given @p count queries.
QList<qsizetype> warnedQueries(const QByteArray &errorOutput, qsizetype count);

/// True when a query file holds exactly one FASTA record (its first non-blank line a ">"
/// header, no other header): such files can share one search with others.
bool isSingleRecordFasta(const QByteArray &content);

/// True when @p content is a finished report of one of the bin/ search tools: it ends with
/// the BLAST+ command and version they append after a search that ran to its end. A page
/// saying why a search failed, a cut-off file and an empty one are not.
bool isCompleteReport(const QByteArray &content);

/// The status line the chunk program prints for each query as soon as it is settled:
/// "done<TAB>index" or "failed<TAB>index<TAB>reason" (0-based index into the list).
QByteArray chunkStatusLine(qsizetype index, bool done, const QString &reason = QString());

/// Set to a positive number of letters in the chunk program's environment, it searches its
/// chunk in rounds of about that many query letters and installs each round's reports (and
/// prints their status lines) as soon as the round ends, so a chunk ended half-way keeps every
/// finished round. Unset, 0 or unreadable: the whole chunk is one round.
inline constexpr char kRoundLettersVariable[] = "SEQDOCK_ROUND_LETTERS";

/// One round of a chunk: the queries from @c first up to (not including) @c end of its list.
struct ChunkRound {
    qsizetype first = 0;
    qsizetype end = 0;
    bool operator==(const ChunkRound &) const = default;
};

/// Cuts a chunk whose queries have @p letters letters each (their query files' bytes, as the
/// batch's planner counts them) into consecutive rounds in list order, each closed before it
/// would pass @p roundLetters letters; a query larger alone is a round of its own. With
/// @p roundLetters 0 or less the whole list is one round. Empty for an empty list.
QList<ChunkRound> planChunkRounds(const QList<qint64> &letters, qint64 roundLetters);

/// The round size of the chunk program's environment (kRoundLettersVariable); 0 for none.
qint64 roundLettersFromEnvironment();

/// What a chunk run writes.
enum class ChunkMode {
    Reports, ///< each query's report
    Results, ///< each query's JSON result (tools/resultfiles.h) beside its report
};

/// Runs the chunk list at @p listPath with the blastall switches @p switches (without -i and
/// -o; -a sets BLAST+'s threads, else one thread): the chunk's single-record queries in one
/// search, the others, and any query BLAST+ warned about, each alone. Every file is written
/// under partialReportPath and renamed into place when whole. With kRoundLettersVariable
/// set, all of this happens round by round (planChunkRounds), each round's files installed
/// and its status lines printed before the next round starts.
/// Reports: a search that failed leaves the page saying why under the report's name, as
/// bin/blastall does; with SEQDOCK_KEEP_RESULTS=1 each query's earlier JSON result is
/// removed, as its result is to follow from a results run.
/// Results: each query gets the JSON result a search of it alone gives (its report itself is
/// not read or changed); a query whose search fails gets none.
/// Scratch files go beside the list file. Prints a status line per query on standard output.
/// Exit status: 0 every query has its report (or result), 1 some failed, 2 the list or the
/// switches were refused, 127 BLAST+ is missing.
int runChunk(const QString &tool, const QString &listPath, const QStringList &switches,
             ChunkMode mode = ChunkMode::Reports);

} // namespace seqdock::tools
