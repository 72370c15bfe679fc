// The launcher with real small programs: how runs end, their output lines, programs that
// cannot start, ending a program with what it started, and where and how a program runs.
#include "app/launcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>

using namespace seqdock;

namespace
{

// Runs short shell scripts and small script files through Launcher and compares what it signals
// and returns with what the scripts were written to do. A test either hands a LaunchRequest to
// runToEnd, which gathers one whole run into a Run, or drives a Launcher itself when it has to act
// midway by cancel, time limit or destruction. The end of a run is awaited through the event loop
// or by waitForFinished, and both ways are tried. Scripts that leave process ids in files let
// processGone ask the system what is still alive.
LaunchRequest sh(const QString &script)
{
    LaunchRequest launch;
    launch.program = QStringLiteral("/bin/sh");
    // The whole script is one argument after -c, so callers can use any shell syntax without
    // quoting it for the launcher.
    launch.arguments = QStringList{QStringLiteral("-c"), script};
    return launch;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which lets endingEndsGroup poll for a file its
    // script has yet to write.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closing flushes the buffered bytes and must come before the file is run: Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    return !executable ||
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Gone, or a zombie that only waits to be reaped.
bool processGone(qint64 pid)
{
    // Signal 0 delivers nothing and only tells whether the pid can be signalled.
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    // A zombie still answers kill, so its state has to be read from /proc.
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // search runs from the end. In "42 (a) b) Z 1" the last ')' is at 8 and the state letter at
    // 10, hence close + 2. An unreadable stat gives -1 and counts as not gone, which a polling
    // caller simply tries again.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && stat.mid(close + 2, 1) == "Z";
}

// What one run said and how it ended.
struct Run {
    // Kept apart by channel, so how output and error lines were mixed in time is not recorded.
    QStringList out, err;
    int startedBefore = -1; // started signals seen before finished
    // A count rather than a flag, so that a second finished would show.
    int finishedCount = 0;
    ToolResult result;
};

// Connects its slots before start, so no early signal is missed. It gives up after 20 seconds and
// returns what it has; with no finished signal, finishedCount is still 0 and callers must not
// trust result.
Run runToEnd(const LaunchRequest &launch, bool blocking)
{
    // Declared before launcher and so destroyed after it: the slots write into run by reference
    // for as long as launcher lives.
    Run run;
    Launcher launcher(launch);
    QObject::connect(&launcher, &Launcher::outputLine, &launcher,
                     [&](const QString &line) { run.out << line; });
    QObject::connect(&launcher, &Launcher::errorLine, &launcher,
                     [&](const QString &line) { run.err << line; });
    int started = 0;
    QObject::connect(&launcher, &Launcher::started, &launcher, [&] { ++started; });
    QObject::connect(&launcher, &Launcher::finished, &launcher, [&](const ToolResult &r) {
        // Copied at this moment, so a started signal that came only after finished would leave 0
        // here.
        run.startedBefore = started;
        run.result = r;
        ++run.finishedCount;
    });
    launcher.start();
    if (blocking) {
        if (!launcher.waitForFinished(20000))
            return run;
    } else {
        // The spy is made after start(), which works only because finished is not emitted from
        // inside start(); notStarted checks that for programs that cannot begin.
        QSignalSpy spy(&launcher, &Launcher::finished);
        if (!spy.wait(20000))
            return run;
    }
    // Nothing more arrives after the end.
    QTest::qWait(50);
    return run;
}

// The lines the counting script should print: numbers(3) gives "1", "2", "3".
QStringList numbers(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

// Qt Test calls a slot once for each row of its _data partner, and once if it has none. Tests that
// need files make their own QTemporaryDir, so no row finds what another left behind.
class LauncherTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runs_data();
    void runs();
    void notStarted_data();
    void notStarted();
    void endingEndsGroup_data();
    void endingEndsGroup();
    void carriageReturns_data();
    void carriageReturns();
    void progressLineArrivesWhileItRuns();
    void noLinesAfterCancel();
    void cancelAtOnce();
    void waitWithLimit();
    void programFound_data();
    void programFound();
    void folderAndEnvironment();
};

void LauncherTest::runs_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("stdinBytes"); // fed from a file unless null
    QTest::addColumn<bool>("stdoutToFile");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<ToolOutcome>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crashed");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");
    QTest::addColumn<QByteArray>("stdoutFileBytes");

