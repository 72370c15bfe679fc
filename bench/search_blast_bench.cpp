// The single-query search as the user runs it: the real main window, offscreen, with an opener
// that notes when the report reaches it.
//
//   search_blast_bench search APPDIR QUERY DATABASE RUNS [--legacy]
//       "&Blast" against DATABASE, timed from the click to the report handed to the opener,
//       against the BLAST+ command that bin/blastall ran (read from the report) run directly,
//       in turns; with --legacy also the same search through Debian's legacy_blast wrapper.
//   search_blast_bench idle WORKDIR SECONDS
//       "&Blast" with a stand-in tool that sleeps SECONDS: the CPU the program itself uses
//       while it waits.
#include "app/apppaths.h"
#include "app/opener.h"
#include "app/toolrunner.h"
#include "tests/support/signalwaits.h"
#include "ui/common/prompter.h"
#include "ui/common/unattended.h"
#include "ui/main/mainwindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace seqdock;

// posix_spawnp takes the child's environment as an explicit argument; passing this pointer lets
// the tool inherit PATH and everything else this process was started with.
extern char **environ;

namespace
{

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// User plus system time of this process. RUSAGE_SELF leaves child processes out, so the search
// tool's own work is not counted. For example, 1 s and 250000 us add up to 1000 + 250 = 1250 ms.
double selfCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Takes the place of a real viewer: it stamps the moment of the hand-over before anything else and
// reports success. A second open() would overwrite the stamp, which is why Window::blast() accepts
// a search only if exactly one URL arrived.
class TimingOpener : public Opener
{
public:
    Clock::time_point at;
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        at = Clock::now();
        opened.append(url);
        return true;
    }
};

// Every message is a failure of the run: print it and go on.
class PrintingPrompter : public SilentPrompter
{
public:
    void message(QWidget *parent, const QString &text, Icon icon) override
    {
        // The base class must still see the message, because Window::blast() tests the messages
        // list, and this override does not fill it.
        SilentPrompter::message(parent, text, icon);
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

// Runs argv from the current folder the way a shell would, output to /dev/null; wall ms.
double spawnAndWait(const QStringList &argv)
{
    // The argument pointers point into these byte arrays, so they are taken only after the list is
    // complete, and the list has to outlive the spawn.
    std::vector<QByteArray> bytes;
    for (const QString &a : argv)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    // The spawned program finds the end of its argument vector by this null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard input and output are redirected; standard error stays inherited, so a tool's
    // complaints still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so creating the process is part of the time, as it is for
    // a search timed from the click.
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The spawn result is tested first: after a failed spawn pid may still be 0, and waitpid(0)
    // would wait for a child of the whole process group. Death by a signal and a non-zero exit
    // code both count as failure.
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(argv.join(u' ')));
        return -1;
    }
    return msSince(start, Clock::now());
}

