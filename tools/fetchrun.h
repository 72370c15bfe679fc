// The run of a translated fastacmd line on blastdbcmd.
#pragma once

#include "tools/blastplustranslation.h"

#include <QString>

namespace seqdock::tools
{

/// Runs a translated fastacmd line. The output file is emptied first, so it is empty
/// whenever nothing was fetched. Exit status as for runSearch (searchrun.h).
int runFetch(const QString &tool, const Translation &translation);

} // namespace seqdock::tools
