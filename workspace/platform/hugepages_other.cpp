// Huge pages where the system offers no advice for them: nothing to do.
#include "workspace/hugepages.h"

namespace seqdock
{

void adviseHugePages(QByteArray &) {}

} // namespace seqdock
