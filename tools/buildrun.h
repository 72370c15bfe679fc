// The run of a formatdb line on makeblastdb: built aside, moved into place when complete.
#pragma once

#include "tools/blastplustranslation.h"

#include <QString>

namespace seqdock::tools
{

/// Builds the database of a formatdb line in a scratch folder beside the target and moves
/// it into place only when makeblastdb succeeded, so no half database is left. When
/// identifier parsing is what fails, builds again without it and says so on stderr.
int runBuild(const QString &tool, const DatabaseBuild &build);

/// True when makeblastdb's @p errorText says identifier parsing (-parse_seqids) failed:
/// duplicate or over-long identifiers and the like.
bool isIdentifierParseFailure(const QString &errorText);

} // namespace seqdock::tools
