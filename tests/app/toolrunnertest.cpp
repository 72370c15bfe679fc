// The tool runner: starting from an argument list, the one slot, waits that end together, and
// a wait that lets events through without spinning.
#include "app/toolrunner.h"

#include "app/launcher.h"

#include "testappfolder.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

#include <signal.h>

using namespace seqdock;

namespace
{

ToolCommand sh(const QString &script)
{
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}};
}

// Running, not merely a zombie that waits to be reaped.
bool processAlive(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    const QByteArray stat = TestAppFolder::read(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

qint64 readPid(const TestAppFolder &app, const QString &name)
{
    return TestAppFolder::read(app.path(name)).trimmed().toLongLong();
}

} // namespace

class ToolRunnerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void notStarted_data();
    void notStarted();
    void failedStartKeepsRunningTool();
    void argumentsReachToolUnchanged();
    void exitCodeAndError();
    void secondStartEndsFirst();
    void eventsFlowWithoutSpinning();
    void startEndsBySignal();
    void secondStartEndsFirstBySignal();
    void runBesideSlotLeavesIt();
    void goneContextIsNotTold();
};

void ToolRunnerTest::notStarted_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("fileBytes"); // written at program unless null
    QTest::addColumn<bool>("executable");
    QTest::newRow("missing") << QStringLiteral("bin/blastall") << QByteArray() << false;
    QTest::newRow("not executable")
        << QStringLiteral("bin/tool") << QByteArray("#!/bin/sh\n") << false;
    QTest::newRow("a folder") << QStringLiteral("bin") << QByteArray() << true;
    QTest::newRow("bad interpreter")
        << QStringLiteral("bin/tool") << QByteArray("#!/no/such/shell\n") << true;
}

void ToolRunnerTest::notStarted()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, fileBytes);
    QFETCH(bool, executable);
    TestAppFolder app;
    QDir().mkpath(app.path(QStringLiteral("bin")));
    if (!fileBytes.isNull()) {
        QVERIFY(app.write(program, fileBytes));
        if (executable)
            QFile::setPermissions(app.path(program), QFile::ReadOwner | QFile::ExeOwner);
    }
    ToolRunner runner(app.paths().appDir);
    QCOMPARE(runner.runAndWait({program, {}}), ToolRunner::Outcome::NotStarted);
    QVERIFY(!runner.isRunning());
}

// The slot keeps the running tool: it is neither ended nor replaced, and its caller still
// gets its own report.
void ToolRunnerTest::failedStartKeepsRunningTool()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    ToolRunner::Outcome second{};
    bool runningAfter = false;
    QTimer::singleShot(100, &runner, [&] {
        second = runner.runAndWait({QStringLiteral("bin/missing"), {}});
        runningAfter = runner.isRunning();
    });
    const ToolRunner::Outcome first = runner.runAndWait(sh(QStringLiteral("sleep 0.5; exit 4")));
    QCOMPARE(second, ToolRunner::Outcome::NotStarted);
    QVERIFY(runningAfter);
    QCOMPARE(first, ToolRunner::Outcome::Finished);
    QCOMPARE(runner.lastExitCode(), 4);
}

