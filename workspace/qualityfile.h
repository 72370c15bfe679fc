// QualityFile: the scratch file in the workspace's temp folder that holds the FASTQ quality
// letters of the listed records, so that they cost the process no memory. Parsing threads
// append to it side by side; the window's thread reads letters back when a FASTQ file is
// saved. The file is made at the first append and removed when the object goes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <atomic>
#include <mutex>

namespace seqdock
{

class QualityFile
{
public:
    /// A file to be made in folder (the workspace's temp folder) at the first append.
    explicit QualityFile(QString folder);
    /// Closes the file and removes it.
    ~QualityFile();
    QualityFile(const QualityFile &) = delete;
    QualityFile &operator=(const QualityFile &) = delete;

    /// Appends letters and returns where they begin in the file, or -1 when the file cannot
    /// be made or written (a full disk, a folder that cannot be written): from then on every
    /// append fails, failed() is true and error() says why. Safe from any thread.
    [[nodiscard]] qint64 append(QByteArrayView letters);
    /// The length bytes at offset at (within what append returned), or an empty array when
    /// they cannot be read back. Safe from any thread.
    [[nodiscard]] QByteArray read(qint64 at, qsizetype length) const;
    /// Reads up to max bytes at at, fewer where the file ends: for a caller reading ahead.
    [[nodiscard]] QByteArray readUpTo(qint64 at, qsizetype max) const;

    /// True once an append failed; the letters kept in the file may be incomplete.
    bool failed() const;
    /// Why it failed, for a message; empty while it has not.
    QString error() const;
    /// The file's path, empty until the first append made it.
    QString path() const;

private:
    bool openLocked();
    void failLocked(const QString &why);

    mutable std::mutex m_lock;
    QString m_folder;
    mutable QFile m_file;
    qint64 m_end = 0;
    std::atomic<bool> m_failed{false}; // read without the lock: the store asks once a record
    QString m_error;
};

} // namespace seqdock
