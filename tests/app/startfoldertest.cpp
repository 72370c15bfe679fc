// Telling a system install from an application folder, and making a user's folder from a
// read-only installed template: first start, later starts, a moved install, refused homes.
#include "app/startfolder.h"
#include "lockedfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class StartFolderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dataHome_data();
    void dataHome();
    void locate_data();
    void locate();
    void firstStartFromReadOnlyTemplate();
    void laterStartKeepsTheUsersFiles();
    void movedInstallIsLinkedAgain();
    void refusedHome_data();
    void refusedHome();

private:
    StartFolder systemStart(const QString &dataHome) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_install;  // prefix/lib/seqdock
    QString m_template; // prefix/share/seqdock/template
};

void StartFolderTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_install = m_dir->filePath(QStringLiteral("prefix/lib/seqdock"));
    m_template = m_dir->filePath(QStringLiteral("prefix/share/seqdock/template"));
    QVERIFY(writeFile(m_install + QStringLiteral("/bin/blastall"), "tool"));
    QVERIFY(writeFile(m_install + QStringLiteral("/help/help.html"), "help"));
    QVERIFY(writeFile(m_template + QStringLiteral("/seqdock.ini"), "[General]\n"));
    QVERIFY(writeFile(m_template + QStringLiteral("/blastp.mht"), "form"));
    QVERIFY(writeFile(m_template + QStringLiteral("/forms/extra.mht"), "nested"));
}

StartFolder StartFolderTest::systemStart(const QString &dataHome) const
{
    return locateStartFolder(m_install, dataHome);
}

void StartFolderTest::dataHome_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/srv/data//home/") << QStringLiteral("/srv/data/home");
    QTest::newRow("unset") << QByteArray() << QStringLiteral("/home/ann/.local/share");
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("/home/ann/.local/share");
    QTest::newRow("relative is ignored")
        << QByteArray("share") << QStringLiteral("/home/ann/.local/share");
}

void StartFolderTest::dataHome()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("HOME", "/home/ann");
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
    const QString home = userDataHome();
    qputenv("HOME", oldHome);
    if (hadXdg)
        qputenv("XDG_DATA_HOME", oldXdg);
    else
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(home, expected);
}

void StartFolderTest::locate_data()
{
    QTest::addColumn<bool>("dataBeside");
    QTest::addColumn<bool>("templateBeside");
    QTest::addColumn<QString>("inUserFolder"); // "", "links" or "install"
    QTest::addColumn<int>("kind");
    const int app = int(StartFolder::Kind::AppFolder);
    const int user = int(StartFolder::Kind::UserFolder);
    const int own = int(StartFolder::Kind::UserInstall);
    QTest::newRow("build folder: data beside") << true << false << QString() << app;
    QTest::newRow("data beside wins over a template") << true << true << QString() << app;
    QTest::newRow("neither: the start-up's missing data") << false << false << QString() << app;
    QTest::newRow("system install, first start") << false << true << QString() << user;
    QTest::newRow("system install, later start")
        << false << true << QStringLiteral("links") << user;
    QTest::newRow("user's own install in that folder")
        << false << true << QStringLiteral("install") << own;
}

