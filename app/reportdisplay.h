// Showing a report or a local page of the application folder in the browser.
#pragma once

#include "app/apppaths.h"
#include "app/opener.h"

namespace seqdock
{

/// Hands the application folder + "/" + relativePath to the opener. The file is not tested
/// for existence: the browser shows its own page for a missing one.
void showReport(Opener &opener, const AppPaths &paths, const QString &relativePath);

/// Hands the report at @p absolutePath to the opener, as showReport does.
void showReportFile(Opener &opener, const QString &absolutePath);

} // namespace seqdock
