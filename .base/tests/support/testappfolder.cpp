/*
 * Builds the application's folder layout under the system's temporary path and gives tests file
 * access inside it.
 */
#include "testappfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace seqdock
{

TestAppFolder::TestAppFolder(bool withBin)
    : m_dir(QDir::tempPath() + QStringLiteral("/seqdock test XXXXXX"))
{
    m_paths = AppPaths::forAppDir(m_dir.path());
    QDir().mkpath(m_paths.dataPath);
    // A link is enough, since the programs are only to be found under this folder's own path.
    if (withBin)
        QFile::link(QStringLiteral(SEQDOCK_APP_DIR_FOR_SUPPORT "/bin"),
                    m_paths.appDir + QStringLiteral("/bin"));
}

bool TestAppFolder::write(const QString &relative, const QByteArray &bytes) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A short write counts as failure too, not only a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray TestAppFolder::read(const QString &absolutePath)
{
    QFile file(absolutePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace seqdock
