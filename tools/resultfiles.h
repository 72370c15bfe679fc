// Where a search keeps its machine-readable result beside its report page. Shared by the
// bin/ programs that write these files and the program that reads them.
#pragma once

#include <QString>

namespace seqdock::tools
{

/// Set to "1" in a search tool's environment, it keeps the result beside the report; the
/// program sets it for every tool it starts. Without it a bin/ tool run by hand, or by a
/// program that compares its report with another's, writes its report only, as BLAST+
/// itself would.
inline constexpr char kKeepResultsVariable[] = "SEQDOCK_KEEP_RESULTS";

/// Written alone on its standard output by a search tool keeping its result, once the page
/// is complete and while the result is still being written: the program may show the page.
inline constexpr char kPageCompleteLine[] = "page\n";

/// The files kept beside one report.
struct ResultFiles {
    QString json;    ///< BLAST+'s single-file JSON (-outfmt 15)
    QString domains; ///< HMMER's per-domain table (--domtblout)
};

/// The result files of the report at @p reportPath: the report's extension (the text after
/// the last "." of its last component) replaced by ".json" and ".domtbl"; a report
/// without an extension, or one whose extension is one of those, gets them appended, so a
/// result file never takes the report's own name.
inline ResultFiles resultFilesFor(const QString &reportPath)
{
    const qsizetype slash = reportPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = reportPath.lastIndexOf(QLatin1Char('.'));
    QString base = reportPath;
    if (dot > slash + 1) {
        const QString extension = reportPath.mid(dot + 1);
        if (extension != QLatin1String("json") && extension != QLatin1String("domtbl"))
            base = reportPath.left(dot);
    }
    return {base + QStringLiteral(".json"), base + QStringLiteral(".domtbl")};
}

} // namespace seqdock::tools
