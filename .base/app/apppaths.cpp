/*
 * Derives the layout by joining text only; no folder is created or checked here.
 */
#include "app/apppaths.h"

#include <QDir>

namespace seqdock
{

AppPaths AppPaths::forAppDir(const QString &dir)
{
    AppPaths paths;
    paths.appDir = QDir::cleanPath(dir);
    if (paths.appDir.size() > 1 && paths.appDir.endsWith(u'/'))
        paths.appDir.chop(1);
    // For "/" the base is empty, so tempPath becomes "/temp/" and not "//temp/".
    const QString base = paths.appDir == QStringLiteral("/") ? QString() : paths.appDir;
    paths.tempPath = base + QStringLiteral("/temp/");
    paths.dataPath = base + QStringLiteral("/data/");
    paths.dbPath = paths.dataPath + QStringLiteral("db/");
    return paths;
}

} // namespace seqdock
