#include "app/fsutil.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

bool isAccessRefused(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

FsStatus makeFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? FsStatus::Ok : FsStatus::Failed;
    if (::mkdir(native.constData(), 0777) == 0)
        return FsStatus::Ok;
    return isAccessRefused(errno) ? FsStatus::PermissionDenied : FsStatus::Failed;
}

namespace {
bool removeNative(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    bool ok = true;
    if (DIR *dir = ::opendir(path.constData())) {
        while (dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            ok = removeNative(path + '/' + name) && ok;
        }
        ::closedir(dir);
    } else {
        ok = false;
    }
    return ::rmdir(path.constData()) == 0 && ok;
}
} // namespace

bool removeTree(const QString &path)
{
    QByteArray native = QFile::encodeName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    return removeNative(native);
}