void StartFolderTest::locate()
{
    QFETCH(bool, dataBeside);
    QFETCH(bool, templateBeside);
    QFETCH(QString, inUserFolder);
    QFETCH(int, kind);
    if (dataBeside)
        QVERIFY(QDir().mkpath(m_install + QStringLiteral("/data")));
    if (!templateBeside)
        QVERIFY(QDir(m_template).removeRecursively());
    const QString home = m_dir->filePath(QStringLiteral("home/.local/share"));
    const QString user = home + QStringLiteral("/seqdock");
    if (inUserFolder == u"links") {
        QVERIFY(QDir().mkpath(user));
        QVERIFY(QFile::link(m_install + QStringLiteral("/bin"), user + QStringLiteral("/bin")));
        // A file named seqdock beside links is no install of the user's own.
        QVERIFY(writeFile(user + QStringLiteral("/seqdock"), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(user + QStringLiteral("/seqdock"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else if (inUserFolder == u"install") {
        QVERIFY(writeFile(user + QStringLiteral("/bin/blastall"), "own tool"));
        QVERIFY(writeFile(user + QStringLiteral("/seqdock"), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(user + QStringLiteral("/seqdock"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const StartFolder start = systemStart(home);
    QCOMPARE(int(start.kind), kind);
    QCOMPARE(start.installDir, m_install);
    if (kind == int(StartFolder::Kind::AppFolder)) {
        QCOMPARE(start.folder, m_install);
    } else {
        QCOMPARE(start.folder, user);
        QCOMPARE(start.templateDir, m_template);
    }
}

void StartFolderTest::firstStartFromReadOnlyTemplate()
{
    for (const char *file : {"seqdock.ini", "blastp.mht", "forms/extra.mht"})
        QVERIFY(QFile::setPermissions(m_template + u'/' + QLatin1String(file),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Nothing can be made or removed in the install or the template (root included).
    const LockedFolder lockedTemplate(m_template);
    const LockedFolder lockedForms(m_template + QStringLiteral("/forms"));
    const LockedFolder lockedInstall(m_install);
    if (!lockedTemplate.isLocked() || !lockedForms.isLocked() || !lockedInstall.isLocked())
        QSKIP("this file system cannot lock a folder");

    // The data home itself is not there yet on a fresh account.
    const QString home = m_dir->filePath(QStringLiteral("fresh/.local/share"));
    const StartFolder start = systemStart(home);
    QCOMPARE(start.kind, StartFolder::Kind::UserFolder);
    const SeedResult seeded = seedUserFolder(start);
    QVERIFY2(seeded.ok(), qPrintable(seeded.path));

    const QString data = start.folder + QStringLiteral("/data/");
    QCOMPARE(readAll(data + QStringLiteral("seqdock.ini")), QByteArray("[General]\n"));
    QCOMPARE(readAll(data + QStringLiteral("blastp.mht")), QByteArray("form"));
    QCOMPARE(readAll(data + QStringLiteral("forms/extra.mht")), QByteArray("nested"));
    QVERIFY(QFileInfo(data + QStringLiteral("seqdock.ini")).permissions() & QFile::WriteOwner);
    QVERIFY(QFileInfo(data + QStringLiteral("forms/extra.mht")).permissions() & QFile::WriteOwner);
    for (const char *name : {"bin", "help"}) {
        const QFileInfo link(start.folder + u'/' + QLatin1String(name));
        QVERIFY2(link.isSymLink(), name);
        QCOMPARE(link.symLinkTarget(), m_install + u'/' + QLatin1String(name));
    }
    QCOMPARE(readAll(start.folder + QStringLiteral("/bin/blastall")), QByteArray("tool"));
    // temp/ and data/db/ are the start-up's to make, as in any application folder.
    QVERIFY(!QFileInfo::exists(start.folder + QStringLiteral("/temp")));
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("db")));
    // The template is as it was.
    QCOMPARE(QDir(m_template).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("blastp.mht"), QStringLiteral("forms"),
                          QStringLiteral("seqdock.ini")}));
}

void StartFolderTest::laterStartKeepsTheUsersFiles()
{
    const QString home = m_dir->filePath(QStringLiteral("home"));
    const StartFolder start = systemStart(home);
    QVERIFY(seedUserFolder(start).ok());
    const QString data = start.folder + QStringLiteral("/data/");
    QVERIFY(writeFile(data + QStringLiteral("seqdock.ini"), "PfamSiteAddress=mine\n"));
    QVERIFY(writeFile(data + QStringLiteral("db/mine.phr"), "db"));
    QVERIFY(writeFile(data + QStringLiteral("pdb.des"), "mine\r\n"));
    QVERIFY(QFile::remove(data + QStringLiteral("blastp.mht")));
    // A file the user points elsewhere stays a link, and what it points to is untouched.
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere.mht"));
    QVERIFY(writeFile(elsewhere, "theirs"));
    QVERIFY(QFile::remove(data + QStringLiteral("forms/extra.mht")));
    QVERIFY(QFile::link(elsewhere, data + QStringLiteral("forms/extra.mht")));

    QVERIFY(seedUserFolder(start).ok());
    QCOMPARE(readAll(data + QStringLiteral("seqdock.ini")), QByteArray("PfamSiteAddress=mine\n"));
    QCOMPARE(readAll(data + QStringLiteral("db/mine.phr")), QByteArray("db"));
    QCOMPARE(readAll(data + QStringLiteral("pdb.des")), QByteArray("mine\r\n"));
    QCOMPARE(readAll(data + QStringLiteral("blastp.mht")), QByteArray("form"));
    QVERIFY(QFileInfo(data + QStringLiteral("forms/extra.mht")).isSymLink());
    QCOMPARE(readAll(elsewhere), QByteArray("theirs"));
}

void StartFolderTest::movedInstallIsLinkedAgain()
{
    const QString home = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(seedUserFolder(systemStart(home)).ok());
    const QString moved = m_dir->filePath(QStringLiteral("opt/lib/seqdock"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("opt/lib"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("opt/share"))));
    QVERIFY(QDir().rename(m_install, moved));
    QVERIFY(QDir().rename(m_dir->filePath(QStringLiteral("prefix/share/seqdock")),
                          m_dir->filePath(QStringLiteral("opt/share/seqdock"))));

    const StartFolder start = locateStartFolder(moved, home);
    QCOMPARE(start.kind, StartFolder::Kind::UserFolder);
    QVERIFY(seedUserFolder(start).ok());
    QCOMPARE(QFileInfo(start.folder + QStringLiteral("/bin")).symLinkTarget(),
             moved + QStringLiteral("/bin"));
    QCOMPARE(readAll(start.folder + QStringLiteral("/help/help.html")), QByteArray("help"));
}

void StartFolderTest::refusedHome_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("status");
    QTest::newRow("home folder locked")
        << QStringLiteral("locked") << int(FsStatus::PermissionDenied);
    QTest::newRow("a file where the folder goes")
        << QStringLiteral("file") << int(FsStatus::Failed);
    QTest::newRow("no home at all") << QStringLiteral("none") << int(FsStatus::Failed);
}

void StartFolderTest::refusedHome()
{
    QFETCH(QString, how);
    QFETCH(int, status);
    const QString home = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    std::unique_ptr<LockedFolder> locked;
    if (how == u"locked") {
        locked = std::make_unique<LockedFolder>(home);
        if (!locked->isLocked())
            QSKIP("this file system cannot lock a folder");
    } else if (how == u"file") {
        QVERIFY(writeFile(home + QStringLiteral("/seqdock"), "not a folder"));
    }
    const StartFolder start = systemStart(how == u"none" ? QString() : home);
    QCOMPARE(start.kind, StartFolder::Kind::UserFolder);
    const SeedResult seeded = seedUserFolder(start);
    QCOMPARE(int(seeded.status), status);
    if (how != u"none")
        QVERIFY(seeded.path.startsWith(home + QStringLiteral("/seqdock")));
}

QTEST_GUILESS_MAIN(StartFolderTest)
#include "startfoldertest.moc"
