// Platforms without Linux's madvise and glibc's heap controls: nothing to tune.
#include "workspace/memorytuning.h"

namespace seqdock
{

void adviseHugePages(QByteArray &) {}

void widenThreadHeaps() {}

void releaseFreedMemory() {}

} // namespace seqdock
