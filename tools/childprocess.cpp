// posix_spawn with pipes: the bin/ tools start BLAST+ without a shell, so every path is
// passed as one argument, blanks and all.
#include "tools/childprocess.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Looks a program up, spawns it with its standard streams redirected, then drains its pipes and
// reaps it. The process id and the pipe descriptors carry the state from start() to finish(), with
// -1 for none. A caller that feeds input asks for it before start() and writes before finish(),
// which closes that pipe. Collected output is complete only once finish() has returned.
extern char **environ;

namespace seqdock::tools
{

QString findOnPath(const QString &program)
{
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable() ? program : QString();
    const QString path = QString::fromLocal8Bit(qgetenv("PATH"));
    for (const QString &dir : path.split(QLatin1Char(':'))) {
        // An empty PATH entry means the current directory: "/usr/bin::/bin" tries "." second.
        const QFileInfo candidate((dir.isEmpty() ? QStringLiteral(".") : dir) + QLatin1Char('/') +
                                  program);
        // Folders usually have the execute bit too, so isFile() keeps one of the same name from
        // matching.
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    return QString();
}

ChildProcess::~ChildProcess()
{
    // Blocks until the child ends, however long that takes, unless kill() came first.
    if (m_pid > 0)
        finish();
}

bool ChildProcess::start(const QString &path, const QStringList &arguments, bool collectOutput,
                         const QString &workingDirectory, Priority priority)
{
    int errPipe[2];
    int outPipe[2] = {-1, -1};
    int inPipe[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the child; a child holding the writing end
    // of its own input would never see end of file.
    if (pipe2(errPipe, O_CLOEXEC) != 0 || (collectOutput && pipe2(outPipe, O_CLOEXEC) != 0) ||
        (m_feedInput && pipe2(inPipe, O_CLOEXEC) != 0)) {
        m_startError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(path));
    for (const QString &arg : arguments)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    // The pointers lead into storage, which is therefore filled first and must outlive the spawn.
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (m_feedInput)
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate made by dup2 loses the close-on-exec flag, so it survives into the program.
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (collectOutput)
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    const QByteArray dir = QFile::encodeName(workingDirectory);
    if (!workingDirectory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    const int rc = posix_spawn(&m_pid, argv.front(), &actions, nullptr, argv.data(), environ);
    // glibc's spawn attributes refuse SCHED_IDLE, so the class is set as soon as the child
    // runs (posix_spawn returns once it has been executed); nice 19 where it is refused.
    if (rc == 0 && priority == Priority::Idle) {
        const sched_param none{};
        if (sched_setscheduler(m_pid, SCHED_IDLE, &none) != 0)
            setpriority(PRIO_PROCESS, static_cast<id_t>(m_pid), 19);
    }
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a writing end, finish() would never read end of file.
    close(errPipe[1]);
    if (collectOutput)
        close(outPipe[1]);
    if (m_feedInput)
        close(inPipe[0]);
    // posix_spawn returns its error number, and m_pid is reset so that finish() does not wait for
    // a child that never ran.
    if (rc != 0) {
        m_pid = -1;
        close(errPipe[0]);
        if (collectOutput)
            close(outPipe[0]);
        if (m_feedInput)
            close(inPipe[1]);
        m_startError = QString::fromLocal8Bit(std::strerror(rc));
        return false;
    }
    m_errFd = errPipe[0];
    m_outFd = collectOutput ? outPipe[0] : -1;
    m_inFd = m_feedInput ? inPipe[1] : -1;
    return true;
}

void ChildProcess::closeInput()
{
    if (m_inFd >= 0)
        close(m_inFd);
    m_inFd = -1;
}

void ChildProcess::kill()
{
    // Not yet reaped, so the pid cannot belong to another process.
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

int ChildProcess::finish()
{
    if (m_pid <= 0)
        return -1;
    // A child that reads its input to the end can finish only after this.
    closeInput();
    // Read both pipes together so that neither fills up and stalls the child.
    while (m_errFd >= 0 || m_outFd >= 0) {
        pollfd fds[2];
        int n = 0;
        if (m_errFd >= 0)
            fds[n++] = {m_errFd, POLLIN, 0};
        if (m_outFd >= 0)
            fds[n++] = {m_outFd, POLLIN, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            // A hang-up without data is read as well, since the resulting 0 is what closes the
            // descriptor.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            // The slot does not tell the stream: once standard error is closed, standard output
            // moves to fds[0].
            const bool isErr = fds[i].fd == m_errFd;
            if (got > 0) {
                (isErr ? m_stderr : m_stdout).append(buffer, got);
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                (isErr ? m_errFd : m_outFd) = -1;
            }
        }
    }
    if (m_errFd >= 0)
        close(m_errFd);
    if (m_outFd >= 0)
        close(m_outFd);
    m_errFd = m_outFd = -1;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The system may now reuse the id; with -1, kill() does nothing and another finish() returns
    // -1.
    m_pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // After kill(), SIGKILL is 9, giving 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace seqdock::tools
