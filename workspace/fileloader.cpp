// FileLoader: the worker reads and queues batches of records; the owner's thread stores them
// between its events and reports the end of the read by a signal.
#include "workspace/fileloader.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace seqdock
{

FileLoader::FileLoader(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
    connect(&m_watcher, &QFutureWatcher<FastaReader::Result>::finished, this,
            &FileLoader::workerEnded);
}

FileLoader::~FileLoader()
{
    // The worker refers to this object: it must be gone before the object is.
    m_cancel = true;
    m_batchTaken.notify_all();
    m_watcher.waitForFinished();
}

void FileLoader::cancel()
{
    m_cancel = true;
    m_batchTaken.notify_all();
}

void FileLoader::start(const QString &path)
{
    Q_ASSERT(!m_reading);
    m_reading = true;
    m_cancel = false;
    // The worker queues the batches itself and wakes this thread once for all that wait.
    auto enqueue = [this](std::vector<IncomingSeq> &&batch) {
        bool wake = false;
        {
            std::unique_lock<std::mutex> lock(m_batchesLock);
            while (m_batches.size() >= kBatchBacklog && !m_cancel)
                m_batchTaken.wait_for(lock, std::chrono::milliseconds(20));
            m_batches.push_back(std::move(batch));
            wake = !std::exchange(m_storePosted, true);
        }
        if (wake)
            QMetaObject::invokeMethod(this, &FileLoader::storeBatches, Qt::QueuedConnection);
    };
    auto progress = [this](qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { Q_EMIT progressed(done, total); }, Qt::QueuedConnection);
    };
    // Small batches: each is stored in a millisecond or two, between the window's events.
    FastaReader::Options options;
    options.batchRecords = 1024;
    // The reader's threads write the qualities into the workspace's scratch file themselves,
    // so that this thread neither holds nor copies them.
    m_qualities = m_workspace.qualityFileForRead();
    options.qualities = m_qualities.get();
    m_workerRunning = true;
    m_watcher.setFuture(QtConcurrent::run(
        [=, this] { return FastaReader::readFile(path, enqueue, &m_cancel, progress, options); }));
}

void FileLoader::workerEnded()
{
    m_workerRunning = false;
    if (hasBatches())
        storeBatches();
    else
        finishIfDone();
}

void FileLoader::finishIfDone()
{
    // A refusal's message box shown while storing runs the event loop: the worker's end can
    // arrive inside it, and the store in progress then ends the read.
    if (!m_reading || m_workerRunning || m_storing || hasBatches())
        return;
    m_reading = false;
    m_qualities.reset();
    Q_EMIT finished(m_watcher.result());
}

bool FileLoader::hasBatches()
{
    const std::lock_guard<std::mutex> lock(m_batchesLock);
    return !m_batches.empty();
}

void FileLoader::storeBatches()
{
    if (m_storing)
        return;
    m_storing = true;
    // A few milliseconds at a time, so that the window never waits on the store for long;
    // what is left is stored on a later turn of the event loop.
    QElapsedTimer spent;
    spent.start();
    bool more = true;
    while (more && spent.elapsed() < 4) {
        std::vector<IncomingSeq> batch;
        {
            const std::lock_guard<std::mutex> lock(m_batchesLock);
            if (m_batches.empty()) {
                m_storePosted = false;
                more = false;
                break;
            }
            batch = std::move(m_batches.front());
            m_batches.pop_front();
        }
        m_batchTaken.notify_all();
        m_workspace.addCleanedBatch(std::move(batch));
    }
    m_storing = false;
    if (more)
        QMetaObject::invokeMethod(this, &FileLoader::storeBatches, Qt::QueuedConnection);
    else
        finishIfDone();
}

} // namespace seqdock
