// The platform part of the launcher: a process group per started program, so that ending it
// ends everything it started, and the idle scheduling class for work that may wait.
#pragma once

#include <QtGlobal>

class QProcess;

namespace seqdock
{

/// Makes the program that process is about to start the leader of a process group of its
/// own and, when idle is set, gives it only the processor time nothing else wants (nice 19
/// where the idle class is refused); what it starts inherits both. Call before start().
void prepareProcessGroup(QProcess &process, bool idle);

/// The parent's half of the same: the group exists as soon as start() has returned, even if
/// the child has not yet run its own half. Harmless once the child has started its program.
void adoptProcessGroup(qint64 pid);

/// Asks every process of the group led by pid to end (SIGTERM), or, when force is set, ends
/// them without asking (SIGKILL). Does nothing where process groups are not available.
void signalProcessGroup(qint64 pid, bool force);

} // namespace seqdock
