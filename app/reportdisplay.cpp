#include "app/reportdisplay.h"

void ShowReport(Opener &opener, const AppPaths &paths, const QString &relativePath)
{
    opener.open(QUrl::fromLocalFile(paths.absolute(relativePath)));
}
