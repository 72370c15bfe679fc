#include "align/alignmentloader.h"

#include <QPromise>
#include <QtConcurrent>

namespace seqdock
{

AlignmentLoader::AlignmentLoader(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<AlignmentRead>::progressValueChanged, this,
            &AlignmentLoader::progress);
    connect(&m_watcher, &QFutureWatcher<AlignmentRead>::finished, this, [this] {
        m_running = false;
        const QFuture<AlignmentRead> f = m_watcher.future();
        Q_EMIT finished(f.resultCount() > 0 ? f.result() : AlignmentRead::cancel());
    });
}

AlignmentLoader::~AlignmentLoader()
{
    if (m_cancel)
        m_cancel->store(true);
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void AlignmentLoader::start(const QString &path)
{
    Q_ASSERT(!m_running);
    m_running = true;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    auto cancel = m_cancel;
    m_watcher.setFuture(QtConcurrent::run([path, cancel](QPromise<AlignmentRead> &promise) {
        promise.setProgressRange(0, 100);
        ReadControl control;
        control.cancel = cancel.get();
        control.progress = [&promise](int percent) { promise.setProgressValue(percent); };
        promise.addResult(readAlignmentFile(path, control));
    }));
}

void AlignmentLoader::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

} // namespace seqdock