// No shell between: blanks, quotes, switches and shell signs inside a value stay one argument.
// The tool runs from the application folder, given relative to it.
void ToolRunnerTest::argumentsReachToolUnchanged()
{
    TestAppFolder app;
    QVERIFY(app.write(
        QStringLiteral("bin/echoargs"),
        "#!/bin/sh\npwd > cwd.txt\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n"));
    QFile::setPermissions(app.path(QStringLiteral("bin/echoargs")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList args{QStringLiteral("10 -o x"), QStringLiteral("a\"b"),
                           QStringLiteral("$(touch pwned) ; `x` *"), QStringLiteral("-T")};
    ToolRunner runner(app.paths().appDir);
    QCOMPARE(runner.runAndWait({QStringLiteral("bin/echoargs"), args}),
             ToolRunner::Outcome::Finished);
    QCOMPARE(QString::fromUtf8(TestAppFolder::read(app.path(QStringLiteral("args.txt"))))
                 .split(u'\n', Qt::SkipEmptyParts),
             args);
    QCOMPARE(QString::fromUtf8(TestAppFolder::read(app.path(QStringLiteral("cwd.txt")))).trimmed(),
             app.paths().appDir);
    QVERIFY(!QFile::exists(app.path(QStringLiteral("pwned"))));
}

void ToolRunnerTest::exitCodeAndError()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    QCOMPARE(runner.runAndWait(sh(QStringLiteral("echo 'no such db' >&2; exit 3"))),
             ToolRunner::Outcome::Finished);
    QCOMPARE(runner.lastExitCode(), 3);
    QCOMPARE(runner.lastError(), QStringLiteral("no such db"));
    QCOMPARE(runner.runAndWait(sh(QStringLiteral("kill -9 $$"))), ToolRunner::Outcome::Finished);
    QCOMPARE(runner.lastExitCode(), -1);
}

// A tool started during a wait ends the first one, with what it started; the first wait goes
// on until the second tool ends, and its caller learns that its own run was ended.
void ToolRunnerTest::secondStartEndsFirst()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    QStringList order;
    qint64 firstPid = 0, firstChild = 0;
    bool secondSawFirstDead = false;
    ToolRunner::Outcome second{};
    QTimer poll;
    // Start the second tool once the first one has told its ids.
    connect(&poll, &QTimer::timeout, &runner, [&] {
        if (!QFile::exists(app.path(QStringLiteral("child"))))
            return;
        poll.stop();
        firstPid = readPid(app, QStringLiteral("pid"));
        firstChild = readPid(app, QStringLiteral("child"));
        second = runner.runAndWait(sh(QStringLiteral("sleep 0.3; echo done > second")));
        secondSawFirstDead = !processAlive(firstPid) && !processAlive(firstChild);
        order << QStringLiteral("second");
    });
    poll.start(20);
    const ToolRunner::Outcome first =
        runner.runAndWait(sh(QStringLiteral("echo $$ > pid; sleep 60 & echo $! > child; wait")));
    order << QStringLiteral("first");

    QCOMPARE(second, ToolRunner::Outcome::Finished);
    QCOMPARE(first, ToolRunner::Outcome::Superseded);
    QCOMPARE(order, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    QVERIFY(secondSawFirstDead);
    QVERIFY(QFile::exists(app.path(QStringLiteral("second"))));
    QVERIFY(!runner.isRunning());
}

// Timers fire during the wait, and the wait sleeps in the event dispatcher: it wakes for
// those timers, not in a loop of its own.
void ToolRunnerTest::eventsFlowWithoutSpinning()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    int ticks = 0, wakeUps = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &runner, [&] { ++ticks; });
    timer.start(50);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const auto counting =
        connect(dispatcher, &QAbstractEventDispatcher::awake, &runner, [&] { ++wakeUps; });
    QCOMPARE(runner.runAndWait({QStringLiteral("/bin/sleep"), {QStringLiteral("0.5")}}),
             ToolRunner::Outcome::Finished);
    disconnect(counting);
    QVERIFY(ticks >= 2);
    // A loop that polls without sleeping wakes hundreds of thousands of times in half a second.
    QVERIFY2(wakeUps < 200, qPrintable(QString::number(wakeUps)));
}