    // Default-constructed, so isNull() is true: as stdinBytes it means that no input file is made.
    // As stdoutFileBytes it is not looked at unless stdoutToFile is set.
    const QByteArray none;
    // The bytes are a LF b CR LF LF c, which make four lines: the CR before LF is dropped, the
    // blank line is kept as an empty string, and c counts without a line end.
    QTest::newRow("exit 0, last line without end, CR LF")
        << QStringLiteral("printf 'a\\nb\\r\\n\\nc'") << none << false << 0 << ToolOutcome::Finished
        << 0 << false
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}
        << QStringList() << none;
    // Exit code 3 is still Finished: the outcome tells how the run ended, not whether the program
    // was content.
    QTest::newRow("exit code and error lines")
        << QStringLiteral("echo 'no such db' >&2; echo second >&2; exit 3") << none << false << 0
        << ToolOutcome::Finished << 3 << false << QStringList()
        << QStringList{QStringLiteral("no such db"), QStringLiteral("second")} << none;
    QTest::newRow("both channels keep their order")
        << QStringLiteral("echo o1; echo e1 >&2; echo o2; echo e2 >&2; echo o3") << none << false
        << 0 << ToolOutcome::Finished << 0 << false
        << QStringList{QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3")}
        << QStringList{QStringLiteral("e1"), QStringLiteral("e2")} << none;
    // The numbers with their line ends come to 108894 bytes, more than the 64 KiB a Linux pipe
    // holds by default. The launcher has to read while the program runs, and has to join lines
    // that are cut between two reads.
    QTest::newRow("many lines over many reads")
        << QStringLiteral("i=1; while [ $i -le 20000 ]; do echo $i; i=$((i+1)); done") << none
        << false << 0 << ToolOutcome::Finished << 0 << false << numbers(20000) << QStringList()
        << none;
    // A death by signal leaves no exit code, so -1 goes with crashed. The line written before it
    // must still be delivered.
    QTest::newRow("crash by a signal")
        << QStringLiteral("echo before; kill -SEGV $$") << none << false << 0
        << ToolOutcome::Finished << -1 << true << QStringList{QStringLiteral("before")}
        << QStringList() << none;
    // $$ is the shell's own pid, so the launcher has no part in this end; that is why it is
    // Finished and not Cancelled.
    QTest::newRow("killed from outside")
        << QStringLiteral("kill -9 $$") << none << false << 0 << ToolOutcome::Finished << -1 << true
        << QStringList() << QStringList() << none;
    // exec puts sleep in the place of the shell, leaving a single process to end. What came before
    // the limit is kept, and crashed stays false because the launcher itself ended the run.
    QTest::newRow("time limit") << QStringLiteral("echo begun; exec sleep 30") << none << false
                                << 300 << ToolOutcome::TimedOut << -1 << false
                                << QStringList{QStringLiteral("begun")} << QStringList() << none;
    QTest::newRow("ends inside its time limit")
        << QStringLiteral("exit 0") << none << false << 10000 << ToolOutcome::Finished << 0 << false
        << QStringList() << QStringList() << none;
    QTest::newRow("standard input from a file")
        << QStringLiteral("cat; echo done") << QByteArray("x\ny z\n") << false << 0
        << ToolOutcome::Finished << 0 << false
        << QStringList{QStringLiteral("x"), QStringLiteral("y z"), QStringLiteral("done")}
        << QStringList() << none;
    // cat returns at once only if its input is already at the end; waiting on an inherited
    // terminal, it would hold the run until runToEnd gave up.
    QTest::newRow("no standard input: the null device")
        << QStringLiteral("cat; echo done") << none << false << 0 << ToolOutcome::Finished << 0
        << false << QStringList{QStringLiteral("done")} << QStringList() << none;
    // With an output file set no outputLine is expected, while error lines are still streamed.
    QTest::newRow("standard output to a file")
        << QStringLiteral("printf 'p\\nq\\n'; echo warn >&2") << none << true << 0
        << ToolOutcome::Finished << 0 << false << QStringList()
        << QStringList{QStringLiteral("warn")} << QByteArray("p\nq\n");
}

