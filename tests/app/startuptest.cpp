// The real executable in a temporary application folder: folders and catalogue at start, one
// running copy, temp/ removed when the window closes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startSecondCopyAndClose();

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/seqdock start XXXXXX")};
    QString m_app;
};

void StartupTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_app = m_dir.path() + QStringLiteral("/app folder");
    QVERIFY(QDir().mkpath(m_app + QStringLiteral("/data")));
    QVERIFY(QFile::copy(QStringLiteral(SEQDOCK_APP_DIR "/seqdock"), m_app + QStringLiteral("/seqdock")));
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

QTEST_GUILESS_MAIN(StartupTest)
#include "startuptest.moc"