// start() returns at once; the end is told once, from the event loop, with what the tool said.
void ToolRunnerTest::startEndsBySignal()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    QList<ToolResult> ended;
    QStringList lines;
    QSignalSpy finished(&runner, &ToolRunner::toolFinished);
    runner.start(
        sh(QStringLiteral("echo one; echo two; echo why >&2; exit 5")), &runner,
        [&](const ToolResult &result) { ended << result; },
        [&](const QString &line) { lines << line; });
    QVERIFY(ended.isEmpty());
    QVERIFY(runner.isRunning());
    QTRY_COMPARE(ended.size(), 1);
    QCOMPARE(ended.first().outcome, ToolRunner::Outcome::Finished);
    QCOMPARE(ended.first().exitCode, 5);
    QCOMPARE(ended.first().errorOutput, QStringLiteral("why"));
    QCOMPARE(lines, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!runner.isRunning());
    QTest::qWait(50);
    QCOMPARE(ended.size(), 1);
}

// The one slot without waits: a second start ends the first tool with what it started; the
// first caller hears Superseded after the second's own end, and none of its later lines.
void ToolRunnerTest::secondStartEndsFirstBySignal()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    QStringList order;
    int firstLinesAfter = 0;
    bool superseded = false;
    ToolResult first, second;
    runner.start(
        sh(QStringLiteral("echo $$ > pid; sleep 60 & echo $! > child; "
                          "while :; do echo tick; sleep 0.02; done")),
        &runner,
        [&](const ToolResult &result) {
            first = result;
            order << QStringLiteral("first");
        },
        [&](const QString &) { firstLinesAfter += superseded; });
    QTRY_VERIFY(QFile::exists(app.path(QStringLiteral("child"))));
    QTRY_VERIFY(readPid(app, QStringLiteral("child")) > 0);
    const qint64 firstPid = readPid(app, QStringLiteral("pid"));
    const qint64 firstChild = readPid(app, QStringLiteral("child"));
    runner.start(sh(QStringLiteral("sleep 0.3; echo done > second")), &runner,
                 [&](const ToolResult &result) {
                     second = result;
                     order << QStringLiteral("second");
                 });
    superseded = true;
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    QCOMPARE(second.outcome, ToolRunner::Outcome::Finished);
    QCOMPARE(first.outcome, ToolRunner::Outcome::Superseded);
    QVERIFY(!first.ranToEnd());
    QCOMPARE(firstLinesAfter, 0);
    QTRY_VERIFY(!processAlive(firstPid));
    QTRY_VERIFY(!processAlive(firstChild));
    QVERIFY(QFile::exists(app.path(QStringLiteral("second"))));
}

// Work that is not one of the searches runs beside the slot through the launcher: the tool in
// the slot keeps running and ends as its own.
void ToolRunnerTest::runBesideSlotLeavesIt()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    std::optional<ToolResult> search;
    runner.start(sh(QStringLiteral("while [ ! -e fetched ]; do sleep 0.02; done; echo hits")),
                 &runner, [&](const ToolResult &result) { search = result; });
    LaunchRequest fetch =
        LaunchRequest::fromCommand(sh(QStringLiteral("echo record > fetched")), app.paths().appDir);
    Launcher beside(fetch);
    QSignalSpy fetched(&beside, &Launcher::finished);
    beside.start();
    QVERIFY(fetched.wait(10000));
    QCOMPARE(beside.result().outcome, ToolOutcome::Finished);
    QTRY_VERIFY(search.has_value());
    QCOMPARE(search->outcome, ToolRunner::Outcome::Finished);
    QCOMPARE(search->exitCode, 0);
}

// A caller that has gone hears nothing; the runner goes on.
void ToolRunnerTest::goneContextIsNotTold()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    bool told = false;
    auto *caller = new QObject;
    runner.start(sh(QStringLiteral("sleep 0.2")), caller, [&](const ToolResult &) { told = true; });
    delete caller;
    QSignalSpy finished(&runner, &ToolRunner::toolFinished);
    QVERIFY(finished.wait(10000));
    QVERIFY(!told);
    QCOMPARE(runner.runAndWait(sh(QStringLiteral("exit 0"))), ToolRunner::Outcome::Finished);
}

QTEST_GUILESS_MAIN(ToolRunnerTest)
#include "toolrunnertest.moc"
