#include "workspace/readsource.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysinfo.h>
#endif

namespace seqdock
{

namespace
{
// How long a read waits on a silent pipe before it looks at the cancel flag again.
constexpr int pipeWaitMs = 100;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QString kindOf(mode_t mode)
{
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("not a regular file");
}

QString notAFile(const QString &path, mode_t mode)
{
    return QStringLiteral("\"%1\" is %2, not a file of sequences: nothing was read from it.")
        .arg(QDir::toNativeSeparators(path), kindOf(mode));
}

bool readable(mode_t mode)
{
    return S_ISREG(mode) || S_ISFIFO(mode);
}
} // namespace

ReadSource::~ReadSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ReadSource::Opened ReadSource::open(const QString &path)
{
    Q_ASSERT(m_fd < 0);
    if (path.isEmpty())
        return {OpenStatus::NotFound, QStringLiteral("No file was named.")};
    const QByteArray native = QFile::encodeName(path);
    auto failed = [&path](int err) {
        const QString text =
            QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(path), systemError(err));
        if (err == EACCES || err == EPERM)
            return Opened{OpenStatus::PermissionDenied, text};
        if (err == ENOENT || err == ENOTDIR)
            return Opened{OpenStatus::NotFound, text};
        return Opened{OpenStatus::Failed, text};
    };
    // The kind is looked at before the open: opening a device may block or act on it.
    struct stat before {
    };
    if (::stat(native.constData(), &before) != 0)
        return failed(errno);
    if (!readable(before.st_mode))
        return {OpenStatus::NotAFile, notAFile(path, before.st_mode)};
    // O_NONBLOCK: a FIFO opens at once even while nobody writes to it.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(errno);
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failed(err);
    }
    // The name may have been given to something else between the look and the open.
    if (!readable(st.st_mode)) {
        ::close(fd);
        return {OpenStatus::NotAFile, notAFile(path, st.st_mode)};
    }
    m_fd = fd;
    m_pipe = S_ISFIFO(st.st_mode);
    m_size = m_pipe ? 0 : qint64(st.st_size);
    if (!m_pipe) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
#ifdef F_SETPIPE_SZ
    // A larger pipe lets the writer run ahead, and each read takes more: fewer wake-ups.
    if (m_pipe)
        ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#endif
    return {};
}

qint64 ReadSource::read(char *data, qint64 max, const std::atomic<bool> *cancel)
{
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    auto fail = [this](int err) {
        m_error = systemError(err);
        return qint64(-1);
    };
    if (m_fd < 0)
        return fail(EBADF);
    if (cancelled())
        return Cancelled;
    if (!m_pipe) {
        for (;;) {
            const ssize_t n = ::read(m_fd, data, size_t(max));
            if (n >= 0)
                return n;
            if (errno != EINTR)
                return fail(errno);
        }
    }
    if (m_ended)
        return 0;
    // A pipe opened without waiting reads as ended until its writer comes, so nothing is
    // read before poll says there are bytes or a writer has come and gone (Linux reports no
    // hang-up for a writer that never came).
    qint64 total = 0;
    for (;;) {
        if (total == 0) {
            if (cancelled())
                return Cancelled;
            pollfd p{m_fd, POLLIN, 0};
            const int r = ::poll(&p, 1, pipeWaitMs);
            if (r < 0 && errno != EINTR)
                return fail(errno);
            if (r <= 0)
                continue;
        }
        const ssize_t n = ::read(m_fd, data + total, size_t(max - total));
        if (n > 0) {
            total += n;
            if (total == max)
                return total;
            continue; // take what else the pipe holds now, without waiting
        }
        if (n == 0) {
            m_ended = total > 0;
            return total;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (total > 0)
                return total;
            continue;
        }
        if (total > 0)
            return total; // the failure shows again at the next read
        return fail(errno);
    }
}

qint64 spareMemory()
{
#ifdef __linux__
    // MemAvailable counts the caches the system would give back, as free memory does not.
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char text[8192];
        qint64 got = 0;
        ssize_t n;
        while (got < qint64(sizeof text) - 1 &&
               (n = ::read(fd, text + got, sizeof text - 1 - size_t(got))) > 0)
            got += n;
        ::close(fd);
        text[got] = '\0';
        if (const char *line = std::strstr(text, "MemAvailable:")) {
            const long long kb = std::strtoll(line + std::strlen("MemAvailable:"), nullptr, 10);
            if (kb > 0)
                return qint64(kb) * 1024;
        }
    }
    struct sysinfo info {
    };
    if (::sysinfo(&info) == 0)
        return (qint64(info.freeram) + qint64(info.bufferram)) * qint64(info.mem_unit);
#endif
    return 0;
}

} // namespace seqdock
