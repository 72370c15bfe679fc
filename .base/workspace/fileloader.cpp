#include "workspace/fileloader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace seqdock
{

FileLoader::FileLoader(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
}

FileLoader::~FileLoader()
{
    m_cancel = true;
}

FastaReader::Result FileLoader::read(const QString &path)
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
    QFutureWatcher<FastaReader::Result> watcher;
    QEventLoop loop;
    // The read is over once the worker has ended and its batches are stored; those are
    // stored a few milliseconds at a time by the event loop, between the window's events.
    m_readLoop = &loop;
    m_readWorking = true;
    connect(&watcher, &QFutureWatcher<FastaReader::Result>::finished, &loop, [this, &loop] {
        m_readWorking = false;
        if (hasBatches())
            storeBatches();
        else
            loop.quit();
    });
    // Small batches: each is stored in a millisecond or two, between the window's events.
    FastaReader::Options options;
    options.batchRecords = 1024;
    watcher.setFuture(QtConcurrent::run(
        [=, this] { return FastaReader::readFile(path, enqueue, &m_cancel, progress, options); }));
    if (!watcher.isFinished() || hasBatches()) {
        m_readWorking = !watcher.isFinished();
        loop.exec();
    }
    m_readLoop = nullptr;
    m_readWorking = false;
    // Whatever a nested wait left (a message box shown from a batch), stored now.
    while (hasBatches())
        storeBatches();
    m_reading = false;
    return watcher.result();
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
    else if (m_readLoop && !m_readWorking)
        m_readLoop->quit();
}

} // namespace seqdock
