// The run of each bin/ tool after its line is translated: start BLAST+, keep the report
// honest (the reason of a failure, the command and version it came from), exit status.
#pragma once

#include "tools/blastplustranslation.h"
#include "tools/childprocess.h"

#include <QString>

namespace seqdock::tools
{

/// The Debian package that carries the BLAST+ programs, named in "not found" messages.
inline constexpr char kBlastPackage[] = "ncbi-blast+";

/// The JSON twin of a search (jsonTwinSearch), run beside the search that writes the page.
/// Its child stays in the tool's process group, so whatever ends the tool ends it too.
class JsonTwinRun
{
public:
    /// Removes the result of an earlier search (and a partial one), so that it can never
    /// pass for this search's.
    explicit JsonTwinRun(const JsonTwin &twin);

    /// Starts the twin search with the BLAST+ program at @p programPath. False, with the
    /// reason on stderr, when it cannot be started; the page search is not affected.
    bool start(const QString &tool, const QString &programPath);

    /// Waits for the twin; when it succeeded, its result is renamed into place. Otherwise no
    /// result is left and stderr says why. True when the result is in place.
    [[nodiscard]] bool finish(const QString &tool);

    /// Ends the twin and leaves no result (the page search failed).
    void abandon();

private:
    JsonTwin m_twin;
    ChildProcess m_child;
    bool m_started = false;
};

/// Whether a search whose result is kept goes through BLAST+'s archive (one search, the page
/// and the JSON formatted from it at once) rather than beside a JSON twin: when it takes more
/// than half the processors this process may use, and has a single query.
bool archiveRouteFits(const BlastPlusCommand &search);

/// Whether this process may use more than one processor, so that a twin search can run at
/// the same time as the page search instead of after it.
bool twinRunsAlongside();

/// Runs a translated blastall or bl2seq line. @p tool names our program in messages.
/// A refused line exits 2, a missing BLAST+ program 127, a failed search 1; in each case
/// the report file (when the line names one) becomes a small HTML page saying why.
/// On success the report gets the BLAST+ command and version appended. Run by the program
/// (kKeepResultsVariable set), a search with a pairwise report file also gets its JSON
/// result beside the report: formatted from BLAST+'s archive together with the page where
/// archiveRouteFits, else from a twin search, the page itself then unchanged by it.
int runSearch(const QString &tool, const Translation &translation);

/// Runs a translated fastacmd line. The output file is emptied first, so it is empty
/// whenever nothing was fetched. Exit status as for runSearch.
int runFetch(const QString &tool, const Translation &translation);

/// Builds the database of a formatdb line in a scratch folder beside the target and moves
/// it into place only when makeblastdb succeeded, so no half database is left. When
/// identifier parsing is what fails, builds again without it and says so on stderr.
int runBuild(const QString &tool, const DatabaseBuild &build);

/// The small HTML page that stands in for a report when a search could not run.
QString failurePage(const QString &tool, const QString &reason, const QString &details,
                    const QString &command);

/// The text appended to a finished report: the BLAST+ command line and version, as an
/// HTML comment plus a visible block for HTML reports, as plain lines for text reports.
QString reportTrailer(ReportKind kind, const QString &command, const QString &version);

/// True when makeblastdb's @p errorText says identifier parsing (-parse_seqids) failed:
/// duplicate or over-long identifiers and the like.
bool isIdentifierParseFailure(const QString &errorText);

/// The version line of the BLAST+ program at @p programPath, as reports show it; kept per
/// program file, so only the first call after an update starts the program. "unknown" when
/// it does not answer.
QString blastPlusVersion(const QString &programPath);

/// The line of a BLAST+ error output that says best why it failed ("no message" if none).
QString searchFailureReason(const QByteArray &errorOutput);

} // namespace seqdock::tools
