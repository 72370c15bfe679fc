#include "app/toolresult.h"

#include "tools/resultfiles.h"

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
    return run(command, output, false);
}

ToolResult ToolJob::runSearchTool(const ToolCommand &command, const QString &output)
{
    return run(command, output, true);
}

ToolResult ToolJob::run(const ToolCommand &command, const QString &output, bool announcesPage)
{
    Q_EMIT toolStarting(command.printable());
    ToolResult result;
    result.output = output;
    ToolRunner::OutputLine onLine;
    if (announcesPage) {
        const QString pageLine = QString::fromLatin1(seqdock::tools::kPageCompleteLine).trimmed();
        onLine = [this, &result, output, pageLine](const QString &line) {
            // An empty or missing page is not shown early; the end of the run decides then.
            if (line != pageLine || result.pageReadyEarly || !outputFilePresent(output))
                return;
            result.pageReadyEarly = true;
            Q_EMIT pageReady(output);
        };
    }
    result.outcome = m_runner.runAndWait(command, onLine);
    if (result.ranToEnd()) {
        result.exitCode = m_runner.lastExitCode();
        result.errorOutput = m_runner.lastError();
    }
    result.outputPresent = outputFilePresent(output);
    Q_EMIT toolEnded(result);
    return result;
}

} // namespace seqdock