// Each run once ended by the event loop and once by the blocking wait.
void LauncherTest::runs()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, stdinBytes);
    QFETCH(bool, stdoutToFile);
    QFETCH(int, timeoutMs);
    QFETCH(ToolOutcome, outcome);
    QFETCH(int, exitCode);
    QFETCH(bool, crashed);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    QFETCH(QByteArray, stdoutFileBytes);
    for (const bool blocking : {false, true}) {
        QTemporaryDir dir;
        LaunchRequest launch = sh(script);
        launch.timeoutMs = timeoutMs;
        // isNull and not isEmpty: an empty array that is not null would still get an input file,
        // with nothing in it.
        if (!stdinBytes.isNull()) {
            launch.stdinFile = dir.filePath(QStringLiteral("in.txt"));
            QVERIFY(writeFile(launch.stdinFile, stdinBytes));
        }
        if (stdoutToFile) {
            launch.stdoutFile = dir.filePath(QStringLiteral("out.txt"));
            // An earlier file there is replaced, not appended to.
            QVERIFY(writeFile(launch.stdoutFile, "stale stale stale\n"));
        }
        const Run run = runToEnd(launch, blocking);
        const QByteArray how = blocking ? "blocking" : "by signal";
        // Checked first, because a run that runToEnd gave up on has a count of 0 and a result that
        // was never filled in.
        QVERIFY2(run.finishedCount == 1, how);
        QVERIFY2(run.startedBefore == 1, how);
        QCOMPARE(run.result.outcome, outcome);
        QCOMPARE(run.result.exitCode, exitCode);
        QCOMPARE(run.result.crashed, crashed);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        // The error lines joined without a final line end: "no such db\nsecond" for the row that
        // exits with 3.
        QCOMPARE(run.result.errorOutput, err.join(u'\n'));
        QVERIFY(!run.result.programMissing);
        // message is empty exactly when the program finished without a crash. The row with exit
        // code 3 therefore has none, while a signal or the time limit must give one.
        QCOMPARE(run.result.message.isEmpty(), !crashed && outcome == ToolOutcome::Finished);
        // The stale text has 18 bytes and the expected one 4, so a file overwritten without being
        // cut short would fail as well.
        if (stdoutToFile)
            QCOMPARE(readFile(launch.stdoutFile), stdoutFileBytes);
    }
}

void LauncherTest::notStarted_data()
{
    QTest::addColumn<QString>("program");      // relative to the test's folder unless absolute
    QTest::addColumn<QByteArray>("fileBytes"); // written at program unless null
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("stdinFile");     // relative to the folder; empty: none
    QTest::addColumn<QString>("workingFolder"); // relative to the folder; empty: the folder
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("stdoutFile"); // relative to the folder; empty: streamed

    const QByteArray none;
    // Would exit with 0 if it ran, so a start that should have failed shows up as Finished.
    const QByteArray script("#!/bin/sh\nexit 0\n");
    QTest::newRow("missing path") << QStringLiteral("bin/blastall") << none << false << QString()
                                  << QString() << true << QString();
    QTest::newRow("not on the PATH") << QStringLiteral("no-such-tool-anywhere") << none << false
                                     << QString() << QString() << true << QString();
    // The test makes bin as a real folder; a path that exists but is a folder still counts as a
    // missing program.
    QTest::newRow("a folder") << QStringLiteral("bin") << none << false << QString() << QString()
                              << true << QString();
    // The file is there and only lacks the execute permission, so it is not reported as missing.
    QTest::newRow("not executable") << QStringLiteral("bin/tool") << script << false << QString()
                                    << QString() << false << QString();
    // The file exists and may be executed; what fails is the interpreter named in its first line.
    // The program itself is therefore not missing.
    QTest::newRow("bad interpreter")
        << QStringLiteral("bin/tool") << QByteArray("#!/no/such/shell\n") << true << QString()
        << QString() << false << QString();
    QTest::newRow("unreadable standard input")
        << QStringLiteral("bin/tool") << script << true << QStringLiteral("no-such-input")
        << QString() << false << QString();
    QTest::newRow("missing working folder")
        << QStringLiteral("bin/tool") << script << true << QString() << QStringLiteral("gone")
        << false << QString();
    QTest::newRow("standard output into a missing folder")
        << QStringLiteral("bin/tool") << script << true << QString() << QString() << false
        << QStringLiteral("no/such/folder/out.txt");
}

