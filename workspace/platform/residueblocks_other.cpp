// The residue filter's block step where the processor has no instructions for it: the
// caller's byte loop cleans everything.
#include "workspace/residueblocks.h"

namespace seqdock
{

void cleanResidueBlocks(char *&, const char *&, const char *) {}

} // namespace seqdock
