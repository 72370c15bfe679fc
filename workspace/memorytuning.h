// Memory habits of a large read that depend on the platform: huge pages for big buffers, heaps
// made writable whole for the parsing threads, freed pages given back. Each is a no-op where the
// platform has no such thing.
#pragma once

#include <QByteArray>

namespace seqdock
{

/// Big buffers filled in one go fault a page at a time; huge pages cut that 512 times.
void adviseHugePages(QByteArray &buffer);
/// Makes the parsing threads' heaps writable whole when they are made (see the Linux file).
void widenThreadHeaps();
/// Gives the pages of buffers freed on several threads back to the system.
void releaseFreedMemory();

} // namespace seqdock