// Reported once by finished, from the event loop, with a message naming what is wrong.
void LauncherTest::notStarted()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, fileBytes);
    QFETCH(bool, executable);
    QFETCH(QString, stdinFile);
    QFETCH(QString, workingFolder);
    QFETCH(bool, missing);
    QFETCH(QString, stdoutFile);
    QTemporaryDir dir;
    // writeFile does not create folders, so bin has to exist before bin/tool is written.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    if (!fileBytes.isNull())
        QVERIFY(writeFile(dir.filePath(program), fileBytes, executable));
    LaunchRequest launch;
    launch.program = program;
    launch.programFolder = dir.path();
    launch.workingFolder = dir.filePath(workingFolder.isEmpty() ? QString() : workingFolder);
    if (!stdinFile.isEmpty())
        launch.stdinFile = dir.filePath(stdinFile);
    if (!stdoutFile.isEmpty())
        launch.stdoutFile = dir.filePath(stdoutFile);

    Launcher launcher(launch);
    QSignalSpy finished(&launcher, &Launcher::finished);
    QSignalSpy started(&launcher, &Launcher::started);
    launcher.start();
    // The failure may not be signalled from inside start(), so a caller can still connect after
    // calling it. runToEnd relies on this.
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(5000));
    // Gives a second finished signal time to arrive before the count is taken.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(started.count(), 0);
    const auto result = finished.first().first().value<ToolResult>();
    QCOMPARE(result.outcome, ToolOutcome::NotStarted);
    QCOMPARE(result.programMissing, missing);
    QVERIFY(!result.ranToEnd());
    QVERIFY2(!result.message.isEmpty(), qPrintable(result.message));
    // The program is named as it was asked for, such as bin/blastall.
    if (missing)
        QVERIFY2(result.message.contains(program), qPrintable(result.message));
    QVERIFY(!launcher.isRunning());
    // The blocking wait learns the same without waiting.
    Launcher again(launch);
    again.start();
    // True although nothing ran: a failed start counts as an end, and only the outcome tells it
    // from a real run.
    QVERIFY(again.waitForFinished(5000));
    QCOMPARE(again.result().outcome, ToolOutcome::NotStarted);
}

void LauncherTest::endingEndsGroup_data()
{
    QTest::addColumn<QString>("script"); // writes its own pid to pid and a child's to child
    QTest::addColumn<QString>("ending"); // cancel, blocking cancel, timeout, destroy
    QTest::addColumn<ToolOutcome>("outcome");

    // $! is the pid of the sleep in the background. The wait keeps the shell alive as its parent,
    // so there are two processes to end.
    const QString child = QStringLiteral("echo $$ > pid; sleep 30 & echo $! > child; wait");
    // Signals ignored by the shell stay ignored in what it starts.
    const QString deaf =
        QStringLiteral("trap '' TERM; echo $$ > pid; sleep 30 & echo $! > child; wait");
    // SIGTERM ends the shell but not the child, so the child must still be reached after its
    // parent has gone. exec keeps the pid, which makes $! the pid of sleep itself.
    const QString deafChild =
        QStringLiteral("echo $$ > pid; (trap '' TERM; exec sleep 30) & echo $! > child; wait");
    QTest::newRow("cancel") << child << QStringLiteral("cancel") << ToolOutcome::Cancelled;
    QTest::newRow("cancel, both ignore SIGTERM")
        << deaf << QStringLiteral("cancel") << ToolOutcome::Cancelled;
    QTest::newRow("cancel, the child ignores SIGTERM")
        << deafChild << QStringLiteral("cancel") << ToolOutcome::Cancelled;
    QTest::newRow("cancel, blocking wait")
        << deaf << QStringLiteral("blocking cancel") << ToolOutcome::Cancelled;
    QTest::newRow("time limit") << child << QStringLiteral("timeout") << ToolOutcome::TimedOut;
    QTest::newRow("time limit, both ignore SIGTERM")
        << deaf << QStringLiteral("timeout") << ToolOutcome::TimedOut;
    // The outcome in the destroy rows is not compared, as no launcher is left to ask for a result.
    QTest::newRow("destroyed") << child << QStringLiteral("destroy") << ToolOutcome::Cancelled;
    QTest::newRow("destroyed, the child ignores SIGTERM")
        << deafChild << QStringLiteral("destroy") << ToolOutcome::Cancelled;
}

