// Cleaning residues a block of bytes at a time where the processor has the instructions for
// it; the build picks the file that implements it (see workspace/CMakeLists.txt).
#pragma once

namespace seqdock
{

/// Cleans the leading whole blocks of [src, end) to dst as the residue filter does, moving
/// src past what it read and dst past what it wrote; the bytes after the last whole block are
/// left to the caller. dst may be src itself: it never runs ahead of the bytes still to be
/// read. The portable form cleans nothing and leaves both where they are.
void cleanResidueBlocks(char *&dst, const char *&src, const char *end);

} // namespace seqdock
