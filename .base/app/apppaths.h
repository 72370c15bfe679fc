// The folder layout under the application folder, fixed once at start-up.
#pragma once

#include <QString>

namespace seqdock
{

/// The application folder and the three folder paths derived from it. Every path ends with
/// "/" except appDir, which has no trailing separator.
struct AppPaths {
    QString appDir;   // the folder of the seqdock executable
    QString tempPath; // appDir + "/temp/"
    QString dataPath; // appDir + "/data/"
    QString dbPath;   // dataPath + "db/"

    /// The layout under the given application folder.
    static AppPaths forAppDir(const QString &appDir);

    /// Full path of a path relative to the application folder ("temp/3.ts").
    QString absolute(const QString &relative) const { return appDir + u'/' + relative; }
};

} // namespace seqdock
