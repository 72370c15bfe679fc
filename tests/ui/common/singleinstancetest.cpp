// One running copy per user and folder: a second lock on one folder fails, other folders and
// other users' lock folders do not interfere, and a folder yet to be made names the same lock
// as once it exists.
#include "ui/common/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace seqdock;

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void oneCopyPerFolder();
    void folderMadeAfterTheLock();
    void tempLockFolderOfAnotherUser_data();
    void tempLockFolderOfAnotherUser();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldTmp, m_oldHome, m_oldRuntime, m_oldCache;
};

void SingleInstanceTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldTmp = qgetenv("TMPDIR");
    m_oldHome = qgetenv("HOME");
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    // Locks in a temporary folder of this test's own, so no other run's locks are touched.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("tmp"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(m_dir->filePath(QStringLiteral("tmp"))));
    qputenv("HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
}

void SingleInstanceTest::cleanup()
{
    auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("TMPDIR", m_oldTmp);
    restore("HOME", m_oldHome);
    restore("XDG_RUNTIME_DIR", m_oldRuntime);
    restore("XDG_CACHE_HOME", m_oldCache);
    m_dir.reset();
}

void SingleInstanceTest::oneCopyPerFolder()
{
    const QString a = m_dir->filePath(QStringLiteral("a"));
    const QString b = m_dir->filePath(QStringLiteral("b"));
    QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    const SingleInstance first(a);
    QVERIFY(first.isFirst());
    QVERIFY(!SingleInstance(a).isFirst());
    QVERIFY(!SingleInstance(a + QStringLiteral("/./")).isFirst());
    QVERIFY(SingleInstance(b).isFirst());
    // Nothing is written into the folders themselves.
    QVERIFY(QDir(a).isEmpty());
}

void SingleInstanceTest::folderMadeAfterTheLock()
{
    const QString folder = m_dir->filePath(QStringLiteral("home/.local/share/seqdock"));
    const SingleInstance first(folder);
    QVERIFY(first.isFirst());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!SingleInstance(folder).isFirst());
}

void SingleInstanceTest::tempLockFolderOfAnotherUser_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("open to everyone") << QStringLiteral("open");
    QTest::newRow("owned by another user") << QStringLiteral("foreign");
    QTest::newRow("a link") << QStringLiteral("link");
}

// Without a runtime folder the locks go to a folder named with the user id in the shared
// temporary folder; another user who made that name first must not hold this user's lock.
void SingleInstanceTest::tempLockFolderOfAnotherUser()
{
    QFETCH(QString, how);
    const QString shared =
        m_dir->filePath(QStringLiteral("tmp/seqdock-") + QString::number(::getuid()));
    const QByteArray name = QFile::encodeName(shared);
    if (how == u"link") {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("theirs"))));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("theirs")), shared));
    } else {
        QVERIFY(::mkdir(name.constData(), 0777) == 0);
        QVERIFY(::chmod(name.constData(), 0777) == 0);
        if (how == u"foreign") {
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(name.constData(), 0755) == 0);
        }
    }
    const QString folder = m_dir->filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(folder));
    const SingleInstance first(folder);
    QVERIFY(first.isFirst());
    QVERIFY(!SingleInstance(folder).isFirst());
    QVERIFY(QDir(shared).isEmpty());
    const QDir own(m_dir->filePath(QStringLiteral("home/.cache/seqdock")));
    QCOMPARE(own.entryList({QStringLiteral("seqdock-*.lock")}, QDir::Files).size(), 1);
}

QTEST_MAIN(SingleInstanceTest)
#include "singleinstancetest.moc"
