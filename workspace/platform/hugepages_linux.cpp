// Huge pages on Linux: madvise(MADV_HUGEPAGE) over the buffer's whole 2 MB pages.
#include "workspace/hugepages.h"

#include <sys/mman.h>

namespace seqdock
{

void adviseHugePages(QByteArray &buffer)
{
#ifdef MADV_HUGEPAGE
    constexpr quintptr huge = quintptr(2) << 20;
    const quintptr begin = (quintptr(buffer.data()) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(buffer.data()) + quintptr(buffer.capacity())) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    // A kernel's headers without transparent huge pages.
    Q_UNUSED(buffer);
#endif
}

} // namespace seqdock
