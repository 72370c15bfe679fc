/*
 * Reads an alignment file on a QtConcurrent worker and relays its progress and outcome as signals.
 * start makes a fresh cancel flag and result slot, which the loader and the worker share. The
 * worker fills the slot, and once the future ends the watcher's handler empties it and emits
 * finished.
 */
#include "align/alignmentloader.h"

#include <QPromise>
#include <QtConcurrent>

namespace seqdock
{

AlignmentLoader::AlignmentLoader(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<void>::progressValueChanged, this,
            &AlignmentLoader::progress);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this] {
        // Cleared before finished is emitted, so a receiver can call start again from its own
        // slot.
        m_running = false;
        // Taken out of the slot: the alignment is the receiver's alone.
        AlignmentRead read = m_result ? std::move(*m_result) : AlignmentRead::cancel();
        m_result.reset();
        Q_EMIT finished(read);
    });
}

AlignmentLoader::~AlignmentLoader()
{
    if (m_cancel)
        m_cancel->store(true);
    // Disconnected before the wait, so the finished handler cannot run on a loader being
    // destroyed.
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void AlignmentLoader::start(const QString &path)
{
    Q_ASSERT(!m_running);
    m_running = true;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    // The worker's lambda holds its own references, so flag and slot live as long as it does.
    auto cancel = m_cancel;
    auto result = std::make_shared<AlignmentRead>();
    m_result = result;
    m_watcher.setFuture(QtConcurrent::run([path, cancel, result](QPromise<void> &promise) {
        promise.setProgressRange(0, 100);
        ReadControl control;
        control.cancel = cancel.get();
        control.progress = [&promise](int percent) { promise.setProgressValue(percent); };
        *result = readAlignmentFile(path, control);
        // Looked at here: a sample of a large alignment takes the window's thread too long.
        if (result->ok())
            result->nucleotide = result->alignment->isNucleotide();
    }));
}

void AlignmentLoader::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

} // namespace seqdock
