// ReadSource: the file a sequence read takes its bytes from. Only a regular file or a FIFO (a
// named pipe, or the pipe a shell's <(...) hands over) is read; a device, a socket or a folder
// is refused by name before it is opened. Neither the open nor a read waits on a pipe without
// looking at the cancel flag every few tenths of a second, so a pipe that nobody writes to
// never holds a read, its thread or the program.
#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace seqdock
{

class ReadSource
{
public:
    enum class OpenStatus { Ok, NotFound, PermissionDenied, NotAFile, Failed };
    struct Opened {
        OpenStatus status = OpenStatus::Ok;
        QString error; // what went wrong, naming the file, for a message
    };

    ReadSource() = default;
    ~ReadSource();
    ReadSource(const ReadSource &) = delete;
    ReadSource &operator=(const ReadSource &) = delete;

    /// Opens path for reading. Refuses (NotAFile) anything that is neither a regular file nor
    /// a FIFO, without opening it: opening a device can have effects of its own. A FIFO is
    /// opened without waiting for its writer.
    [[nodiscard]] Opened open(const QString &path);

    /// True for a FIFO: no size, and bytes come when the writer sends them.
    bool isPipe() const { return m_pipe; }
    /// Size of a regular file at the open; 0 for a pipe.
    qint64 size() const { return m_size; }

    static constexpr qint64 Cancelled = -2;
    /// Reads up to max bytes into data: the number read (a pipe gives what it holds, at least
    /// one byte), 0 at the end of the file, -1 on a failure (see errorString) or Cancelled
    /// once cancel is set, even while a pipe waits for its writer.
    [[nodiscard]] qint64 read(char *data, qint64 max, const std::atomic<bool> *cancel = nullptr);

    QString errorString() const { return m_error; }

private:
    int m_fd = -1;
    bool m_pipe = false;
    bool m_ended = false; // a pipe's end was seen while filling the last buffer
    qint64 m_size = 0;
    QString m_error;
};

/// The memory this machine can spare now, in bytes: what the system reports as available
/// (reclaimable caches included), or 0 when it reports nothing.
[[nodiscard]] qint64 spareMemory();

} // namespace seqdock
