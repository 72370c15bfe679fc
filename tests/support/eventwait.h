// Running the event loop until something a signal tells holds, with a time limit: the one
// wait the signal-driven windows and jobs leave to tests and benchmarks.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

namespace seqdock
{

/// Runs the event loop until @p done() holds, looking again at each @p signal of @p sender,
/// or until @p timeoutMs have passed. Whether done() holds at the end.
template <typename Sender, typename Signal>
bool runEventsUntil(const std::function<bool()> &done, const Sender *sender, Signal signal,
                    int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    loop.exec();
    return done();
}

} // namespace seqdock
