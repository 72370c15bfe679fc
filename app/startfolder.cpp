#include "app/startfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace seqdock
{

namespace
{

FsStatus statusOf(int err)
{
    return isAccessRefused(err) ? FsStatus::PermissionDenied : FsStatus::Failed;
}

// Creates the folder and every missing folder above it.
SeedResult makeFolders(const QString &path)
{
    QStringList missing;
    // "/" always exists, so the walk up ends.
    for (QString at = path; !QFileInfo::exists(at); at = QFileInfo(at).absolutePath())
        missing.prepend(at);
    for (const QString &folder : missing)
        if (const FsStatus status = makeFolder(folder); status != FsStatus::Ok)
            return {status, folder};
    if (!QFileInfo(path).isDir())
        return {FsStatus::Failed, path};
    return {};
}

// Copies one template file to a new file the user may write. An existing target (a file, a
// link, anything) is never replaced.
SeedResult copyNew(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return {statusOf(errno), from};
    struct stat st {
    };
    const mode_t mode = ::fstat(in, &st) == 0 ? ((st.st_mode & 0777) | 0600) : 0644;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err == EEXIST ? SeedResult{} : SeedResult{statusOf(err), to};
    }
    char buffer[65536];
    SeedResult result;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buffer, size_t(n)) != n) {
            result = {statusOf(errno), to};
            break;
        }
    }
    if (::close(out) != 0 && result.ok())
        result = {statusOf(errno), to};
    ::close(in);
    if (!result.ok())
        ::unlink(target.constData()); // no half copy is left to be taken for the user's own
    return result;
}

// Points link at target; a link elsewhere is moved, anything else in its place is kept.
SeedResult linkTo(const QString &target, const QString &link)
{
    const QByteArray name = QFile::encodeName(link);
    const QFileInfo info(link);
    if (info.isSymLink()) {
        if (info.symLinkTarget() == target)
            return {};
        if (::unlink(name.constData()) != 0)
            return {statusOf(errno), link};
    } else if (info.exists()) {
        return {};
    }
    if (::symlink(QFile::encodeName(target).constData(), name.constData()) != 0)
        return {statusOf(errno), link};
    return {};
}

} // namespace

QString userDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

StartFolder locateStartFolder(const QString &exeDir, const QString &dataHome)
{
    StartFolder start;
    start.installDir = QDir::cleanPath(exeDir);
    start.folder = start.installDir;
    if (QFileInfo(start.installDir + QStringLiteral("/data")).isDir())
        return start;
    const QString templateDir =
        QDir::cleanPath(start.installDir + QStringLiteral("/../../share/seqdock/template"));
    if (!QFileInfo(templateDir).isDir())
        return start;
    start.templateDir = templateDir;
    start.kind = StartFolder::Kind::UserFolder;
    start.folder =
        dataHome.isEmpty() ? QString() : QDir::cleanPath(dataHome + QStringLiteral("/seqdock"));
    if (start.folder.isEmpty())
        return start;
    // A per-user install is a whole application folder of real files; a system install's
    // user folder holds links to the install's programs.
    const QFileInfo exe(start.folder + QStringLiteral("/seqdock"));
    const QFileInfo bin(start.folder + QStringLiteral("/bin"));
    if (exe.isFile() && !exe.isSymLink() && exe.isExecutable() && bin.isDir() && !bin.isSymLink())
        start.kind = StartFolder::Kind::UserInstall;
    return start;
}

SeedResult seedUserFolder(const StartFolder &start)
{
    Q_ASSERT(start.kind == StartFolder::Kind::UserFolder);
    if (start.folder.isEmpty() || !QDir::isAbsolutePath(start.folder))
        return {FsStatus::Failed, start.folder};
    const QString data = start.folder + QStringLiteral("/data");
    if (SeedResult made = makeFolders(data); !made.ok())
        return made;
    const QDir templateDir(start.templateDir);
    QDirIterator it(start.templateDir,
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo from(it.next());
        const QString to = data + u'/' + templateDir.relativeFilePath(from.filePath());
        // Folders are made as their files need them: the walk's order is not promised.
        SeedResult step = makeFolders(from.isDir() ? to : QFileInfo(to).absolutePath());
        if (step.ok() && !from.isDir())
            step = copyNew(from.filePath(), to);
        if (!step.ok())
            return step;
    }
    for (const QString &name : {QStringLiteral("bin"), QStringLiteral("help")})
        if (SeedResult linked = linkTo(start.installDir + u'/' + name, start.folder + u'/' + name);
            !linked.ok())
            return linked;
    return {};
}

} // namespace seqdock