void LauncherTest::endingEndsGroup()
{
    QFETCH(QString, script);
    QFETCH(QString, ending);
    QFETCH(ToolOutcome, outcome);
    QTemporaryDir dir;
    LaunchRequest launch = sh(script);
    launch.workingFolder = dir.path();
    // Long enough for the script to write both pid files, which are read before the limit strikes.
    if (ending == QLatin1String("timeout"))
        launch.timeoutMs = 1500;
    // On the heap, so that the destroy rows can end its life in the middle of the test.
    auto launcher = std::make_unique<Launcher>(launch);
    QSignalSpy finished(launcher.get(), &Launcher::finished);
    launcher->start();
    const QString childFile = dir.filePath(QStringLiteral("child"));
    // child is written after pid, so once it has content both files can be read.
    QTRY_VERIFY(!readFile(childFile).trimmed().isEmpty());
    const qint64 pid = readFile(dir.filePath(QStringLiteral("pid"))).trimmed().toLongLong();
    const qint64 child = readFile(childFile).trimmed().toLongLong();
    // The pid the launcher reports is the shell's own $$, with no helper process in between.
    QCOMPARE(launcher->processId(), pid);
    // Both must be seen alive first; otherwise the checks at the end could pass without anything
    // having been ended.
    QVERIFY(!processGone(pid));
    QVERIFY(!processGone(child));

    if (ending == QLatin1String("destroy")) {
        // Destruction has to end the processes without emitting finished.
        launcher.reset();
        QCOMPARE(finished.count(), 0);
    } else {
        // Matches "cancel" and "blocking cancel". For "timeout" nothing is called here, as the
        // limit in the request does the work.
        if (ending.contains(QLatin1String("cancel")))
            launcher->cancel();
        if (ending.startsWith(QLatin1String("blocking")))
            QVERIFY(launcher->waitForFinished(10000));
        else
            QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(launcher->result().outcome, outcome);
        QVERIFY(!launcher->result().ranToEnd());
        QCOMPARE(launcher->processId(), 0);
    }
    // Polled, because a killed process may take a moment to go.
    QTRY_VERIFY(processGone(pid));
    QTRY_VERIFY(processGone(child));
}

// A cancel hands back nothing more of what the program still writes.
void LauncherTest::carriageReturns_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("endsLine");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");
    const QString progress =
        QStringLiteral("printf 'start\\n\\r 1 / 3\\r 2 / 3\\r 3 / 3\\ndone\\n' >&2");
    // Only LF splits here: three of them give three lines, and the carriage returns stay inside
    // the second, the leading one included.
    QTest::newRow("off: a progress line redrawn in place stays one line")
        << progress << false << QStringList()
        << QStringList{QStringLiteral("start"), QStringLiteral("\r 1 / 3\r 2 / 3\r 3 / 3"),
                       QStringLiteral("done")};
    // The same bytes now give five lines. The empty piece between the LF after start and the first
    // CR is left out.
    QTest::newRow("on: each redraw a line, none for the empty one before it")
        << progress << true << QStringList()
        << QStringList{QStringLiteral("start"), QStringLiteral(" 1 / 3"), QStringLiteral(" 2 / 3"),
                       QStringLiteral(" 3 / 3"), QStringLiteral("done")};
    // Empty lines ended by CR LF or LF are kept, unlike the empty piece before a lone CR in the
    // row above.
    QTest::newRow("on: CR LF one line end, empty lines kept")
        << QStringLiteral("printf 'a\\r\\n\\r\\nb\\n\\nc'") << true
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString(),
                       QStringLiteral("c")}
        << QStringList();
    // The CR already ends x. The LF that comes 0.3 seconds later belongs to that same line end;
    // taken alone it would put an empty line between x and y.
    QTest::newRow("on: CR LF split between two writes")
        << QStringLiteral("printf 'x\\r'; sleep 0.3; printf '\\ny\\rz\\n'") << true
        << QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}
        << QStringList();
}

