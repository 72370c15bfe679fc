#include "ui/common/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace seqdock
{

SingleInstance::SingleInstance(const QString &appDir)
{
    // The runtime folder is per user; without one the lock name carries the user id.
    QString base = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                       ? QString()
                       : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/seqdock-") + QString::number(::getuid());
    QDir().mkpath(base);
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
