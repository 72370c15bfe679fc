// Submitting a batch to the test cluster and waiting for Slurm's answer, in tests and
// benchmarks: the batch submits without waiting and answers by submitted() or refused().
#pragma once

#include "batch/slurmbatch.h"

#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace seqdock
{

/// SlurmBatch::start, then the event loop until the batch was submitted (empty) or refused
/// (its message); "no answer" when neither came within @p timeoutMs.
inline QString submitAndWait(SlurmBatch &batch, const BatchSettings &search,
                             const QList<BatchQuery> &queries, const QString &destination,
                             int timeoutMs = 120000)
{
    std::optional<QString> answer;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&batch, &SlurmBatch::submitted, &loop, [&] {
        answer = QString();
        loop.quit();
    });
    QObject::connect(&batch, &SlurmBatch::refused, &loop, [&](const QString &message) {
        answer = message;
        loop.quit();
    });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    batch.start(search, queries, destination);
    if (!answer) {
        timeout.start(timeoutMs);
        loop.exec();
    }
    return answer.value_or(QStringLiteral("no answer"));
}

} // namespace seqdock