// One measured quantity over the runs. min() and max() dereference an iterator and so need at
// least one value; median() alone copes with none and gives 0.
struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const
    {
        // Sorts a copy, so the values keep the order of the runs. An even count takes the mean of
        // the two middle ones: 3, 1, 2, 10 gives (2 + 3) / 2 = 2.5.
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty()      ? 0
               : v.size() % 2 ? v[v.size() / 2]
                              : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

void printRow(const char *name, const Figures &f)
{
    std::printf("  %-26s median %9.2f ms   min %9.2f   max %9.2f\n", name, f.median(), f.min(),
                f.max());
}

// The main window with its collaborators and the time stamps of its last search. The lambdas
// connected in the constructor write through this, so the object has to stay where it was built.
struct Window {
    Window(const QString &appDir, const QStringList &files)
        : paths(AppPaths::forAppDir(appDir)), w(paths, prompter, opener)
    {
        startUpAndWait(w, files);
        w.show();
        button = w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"));
        QObject::connect(&w.runner(), &ToolRunner::toolStarted, &w,
                         [this] { started = Clock::now(); });
        QObject::connect(&w.runner(), &ToolRunner::toolFinished, &w,
                         [this] { finished = Clock::now(); });
    }
    // Selects the entry whose text matches the name; when there is none, the selection stays as it
    // was and the caller gets false.
    bool choose(const QString &database)
    {
        auto *box = w.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"));
        const int row = box->findText(database);
        if (row < 0)
            return false;
        box->setCurrentIndex(row);
        return true;
    }
    // One "&Blast": ms from the click to the report in the opener's hands, or -1.
    double blast()
    {
        // Emptied so that the size test below counts the reports of this search alone.
        opener.opened.clear();
        clicked = Clock::now();
        // The search ends by signal; two minutes at most.
        QEventLoop loop;
        // Connected before the click, so the end of the search finds the loop already listening.
        // The loop is also the timer's context object, so a timeout still pending dies with it and
        // cannot disturb the next search.
        QObject::connect(&w, &MainWindow::searchEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        button->click();
        loop.exec();
        // A timeout leaves the list empty and is caught here. The messages are not cleared by this
        // method, so one that came up during start-up or an earlier search makes this call fail as
        // well.
        if (opener.opened.size() != 1 || !prompter.messages.isEmpty())
            return -1;
        return msSince(clicked, opener.at);
    }
    // The program's own share of the last search: until the tool runs, and after it ended.
    double before() const { return msSince(clicked, started); }
    // Valid only after a successful blast(). With the click at 0 ms, the tool running from 4 to
    // 900 and the report opened at 907, before() is 4 and after() is 7.
    double after() const { return msSince(finished, opener.at); }

    // The order of these members matters: the window is built from the three above it and, being
    // declared later, is destroyed before them.
    AppPaths paths;
    PrintingPrompter prompter;
    TimingOpener opener;
    MainWindow w;
    QPushButton *button = nullptr;
    Clock::time_point clicked, started, finished;
};

// A file that cannot be opened reads as empty; search() then finds no command in it and reports
// that.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The BLAST+ command line that bin/blastall writes at the end of its report, as arguments.
QStringList blastPlusCommand(const QByteArray &report)
{
    // The capture stops at a line break or at "<", so a tag that follows the command in an HTML
    // report does not become part of the last argument.
    static const QRegularExpression line(QStringLiteral("BLAST\\+ command: ([^\\n<]+)"));
    const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(report));
    return m.hasMatch() ? QProcess::splitCommand(m.captured(1)) : QStringList();
}

int search(const QString &appDir, const QString &query, const QString &database, int runs,
           bool legacy)
{
    Window win(appDir, {query});
    if (!win.choose(database) || !win.button->isEnabled()) {
        std::fprintf(stderr, "no database %s or no current sequence\n", qPrintable(database));
        return 1;
    }
    // Warm-up: caches, and the report that tells the BLAST+ line.
    if (win.blast() < 0)
        return 1;
    const QString report = win.opener.opened.first().toLocalFile();
    QStringList direct = blastPlusCommand(readFile(report));
    // The direct run must not overwrite the window's report, so the value after "-out" is
    // replaced. The checks make sure that such a value exists before it is indexed.
    const qsizetype out = direct.indexOf(QStringLiteral("-out"));
    if (direct.isEmpty() || out < 0 || out + 1 >= direct.size()) {
        std::fprintf(stderr, "no BLAST+ command in %s\n", qPrintable(report));
        return 1;
    }
    direct[out + 1] = QStringLiteral("temp/direct.htm");
    const QString threads = QString::number(QThread::idealThreadCount());
    // Program, matrix and E-value are read from the window so that the wrapper does the same
    // search. The input is the query file of record 1, which must be in temp when this runs.
    const QStringList wrapper{QStringLiteral("legacy_blast"), QStringLiteral("blastall"),
                              QStringLiteral("-p"),           win.w.currentProgram(),
                              QStringLiteral("-i"),           QStringLiteral("temp/1.ts"),
                              QStringLiteral("-d"),           QStringLiteral("data/db/") + database,
                              QStringLiteral("-M"),           win.w.currentMatrix(),
                              QStringLiteral("-e"),           win.w.currentEValue(),
                              QStringLiteral("-F"),           QStringLiteral("F"),
                              QStringLiteral("-o"),           QStringLiteral("temp/legacy.htm"),
                              QStringLiteral("-T"),           QStringLiteral("T"),
                              QStringLiteral("-a"),           threads};
    // Both command lines use paths relative to the application folder.
    QDir::setCurrent(appDir);
    // One unmeasured round of each command, so that a missing or failing tool ends the benchmark
    // before any figure is taken.
    if (spawnAndWait(direct) < 0 || (legacy && spawnAndWait(wrapper) < 0))
        return 1;

    Figures ours, plain, wrapped, overhead, ratio, wrapperOverhead, cpu, own;
    for (int i = 0; i < runs; ++i) {
        // Read right around the search, so the direct runs below add nothing to the CPU figure.
        const double cpu0 = selfCpuMs();
        const double a = win.blast();
        cpu.add(selfCpuMs() - cpu0);
        own.add(win.before() + win.after());
        // Set again each round, so the relative paths resolve whatever the search did to the
        // current folder.
        QDir::setCurrent(appDir);
        const double b = spawnAndWait(direct);
        if (a < 0 || b < 0)
            return 1;
        ours.add(a);
        plain.add(b);
        // Difference and ratio are formed within one round, where both runs met about the same
        // machine load. A search of 1050 ms beside a direct run of 1000 ms gives 50 ms and 1.05.
        overhead.add(a - b);
        ratio.add(a / b);
        if (legacy) {
            const double c = spawnAndWait(wrapper);
            if (c < 0)
                return 1;
            wrapped.add(c);
            wrapperOverhead.add(c - b);
        }
    }
    std::printf("database %s, %d runs in turns\n", qPrintable(database), runs);
    std::printf("  BLAST+ line: %s\n", qPrintable(direct.join(u' ')));
    printRow("\"&Blast\" to opener", ours);
    printRow("BLAST+ directly", plain);
    printRow("difference (pair by pair)", overhead);
    std::printf("  ratio \"&Blast\"/direct:      median %.3f   min %.3f   max %.3f\n",
                ratio.median(), ratio.min(), ratio.max());
    printRow("program's own part", own);
    std::printf("  CPU of the program itself per search: median %.2f ms\n", cpu.median());
    if (legacy) {
        printRow("legacy_blast wrapper", wrapped);
        printRow("wrapper difference", wrapperOverhead);
    }
    return 0;
}

// The script remembers the previous argument to find the one after "-o", then writes the report
// there once the sleep is over. The duration comes through the environment because the program,
// not this benchmark, composes the tool's arguments.
const char sleepingTool[] = R"(#!/bin/sh
out=
prev=
for a in "$@"; do [ "$prev" = "-o" ] && out=$a; prev=$a; done
sleep "$SEQDOCK_BENCH_SLEEP"
printf '<html>done</html>\n' > "$out"
)";

