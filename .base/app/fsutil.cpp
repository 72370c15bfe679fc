#include "app/fsutil.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace seqdock
{

bool isAccessRefused(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

FsStatus makeFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {
    };
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? FsStatus::Ok : FsStatus::Failed;
    if (::mkdir(native.constData(), 0777) == 0)
        return FsStatus::Ok;
    return isAccessRefused(errno) ? FsStatus::PermissionDenied : FsStatus::Failed;
}

namespace
{
// Removes name inside the folder parentFd. Folders are opened relative to their parent and never
// through a link, so a link put in place of a folder at any moment is removed as a link.
bool removeAt(int parentFd, const char *name)
{
    const int fd =
        ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (errno == ENOTDIR || errno == ELOOP)
            return ::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
        // A folder that cannot be opened can still go when it is empty.
        return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent *entry = ::readdir(dir)) {
        const char *child = entry->d_name;
        if (child[0] == '.' && (child[1] == 0 || (child[1] == '.' && child[2] == 0)))
            continue;
        ok = removeAt(::dirfd(dir), child) && ok;
    }
    ::closedir(dir);
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}
} // namespace

bool removeTree(const QString &path)
{
    QByteArray native = QFile::encodeName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    return removeAt(AT_FDCWD, native.constData());
}

} // namespace seqdock
