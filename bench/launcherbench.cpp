// The launcher's own costs: a run of /bin/true through it against a bare QProcess, and how long
// a cancel takes until a program and its child are gone, when they obey SIGTERM and when they
// ignore it (then the grace runs out and SIGKILL ends them).
#include "app/launcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <signal.h>

using namespace seqdock;

namespace
{

// The vector comes in by value, so sorting leaves the caller's order alone. An even count takes
// the upper of the two middle values: 200 runs give index 100, the 101st smallest. An empty vector
// gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Gone, or a zombie that only waits to be reaped.
bool gone(qint64 pid)
{
    // Signal 0 delivers nothing and just asks whether the process exists. A zombie still passes
    // this test, hence the look at its state below.
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or a ')', so the last one
    // marks its end. In "123 (sh) Z 1" it is at index 7 and the state letter at 9.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

// The clock starts before the Launcher is built, so its construction counts and its destruction
// does not; processRun() times the same span of a QProcess.
double launcherRun()
{
    LaunchRequest launch;
    launch.program = QStringLiteral("/bin/true");
    QElapsedTimer clock;
    clock.start();
    Launcher launcher(launch);
    QEventLoop loop;
    QObject::connect(&launcher, &Launcher::finished, &loop, &QEventLoop::quit);
    launcher.start();
    loop.exec();
    return clock.nsecsElapsed() / 1e6;
}

double processRun()
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(QStringLiteral("/bin/true"), {});
    loop.exec();
    return clock.nsecsElapsed() / 1e6;
}

// ms from cancel() until the shell and its child are both gone.
double cancelRun(const QString &dir, bool deaf)
{
    const QString childFile = dir + QStringLiteral("/child");
    // A file left by the previous run would end the wait below at once, with the PID of a dead
    // child.
    QFile::remove(childFile);
    LaunchRequest launch;
    launch.program = QStringLiteral("/bin/sh");
    launch.workingFolder = dir;
    // The shell writes the child's PID to child.tmp and renames it, so the file named child is
    // complete as soon as it exists. An ignored SIGTERM is inherited, so the trap makes sleep deaf
    // as well as the shell. The final wait keeps the shell alive beside its child.
    launch.arguments = QStringList{
        QStringLiteral("-c"),
        QString::fromLatin1(deaf ? "trap '' TERM; sleep 30 & echo $! > child.tmp; "
                                   "mv child.tmp child; wait"
                                 : "sleep 30 & echo $! > child.tmp; mv child.tmp child; wait")};
    Launcher launcher(launch);
    launcher.start();
    while (!QFile::exists(childFile))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QFile file(childFile);
    const qint64 child = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    const qint64 pid = launcher.processId();
    QElapsedTimer clock;
    clock.start();
    launcher.cancel();
    while (!(gone(pid) && gone(child)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // Read before waitForFinished(), so the launcher's own wrap-up is not part of the figure.
    const double ms = clock.nsecsElapsed() / 1e6;
    (void)launcher.waitForFinished(5000);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    std::vector<double> launched, bare, polite, deaf;
    for (int i = 0; i < runs; ++i) {
        launched.push_back(launcherRun());
        bare.push_back(processRun());
    }
    QTemporaryDir dir;
    // A deaf cancel lasts the whole grace, so there are fewer of these: 200 runs give 10 of each
    // kind. The minimum of 3 also keeps the vectors from being empty, which the max_element calls
    // below rely on.
    for (int i = 0; i < std::max(3, runs / 20); ++i) {
        polite.push_back(cancelRun(dir.path(), false));
        deaf.push_back(cancelRun(dir.path(), true));
    }
    std::printf("/bin/true, start to finished, median of %d:\n", runs);
    std::printf("  launcher   %7.3f ms\n  QProcess   %7.3f ms\n", median(launched), median(bare));
    std::printf("cancel until the program and its child are gone, median of %zu:\n", polite.size());
    std::printf("  obeying SIGTERM    %7.2f ms (max %.2f)\n", median(polite),
                *std::max_element(polite.begin(), polite.end()));
    std::printf("  ignoring SIGTERM   %7.2f ms (max %.2f; grace %d ms)\n", median(deaf),
                *std::max_element(deaf.begin(), deaf.end()), Launcher::kGraceMs);
    return 0;
}
