// Asking the system to back a large buffer with huge pages, where it can; the build picks
// the file that implements it (see workspace/CMakeLists.txt).
#pragma once

#include <QByteArray>

namespace seqdock
{

/// Advises the system to back the whole 2 MB pages of @p buffer's allocation with huge pages:
/// a buffer filled in one go then faults 512 times less often. Only advice: nothing changes
/// for the caller, and where the system has no such advice it does nothing.
void adviseHugePages(QByteArray &buffer);

} // namespace seqdock
