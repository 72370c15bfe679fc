// Figures for alignments: aligning in the program (from "Align" to the window) against the
// same aligner run alone; opening a large aligned FASTA (time to an idle window, bytes a cell
// above the empty program, the longest gap between the window thread's 1 ms ticks while it
// loads, pages and pages zoomed out to one pixel a residue). Prints figures; judges nothing.
#include "align/alignerjob.h"
#include "align/alignmentformat.h"
#include "app/apppaths.h"
#include "app/opener.h"
#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentoverview.h"
#include "ui/align/alignmentwindow.h"
#include "ui/common/appcontext.h"
#include "ui/common/qtprompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

using namespace seqdock;

namespace
{
// Resident memory of this process: the second field of /proc/self/statm counts pages, so it is
// multiplied by the page size. 0 when the file cannot be opened. open() uses it as a difference of
// two readings.
qint64 rssBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Processor time used so far by the calling thread. It says nothing about other threads, so it has
// to be called on the thread being measured, and two readings are subtracted.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One clock shared by TickProbe's gap ends and TracingApplication's event starts; printTrace
// compares the two directly, so both must keep using this function.
qint64 monoNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The longest gap between ticks of a precise 1 ms timer on the window's thread, and the most
// processor time that thread spent in one gap: on a busy machine the first includes waiting
// for a core, the second is the window's own work.
class TickProbe
{
public:
    TickProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const qint64 now = m_clock.nsecsElapsed(), cpu = threadCpuNs();
            // Has to run before m_worst is raised below, or a new longest gap would never be seen
            // as longer. With m_worst at 4 ms and a tick 9 ms after the last one, the gap is noted
            // as ending now and starting 9 ms ago, on monoNs()'s clock rather than m_clock's.
            if (now - m_last > m_worst) {
                m_worstEnd = monoNs();
                m_worstStart = m_worstEnd - (now - m_last);
            }
            m_worst = std::max(m_worst, now - m_last);
            // Kept apart from the longest gap: the gap with the most processor time may be another
            // one than the gap that lasted longest.
            m_worstCpu = std::max(m_worstCpu, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_worst = m_worstCpu = 0;
        m_clock.start();
        // The clock has just started, so 0 makes the wait from start() to the first tick count as
        // a gap too.
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }
    QString stop()
    {
        m_timer.stop();
        return QStringLiteral("%1 ms (own work %2 ms)")
            .arg(m_worst / 1e6, 0, 'f', 1)
            .arg(m_worstCpu / 1e6, 0, 'f', 1);
    }

