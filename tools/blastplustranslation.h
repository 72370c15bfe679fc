// Pure translations of the legacy BLAST command lines (blastall, bl2seq, formatdb, fastacmd)
// onto the BLAST+ programs, plus the small text helpers the tools share.
#pragma once

#include <QString>
#include <QStringList>

namespace seqdock::tools
{

/// How the report that BLAST+ writes may be annotated afterwards.
enum class ReportKind {
    Html,  ///< -html pairwise report
    Text,  ///< plain pairwise report
    Other, ///< XML, tabular and the like: left exactly as BLAST+ wrote it
};

/// One BLAST+ program run: a program name looked up on PATH and its argument vector.
struct BlastPlusCommand {
    QString program;
    QStringList arguments;
    QString reportPath; ///< the -out file; empty when the report goes to standard output
    ReportKind report = ReportKind::Text;
};

/// The result of translating one legacy line. When @c error is set the line was refused;
/// @c command.reportPath is still filled when the line named its report file, so the
/// caller can leave the reason there.
struct Translation {
    QString error;
    BlastPlusCommand command;
    bool ok() const { return error.isEmpty(); }
};

/// What formatdb is asked to build; the makeblastdb arguments follow from it.
struct DatabaseBuild {
    QString error;
    QString input;            ///< the FASTA file (-i)
    QString outputBase;       ///< the database base path (-n, else the input path)
    QString title;            ///< -t, else the input file's name
    QString logFile;          ///< -l, empty for none
    bool protein = true;      ///< -p T
    bool parseSeqids = false; ///< -o T
    bool ok() const { return error.isEmpty(); }
};

/// The twin of a search with a pairwise report: the same search once more, run beside it,
/// writing the JSON result (-outfmt 15) instead of the page.
struct JsonTwin {
    BlastPlusCommand search; ///< writes the JSON under a partial name (jsonPath + ".part")
    QString jsonPath;        ///< where the JSON result goes once complete
};

/// The JSON twin of @p page, a translated search with a pairwise report (ReportKind Html or
/// Text) written to a file: the page's formatting switches (-html, -outfmt 1-4, -show_gis)
/// are dropped and its hit counts (-num_descriptions, -num_alignments) become the same hit
/// list size (-max_target_seqs), so both searches find the same hits. Returns false, leaving
/// @p out untouched, for any other search (tabular, XML, report on standard output).
[[nodiscard]] bool jsonTwinSearch(const BlastPlusCommand &page, JsonTwin *out);

/// A search that writes BLAST+'s archive (-outfmt 11) and two blast_formatter runs that read
/// it on their standard input, one writing the report the line asked for, one the JSON result:
/// one search for both.
struct ArchivedSearch {
    BlastPlusCommand search; ///< the search, writing the archive
    BlastPlusCommand page;   ///< blast_formatter writing the report
    BlastPlusCommand json;   ///< blast_formatter writing the JSON under jsonPath + ".part"
    QString jsonPath;        ///< where the JSON result goes once complete
};

/// The archived form of @p page, a translated search with a pairwise report (ReportKind Html
/// or Text) written to a file, its archive going to @p archivePath: the formatting switches
/// (-html, -outfmt, -num_descriptions, -num_alignments, -show_gis) move to the page's
/// formatter, and the search keeps as many hits as the page can show. Returns false, leaving
/// @p out untouched, for any other search.
[[nodiscard]] bool archivedSearch(const BlastPlusCommand &page, const QString &archivePath,
                                  ArchivedSearch *out);

/// Translates a blastall line (argv without the program name). @p threads is used for
/// -num_threads unless the line's -a gives a positive number.
Translation translateBlastall(const QStringList &legacy, int threads);

/// Translates a bl2seq line onto BLAST+'s two-sequence mode (-query/-subject).
Translation translateBl2seq(const QStringList &legacy);

/// Reads a formatdb line. Fails for a missing -i and for a database name with blanks,
/// which makeblastdb cannot write.
DatabaseBuild translateFormatdb(const QStringList &legacy);

/// The makeblastdb arguments for @p build, reading @p inputName and writing the database
/// @p outName (both as seen from the folder makeblastdb runs in).
QStringList makeblastdbArguments(const DatabaseBuild &build, const QString &inputName,
                                 const QString &outName, bool parseSeqids);

/// Translates a fastacmd line onto blastdbcmd.
Translation translateFastacmd(const QStringList &legacy);

/// A BLAST+ -db value for a legacy database text: one path with blanks is quoted so
/// that BLAST+ does not read it as a list; a text with its own quotes stays as it is.
QString blastDatabaseArgument(const QString &legacy);

/// Shell-quoted printable form of a program and its arguments (for reports and messages).
QString printableCommand(const QString &program, const QStringList &arguments);

/// @p text with &, <, > and " replaced by HTML entities.
QString htmlEscaped(const QString &text);

} // namespace seqdock::tools
