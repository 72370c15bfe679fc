// FileLoader: reads a sequence file into the workspace on a worker thread while the caller's
// event loop keeps running, storing the records in file order a few milliseconds at a time,
// and tells the end of the read by a signal.
#pragma once

#include "workspace/fastareader.h"
#include "workspace/workspace.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace seqdock
{

class FileLoader : public QObject
{
    Q_OBJECT
public:
    /// Records are stored in workspace, which must outlive the loader.
    explicit FileLoader(Workspace &workspace, QObject *parent = nullptr);
    /// A read in progress is cancelled and its worker waited for; what it read and had not
    /// stored yet is dropped.
    ~FileLoader() override;

    /// Starts reading path and returns at once; records are stored (addSequence's signals
    /// raised) from the event loop as they are read, and finished() follows once every
    /// record read is stored. One read at a time: precondition !isReading(). On a failure or
    /// a cancel the records read before it stay.
    void start(const QString &path);

    /// Stops the read in progress; the records read so far are stored, then finished().
    void cancel();
    /// True from start() until finished() is emitted.
    bool isReading() const { return m_reading; }
    /// True while records of the read are being stored: a refusal raised now is the file's.
    bool isStoring() const { return m_storing; }

Q_SIGNALS:
    /// Bytes read so far of totalBytes (0 when the size is not known: a pipe, a device).
    void progressed(qint64 bytesRead, qint64 totalBytes);
    /// The read has ended and everything it read is stored; isReading() is false again.
    void finished(const seqdock::FastaReader::Result &result);

private:
    bool hasBatches();
    void storeBatches();
    void workerEnded();
    /// Ends the read once its worker has ended and nothing waits to be stored.
    void finishIfDone();

    Workspace &m_workspace;
    std::atomic<bool> m_cancel{false};
    std::shared_ptr<QualityFile> m_qualities; // held while a read writes into it
    bool m_reading = false;
    bool m_storing = false;
    bool m_workerRunning = false;
    QFutureWatcher<FastaReader::Result> m_watcher;
    std::mutex m_batchesLock;
    // The worker waits while this many batches wait to be stored, so that a cancelled read
    // ends without a backlog to store first.
    static constexpr size_t kBatchBacklog = 16;
    std::condition_variable m_batchTaken;
    std::deque<std::vector<IncomingSeq>> m_batches;
    bool m_storePosted = false; // a turn of the event loop will store them
};

} // namespace seqdock
