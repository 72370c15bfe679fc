#include "app/apppaths.h"

#include <QDir>

AppPaths AppPaths::forAppDir(const QString &dir)
{
    AppPaths paths;
    paths.appDir = QDir::cleanPath(dir);
    if (paths.appDir.size() > 1 && paths.appDir.endsWith(u'/'))
        paths.appDir.chop(1);
    const QString base = paths.appDir == QStringLiteral("/") ? QString() : paths.appDir;
    paths.TempPath = base + QStringLiteral("/temp/");
    paths.DataPath = base + QStringLiteral("/data/");
    paths.DBPath = paths.DataPath + QStringLiteral("db/");
    return paths;
}