void LauncherTest::carriageReturns()
{
    QFETCH(QString, script);
    QFETCH(bool, endsLine);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    LaunchRequest launch = sh(script);
    launch.carriageReturnEndsLine = endsLine;
    const Run run = runToEnd(launch, false);
    QCOMPARE(run.result.outcome, ToolOutcome::Finished);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// A progress line ended by a carriage return comes while the program still runs, not at its end.
void LauncherTest::progressLineArrivesWhileItRuns()
{
    // %% is printf's way to write one percent sign, and the \r is all that ends the line. The
    // sleep outlasts the 10 second wait below, so the line cannot come from a flush at the end of
    // output.
    LaunchRequest launch = sh(QStringLiteral("printf 'aligning 50%%\\r' >&2; exec sleep 30"));
    launch.carriageReturnEndsLine = true;
    Launcher launcher(launch);
    QSignalSpy lines(&launcher, &Launcher::errorLine);
    QSignalSpy finished(&launcher, &Launcher::finished);
    launcher.start();
    QVERIFY(lines.wait(10000));
    QVERIFY(launcher.isRunning());
    QCOMPARE(lines.constFirst().constFirst().toString(), QStringLiteral("aligning 50%"));
    launcher.cancel();
    QVERIFY(finished.wait(10000));
}

void LauncherTest::noLinesAfterCancel()
{
    // An endless writer that ignores SIGTERM, so more output is sure to be under way when the
    // cancel comes.
    Launcher launcher(sh(QStringLiteral("trap '' TERM; while :; do echo line; done")));
    int afterCancel = 0;
    bool cancelled = false;
    // Cancels from inside the slot for the first line, when the launcher may hold further lines
    // from the same read. Any line handed over after that is counted.
    connect(&launcher, &Launcher::outputLine, &launcher, [&] {
        if (cancelled) {
            ++afterCancel;
            return;
        }
        cancelled = true;
        launcher.cancel();
    });
    QSignalSpy finished(&launcher, &Launcher::finished);
    launcher.start();
    QVERIFY(finished.wait(10000));
    QVERIFY(cancelled);
    QCOMPARE(afterCancel, 0);
    QCOMPARE(launcher.result().outcome, ToolOutcome::Cancelled);
}

// A cancel straight after the start, before the program may even run, still ends it and is
// told once.
void LauncherTest::cancelAtOnce()
{
    // How far the new process has got when the cancel comes can differ each time, so the race is
    // run twenty times.
    for (int i = 0; i < 20; ++i) {
        Launcher launcher(sh(QStringLiteral("exec sleep 30")));
        QSignalSpy finished(&launcher, &Launcher::finished);
        launcher.start();
        // Read before the cancel, because processId() is 0 once the run has ended.
        const qint64 pid = launcher.processId();
        launcher.cancel();
        QVERIFY(finished.wait(5000));
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(launcher.result().outcome, ToolOutcome::Cancelled);
        QTRY_VERIFY(processGone(pid));
    }
}

// A wait with a limit comes back with the program still running; it can be ended after.
void LauncherTest::waitWithLimit()
{
    Launcher launcher(sh(QStringLiteral("exec sleep 30")));
    QVERIFY(!launcher.waitForFinished(100)); // not started yet
    launcher.start();
    // False says only that 200 ms have passed. Unlike timeoutMs in the request, this limit does
    // not end the program.
    QVERIFY(!launcher.waitForFinished(200));
    QVERIFY(launcher.isRunning());
    launcher.cancel();
    QVERIFY(launcher.waitForFinished(10000));
    QCOMPARE(launcher.result().outcome, ToolOutcome::Cancelled);
    QVERIFY(!launcher.isRunning());
    // Once per handle.
    launcher.start();
    // A second start() does nothing, so each further run needs a new Launcher.
    QVERIFY(!launcher.isRunning());
}

void LauncherTest::programFound_data()
{
    QTest::addColumn<QString>("program"); // "<dir>" stands for the test's folder
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<bool>("toolsOnPath"); // tools/ put on the PATH by the request's environment

    QTest::newRow("absolute") << QStringLiteral("<dir>/tools/echoargs") << QString()
                              << QStringLiteral("work") << false;
    // "." becomes the test's folder, where tools/echoargs lies; the working folder work has no
    // tools of its own.
    QTest::newRow("relative to the program folder")
        << QStringLiteral("tools/echoargs") << QStringLiteral(".") << QStringLiteral("work")
        << false;
    // With no program folder given, the path is taken from work, and ../tools leads back to the
    // right place.
    QTest::newRow("relative to the working folder")
        << QStringLiteral("../tools/echoargs") << QString() << QStringLiteral("work") << false;
    // A bare name, found through the PATH in the request and not the one the test itself runs
    // with.
    QTest::newRow("a name on the PATH")
        << QStringLiteral("echoargs") << QString() << QStringLiteral("work") << true;
}

// The program is found; its arguments arrive unchanged, without a shell between.
void LauncherTest::programFound()
{
    QFETCH(QString, program);
    QFETCH(QString, programFolder);
    QFETCH(QString, workingFolder);
    QFETCH(bool, toolsOnPath);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("tools")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work")));
    // "$@" in quotes keeps the arguments apart and printf ends each with a line end, so even an
    // empty argument comes back as an empty line.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tools/echoargs")),
                      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n", true));
    LaunchRequest launch;
    // replace changes the string in place, so it works on a copy. Rows without <dir> pass through
    // as they are.
    launch.program = QString(program).replace(QStringLiteral("<dir>"), dir.path());
    // A shell would alter each of these: the first would split into three words, the quote would
    // be left open, the third would run commands and the empty one would vanish.
    launch.arguments = QStringList{QStringLiteral("10 -o x"), QStringLiteral("a\"b"),
                                   QStringLiteral("$(touch pwned) ; `x` *"), QString()};
    launch.programFolder = programFolder.isEmpty() ? QString() : dir.filePath(programFolder);
    launch.workingFolder = dir.filePath(workingFolder);
    if (toolsOnPath)
        launch.environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("tools")) +
                                                              u':' + qEnvironmentVariable("PATH"));
    // Compared as canonical paths, since one row goes through .. and the temporary folder may lie
    // behind a symbolic link.
    QCOMPARE(QFileInfo(launch.resolvedProgram()).canonicalFilePath(),
             QFileInfo(dir.filePath(QStringLiteral("tools/echoargs"))).canonicalFilePath());
    const Run run = runToEnd(launch, false);
    QCOMPARE(run.result.outcome, ToolOutcome::Finished);
    QCOMPARE(run.result.exitCode, 0);
    QCOMPARE(run.out, launch.arguments);
    // A shell in between would have run the touch in the working folder, so this is where its file
    // would appear.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("work/pwned"))));
    // In the printable form the program stands bare, the arguments are quoted, an inner quote gets
    // a backslash and the empty argument shows as a pair of quotes.
    QCOMPARE(launch.printable(),
             launch.program +
                 QStringLiteral(" \"10 -o x\" \"a\\\"b\" \"$(touch pwned) ; `x` *\" \"\""));
}

