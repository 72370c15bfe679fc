// FileLoader: reads a sequence file into the workspace on a worker thread while the caller's
// event loop keeps running, storing the records in file order a few milliseconds at a time.
#pragma once

#include "workspace/fastareader.h"
#include "workspace/workspace.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class QEventLoop;

namespace seqdock
{

class FileLoader : public QObject
{
    Q_OBJECT
public:
    /// Records are stored in workspace, which must outlive the loader.
    explicit FileLoader(Workspace &workspace, QObject *parent = nullptr);
    ~FileLoader() override;

    /// Reads path to its end and waits, in a local event loop, until every record read is
    /// stored (addSequence's signals are raised as they are stored). One read at a time:
    /// precondition !isReading(). On a failure or a cancel the records read before it stay.
    FastaReader::Result read(const QString &path);

    /// Stops the read in progress; the records read so far are stored.
    void cancel() { m_cancel = true; }
    bool isReading() const { return m_reading; }
    /// True while records of the read are being stored: a refusal raised now is the file's.
    bool isStoring() const { return m_storing; }

Q_SIGNALS:
    /// Bytes read so far of totalBytes (0 when the size is not known: a pipe, a device).
    void progressed(qint64 bytesRead, qint64 totalBytes);

private:
    bool hasBatches();
    void storeBatches();

    Workspace &m_workspace;
    std::atomic<bool> m_cancel{false};
    bool m_reading = false;
    bool m_storing = false;
    std::mutex m_batchesLock;
    // The worker waits while this many batches wait to be stored, so that a cancelled read
    // ends without a backlog to store first.
    static constexpr size_t kBatchBacklog = 16;
    std::condition_variable m_batchTaken;
    std::deque<std::vector<IncomingSeq>> m_batches;
    bool m_storePosted = false;       // a turn of the event loop will store them
    QEventLoop *m_readLoop = nullptr; // the wait of the read in progress
    bool m_readWorking = false;       // its worker has not ended yet
};

} // namespace seqdock
