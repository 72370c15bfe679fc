// A command line of an outside tool: a program and its argument list, never a shell text.
#pragma once

#include <QString>
#include <QStringList>

namespace seqdock
{

struct ToolCommand {
    QString program;       // relative to the application folder, e.g. "bin/blastall"
    QStringList arguments; // each one argument, passed unchanged

    /// The line as a person reads it: program and arguments joined by spaces, an argument
    /// quoted when it is empty or holds a blank or a quote. For display and tests only.
    QString printable() const;

    bool operator==(const ToolCommand &) const = default;
};

} // namespace seqdock
