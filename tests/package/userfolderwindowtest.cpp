// A user of the system install works in their own folder through the real windows: the
// database manager builds a database there with the installed tools and the search bar
// searches it, while the install stays locked and unchanged.
#include "app/startfolder.h"
#include "childwidget.h"
#include "lockedfolder.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "stagedinstall.h"
#include "ui/databases/databasemanagerdialog.h"
#include "ui/main/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace seqdock;

namespace
{

const QString kTutorial = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class UserFolderWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildAndSearchInTheUsersFolder();
};

void UserFolderWindowTest::buildAndSearchInTheUsersFolder()
{
    for (const char *tool : {"makeblastdb", "blastp"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    if (!QFile::exists(kTutorial + QStringLiteral("globins45.fa")))
        QSKIP("the globins are not installed (Debian package hmmer-examples)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    const QString staged = stageSystemInstall(QStringLiteral(SEQDOCK_CMAKE),
                                              QStringLiteral(SEQDOCK_BUILD_DIR), prefix);
    QVERIFY2(staged.isEmpty(), qPrintable(staged));
    std::vector<std::unique_ptr<LockedFolder>> locks;
    for (const char *folder : {"lib/seqdock", "lib/seqdock/bin", "share/seqdock/template"}) {
        locks.push_back(std::make_unique<LockedFolder>(prefix + u'/' + QLatin1String(folder)));
        if (!locks.back()->isLocked())
            QSKIP("this file system cannot lock a folder");
    }

    const StartFolder start = locateStartFolder(prefix + QStringLiteral("/lib/seqdock"),
                                                dir.filePath(QStringLiteral("home/share")));
    QCOMPARE(start.kind, StartFolder::Kind::UserFolder);
    QVERIFY(seedUserFolder(start).ok());
    const AppPaths paths = AppPaths::forAppDir(start.folder);
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow main(paths, prompter, opener);
    QCOMPARE(main.startUp({}), MainWindow::StartupResult::Ok);
    main.show();

    QFile::copy(kTutorial + QStringLiteral("globins45.fa"), dir.filePath(QStringLiteral("g.fa")));
    {
        DatabaseManagerDialog manager(main.context(), &main);
        child<QLineEdit>(&manager, "txtMFAFile")->setText(dir.filePath(QStringLiteral("g.fa")));
        child<QRadioButton>(&manager, "optDBTypeA")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(&manager, "cmdNewDB"), Qt::LeftButton);
        QCOMPARE(prompter.messages(), QStringList{QStringLiteral("Finished!")});
        QCOMPARE(child<QListWidget>(&manager, "lstDB")->count(), 1);
    }
    QVERIFY(QFileInfo(paths.dbPath + QStringLiteral("g.phr")).isFile());
    QCOMPARE(readAll(paths.dataPath + QStringLiteral("pdb.des")), QByteArray("g\r\n"));

    QCOMPARE(main.currentDatabase(), QStringLiteral("g"));
    QCOMPARE(main.openSequenceFile(kTutorial + QStringLiteral("HBB_HUMAN")),
             FastaReader::Status::Ok);
    QTest::mouseClick(child<QPushButton>(&main, "cmdDoBlast"), Qt::LeftButton);
    QCOMPARE(opener.opened.size(), 1);
    const QString report = opener.opened.first().toLocalFile();
    QVERIFY(report.startsWith(paths.tempPath));
    QVERIFY(readAll(report).contains("HBB_CALAR"));
    // The install holds nothing of the user's.
    QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/lib/seqdock/temp")));
    QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/lib/seqdock/data")));
}

QTEST_MAIN(UserFolderWindowTest)
#include "userfolderwindowtest.moc"
