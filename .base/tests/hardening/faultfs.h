// File-system faults for tests: a read-only folder and a small, full disk. Root ignores file
// permissions, so as root both are mounts (a read-only bind of the folder onto itself, a small
// tmpfs); without root a read-only folder is a chmod and a full disk cannot be made.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace seqdock
{

class FaultMount
{
public:
    FaultMount() = default;
    FaultMount(const FaultMount &) = delete;
    FaultMount &operator=(const FaultMount &) = delete;
    ~FaultMount() { undo(); }

    static bool isRoot() { return ::geteuid() == 0; }

    /// Makes dir read-only for this process: a read-only bind mount as root, else mode 0555.
    bool readOnly(const QString &dir)
    {
        undo();
        m_dir = QFile::encodeName(dir);
        if (!isRoot()) {
            m_chmod = ::chmod(m_dir.constData(), 0555) == 0;
            return m_chmod;
        }
        if (::mount(m_dir.constData(), m_dir.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        m_mounted = true;
        return ::mount(nullptr, m_dir.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

    /// Mounts a tmpfs of the given size on dir (root only).
    bool smallDisk(const QString &dir, qint64 bytes)
    {
        undo();
        m_dir = QFile::encodeName(dir);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, options.constData()) == 0;
        return m_mounted;
    }

    /// Fills the disk of dir to the last byte with a file named filler.
    static void fill(const QString &dir)
    {
        QFile filler(dir + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The last partial block.
        for (int i = 0; i < 4096 && filler.write("x", 1) == 1 && filler.flush(); ++i) {
        }
    }

    void undo()
    {
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
        if (m_chmod)
            ::chmod(m_dir.constData(), 0755);
        m_mounted = m_chmod = false;
    }

private:
    QByteArray m_dir;
    bool m_mounted = false;
    bool m_chmod = false;
};

} // namespace seqdock
