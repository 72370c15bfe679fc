// The one place an outside program is started: a description of a run (LaunchRequest) and a
// handle per run (Launcher) that streams its output lines, ends it with everything it started,
// and reports how it ended as one ToolResult.
#pragma once

#include "app/toolresult.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace seqdock
{

/// What to run and how. Only program is required.
struct LaunchRequest {
    /// An absolute path; a path holding a "/" (relative to programFolder); or a bare name,
    /// looked up on the PATH (the one in environment when it sets one).
    QString program;
    QStringList arguments; // each one argument, passed unchanged (no shell)
    QString programFolder; // where a relative program path starts; empty: workingFolder
    QString workingFolder; // the program's current folder; empty: this process's own
    QMap<QString, QString> environment; // set on top of this process's environment
    QStringList unsetEnvironment;       // removed from it
    QString stdinFile;                  // read as standard input; empty: the null device
    QString stdoutFile; // standard output written there (truncated first); empty: streamed
                        // as lines; QProcess::nullDevice(): dropped
    int timeoutMs = 0;  // ended as TimedOut after this long; 0: no limit
    bool idle = false;  // only the processor time nothing else wants, for it and its children
    // A carriage return alone also ends a line (CR LF stays one line end; a carriage return
    // that ends an empty line gives none), for programs that redraw a progress line in place.
    bool carriageReturnEndsLine = false;

    /// A request for a ToolCommand whose program is relative to folder, which is also where it
    /// runs (the application folder for the bin/ tools).
    static LaunchRequest fromCommand(const ToolCommand &command, const QString &folder);

    /// The line as a person reads it (ToolCommand::printable): the program as given, then the
    /// arguments, quoted where needed. For display and tests only.
    QString printable() const;

    /// The absolute path of the program that would run, or empty when there is none (missing,
    /// a folder, or not on the PATH). Says nothing about whether it is executable.
    QString resolvedProgram() const;
};

/// One run of one outside program. Create it with a request, connect, then start(). It runs the
/// program in a process group of its own; cancel(), the time limit and the handle's
/// destruction end that whole group (SIGTERM, then SIGKILL after a short grace). finished is
/// emitted exactly once for every start(), after the last line signal, never from the
/// destructor. Delete a handle from its own signals with deleteLater() only.
class Launcher : public QObject
{
    Q_OBJECT
public:
    /// How long an ended program and its children get between SIGTERM and SIGKILL.
    static constexpr int kGraceMs = 300;
    /// How many of the last error output lines ToolResult::errorOutput keeps.
    static constexpr int kErrorLinesKept = 200;

    explicit Launcher(LaunchRequest launch, QObject *parent = nullptr);
    /// Ends the program and everything it started if it still runs, waiting for them briefly;
    /// no signal is emitted.
    ~Launcher() override;

    const LaunchRequest &launch() const { return m_launch; }

    /// Starts the program (once per handle; later calls do nothing). A program that cannot be
    /// started is reported by finished (NotStarted, with a message) from the event loop, never
    /// from inside this call.
    void start();
    /// Ends the program and everything it started; finished follows with Cancelled once the
    /// program has ended. No line signal is emitted after this call. Does nothing when it is not
    /// running.
    void cancel();
    /// True from start() until finished has been emitted.
    bool isRunning() const { return m_state == State::Running; }
    /// The program's process id (also its process group's) while it runs, else 0.
    qint64 processId() const;
    /// Blocks until finished has been emitted (it is emitted during the call), at most msecs
    /// (-1: no limit); the time limit and the grace are kept meanwhile. True when it has
    /// finished. For command-line programs and tests only: windows and jobs use the signal.
    [[nodiscard]] bool waitForFinished(int msecs = -1);
    /// How the run ended; valid once finished has been emitted.
    const ToolResult &result() const { return m_result; }

Q_SIGNALS:
    /// The program is running.
    void started();
    /// One line of its standard output (only when no stdoutFile is set), without its line end.
    void outputLine(const QString &line);
    /// One line of its error output, without its line end.
    void errorLine(const QString &line);
    /// The run ended; result says how.
    void finished(const seqdock::ToolResult &result);

private:
    enum class State { Idle, Running, Done };

    void notStarted(const QString &message, bool missing);
    void deliverPending();
    void end(ToolOutcome why);
    void forceEnd();
    void onTimeout();
    void onProcessFinished();
    void onProcessError(QProcess::ProcessError error);
    void drain(bool atEnd);
    bool emitLines(QByteArray &pending, bool error, bool atEnd);
    void finish();

    LaunchRequest m_launch;
    State m_state = State::Idle;
    QPointer<QProcess> m_process;
    qint64 m_pid = 0;
    ToolOutcome m_ending = ToolOutcome::Finished; // Cancelled or TimedOut once it is being ended
    bool m_pendingFinish = false;                 // a NotStarted result waits to be delivered
    QByteArray m_stdout, m_stderr;                // partial lines
    bool m_stdoutAfterCr = false, m_stderrAfterCr = false; // a line just ended at a lone "\r"
    QStringList m_errorTail;
    QTimer m_timeout, m_grace;
    QDeadlineTimer m_timeoutAt, m_graceAt;
    ToolResult m_result;
};

} // namespace seqdock
