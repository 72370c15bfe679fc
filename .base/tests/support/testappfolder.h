// A throw-away application folder for tests: data/ (and optionally data/db/) in a temporary
// folder, with the paths of the layout.
#pragma once

#include "app/apppaths.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace seqdock
{

class TestAppFolder
{
public:
    /// withBin: link the built bin/ programs into the folder so tools can run.
    explicit TestAppFolder(bool withBin = false);
    bool isValid() const { return m_dir.isValid(); }
    const AppPaths &paths() const { return m_paths; }
    QString path(const QString &relative) const { return m_paths.absolute(relative); }
    /// Writes bytes to a file relative to the folder (parents created); false on failure.
    bool write(const QString &relative, const QByteArray &bytes) const;
    static QByteArray read(const QString &absolutePath);

private:
    QTemporaryDir m_dir;
    AppPaths m_paths;
};

} // namespace seqdock
