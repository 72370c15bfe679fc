/*
 * Renders a command as one readable line, leaving the stored arguments unchanged; the argument a"b
 * appears as "a\"b".
 */
#include "app/toolcommand.h"

namespace seqdock
{

QString ToolCommand::printable() const
{
    QString line = program;
    for (const QString &arg : arguments) {
        line += u' ';
        const bool quote =
            arg.isEmpty() || arg.contains(u' ') || arg.contains(u'\t') || arg.contains(u'"');
        if (quote)
            line += u'"' + QString(arg).replace(u'"', QStringLiteral("\\\"")) + u'"';
        else
            line += arg;
    }
    return line;
}

} // namespace seqdock
