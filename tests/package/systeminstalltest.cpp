// The system install as the package lays it out (CMake's system component in a staged prefix,
// its folders locked): each user's first start makes their own folder from the template, two
// users keep their own lists, databases and locks, the installed tools build and search a
// database from a user's folder, and nothing is written into the install.
#include "app/dbkind.h"
#include "databases/dbcommands.h"
#include "lockedfolder.h"
#include "search/blastcommand.h"
#include "stagedinstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <vector>

using namespace seqdock;

namespace
{

const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");

// A missing file reads as a marker instead of as nothing, so a comparison with an empty QByteArray
// passes only for a file that exists and is empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Every entry under root with its kind, size and time: what a write would change.
QStringList snapshot(const QString &root)
{
    QStringList entries;
    // Hidden and System bring in dot files and broken links, which a plain listing leaves out.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Folders are listed with their times too, so adding or removing a file in a subfolder
        // shows on that folder's own entry. A link also records its target, since its size and
        // time are those of the file it points to.
        entries.append(
            QDir(root).relativeFilePath(info.filePath()) + u' ' + QString::number(info.size()) +
            u' ' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
            (info.isSymLink() ? QStringLiteral(" -> ") + info.symLinkTarget() : QString()));
    }
    // QDirIterator promises no order, so two snapshots of an unchanged tree compare equal only
    // once sorted.
    entries.sort();
    return entries;
}

// Runs a tool line the way the program does: from the application folder, by relative path.
int runIn(const QString &folder, const ToolCommand &command, QByteArray *output)
{
    // The program is started by its full path, while relative paths in the arguments resolve
    // against folder through the working directory. Error output is merged in, so a failing caller
    // can print it. On a timeout or failed start the result is -1 and output stays as it was.
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(folder + u'/' + command.program, command.arguments);
    if (!tool.waitForFinished(120000))
        return -1;
    *output = tool.readAll();
    // The exit code means nothing after a crash, so a crash also counts as -1.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

// Runs the staged program as separate processes, one environment per made-up user. initTestCase
// stages and locks the install and records its state; the test slots then make users with
// makeUser, run the program through start and end it with closeAndWait. Whatever the users do must
// leave the prefix equal to m_before.
class SystemInstallTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void twoUsersOwnFolders();
    void usersOwnInstallRunsInstead();

private:
    struct User {
        QString home;
        QString dataHome; // empty: the default under home
        QString runtime;
        QString folder() const
        {
            // With the default, ann's folder is "ann home/.local/share/seqdock" under m_dir; with
            // a data home of his own, bob's is "bob data/seqdock".
            return (dataHome.isEmpty() ? home + QStringLiteral("/.local/share") : dataHome) +
                   QStringLiteral("/seqdock");
        }
    };
    User makeUser(const QString &name, bool ownDataHome);
    void start(QProcess &process, const User &user, const QStringList &arguments = {});
    void closeAndWait(QProcess &process);

    // Declared before m_locks and so destroyed after it: the locks are gone before the temporary
    // tree is deleted.
    QTemporaryDir m_dir;
    QString m_prefix;
    std::vector<std::unique_ptr<LockedFolder>> m_locks;
    QStringList m_before;
};

void SystemInstallTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefix = m_dir.filePath(QStringLiteral("usr"));
    // An empty string means success; otherwise it holds the message to show.
    const QString staged = stageSystemInstall(QStringLiteral(SEQDOCK_CMAKE),
                                              QStringLiteral(SEQDOCK_BUILD_DIR), m_prefix);
    QVERIFY2(staged.isEmpty(), qPrintable(staged));
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/seqdock")).isSymLink());
    // Locked only after staging, which has to write into these folders.
    for (const char *folder : {"lib/seqdock", "lib/seqdock/bin", "share/seqdock",
                               "share/seqdock/template", "share/seqdock/help"}) {
        m_locks.push_back(std::make_unique<LockedFolder>(m_prefix + u'/' + QLatin1String(folder)));
        // A skip in initTestCase skips every test of the class, as none of them means much on an
        // install that can be written to.
        if (!m_locks.back()->isLocked())
            QSKIP("this file system cannot lock a folder");
    }
    // Taken after staging and before any program starts, so a later difference comes from the
    // runs.
    m_before = snapshot(m_prefix);
}

void SystemInstallTest::cleanupTestCase()
{
    // The folders must be writable again before m_dir can remove them.
    m_locks.clear();
}

SystemInstallTest::User SystemInstallTest::makeUser(const QString &name, bool ownDataHome)
{
    User user;
    // The blank in each name puts a space into every path of the user, so unquoted paths in a
    // script or command would show.
    user.home = m_dir.filePath(name + QStringLiteral(" home"));
    user.runtime = m_dir.filePath(name + QStringLiteral(" runtime"));
    // The data home is only named here, not created; for bob the program has to make it.
    if (ownDataHome)
        user.dataHome = m_dir.filePath(name + QStringLiteral(" data"));
    QDir().mkpath(user.home);
    QDir().mkpath(user.runtime);
    // A runtime folder is expected to be open to its owner alone.
    QFile::setPermissions(user.runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return user;
}

void SystemInstallTest::start(QProcess &process, const User &user, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), user.home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.runtime);
    // Removed and not just left alone: a value inherited from whoever runs the tests would send
    // the default user's files into that person's real data folder.
    if (user.dataHome.isEmpty())
        env.remove(QStringLiteral("XDG_DATA_HOME"));
    else
        env.insert(QStringLiteral("XDG_DATA_HOME"), user.dataHome);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started as users start it: through the link on PATH.
    process.start(m_prefix + QStringLiteral("/bin/seqdock"), arguments);
    QVERIFY(process.waitForStarted());
}

