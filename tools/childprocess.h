// Starts one outside program with an argument vector (posix_spawn, never a shell) and
// collects what it writes, for the bin/ tools.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace seqdock::tools
{

/// The full path of @p program found on PATH (as execvp would find it), empty when none.
QString findOnPath(const QString &program);

/// One child process. Standard input is closed, or a pipe the caller writes (feedInput);
/// standard error is always collected (the tools reuse it in messages and reports); standard
/// output is collected on request and otherwise shared with the caller.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess();

    /// How much of the processors the child may claim.
    enum class Priority {
        Normal,
        Idle, ///< only what nobody else wants: SCHED_IDLE, else nice 19
    };

    /// Starts @p path with @p arguments in @p workingDirectory (empty: the current one).
    /// Returns false, with the reason in startError(), when the program cannot be started.
    bool start(const QString &path, const QStringList &arguments, bool collectOutput = false,
               const QString &workingDirectory = QString(), Priority priority = Priority::Normal);

    /// Before start: the child reads its standard input from a pipe whose writing end is
    /// inputFd() until closeInput() (or finish()).
    void feedInput() { m_feedInput = true; }
    int inputFd() const { return m_inFd; }
    void closeInput();

    /// Waits for the program to end and collects its output. Returns its exit status,
    /// 128 + the signal number when a signal ended it, or -1 when it never started.
    int finish();

    /// Ends a started program at once; finish() then reaps it.
    void kill();

    /// The child's process id while it runs (not yet reaped), else -1.
    pid_t pid() const { return m_pid; }

    QByteArray standardError() const { return m_stderr; }
    QByteArray standardOutput() const { return m_stdout; }
    QString startError() const { return m_startError; }

private:
    pid_t m_pid = -1;
    int m_errFd = -1;
    int m_outFd = -1;
    int m_inFd = -1;
    bool m_feedInput = false;
    QByteArray m_stderr;
    QByteArray m_stdout;
    QString m_startError;
};

} // namespace seqdock::tools
