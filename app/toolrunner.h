// The one-slot policy for the searches of the main window and its dialogs, on top of the
// launcher: a new tool in the slot ends the one before it, and a run that was ended learns it
// once the slot is empty. Other jobs start their programs through the launcher beside it.
#pragma once

#include "app/toolcommand.h"
#include "app/tooloutcome.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace seqdock
{

class Launcher;
struct ToolResult;

class ToolRunner : public QObject
{
    Q_OBJECT
public:
    /// NotStarted: the program could not be started; the slot keeps the earlier tool.
    /// Finished: this call's tool ran to its end. Superseded: a newer tool ended this one; its
    /// end was told once the slot was empty.
    using Outcome = ToolOutcome;
    /// Called with each line (without its line end) the tool writes on standard output.
    using OutputLine = std::function<void(const QString &line)>;
    /// Called once with how a run ended.
    using Ended = std::function<void(const ToolResult &result)>;

    /// appDir: the application folder, the current folder of every tool it starts.
    explicit ToolRunner(const QString &appDir, QObject *parent = nullptr);
    /// Ends the tool in the slot, with everything it started; nobody is told.
    ~ToolRunner() override;

    /// Starts command (program relative to the application folder, arguments passed as they
    /// are, no shell) in the slot, from the application folder, and returns at once. A tool the
    /// slot holds is ended with everything it started; its caller is told Superseded once the
    /// slot is empty again (after this call's own end, so every wait ends together).
    /// A program that is missing or not executable is told NotStarted and leaves the running
    /// tool alone. onLine gets this run's standard output lines while it holds the slot (none
    /// after it was superseded); without it the output is dropped. ended and onLine are called
    /// from the event loop, never from inside this call, and not at all once context (which
    /// must be given) is gone.
    void start(const ToolCommand &command, QObject *context, Ended ended, OutputLine onLine = {});

    /// start() and a wait in a local event loop until this call's end was told. For tests and
    /// command-line programs only: windows and jobs use start(). Re-entrant: events, and so
    /// other calls, run during the wait.
    [[nodiscard]] Outcome runAndWait(const ToolCommand &command);
    [[nodiscard]] Outcome runAndWait(const ToolCommand &command, const OutputLine &onLine);

    /// True while a tool started by this runner holds the slot.
    bool isRunning() const;

    /// Exit code of the last tool that ended in the slot, -1 when it crashed or was ended.
    int lastExitCode() const { return m_lastExitCode; }
    /// What the last tool that ended in the slot wrote on its error output, trimmed.
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void toolStarted(const QString &printableLine);
    /// A started run's end was told (Finished or Superseded).
    void toolFinished();

private:
    struct Call {
        quint64 id = 0;
        QPointer<QObject> context;
        Ended ended;
    };

    void slotEnded(quint64 id, const ToolResult &result);
    void tell(const Call &call, const ToolResult &result);

    QString m_appDir;
    QPointer<Launcher> m_slot;
    Call m_current;
    QList<Call> m_superseded; // told when the slot is empty again
    quint64 m_nextId = 0;
    int m_lastExitCode = 0;
    QString m_lastError;
};

/// True when runAndWait's outcome means the caller may use its tool's output.
inline bool ranToEnd(ToolRunner::Outcome outcome)
{
    return outcome == ToolRunner::Outcome::Finished;
}

} // namespace seqdock
