// The run of a translated fastacmd line on blastdbcmd.
#include "tools/fetchrun.h"

#include "tools/childprocess.h"
#include "tools/toolrun.h"

#include <QFile>

#include <cstdio>

namespace seqdock::tools
{

// Takes its steps in order: empty the report, check the translation, find the program, run it to
// its end. The first failure prints its reason and ends the run.
int runFetch(const QString &tool, const Translation &translation)
{
    const BlastPlusCommand &c = translation.command;
    // Whatever happens next, an earlier fetch must not pass for this one.
    if (!c.reportPath.isEmpty()) {
        // The file is closed again when this block ends, before the child starts.
        QFile out(c.reportPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            printLine(tool,
                      QStringLiteral("cannot write %1: %2").arg(c.reportPath, out.errorString()));
            return 1;
        }
    }
    // Checked after the truncation, so a refused line that names a report still leaves it empty.
    if (!translation.ok()) {
        printLine(tool, translation.error);
        return 2;
    }
    const QString path = findOnPath(c.program);
    if (path.isEmpty()) {
        printLine(tool, notFoundMessage(c.program));
        return 127;
    }
    ChildProcess fetch;
    if (!fetch.start(path, c.arguments)) {
        printLine(tool, QStringLiteral("cannot start %1: %2").arg(path, fetch.startError()));
        return 127;
    }
    const int status = fetch.finish();
    // A child that fails may already have written some entries, so the report is cut back to zero
    // bytes.
    if (status != 0) {
        if (!c.reportPath.isEmpty())
            QFile(c.reportPath).resize(0);
        printLine(tool, QStringLiteral("nothing fetched: %1").arg(reasonOf(fetch.standardError())));
        return 1;
    }
    // Messages of a successful fetch still reach the user.
    forwardOutput(fetch.standardError(), stderr);
    return 0;
}

} // namespace seqdock::tools
