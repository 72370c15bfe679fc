// AlignmentLoader: reads an alignment file on a worker thread, with progress and Cancel, and
// hands the whole alignment over at the end (nothing half).
#pragma once

#include "align/alignmentformat.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>

namespace seqdock
{

class AlignmentLoader : public QObject
{
    Q_OBJECT
public:
    explicit AlignmentLoader(QObject *parent = nullptr);
    /// Cancels a read that still runs and waits for its worker to stop.
    ~AlignmentLoader() override;

    /// Starts reading path. Must not be called while a read runs.
    void start(const QString &path);
    /// Asks the read to stop; finished then reports it cancelled.
    void cancel();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    /// How far the read got, in percent of the file.
    void progress(int percent);
    /// The read ended: an alignment, a fault with its line, or a cancel.
    void finished(const seqdock::AlignmentRead &read);

private:
    QFutureWatcher<void> m_watcher;
    std::shared_ptr<AlignmentRead> m_result; // filled by the worker, taken at its end
    std::shared_ptr<std::atomic_bool> m_cancel;
    bool m_running = false;
};

} // namespace seqdock
