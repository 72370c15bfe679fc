/*
 * Checks and clears a tool's output file, and runs one tool command through the runner while
 * reporting its progress as signals. Both start variants share start(), which announces the
 * command, may announce the page while the tool still runs, and completes the result with the
 * output's state at the end.
 */
#include "app/toolresult.h"

#include "tools/resultfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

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
    // exists() follows links, so a dangling link is caught by isSymLink() and removed below too.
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

void ToolJob::startTool(const ToolCommand &command, const QString &output, Then then)
{
    start(command, output, false, std::move(then));
}

void ToolJob::startSearchTool(const ToolCommand &command, const QString &output, Then then)
{
    start(command, output, true, std::move(then));
}

void ToolJob::later(std::function<void()> done)
{
    // Queued, so done runs from the event loop after the caller has returned, and is dropped if
    // this job is destroyed first.
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}

void ToolJob::start(const ToolCommand &command, const QString &output, bool announcesPage,
                    Then then)
{
    Q_EMIT toolStarting(command.printable());
    // Shared by the line and end callbacks of this one run.
    const auto early = std::make_shared<bool>(false);
    ToolRunner::OutputLine onLine;
    if (announcesPage) {
        // Trimmed because the runner's lines are compared without a line end.
        const QString pageLine = QString::fromLatin1(seqdock::tools::kPageCompleteLine).trimmed();
        onLine = [this, early, output, pageLine](const QString &line) {
            // An empty or missing page is not shown early; the end of the run decides then.
            if (line != pageLine || *early || !outputFilePresent(output))
                return;
            *early = true;
            Q_EMIT pageReady(output);
        };
    }
    m_runner.start(
        command, this,
        [this, early, output, then = std::move(then)](const ToolResult &ended) {
            ToolResult result = ended;
            result.output = output;
            result.pageReadyEarly = *early;
            result.outputPresent = outputFilePresent(output);
            // Listeners get the completed result before then runs, so a follow-up started there
            // announces itself after this end.
            Q_EMIT toolEnded(result);
            if (then)
                then(result);
        },
        onLine);
}

} // namespace seqdock
