// Where there are no POSIX process groups the launcher ends the program it started itself
// (QProcess::kill), and idle scheduling is not offered.
#include "app/processgroup.h"

#include <QProcess>

namespace seqdock
{

void prepareProcessGroup(QProcess &, bool) {}

void adoptProcessGroup(qint64) {}

void signalProcessGroup(qint64, bool) {}

} // namespace seqdock
