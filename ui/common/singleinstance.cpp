#include "ui/common/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace seqdock
{

namespace
{

// A folder of this user alone: a real folder (not a link), owned by them, that nobody else may
// write into.
bool isPrivateFolder(const QString &path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Where this user's locks live: the runtime folder, which is per user; without one a folder
// in the shared temporary folder named with the user id. When another user holds that name
// (made first, or left open to others) it would let them hold or break this user's lock, so
// the locks go into the user's own cache folder.
QString lockFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        if (QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            !runtime.isEmpty())
            return runtime;
    const QString shared =
        QDir::tempPath() + QStringLiteral("/seqdock-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(shared).constData(), 0700);
    if (isPrivateFolder(shared))
        return shared;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/seqdock");
    QDir().mkpath(own);
    return own;
}

} // namespace

SingleInstance::SingleInstance(const QString &appDir)
{
    const QString base = lockFolder();
    // A user folder that the first start is yet to make has no canonical path: its plain
    // path names the same lock a later start takes once the folder exists.
    QString folder = QDir(appDir).canonicalPath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(appDir).absolutePath());
    const QByteArray key =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral("/seqdock-") +
                                         QString::fromLatin1(key) + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace seqdock
