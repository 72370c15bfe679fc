// The real executable in a temporary application folder: folders and catalogue at start, one
// running copy, temp/ removed when the window closes; files named at start that never end, and
// a file-size limit, neither hold nor end the program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startSecondCopyAndClose();
    void pipeWithoutWriterThenCloseThenStartAgain();
    void endlessDeviceNamedAtStart_data();
    void endlessDeviceNamedAtStart();
    void fileSizeLimitEndsNothing();

private:
    void start(QProcess &process, const QStringList &arguments);
    /// Closes the window as the desktop does and waits for the program's own end.
    void closeAndWait(QProcess &process);
    /// The files the running program holds open.
    static QStringList openFiles(const QProcess &process);
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/seqdock start XXXXXX")};
    QString m_app;
};

void StartupTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_app = m_dir.path() + QStringLiteral("/app folder");
    QVERIFY(QDir().mkpath(m_app + QStringLiteral("/data")));
    QVERIFY(QFile::copy(QStringLiteral(SEQDOCK_APP_DIR "/seqdock"),
                        m_app + QStringLiteral("/seqdock")));
}

void StartupTest::startSecondCopyAndClose()
{
    const QString exe = m_app + QStringLiteral("/seqdock");
    const QString db = m_app + QStringLiteral("/data/db/");
    QVERIFY(QDir().mkpath(db));
    QFile marker(db + QStringLiteral("globins.psq"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    const QString fasta = m_dir.path() + QStringLiteral("/a file.fa");
    QFile f(fasta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(">a\nMKV\n");
    f.close();

    QProcess first;
    first.setProgram(exe);
    first.setArguments({fasta});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start();
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_app + QStringLiteral("/data/ndb.des")), 10000);
    QTRY_VERIFY(QDir(m_app + QStringLiteral("/temp")).exists());
    QFile pdb(m_app + QStringLiteral("/data/pdb.des"));
    QTRY_VERIFY(pdb.size() > 0);
    QVERIFY(pdb.open(QIODevice::ReadOnly));
    QCOMPARE(pdb.readAll(), QByteArray("globins\r\n"));
    pdb.close();

    // A second copy ends at once without touching any folder.
    QVERIFY(QFile::remove(m_app + QStringLiteral("/data/pdb.des")));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(exe, {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!QFile::exists(m_app + QStringLiteral("/data/pdb.des")));
    QCOMPARE(first.state(), QProcess::Running);

    // Closing the window removes temp/.
    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QDir(m_app + QStringLiteral("/temp")).exists());
}

void StartupTest::start(QProcess &process, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProgram(m_app + QStringLiteral("/seqdock"));
    process.setArguments(arguments);
    process.start();
    QVERIFY(process.waitForStarted());
}

void StartupTest::closeAndWait(QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QDir(m_app + QStringLiteral("/temp")).exists());
}

QStringList StartupTest::openFiles(const QProcess &process)
{
    QStringList files;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(process.processId());
    for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        files.append(fd.symLinkTarget());
    return files;
}

void StartupTest::pipeWithoutWriterThenCloseThenStartAgain()
{
    // A pipe that nobody writes to, named at start: the read waits on it with the window
    // shown; closing the window ends the program and frees its lock, so the next start runs.
    const QString fifo = m_dir.path() + QStringLiteral("/nobody writes");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess first;
    start(first, {fifo});
    QTRY_VERIFY_WITH_TIMEOUT(openFiles(first).contains(fifo), 10000);
    QCOMPARE(first.state(), QProcess::Running);
    closeAndWait(first);

    QProcess next;
    start(next, {});
    // Only a copy that got past the single-instance lock makes temp/.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_app + QStringLiteral("/temp")).exists(), 10000);
    QCOMPARE(next.state(), QProcess::Running);
    closeAndWait(next);
}

void StartupTest::endlessDeviceNamedAtStart_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("zeros") << QStringLiteral("/dev/zero");
    QTest::newRow("noise") << QStringLiteral("/dev/urandom");
}

void StartupTest::endlessDeviceNamedAtStart()
{
    // Refused by name without being opened (its message is on the window); the program runs
    // on and closes as usual.
    QFETCH(QString, device);
    QProcess app;
    start(app, {device});
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_app + QStringLiteral("/temp")).exists(), 10000);
    QTest::qWait(500);
    QCOMPARE(app.state(), QProcess::Running);
    QVERIFY(!openFiles(app).contains(device));
    closeAndWait(app);
}

void StartupTest::fileSizeLimitEndsNothing()
{
    // Under a file-size limit smaller than the catalogue the writing of the catalogue fails
    // (the start-up ends quietly at that step) instead of the system ending the program.
    const QString db = m_app + QStringLiteral("/data/db/");
    QVERIFY(QDir().mkpath(db));
    for (int i = 0; i < 100; ++i) {
        QFile marker(db + QStringLiteral("a database named at length %1.psq").arg(i));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    QProcess app;
    app.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    start(app, {});
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_app + QStringLiteral("/temp")).exists(), 10000);
    QTest::qWait(500);
    QCOMPARE(app.state(), QProcess::Running);
    QVERIFY(QFileInfo(m_app + QStringLiteral("/data/pdb.des")).size() <= 1024);
    closeAndWait(app);
}

QTEST_GUILESS_MAIN(StartupTest)
#include "startuptest.moc"