int idle(const QString &workDir, const QString &seconds)
{
    const QString appDir = QDir(workDir).absoluteFilePath(QStringLiteral("idle-app"));
    // Clears what an earlier run that ended in failure may have left; only this subfolder of
    // WORKDIR is removed.
    QDir(appDir).removeRecursively();
    QDir().mkpath(appDir + QStringLiteral("/bin"));
    QDir().mkpath(appDir + QStringLiteral("/data/db"));
    QFile tool(appDir + QStringLiteral("/bin/blastall"));
    QFile db(appDir + QStringLiteral("/data/db/stand-in.psq"));
    QFile query(workDir + QStringLiteral("/idle-query.fa"));
    if (!tool.open(QIODevice::WriteOnly) || tool.write(sleepingTool) < 0 ||
        !db.open(QIODevice::WriteOnly) || !query.open(QIODevice::WriteOnly) ||
        query.write(">q\nMVHLTPEEKSAVTALWGKV\n") < 0)
        return 1;
    // Closing flushes the script and the query to disk before they are used. Linux also refuses to
    // execute a file that is still open for writing.
    tool.close();
    query.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Has to be set before the search starts the tool, which gets it by inheritance.
    qputenv("SEQDOCK_BENCH_SLEEP", seconds.toLocal8Bit());

    Window win(appDir, {query.fileName()});
    int wakeUps = 0;
    // The dispatcher emits awake() each time it returns from waiting, so the count shows whether
    // the program polls or really sleeps while the tool runs.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &win.w,
                     [&] { ++wakeUps; });
    const double cpu0 = selfCpuMs();
    const double wall = win.blast();
    const double cpu = selfCpuMs() - cpu0;
    if (wall < 0)
        return 1;
    std::printf("idle: a %s s stand-in tool, \"&Blast\" to opener %.0f ms\n", qPrintable(seconds),
                wall);
    // The share is taken of the whole wall time, sleep included: 25 ms of CPU over a 5000 ms
    // search is 0.5 % of one core.
    std::printf("  CPU of the program itself meanwhile: %.2f ms (%.4f%% of one core), "
                "%d wake-ups\n",
                cpu, 100.0 * cpu / wall, wakeUps);
    QDir(appDir).removeRecursively();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication chooses its platform plugin in its constructor, so the variable has to be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Folder and query are made absolute here because search() changes the current folder later.
    if (args.size() >= 6 && args.at(1) == QLatin1String("search"))
        return search(QDir(args.at(2)).absolutePath(), QDir().absoluteFilePath(args.at(3)),
                      args.at(4), args.at(5).toInt(),
                      args.size() > 6 && args.at(6) == QLatin1String("--legacy"));
    if (args.size() == 4 && args.at(1) == QLatin1String("idle"))
        return idle(QDir(args.at(2)).absolutePath(), args.at(3));
    std::fprintf(stderr, "usage: search_blast_bench search APPDIR QUERY DATABASE RUNS [--legacy]\n"
                         "       search_blast_bench idle WORKDIR SECONDS\n");
    // Wrong usage exits with 2, a benchmark that failed with 1.
    return 2;
}
