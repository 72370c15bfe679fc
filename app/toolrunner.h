// The one place that starts outside tools: a single slot for the running tool, and a wait
// that keeps every window responsive at no CPU cost.
#pragma once

#include "app/toolcommand.h"
#include "app/tooloutcome.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

#include <functional>

namespace seqdock
{

class ToolRunner : public QObject
{
    Q_OBJECT
public:
    /// NotStarted: the program could not be started; the slot keeps the earlier tool.
    /// Finished: this call's tool ran to its end. Superseded: a newer tool ended this one; the
    /// wait lasted until that one ended.
    using Outcome = ToolOutcome;

    /// appDir: the application folder, the current folder of every tool it starts.
    explicit ToolRunner(const QString &appDir, QObject *parent = nullptr);
    ~ToolRunner() override;

    /// Ends the tool in the slot if it still runs (with everything it started), makes the
    /// application folder the current folder, starts command (program relative to the
    /// application folder, arguments passed as they are, no shell) and waits in a local event
    /// loop until the tool in the slot has ended; a tool started during the wait replaces the
    /// slot and is waited for as well, and every wait then ends together.
    /// NotStarted: the program is missing, not executable or failed to start; a tool that
    /// runs keeps running and keeps the slot. Superseded: this call's tool was ended by a
    /// newer one (or the program is quitting); its output must not be used.
    /// Re-entrant: window events, and so other calls, run during the wait.
    [[nodiscard]] Outcome runAndWait(const ToolCommand &command);

    /// Called with each line (without its line end) the tool writes on standard output.
    using OutputLine = std::function<void(const QString &line)>;

    /// runAndWait, with the tool's standard output read line by line into @p onLine while it
    /// runs (otherwise it goes to the null device). Only lines of this call's own tool reach
    /// @p onLine, and only while it holds the slot: none after a newer tool superseded it.
    [[nodiscard]] Outcome runAndWait(const ToolCommand &command, const OutputLine &onLine);

    /// True while a tool started by this runner is running.
    bool isRunning() const;

    /// Exit code of the last tool that finished, -1 when it crashed or was ended.
    int lastExitCode() const { return m_lastExitCode; }
    /// What the last finished tool wrote on its error output, trimmed.
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void toolStarted(const QString &printableLine);
    void toolFinished();

private:
    QString resolve(const QString &program) const;

    QString m_appDir;
    QPointer<QProcess> m_slot;
    quint64 m_generation = 0;
    int m_lastExitCode = 0;
    QString m_lastError;
};

/// True when runAndWait's outcome means the caller may use its tool's output.
inline bool ranToEnd(ToolRunner::Outcome outcome)
{
    return outcome == ToolRunner::Outcome::Finished;
}

} // namespace seqdock
