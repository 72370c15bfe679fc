// The program's own command-line options (--version, --help) and the sequence files named
// after them.
#pragma once

#include <QString>
#include <QStringList>

namespace seqdock
{

/// What the command line asks for.
struct CommandLine {
    enum class Action { Run, Version, Help };
    Action action = Action::Run;
    QStringList files; // the sequence files to open, each used unchanged as a path
};

/// Reads the arguments after the program's name. "--version" and "--help" (or "-h") anywhere
/// before "--" ask for that text instead of a window; the first "--" ends the options, so
/// every argument after it is a file even when it looks like an option. Every other argument
/// is a file name, as it always was (the toolkit has taken its own options out before).
[[nodiscard]] CommandLine parseCommandLine(const QStringList &arguments);

/// "seqdock VERSION" and a line on what the program is, ended by a line feed.
QString versionText();

/// The command-line use, ended by a line feed.
QString helpText();

} // namespace seqdock
