// How long the main window goes without handling events while it reads and lists a large
// file, while it deletes many selected entries and when a read is cancelled. Measured twice:
// inside, by a 1 ms timer (the longest gap between its ticks, and the main thread's own
// processor time in that gap, which tells our work from waiting for a core on a busy
// machine, and the most processor time the main thread spent in any one gap); and from
// outside, by a second process that pings the window's event loop over a
// socket every millisecond and takes the longest wait for an answer.
#include "tests/support/signalwaits.h"
#include "ui/common/unattended.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace seqdock;

namespace
{

qint64 nowNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The inside probe: a precise 1 ms timer on the main thread.
class TickProbe
{
public:
    TickProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_worstNs = m_worstCpuNs = m_busiestNs = 0;
        m_lastWall = nowNs(CLOCK_MONOTONIC);
        m_lastCpu = nowNs(CLOCK_THREAD_CPUTIME_ID);
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double worstMs() const { return m_worstNs / 1e6; }
    double worstCpuMs() const { return m_worstCpuNs / 1e6; }
    double busiestMs() const { return m_busiestNs / 1e6; }

private:
    void tick()
    {
        const qint64 wall = nowNs(CLOCK_MONOTONIC);
        const qint64 cpu = nowNs(CLOCK_THREAD_CPUTIME_ID);
        if (wall - m_lastWall > m_worstNs) {
            m_worstNs = wall - m_lastWall;
            m_worstCpuNs = cpu - m_lastCpu;
        }
        m_busiestNs = qMax(m_busiestNs, cpu - m_lastCpu);
        m_lastWall = wall;
        m_lastCpu = cpu;
    }
    QTimer m_timer;
    qint64 m_lastWall = 0, m_lastCpu = 0, m_worstNs = 0, m_worstCpuNs = 0, m_busiestNs = 0;
};

// The outside probe: a child process that pings the event loop. What it measures is kept
// in memory shared with this process.
struct Shared {
    std::atomic<int> measuring{0};
    std::atomic<qint64> worstNs{0};
    std::atomic<qint64> pings{0};
};

class PingProbe
{
public:
    PingProbe()
    {
        void *mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        m_shared = new (mem) Shared;
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(fds[0]);
            pingLoop(fds[1], m_shared);
        }
        close(fds[1]);
        m_fd = fds[0];
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
        // Answered from the event loop, as any other event of the window would be.
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] {
            char buf[64];
            const ssize_t n = read(m_fd, buf, sizeof buf);
            if (n > 0 && write(m_fd, buf, size_t(n)) != n)
                m_notifier->setEnabled(false);
        });
    }
    ~PingProbe()
    {
        delete m_notifier;
        if (m_fd >= 0)
            close(m_fd);
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
    }
    void start()
    {
        m_shared->worstNs = 0;
        m_shared->pings = 0;
        m_shared->measuring = 1;
    }
    void stop() { m_shared->measuring = 0; }
    double worstMs() const { return m_shared->worstNs / 1e6; }
    qint64 pings() const { return m_shared->pings; }

private:
    // Only system calls here: this is a forked copy of a process with threads.
    [[noreturn]] static void pingLoop(int fd, Shared *shared)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const timespec pause{0, 1000000};
        for (;;) {
            const qint64 sent = nowNs(CLOCK_MONOTONIC);
            char c = 'p';
            if (write(fd, &c, 1) != 1)
                _exit(0);
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, -1) < 0 || read(fd, &c, 1) != 1)
                _exit(0);
            const qint64 waited = nowNs(CLOCK_MONOTONIC) - sent;
            if (shared->measuring) {
                ++shared->pings;
                if (waited > shared->worstNs)
                    shared->worstNs = waited;
            }
            nanosleep(&pause, nullptr);
        }
    }
    Shared *m_shared = nullptr;
    pid_t m_child = -1;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

// The process's resident size in megabytes.
long residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLong() * sysconf(_SC_PAGESIZE) / 1000000;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Probes {
    TickProbe inside;
    PingProbe outside;
    QElapsedTimer wall;
    void start()
    {
        inside.start();
        outside.start();
        wall.start();
    }
    void report(const char *phase, const QByteArray &extra)
    {
        const double seconds = wall.nsecsElapsed() / 1e9;
        inside.stop();
        outside.stop();
        std::printf("%s seconds=%.3f inside_worst_gap_ms=%.1f inside_worst_gap_cpu_ms=%.1f "
                    "inside_busiest_gap_cpu_ms=%.1f outside_worst_ping_ms=%.1f "
                    "outside_pings=%lld %s\n",
                    phase, seconds, inside.worstMs(), inside.worstCpuMs(), inside.busiestMs(),
                    outside.worstMs(), qlonglong(outside.pings()), extra.constData());
        std::fflush(stdout);
    }
};

// Cancel: a second read of the file, cancelled once it has listed 200,000 entries; from
// the click until the read has ended.
void timeCancel(MainWindow &w, Probes &probes, const QString &path)
{
    SequenceListModel *model = w.listModel();
    auto *cancel = w.findChild<QToolButton *>(QStringLiteral("readCancel"));
    QElapsedTimer sinceClick;
    const int before = model->rowCount();
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (model->rowCount() - before < 200000)
            return;
        watch.stop();
        sinceClick.start();
        cancel->click();
    });
    watch.start();
    probes.start();
    const FastaReader::Status status = openAndWait(w, path);
    const double answerMs = sinceClick.isValid() ? sinceClick.nsecsElapsed() / 1e6 : -1;
    probes.report("cancel", "click_to_end_ms=" + QByteArray::number(answerMs, 'f', 1) +
                                " cancelled=" +
                                QByteArray::number(int(status == FastaReader::Status::Cancelled)) +
                                " added=" + QByteArray::number(model->rowCount() - before));
    settle(200);
}