void SystemInstallTest::closeAndWait(QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void SystemInstallTest::twoUsersOwnFolders()
{
    if (QStandardPaths::findExecutable(QStringLiteral("makeblastdb")).isEmpty())
        QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    if (!QFile::exists(kGlobins))
        QSKIP("the globins are not installed (Debian package hmmer-examples)");
    // One user of each kind, so both the default data home and XDG_DATA_HOME are covered.
    const User ann = makeUser(QStringLiteral("ann"), false);
    const User bob = makeUser(QStringLiteral("bob"), true);

    QProcess annRun;
    start(annRun, ann);
    // The file appearing shows that the first start got as far as making the user's folder.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ann.folder() + QStringLiteral("/data/pdb.des")), 20000);
    QProcess bobRun;
    start(bobRun, bob);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(bob.folder() + QStringLiteral("/data/pdb.des")), 20000);
    // Both run at once: each holds a lock of their own.
    QCOMPARE(annRun.state(), QProcess::Running);
    QCOMPARE(bobRun.state(), QProcess::Running);
    for (const User *user : {&ann, &bob}) {
        const QString folder = user->folder();
        QCOMPARE(readAll(folder + QStringLiteral("/data/seqdock.ini")),
                 readAll(m_prefix + QStringLiteral("/share/seqdock/template/seqdock.ini")));
        QVERIFY(QFileInfo(folder + QStringLiteral("/data/db")).isDir());
        QVERIFY(QFileInfo(folder + QStringLiteral("/temp")).isDir());
        QVERIFY(QFileInfo(folder + QStringLiteral("/help/help.html")).isFile());
    }
    // A second copy for the same user ends at once; the first runs on.
    QProcess annAgain;
    start(annAgain, ann);
    QVERIFY(annAgain.waitForFinished(20000));
    QCOMPARE(annAgain.exitCode(), 0);
    // The first copy must neither end nor be replaced when the second one starts.
    QCOMPARE(annRun.state(), QProcess::Running);

    // Ann builds a database with the installed tools, as the database manager does.
    const QString annFolder = ann.folder();
    QVERIFY(QFile::copy(kGlobins, annFolder + QStringLiteral("/data/db/globins")));
    QByteArray output;
    QVERIFY2(runIn(annFolder, formatdbLine(QStringLiteral("globins"), DbKind::Protein).command,
                   &output) == 0,
             output.constData());
    // Closed and started again so that the new database is picked up at start-up. Closing also
    // removes temp, which the next check relies on.
    closeAndWait(annRun);
    QVERIFY(!QFileInfo::exists(annFolder + QStringLiteral("/temp")));
    start(annRun, ann);
    // Waits for the contents, since the file itself is already there from the first run.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(annFolder + QStringLiteral("/data/pdb.des")),
                              QByteArray("globins\r\n"), 20000);
    // Bob's list exists and is still empty: ann's database did not reach him.
    QCOMPARE(readAll(bob.folder() + QStringLiteral("/data/pdb.des")), QByteArray());

    // And searches it, as the search bar does.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(annFolder + QStringLiteral("/temp")).isDir(), 20000);
    // The 1 in the file name is the search number given to blastallCommand and reportRelative
    // below; the three must agree.
    QVERIFY(writeFile(annFolder + QStringLiteral("/temp/1.ts"),
                      ">HBB_HUMAN\r\nVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKA"
                      "HGKKVLGAFSDGLAHLDNLKGTFATLSELHCDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQ"
                      "KVVAGVANALAHKYH\r\n"));
    const SearchBarValues bar{QStringLiteral("blastp"), QStringLiteral("globins"),
                              QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};
    QVERIFY2(runIn(annFolder, blastallCommand(bar, 1), &output) == 0, output.constData());
    // A report that was never written reads as <missing> and fails here too.
    QVERIFY(readAll(annFolder + u'/' + reportRelative(QStringLiteral("blastp"), 1))
                .contains("HBB_HUMAN"));

    closeAndWait(annRun);
    closeAndWait(bobRun);
    QVERIFY(QFileInfo(annFolder + QStringLiteral("/data/db/globins.phr")).isFile());
    // Compared after both programs have ended, so writes made while closing count as well.
    QCOMPARE(snapshot(m_prefix), m_before);
}

// A user who installed Seqdock in their own folder (scripts/install-user.sh) gets that program
// from the system's seqdock too, with the arguments unchanged; the system's start makes nothing.
void SystemInstallTest::usersOwnInstallRunsInstead()
{
    const User cat = makeUser(QStringLiteral("cat"), true);
    const QString own = cat.folder();
    QVERIFY(QDir().mkpath(own + QStringLiteral("/bin")));
    // Stands in for the user's own program: it writes its own path and then each argument on a
    // line of its own to the file "ran" beside it.
    QVERIFY(writeFile(own + QStringLiteral("/seqdock"),
                      "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/ran\"\n"));
    QVERIFY(QFile::setPermissions(own + QStringLiteral("/seqdock"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess run;
    // Arguments that careless forwarding would change: one with a blank that could be split, a
    // bare -- that could be swallowed, and a name that looks like an option.
    start(run, cat, {QStringLiteral("a b.fa"), QStringLiteral("--"), QStringLiteral("-x.fa")});
    QVERIFY(run.waitForFinished(20000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(readAll(own + QStringLiteral("/ran")),
             (own + QStringLiteral("/seqdock\na b.fa\n--\n-x.fa\n")).toUtf8());
    // Only the two entries made above and the script's output: no data, temp or help folder was
    // added from the template.
    QCOMPARE(
        QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("bin"), QStringLiteral("ran"), QStringLiteral("seqdock")}));
}

QTEST_GUILESS_MAIN(SystemInstallTest)
#include "systeminstalltest.moc"
