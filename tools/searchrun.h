// The run of a translated search line (bin/blastall, bin/bl2seq): the page, its trailer, and
// the JSON result kept beside it through the archive or a twin search.
#pragma once

#include "tools/blastplustranslation.h"
#include "tools/childprocess.h"

#include <QString>

namespace seqdock::tools
{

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

} // namespace seqdock::tools