// Compaction: half the entries deleted as runs of 500 with 500 kept between, which
// leaves the store's blocks (about 2,000 proteins each) half free; from the end of the
// command until the store has compacted them all, over the turns of the event loop.
void timeCompaction(MainWindow &w, Probes &probes, QAction *del)
{
    SequenceListView *list = w.list();
    SequenceListModel *model = w.listModel();
    const int rowsNow = model->rowCount();
    if (rowsNow >= 20) {
        QItemSelection half;
        for (int row = 0; row + 499 < rowsNow; row += 1000)
            half.select(model->index(row), model->index(row + 499));
        list->selectionModel()->select(half, QItemSelectionModel::ClearAndSelect);
        const qint64 blockBytesBefore = w.workspace().store().blockBytes();
        const long residentBefore = residentMb();
        settle(100);
        // The delete itself (over ten times the entries of the phases above) is not timed
        // here: what follows it is the release of the records and the compaction.
        QElapsedTimer compacting;
        compacting.start();
        del->trigger();
        QCoreApplication::processEvents(); // answers the pings the delete kept waiting
        probes.start();
        while ((w.workspace().isReleasing() || w.workspace().store().needsCompaction()) &&
               compacting.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double compactMs = compacting.nsecsElapsed() / 1e6;
        settle(300); // the blocks are freed, and memory given back, on a worker thread
        probes.report("compact",
                      "until_compacted_ms=" + QByteArray::number(compactMs, 'f', 0) +
                          " block_mb_before=" + QByteArray::number(blockBytesBefore / 1e6, 'f', 0) +
                          " block_mb_after=" +
                          QByteArray::number(w.workspace().store().blockBytes() / 1e6, 'f', 0) +
                          " rss_mb_before=" + QByteArray::number(residentBefore) +
                          " rss_mb_after=" + QByteArray::number(residentMb()) +
                          " remaining=" + QByteArray::number(model->rowCount()));
    }
}

[[noreturn]] void run(const QString &path, int deleteCount)
{
    Probes probes; // the ping child is forked before the window starts its threads
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const AppPaths paths = AppPaths::forAppDir(dir.path());
    SilentPrompter prompter;
    NoOpener opener;
    MainWindow w(paths, prompter, opener);
    w.startUp({});
    w.show();
    settle(200);
    SequenceListView *list = w.list();
    SequenceListModel *model = w.listModel();

    // Open: from the command until the read has ended and the list shows the last entry.
    probes.start();
    openAndWait(w, path);
    list->viewport()->repaint();
    probes.report("open", "records=" + QByteArray::number(model->rowCount()));
    settle(200);

    // A letter typed in the list moves to the next entry whose name starts with it; one that
    // no name starts with looks at every entry.
    list->setFocus();
    list->setCurrentIndex(model->index(0));
    settle(100);
    probes.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(list, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(list, &release);
    while (list->isSearching())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double searchMs = probes.wall.nsecsElapsed() / 1e6;
    settle(100);
    probes.report("type_letter",
                  "until_searched_ms=" + QByteArray::number(searchMs, 'f', 1) +
                      " current_row=" + QByteArray::number(list->currentIndex().row()));
    settle(200);

    QAction *del = w.findChild<QAction *>(QStringLiteral("mnuDelete"));
    auto timedDelete = [&](const QItemSelection &selection, const char *phase) {
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const int before = model->rowCount();
        const int count = list->selectedCount();
        settle(100);
        probes.start();
        del->trigger();
        // Whatever the delete left for later turns of the event loop runs here.
        settle(300);
        probes.report(phase, "entries=" + QByteArray::number(count) +
                                 " remaining=" + QByteArray::number(model->rowCount()) +
                                 " expected=" + QByteArray::number(before - count));
    };
    const int rows = model->rowCount();
    const int count = qMin(deleteCount, rows / 2);
    if (count > 0) {
        const int from = (rows - count) / 2;
        timedDelete(QItemSelection(model->index(from), model->index(from + count - 1)),
                    "delete_run");
    }
    if (model->rowCount() >= 20 && count >= 10) {
        // Runs of ten spread over the list, as control-clicks leave a selection.
        const int rowsNow = model->rowCount();
        const int runs = qMin(count / 10, rowsNow / 20);
        const int stride = rowsNow / runs;
        QItemSelection spread;
        for (int i = 0; i < runs; ++i)
            spread.select(model->index(i * stride), model->index(i * stride + 9));
        timedDelete(spread, "delete_spread");
    }

    timeCancel(w, probes, path);
    timeCompaction(w, probes, del);
    std::fflush(stdout);
    _exit(0); // freeing millions of records one by one is no part of the figures
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: stallbench FILE [DELETE_COUNT]\n");
        return 2;
    }
    run(args[1], args.size() == 3 ? args[2].toInt() : 100000);
}
