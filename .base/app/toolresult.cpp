/*
 * Runs an outside tool and gathers what is known of the run: its outcome, exit code, error text
 * and whether it left a non-empty output file.
 */
#include "app/toolresult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace seqdock
{

bool outputFilePresent(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() > 0;
}

StaleOutput clearStaleOutput(const QString &path)
{
    const QFileInfo old(path);
    // exists() follows links and is false for a dangling one, so the link itself is tested too and
    // gets removed.
    if (!old.exists() && !old.isSymLink())
        return {};
    // A read-only output could not be replaced by the tool either.
    if (old.isFile() && !(old.permissions() & QFileDevice::WriteOwner))
        return {false, QStringLiteral("%1 is read-only").arg(path)};
    QFile file(path);
    if (file.remove())
        return {};
    return {false, file.errorString()};
}

ToolJob::ToolJob(ToolRunner &runner, QObject *parent) : QObject(parent), m_runner(runner) {}

ToolResult ToolJob::runTool(const ToolCommand &command, const QString &output)
{
    // Sent before the waiting call, so listeners hear of the start first.
    Q_EMIT toolStarting(command.printable());
    ToolResult result;
    result.output = output;
    result.outcome = m_runner.runAndWait(command);
    // Exit code and error text are taken from the runner only after a run that reached its end.
    if (result.ranToEnd()) {
        result.exitCode = m_runner.lastExitCode();
        result.errorOutput = m_runner.lastError();
    }
    result.outputPresent = outputFilePresent(output);
    Q_EMIT toolEnded(result);
    return result;
}

} // namespace seqdock