    /// When the longest gap began and ended (monoNs()).
    std::pair<qint64, qint64> worstGap() const { return {m_worstStart, m_worstEnd}; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worstStart = 0, m_worstEnd = 0;
    // m_last and m_worst are readings and spans of m_clock, m_lastCpu and m_worstCpu of
    // threadCpuNs(), all in nanoseconds.
    qint64 m_last = 0, m_worst = 0, m_lastCpu = 0, m_worstCpu = 0;
};

// With SEQDOCK_BENCH_TRACE set, the events that held the window's thread longest while the
// alignment loads: which receiver and which event, to find what to split.
class TracingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    // Times top-level events and, inside them, nested paints. Other nested events pass straight
    // through, their time staying in the event around them. Events of other threads pass through
    // as well, since the members are not locked and belong to the application's thread.
    bool notify(QObject *receiver, QEvent *event) override
    {
        // Paints are looked at inside the update that sends them, to say which widget it was.
        if (!m_tracing || (m_depth > 0 && event->type() != QEvent::Paint) ||
            QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // Put together before delivery, because handling the event may delete the receiver.
        const QString what =
            QStringLiteral("%1 %2 event %3")
                .arg(QLatin1String(receiver->metaObject()->className()), receiver->objectName())
                .arg(int(event->type()));
        const bool top = m_depth == 0;
        if (top)
            m_inside.clear();
        ++m_depth;
        // Processor time gives the event's cost; the monotonic start serves to place the event
        // inside or outside the longest gap later.
        const qint64 cpu = threadCpuNs(), began = monoNs();
        const bool done = QApplication::notify(receiver, event);
        const qint64 spent = threadCpuNs() - cpu;
        --m_depth;
        // A top-level event goes into both lists, with the paints gathered in m_inside added to
        // its text in m_longest. A nested paint just adds a line to m_inside, so a paint inside
        // another paint is listed before the one around it.
        if (top) {
            m_longest.append({spent, what + m_inside});
            m_timeline.append({began, spent, what});
        } else
            m_inside += QStringLiteral("\n      %1 ms %2").arg(spent / 1e6, 0, 'f', 2).arg(what);
        return done;
    }
    void startTrace()
    {
        // Read at each start. Without the variable notify() records nothing and printTrace()
        // prints nothing.
        m_tracing = qEnvironmentVariableIsSet("SEQDOCK_BENCH_TRACE");
        m_longest.clear();
        m_timeline.clear();
    }
    // Takes the gap from TickProbe::worstGap(). Events that began within it are listed by their
    // distance from its start: for a gap from 100 ms to 109 ms, an event begun at 103 ms prints as
    // "at 3.00 ms". Then come the three events with the most processor time of the whole trace,
    // whether in the gap or not.
    void printTrace(std::pair<qint64, qint64> gap)
    {
        if (!m_tracing)
            return;
        // Ends recording, so the paging and closing that open() does afterwards are not traced.
        m_tracing = false;
        std::printf("  in the longest gap (%.2f ms):\n", (gap.second - gap.first) / 1e6);
        for (const auto &[began, spent, what] : m_timeline)
            if (began >= gap.first && began <= gap.second)
                std::printf("    at %.2f ms, %.2f ms own work: %s\n", (began - gap.first) / 1e6,
                            spent / 1e6, qPrintable(what));
        std::sort(m_longest.begin(), m_longest.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        for (qsizetype i = 0; i < std::min<qsizetype>(3, m_longest.size()); ++i)
            std::printf("  %.2f ms own work: %s\n", m_longest[i].first / 1e6,
                        qPrintable(m_longest[i].second));
    }

private:
    bool m_tracing = false;
    int m_depth = 0;
    QString m_inside; // the paints inside the event being handled
    QVector<std::pair<qint64, QString>> m_longest;
    QVector<std::tuple<qint64, qint64, QString>> m_timeline;
};

// The cast holds because main() builds a TracingApplication before any mode that gets here; the
// generate mode has a plain QCoreApplication and must not call this.
TracingApplication *tracer()
{
    return static_cast<TracingApplication *>(QCoreApplication::instance());
}

// Satisfies AppContext's need for an opener: claims success and starts no outside program.
class NoOpener : public Opener
{
public:
    bool open(const QUrl &) override { return true; }
};

// Writes an aligned FASTA of rows variants of one random sequence. Gaps replace letters in place,
// so the rows stay equally long. The fixed seed gives the same file for the same size, which keeps
// figures from different runs comparable. Returns 1 when the file cannot be opened.
int generate(const QString &path, int rows, int columns)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    QRandomGenerator rng(42);
    const char *amino = "ACDEFGHIKLMNPQRSTVWY";
    QByteArray base(columns, 'A');
    for (char &c : base)
        c = amino[rng.bounded(20)];
    QByteArray out;
    for (int r = 0; r < rows; ++r) {
        QByteArray row = base;
        // Draws columns / 10 positions, which may repeat; about a quarter become gaps, the rest a
        // random residue that may equal the old one. For 600 columns that is 60 draws and some 15
        // gaps.
        for (int m = 0; m < columns / 10; ++m)
            row[rng.bounded(columns)] = rng.bounded(4) == 0 ? '-' : amino[rng.bounded(20)];
        out += ">seq" + QByteArray::number(r) + " sample sequence number " + QByteArray::number(r) +
               '\n';
        for (int c = 0; c < columns; c += 60)
            out += row.mid(c, 60) + '\n';
        // Written out in pieces of a little over 8 MiB, so a large alignment is not held in memory
        // whole; the remainder follows after the loop.
        if (out.size() > (8 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
    return 0;
}

// Keeps handling events for at least ms milliseconds, so timers, paints and queued signals get
// their turn while the caller waits.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QString page(ui::AlignmentWindow &w, int times)
{
    TickProbe probe;
    probe.start();
    for (int i = 0; i < times; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(w.grid(), &down);
        // repaint() draws at once instead of queueing an update that could merge with the next
        // page's. Handling events afterwards lets the probe's timer tick, so a gap spans about one
        // page.
        w.grid()->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    return probe.stop();
}

int open(AppContext &context, const QString &path)
{
    auto *w = new ui::AlignmentWindow(context);
    w->resize(1200, 800);
    w->show();
    pump(300);
    // Hands freed heap memory back to the system before the reading, here and before the second
    // one, so that the difference reflects memory in use rather than what the allocator keeps.
    malloc_trim(0);
    const qint64 before = rssBytes();
    TickProbe probe;
    QElapsedTimer clock;
    bool shown = false, profiled = false;
    QObject::connect(w, &ui::AlignmentWindow::alignmentShown, w, [&] { shown = true; });
    QObject::connect(w, &ui::AlignmentWindow::profileReady, w, [&] { profiled = true; });
    tracer()->startTrace();
    probe.start();
    clock.start();
    w->openFile(path);
    // Idle means all three: the alignment shown, its profile ready and the overview built. The
    // signals are connected before openFile(), so neither can be missed.
    while (!shown || !profiled || w->overview()->isBuilding())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w->grid()->viewport()->repaint();
    const double idleMs = clock.nsecsElapsed() / 1e6;
    const QString loadStall = probe.stop();
    tracer()->printTrace(probe.worstGap());
    pump(200);
    malloc_trim(0);
    const qint64 after = rssBytes();
    // Widened before multiplying, as rows times columns of a large alignment can exceed an int.
    const double cells = double(w->alignment()->rowCount()) * w->alignment()->columnCount();
    const QString pageStall = page(*w, 300);
    // The last paging figure is labelled one pixel a residue, which relies on 20 steps out being
    // enough to get there.
    for (int i = 0; i < 20; ++i)
        w->zoomOut();
    const QString zoomedStall = page(*w, 300);
    std::printf("open to idle window: %.0f ms\n", idleMs);
    std::printf("bytes a cell above the empty window: %.3f (%lld bytes for %.0f cells)\n",
                (after - before) / cells, static_cast<long long>(after - before), cells);
    std::printf("longest gap of the window thread: loading %s, paging %s, paging at one pixel "
                "a residue %s\n",
                qPrintable(loadStall), qPrintable(pageStall), qPrintable(zoomedStall));
    // Runs on for 300 ms after close(), so that clean-up done through later events is measured
    // too.
    TickProbe closing;
    closing.start();
    w->close();
    pump(300);
    std::printf("longest gap of the window thread while the window closes: %s\n",
                qPrintable(closing.stop()));
    return 0;
}

// A record's name is its whole header line without the '>'; its sequence lines are trimmed,
// upper-cased and joined. Lines before the first header are dropped, and an unreadable file gives
// an empty list.
QVector<AlignerInput> readFasta(const QString &path)
{
    QFile f(path);
    QVector<AlignerInput> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith('>'))
            out.append({line.mid(1).trimmed(), {}});
        else if (!out.isEmpty())
            out.last().residues += line.trimmed().toUpper();
    }
    return out;
}

// Each run times the aligner as a bare process, then the same input and thread count through
// AlignerJob with a window at the end, and prints both with their ratio and difference: 2000 ms
// alone and 2100 ms in the program read "1.050x, +100 ms".
int align(AppContext &context, const QString &path, AlignerKind kind, int threads, int runs)
{
    const QVector<AlignerInput> in = readFasta(path);
    QTemporaryDir dir;
    for (int run = 0; run < runs; ++run) {
        // The aligner alone, on the same scratch input and options.
        const QString input = dir.filePath(QStringLiteral("alone.fa"));
        QFile f(input);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < in.size(); ++i)
            f.write(">s" + QByteArray::number(i + 1) + '\n' + in.at(i).residues + '\n');
        f.close();
        const AlignerCommand c = alignerCommand(kind, input, dir.filePath(QStringLiteral("o.fa")),
                                                threads, int(in.size()));
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        // An aligner that prints its alignment has it redirected to o.fa; the others were given
        // that path in alignerCommand(), so what they print is discarded.
        p.setStandardOutputFile(c.alignmentOnStdout ? dir.filePath(QStringLiteral("o.fa"))
                                                    : QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer alone;
        alone.start();
        p.start(c.program, c.arguments);
        p.waitForFinished(-1);
        const double aloneMs = alone.nsecsElapsed() / 1e6;

        // In the program: from "Align" to the window painted.
        AlignerJob job(dir.filePath(QStringLiteral("scratch")));
        ui::AlignmentWindow *w = nullptr;
        QElapsedTimer inProgram;
        inProgram.start();
        bool done = false;
        // The window is built and painted inside the handler, before done is set, so its cost is
        // part of the measured time. After a failed alignment w stays null, and the delete below
        // does nothing.
        QObject::connect(&job, &AlignerJob::finished, &job, [&](const AlignerResult &r) {
            if (r.ok()) {
                w = new ui::AlignmentWindow(context);
                w->setAlignment(r.alignment, QString::fromUtf8(in.first().name));
                w->show();
                w->grid()->viewport()->repaint();
            }
            done = true;
        });
        // A non-empty text from start() is taken as a refusal and ends the benchmark.
        if (!job.start(in, kind, threads).isEmpty())
            return 1;
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double programMs = inProgram.nsecsElapsed() / 1e6;
        std::printf("%s, %lld sequences, %d threads: alone %.0f ms, Align to window %.0f ms "
                    "(%.3fx, %+.0f ms)\n",
                    qPrintable(alignerName(kind)), static_cast<long long>(in.size()), threads,
                    aloneMs, programMs, programMs / aloneMs, programMs - aloneMs);
        delete w;
    }
    return 0;
}
/// From Cancel to the job's end and to the last process of the aligner's group gone.
int cancelLatency(const QString &path, AlignerKind kind, int runs)
{
    const QVector<AlignerInput> in = readFasta(path);
    QTemporaryDir dir;
    for (int run = 0; run < runs; ++run) {
        AlignerJob job(dir.filePath(QStringLiteral("scratch")));
        bool done = false;
        QObject::connect(&job, &AlignerJob::finished, &job, [&] { done = true; });
        if (!job.start(in, kind, 2).isEmpty())
            return 1;
        pump(1500); // well into its work, helpers started
        // Fetched while the job still runs, because it is needed after the job has ended. Its
        // negative addresses a process group below, which relies on the aligner leading a group of
        // its own.
        const qint64 group = job.processId();
        QElapsedTimer clock;
        clock.start();
        job.cancel();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double endedMs = clock.nsecsElapsed() / 1e6;
        // Signal 0 delivers nothing and merely tests whether the group still has a process.
        // Polling every 0.2 ms sets the resolution of the second figure, which runs on the same
        // clock and includes the first.
        while (::kill(pid_t(-group), 0) == 0)
            QThread::usleep(200);
        std::printf("%s, %lld sequences: Cancel to ended %.0f ms, to its group gone %.0f ms\n",
                    qPrintable(alignerName(kind)), static_cast<long long>(in.size()), endedMs,
                    clock.nsecsElapsed() / 1e6);
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Handled before the GUI application is created, so test files can be made without a display.
    if (argc >= 5 && qstrcmp(argv[1], "generate") == 0) {
        QCoreApplication core(argc, argv);
        return generate(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]));
    }
    TracingApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A temporary folder serves as the application folder, which keeps the benchmark off real
    // settings and data. The folder, prompter and opener are declared before the context that uses
    // them, so they are destroyed after it.
    QTemporaryDir folder;
    const AppPaths paths = AppPaths::forAppDir(folder.path());
    QtPrompter prompter;
    NoOpener opener;
    AppContext context(paths, prompter, opener);
    QDir().mkpath(paths.tempPath);
    if (args.size() >= 3 && args[1] == QLatin1String("open"))
        return open(context, args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("cancel")) {
        const AlignerKind kind =
            args[3] == QLatin1String("muscle") ? AlignerKind::Muscle : AlignerKind::MafftLinsi;
        return cancelLatency(args[2], kind, args.value(4, QStringLiteral("3")).toInt());
    }
    if (args.size() >= 6 && args[1] == QLatin1String("align")) {
        // Kinds are found by program name. "mafft-linsi" is matched by its own name instead, and
        // plain "mafft", which can fit more than one kind, is narrowed to MafftAuto by the skip
        // below. A name that fits none falls through to the usage text and exit code 2.
        for (AlignerKind k : alignerKinds())
            if (alignerProgram(k) == args[3] ||
                (args[3] == QLatin1String("mafft-linsi") && k == AlignerKind::MafftLinsi)) {
                if (args[3] == QLatin1String("mafft") && k != AlignerKind::MafftAuto)
                    continue;
                return align(context, args[2], k, args[4].toInt(), args[5].toInt());
            }
    }
    std::fprintf(stderr, "usage: alignbench generate FILE ROWS COLUMNS | open FILE | align FASTA "
                         "mafft|clustalo|muscle|kalign THREADS RUNS | cancel FASTA "
                         "mafft-linsi|muscle [RUNS]\n");
    return 2;
}
