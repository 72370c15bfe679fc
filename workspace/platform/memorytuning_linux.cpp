// Linux and glibc: madvise for huge pages, mallopt and malloc_trim for the heaps.
#include "workspace/memorytuning.h"

#include <malloc.h>
#include <mutex>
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
    Q_UNUSED(buffer);
#endif
}

// Each parsing thread allocates from a heap of its own, which glibc widens a page at a time,
// one mprotect call each (some 200,000 for 1 GB of proteins, every one taking the process's
// memory-map lock that page faults of the other threads wait on). Heaps made writable whole
// when they are made cost a handful; pages still cost memory only once touched.
void widenThreadHeaps()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TOP_PAD, 64 << 20); });
#endif
}

// The pieces' buffers came and went on several threads; give their pages back.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace seqdock