// The working folder, variables set and removed, and the rest of the environment inherited.
void LauncherTest::folderAndEnvironment()
{
    QTemporaryDir dir;
    // Set in the test's own process and not in the request, so the program can get them only by
    // inheritance.
    qputenv("SEQDOCK_LAUNCHER_INHERITED", "kept");
    qputenv("SEQDOCK_LAUNCHER_REMOVED", "present");
    // ${NAME-unset} gives "unset" only when the variable does not exist; one that is set but empty
    // would print an empty line. Removing is thus told apart from clearing.
    LaunchRequest launch = sh(QStringLiteral("pwd; echo \"$SEQDOCK_LAUNCHER_SET\"; "
                                             "echo \"$SEQDOCK_LAUNCHER_INHERITED\"; "
                                             "echo \"${SEQDOCK_LAUNCHER_REMOVED-unset}\""));
    launch.workingFolder = dir.path();
    launch.environment.insert(QStringLiteral("SEQDOCK_LAUNCHER_SET"), QStringLiteral("a b"));
    launch.unsetEnvironment << QStringLiteral("SEQDOCK_LAUNCHER_REMOVED");
    const Run run = runToEnd(launch, true);
    QCOMPARE(run.result.outcome, ToolOutcome::Finished);
    QCOMPARE(run.out, (QStringList{QFileInfo(dir.path()).canonicalFilePath(), QStringLiteral("a b"),
                                   QStringLiteral("kept"), QStringLiteral("unset")}));
}

// Sets up a QCoreApplication, which gives the signals their event loop without needing a display.
QTEST_GUILESS_MAIN(LauncherTest)
#include "launchertest.moc"
