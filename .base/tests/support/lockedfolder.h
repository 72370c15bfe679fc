// A folder in which no file can be made, while the files already in it can still be written:
// mode 0555, or as root (who ignores modes) the immutable flag of the folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace seqdock
{

class LockedFolder
{
public:
    explicit LockedFolder(const QString &dir) : m_dir(QFile::encodeName(dir))
    {
        if (::geteuid() != 0) {
            m_locked = ::chmod(m_dir.constData(), 0555) == 0;
            return;
        }
        m_locked = setImmutable(true);
    }
    ~LockedFolder()
    {
        if (!m_locked)
            return;
        if (::geteuid() != 0)
            ::chmod(m_dir.constData(), 0755);
        else
            setImmutable(false);
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    /// False when the file system has no such lock (a skip, not a failure).
    bool isLocked() const { return m_locked; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_dir;
    bool m_locked = false;
};

} // namespace seqdock
