// The one rule for a tool's output (ran to its end, exit 0, output left) and the one rule for
// an earlier run's output, and the settings file's keys with their defaults.
#include "app/toolresult.h"
#include "app/settings.h"

#include "testappfolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace seqdock;

namespace
{
// A job that runs one command, or one shell line that writes (or not) its output file.
class ShellJob : public ToolJob
{
public:
    using ToolJob::ToolJob;
    ToolResult run(const ToolCommand &command, const QString &output)
    {
        std::optional<ToolResult> ended;
        startTool(command, output, [&](const ToolResult &result) { ended = result; });
        (void)QTest::qWaitFor([&] { return ended.has_value(); }, 20000);
        return ended.value_or(ToolResult());
    }
    ToolResult run(const QString &script, const QString &output)
    {
        return run({QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}}, output);
    }
};
} // namespace

class ToolResultTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outputCounts_data();
    void outputCounts();
    void toolNotStarted();
    void staleOutput_data();
    void staleOutput();
    void pfamSiteAddress_data();
    void pfamSiteAddress();
};

void ToolResultTest::outputCounts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("counts");
    QTest::newRow("report written") << QStringLiteral("echo report > out.txt") << 0 << true;
    QTest::newRow("empty report") << QStringLiteral(": > out.txt") << 0 << false;
    QTest::newRow("no report") << QStringLiteral("true") << 0 << false;
    QTest::newRow("failed with a page")
        << QStringLiteral("echo reason > out.txt; echo bad >&2; exit 3") << 3 << false;
}

void ToolResultTest::outputCounts()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(bool, counts);
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    ShellJob job(runner);
    QSignalSpy starting(&job, &ToolJob::toolStarting);
    QSignalSpy ended(&job, &ToolJob::toolEnded);
    const ToolResult result = job.run(script, app.path(QStringLiteral("out.txt")));
    QVERIFY(result.ranToEnd());
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.counts(), counts);
    QCOMPARE(result.errorOutput, exitCode ? QStringLiteral("bad") : QString());
    QCOMPARE(starting.size(), 1);
    QCOMPARE(ended.size(), 1);
}

void ToolResultTest::toolNotStarted()
{
    TestAppFolder app;
    ToolRunner runner(app.paths().appDir);
    ShellJob job(runner);
    // No such program: a result that neither ran nor counts, even with an output there.
    QVERIFY(app.write(QStringLiteral("out.txt"), "earlier"));
    const ToolResult result = job.run(ToolCommand{QStringLiteral("bin/no-such-tool"), {}},
                                      app.path(QStringLiteral("out.txt")));
    QCOMPARE(result.outcome, ToolRunner::Outcome::NotStarted);
    QVERIFY(!result.ranToEnd());
    QVERIFY(!result.counts());
}

void ToolResultTest::staleOutput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("nothing there") << QStringLiteral("none") << true;
    QTest::newRow("earlier file") << QStringLiteral("file") << true;
    QTest::newRow("read-only file") << QStringLiteral("readonly") << false;
    QTest::newRow("folder in its place") << QStringLiteral("folder") << false;
}

void ToolResultTest::staleOutput()
{
    QFETCH(QString, kind);
    QFETCH(bool, cleared);
    TestAppFolder app;
    const QString path = app.path(QStringLiteral("temp/out.htm"));
    QVERIFY(QDir().mkpath(app.path(QStringLiteral("temp"))));
    if (kind == u"file" || kind == u"readonly")
        QVERIFY(app.write(QStringLiteral("temp/out.htm"), "earlier"));
    if (kind == u"readonly")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    if (kind == u"folder")
        QVERIFY(app.write(QStringLiteral("temp/out.htm/x"), "in the way"));
    const StaleOutput result = clearStaleOutput(path);
    QCOMPARE(result.cleared, cleared);
    QCOMPARE(result.error.isEmpty(), cleared);
    QCOMPARE(QFileInfo::exists(path), !cleared);
}

void ToolResultTest::pfamSiteAddress_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file
    QTest::addColumn<QString>("address");
    const QString fallback = Settings::defaultPfamSiteAddress();
    QTest::newRow("no file") << QByteArray() << fallback;
    QTest::newRow("set") << QByteArray("[General]\nPfamSiteAddress=http://pfam.example.org/\n")
                         << QStringLiteral("http://pfam.example.org/");
    QTest::newRow("with comma") << QByteArray("PfamSiteAddress=https://example.org/a,b/\n")
                                << QStringLiteral("https://example.org/a,b/");
    QTest::newRow("not http") << QByteArray("PfamSiteAddress=file:///etc/passwd\n") << fallback;
    QTest::newRow("empty") << QByteArray("PfamSiteAddress=\n") << fallback;
}

void ToolResultTest::pfamSiteAddress()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, address);
    TestAppFolder app;
    if (!ini.isEmpty())
        QVERIFY(app.write(QStringLiteral("data/") + Settings::fileName(), ini));
    const Settings settings(app.paths());
    QCOMPARE(settings.pfamSiteAddress().toString(), address);
}

QTEST_GUILESS_MAIN(ToolResultTest)
#include "toolresulttest.moc"
