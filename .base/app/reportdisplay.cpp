/*
 * Turns a report's path under the application folder into a file URL for the opener.
 */
#include "app/reportdisplay.h"

namespace seqdock
{

void showReport(Opener &opener, const AppPaths &paths, const QString &relativePath)
{
    opener.open(QUrl::fromLocalFile(paths.absolute(relativePath)));
}

} // namespace seqdock
