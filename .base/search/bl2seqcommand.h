// The command line of the two-sequence comparison and the report it leaves.
#pragma once

#include "app/toolcommand.h"
#include "search/bl2seqparams.h"

namespace seqdock
{

/// "temp/bl" + idA + "_" + idB + ".htm", relative to the application folder.
QString bl2seqReportRelative(qint32 idA, qint32 idB);

/// bin/bl2seq comparing the query file of idA (-i) with that of idB (-j) under params: -p, -M,
/// -G, -W, -d, -e, -X, -E, -q, -r, -F, -g, -o the report, -T T. A choice left empty gives an
/// empty value; texts are passed unchanged, each as one argument; a flag in any state but
/// unchecked gives "T".
ToolCommand bl2seqCommand(const Bl2seqParams &params, qint32 idA, qint32 idB);

} // namespace seqdock
