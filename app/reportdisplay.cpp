/*
 * Turns a report's path, made absolute first if relative, into a file URL for the opener.
 */
#include "app/reportdisplay.h"

namespace seqdock
{

void showReport(Opener &opener, const AppPaths &paths, const QString &relativePath)
{
    showReportFile(opener, paths.absolute(relativePath));
}

void showReportFile(Opener &opener, const QString &absolutePath)
{
    opener.open(QUrl::fromLocalFile(absolutePath));
}

} // namespace seqdock
