// What the bin/ tools share when they run BLAST+: messages on stderr, the page that stands in
// for a report that could not be written, the trailer of one that was. Each tool's run is in
// a file of its own: searchrun.h, fetchrun.h, buildrun.h.
#pragma once

#include "tools/blastplustranslation.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace seqdock::tools
{

/// The Debian package that carries the BLAST+ programs, named in "not found" messages.
inline constexpr char kBlastPackage[] = "ncbi-blast+";

/// Writes "tool: message" as one line on stderr.
void printLine(const QString &tool, const QString &message);

/// Writes @p bytes, a child's output, unchanged to @p stream.
void forwardOutput(const QByteArray &bytes, std::FILE *stream);

/// The lines of a BLAST+ error output worth a one-line message, at most @p maxLines: its
/// "Error" lines first, else its last line; "no message" when it is empty.
QString reasonOf(const QByteArray &errorOutput, int maxLines = 1);

/// Replaces the report at @p path (nothing when empty) with failurePage(...).
void writeFailure(const QString &path, const QString &tool, const QString &reason,
                  const QString &details, const QString &command);

/// "PROGRAM not found on PATH: install the Debian package ncbi-blast+".
QString notFoundMessage(const QString &program);

/// Appends @p text to the report at @p path, or to standard output when @p path is empty.
/// False when the file cannot be written.
[[nodiscard]] bool appendTo(const QString &path, const QString &text);

/// The small HTML page that stands in for a report when a search could not run.
QString failurePage(const QString &tool, const QString &reason, const QString &details,
                    const QString &command);

/// The text appended to a finished report: the BLAST+ command line and version, as an
/// HTML comment plus a visible block for HTML reports, as plain lines for text reports.
QString reportTrailer(ReportKind kind, const QString &command, const QString &version);

/// The line of a BLAST+ error output that says best why it failed ("no message" if none).
QString searchFailureReason(const QByteArray &errorOutput);

} // namespace seqdock::tools
