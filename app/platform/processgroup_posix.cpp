// Process groups and the idle class on POSIX systems.
#include "app/processgroup.h"

#include <QProcess>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace seqdock
{

void prepareProcessGroup(QProcess &process, bool idle)
{
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([idle] {
        ::setpgid(0, 0);
        if (idle) {
            const sched_param none{};
            if (::sched_setscheduler(0, SCHED_IDLE, &none) != 0)
                ::setpriority(PRIO_PROCESS, 0, 19);
        }
    });
}

void adoptProcessGroup(qint64 pid)
{
    // Fails with EACCES once the child has exec'd; it has made its group itself by then.
    if (pid > 0)
        ::setpgid(pid_t(pid), pid_t(pid));
}

void signalProcessGroup(qint64 pid, bool force)
{
    if (pid > 0)
        ::kill(-pid_t(pid), force ? SIGKILL : SIGTERM);
}

} // namespace seqdock
