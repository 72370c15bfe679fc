// The tool runner: starting from an argument list, the one slot, waits that end together, and
// a wait that lets events through without spinning.
#include "app/toolrunner.h"

#include "testappfolder.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QTest>
#include <QTimer>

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

QTEST_GUILESS_MAIN(ToolRunnerTest)
#include "toolrunnertest.moc"
