#include "workspace/qualityfile.h"

#include <QCoreApplication>
#include <QDir>

namespace seqdock
{

QualityFile::QualityFile(QString folder) : m_folder(std::move(folder)) {}

QualityFile::~QualityFile()
{
    if (m_file.isOpen()) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

bool QualityFile::openLocked()
{
    if (m_file.isOpen())
        return true;
    // Several workspaces (and tests run side by side) may share a temp folder: each file gets
    // a name of its own, and an existing file is never taken over.
    static std::atomic<int> serial{0};
    const QString base = QDir(m_folder).filePath(
        QStringLiteral("qualities-%1-").arg(QCoreApplication::applicationPid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_file.setFileName(base + QString::number(serial.fetch_add(1)) + QStringLiteral(".tmp"));
        // Unbuffered: the letters go straight to the file, and a read after a seek is not
        // served from a buffer of an earlier position.
        if (m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!m_file.exists())
            break; // not a name taken: the folder refuses the file
    }
    failLocked(m_file.errorString());
    return false;
}

void QualityFile::failLocked(const QString &why)
{
    m_error = QStringLiteral("the scratch file in \"%1\" could not be written (%2)")
                  .arg(QDir::toNativeSeparators(m_folder), why);
    m_failed.store(true, std::memory_order_release);
}

qint64 QualityFile::append(QByteArrayView letters)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_failed || !openLocked())
        return -1;
    if (letters.isEmpty())
        return m_end;
    if (!m_file.seek(m_end) || m_file.write(letters.data(), letters.size()) != letters.size()) {
        failLocked(m_file.errorString());
        return -1;
    }
    const qint64 at = m_end;
    m_end += letters.size();
    return at;
}

QByteArray QualityFile::readUpTo(qint64 at, qsizetype max) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_file.isOpen() || at < 0 || at > m_end)
        return {};
    const qsizetype length = qsizetype(qMin<qint64>(max, m_end - at));
    QByteArray bytes(length, Qt::Uninitialized);
    if (!m_file.seek(at) || m_file.read(bytes.data(), length) != length)
        return {};
    return bytes;
}

QByteArray QualityFile::read(qint64 at, qsizetype length) const
{
    QByteArray bytes = readUpTo(at, length);
    return bytes.size() == length ? bytes : QByteArray();
}

bool QualityFile::failed() const
{
    return m_failed.load(std::memory_order_acquire);
}

QString QualityFile::error() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

QString QualityFile::path() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_file.isOpen() ? m_file.fileName() : QString();
}

} // namespace seqdock
