// Faults end to end: tools that crash, are killed, hang or are missing; folders that are
// read-only or full; a database folder that changes under the manager; files that vanish
// while they are read. The program goes on, says what failed where it may, and loses no
// stored sequence and no earlier file.
#include "faultfs.h"
#include "searchfixture.h"

#include "databases/fetchedrecord.h"
#include "search/bl2seqparams.h"
#include "signalwaits.h"
#include "ui/databases/databasemanagerdialog.h"
#include "ui/databases/hmmsearchdialog.h"
#include "web/webformfiller.h"
#include "workspace/fastareader.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

using namespace seqdock;

namespace
{

// Returns once the build a click on "&Build" started has ended (at once when none started).
void waitForBuild(DatabaseManagerDialog &dialog)
{
    // Without this check the spy below would sit out its full 30 seconds for a build that was
    // refused at once or has already ended, and then fail the test.
    if (!dialog.isBuilding())
        return;
    // No events are processed between the check above and this line, so an ending that arrives
    // through the event loop cannot slip past before the spy listens.
    QSignalSpy ended(&dialog, &DatabaseManagerDialog::buildEnded);
    // QVERIFY in a helper returns from the helper alone: on a timeout the test is marked as
    // failed, yet the caller carries on with its next line.
    QVERIFY(ended.wait(30000));
}

// Picks an entry as a user does: a click on it.
void clickRow(QListWidget *list, int row)
{
    // visualItemRect answers in the coordinates of the viewport, which is why the click goes to
    // the viewport and not to the list. The row has to exist and be in view, so show the dialog
    // first.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Relative to the application folder. The number in the name is that of the searched record: the
// first record gives blastp1.htm, the second blastp2.htm.
const QString kReport = QStringLiteral("temp/blastp1.htm");

// Signal 0 delivers nothing and just asks whether the process can be signalled, so the check does
// not disturb a tool that is still running.
bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    // A zombie waits only for its parent to reap it: it runs no more.
    const QByteArray stat = TestAppFolder::read(QStringLiteral("/proc/%1/stat").arg(pid));
    // The command name stands in brackets and may itself hold blanks or brackets, so the last ')'
    // is the one to trust. In "4711 (sleep) Z 1" it is at index 11, and the state letter follows
    // at 11 + 2 = 13.
    const qsizetype close = stat.lastIndexOf(')');
    // Text without a bracket gives -1 and therefore false. That does no harm to a caller that
    // polls: once the process is reaped, the kill check above answers on the next round.
    return close > 0 && stat.mid(close + 2, 1) == "Z";
}

// Takes a snapshot of the list in the order shown, one text per record made of name, line break
// and residues. Comparing two snapshots reveals a record that was lost, changed, added or moved.
QStringList records(const MainWindow &w)
{
    QStringList out;
    for (int row = 0; row < w.listModel()->rowCount(); ++row) {
        // The cast is needed because the window comes in as const while its workspace is reached
        // through a non-const call; nothing is changed here.
        const RecordView r =
            const_cast<MainWindow &>(w).workspace().store().find(w.listModel()->idAt(row));
        // The record is used without a check, so each identifier the list model holds must still
        // be in the store.
        out << QString::fromUtf8(r->name + '\n' + r->residues);
    }
    return out;
}

// Finds a menu command by its object name. findChild gives null for an unknown name and the
// callers trigger the result at once, so a renamed action shows up as a crash here.
QAction *action(MainWindow &w, const char *name)
{
    return w.findChild<QAction *>(QLatin1String(name));
}

} // namespace

// Qt Test runs each private slot as a test of its own and takes its rows from the slot of the same
// name ending in _data. The fixtures, fake tool folders and mounts are locals of the test, so a
// fault set up by one test does not reach the next.
class FaultsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchToolFails_data();
    void searchToolFails();
    void hangingToolIsReplaced();
    void blastMissing();
    void hmmerMissing();
    void startUpOnReadOnlyDisk_data();
    void startUpOnReadOnlyDisk();
    void readOnlyTempKeepsEverything();
    void saveOnReadOnlyFolderKeepsEarlierFile();
    void fullDisk_data();
    void fullDisk();
    void databaseFolderChangesUnderManager();
    void databaseFolderVanishesUnderManager();
    void fileVanishesWhileRead();
    void otherFilesVanish();
};

// Each row pairs the shell text that plays blastp with the reason the report page must then quote.
void FaultsTest::searchToolFails_data()
{
    QTest::addColumn<QByteArray>("blastp");
    QTest::addColumn<QString>("reason");
    // A shell reports a child ended by a signal as 128 plus the signal's number. SIGSEGV is 11,
    // hence 139. "$$" is the fake's own process, so the script kills itself.
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << QStringLiteral("exit status 139");
    // SIGKILL is 9, and 128 + 9 = 137.
    QTest::newRow("is killed") << QByteArray("kill -KILL $$") << QStringLiteral("exit status 137");
    // This fake explains itself on standard error, so the page must carry that sentence; the bare
    // status 3 would tell the user nothing.
    QTest::newRow("fails") << QByteArray("echo 'BLAST engine error: out of memory' >&2; exit 3")
                           << QStringLiteral("BLAST engine error: out of memory");
    // The loop keeps the previous argument in p. With "-query q -out r.htm" it reaches r.htm while
    // p is "-out", and so writes half a page exactly where the report is expected before it
    // crashes.
    QTest::newRow("writes half a report and crashes")
        << QByteArray("for a; do [ \"$p\" = -out ] && echo '<html><b>half' > \"$a\"; p=$a; done; "
                      "kill -SEGV $$")
        << QStringLiteral("exit status 139");
}

void FaultsTest::searchToolFails()
{
    QFETCH(QByteArray, blastp);
    QFETCH(QString, reason);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    const QStringList before = records(f.w);
    {
        // The fake lives in this inner block alone. Its end gives the real PATH back, which the
        // second search further down depends on.
        FakePath fake;
        fake.script(QStringLiteral("blastp"), blastp);
        f.clickBlast();
    }
    // The browser gets the report path, which says why the search did not run.
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(kReport)});
    const QByteArray page = f.read(kReport);
    QVERIFY2(page.contains("The search did not run") && page.contains(reason.toUtf8()), page);
    // The half page the fake left must be replaced by the explanation, not extended or passed on
    // as a result.
    QVERIFY(!page.contains("<b>half"));
    // The page is the one place where the failure is told; a message box on top would tell it
    // twice.
    QVERIFY(f.prompter.shown.isEmpty());
    QCOMPARE(records(f.w), before);

    // The program goes on: the next search runs the real BLAST+.
    f.clickBlast();
    // The list of opened pages keeps the first search's entry, so a count of 2 shows that the
    // second search opened its report as well. Both use the same path, and the read below sees the
    // newer page.
    QCOMPARE(f.opener.opened.size(), 2);
    QVERIFY(f.read(kReport).contains("Sequences producing significant alignments"));
}

// Starts a search whose tool hangs and, while it is still waiting, a second one for another
// record. The second must end the first tool's process and be the only one whose report is opened.
void FaultsTest::hangingToolIsReplaced()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    f.w.workspace().addSequence("MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF", "HBA part");
    // The fake leaves its process number in this file, which serves twice: as the sign that it is
    // really running, and to check later that it is gone.
    const QString pidFile = f.app.path(QStringLiteral("hung.pid"));
    // Held by pointer so that the nested step below can take the fake away in the middle of the
    // test, before this scope ends.
    auto fake = std::make_unique<FakePath>();
    // exec replaces the shell by sleep under the same process number, so the number written is
    // that of the hanging process itself. Without exec, killing the shell could leave a sleep
    // behind unnoticed.
    fake->script(QStringLiteral("blastp"),
                 "echo $$ > '" + QFile::encodeName(pidFile) + "'; exec sleep 120");
    f.selectRow(0);
    // While the first search hangs, the user picks the other entry and searches again.
    connect(
        &f.w.runner(), &ToolRunner::toolStarted, this,
        [&] {
            // The zero timer lets the toolStarted signal finish before a new search is begun from
            // it. The connection is single-shot, so the start of the second search does not set
            // off a third.
            QTimer::singleShot(0, this, [&] {
                // The fake must have been found and started before PATH is put back; otherwise the
                // first search might pick up the real blastp and not hang at all.
                QTRY_VERIFY(QFile::exists(pidFile));
                // PATH is restored before the click, so the second search runs the real tool.
                fake.reset();
                f.selectRow(1);
                f.clickBlast();
            });
        },
        Qt::SingleShotConnection);
    f.clickBlast();

    // echo ends the number with a line break, which trimmed removes. Text that is no number
    // becomes 0, and the next line stops there, since kill with 0 would address the test's own
    // process group.
    const qint64 pid = f.read(QStringLiteral("hung.pid")).trimmed().toLongLong();
    QVERIFY(pid > 0);
    // The end of a process is not immediate, so the check is repeated until it holds or the time
    // runs out.
    QTRY_VERIFY(processGone(pid));
    QVERIFY(!f.w.runner().isRunning());
    // Only the second search's report is shown, and it is a real one.
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp2.htm"))});
    QVERIFY(f.read(QStringLiteral("temp/blastp2.htm")).contains("Sequences producing significant"));
    QCOMPARE(f.w.workspace().store().count(), 2);
}

void FaultsTest::blastMissing()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    QVERIFY(f.app.write(QStringLiteral("source.fa"), ">x\nMKVLAAGIVGLLLA\n"));
    {
        // No script or link is put into this one, so neither blastp nor makeblastdb can be found
        // while it lives. It covers both the search and the build below.
        FakePath none(false);
        f.clickBlast();
        QVERIFY(f.read(kReport).contains(
            "blastp not found on PATH: install the Debian package ncbi-blast+"));

        // Building a database says the same in its message, and the dialog goes on.
        DatabaseManagerDialog dialog(f.w.context(), &f.w);
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("txtMFAFile"))
            ->setText(f.app.path(QStringLiteral("source.fa")));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdNewDB")),
                          Qt::LeftButton);
        waitForBuild(dialog);
        // One message in all: the search before it spoke through its page, so this one comes from
        // the build.
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY2(f.prompter.messages().first().contains(QStringLiteral(
                     "makeblastdb not found on PATH: install the Debian package ncbi-blast+")),
                 qPrintable(f.prompter.messages().first()));
        // A failed build has to hand the dialog back, or the user could not choose another file or
        // close it properly.
        QVERIFY(dialog.isEnabled());
    }
    // The failed build must leave the database that was already there in place.
    QVERIFY(QFile::exists(f.app.path(QStringLiteral("data/db/globins.psq"))));
    QCOMPARE(f.w.workspace().store().count(), 1);
}

void FaultsTest::hmmerMissing()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    FakePath onlyShell(false);
    // The shell, mv and rm remain reachable, so a script can still start and handle its files.
    // What fails is then the HMMER program and not the shell around it.
    for (const char *tool : {"/bin/sh", "/bin/mv", "/bin/rm"})
        onlyShell.link(QLatin1String(tool));
    HmmSearchDialog *dialog = HmmSearchDialog::showFor(f.w.context(), f.w, &f.w);
    QVERIFY(dialog);
    dialog->findChild<QLineEdit *>(QStringLiteral("txtHmmFile"))
        ->setText(QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins4.hmm"));
    // The spy is set up before the click, because a missing tool may end the search very quickly.
    QSignalSpy ended(dialog, &HmmSearchDialog::searchEnded);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdHmmSearch")),
                      Qt::LeftButton);
    QVERIFY(ended.wait(30000));
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Please check your HMM file or Database!")});
    // There is no report to show, so no page may be opened.
    QVERIFY(f.opener.opened.isEmpty());
    QVERIFY(!f.w.runner().isRunning());
    dialog->close();
}

void FaultsTest::startUpOnReadOnlyDisk_data()
{
    // readOnly names the folder to lock, relative to the application folder; tempThere says
    // whether temp/ is made beforehand.
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<bool>("tempThere");
    QTest::newRow("application folder, no temp/") << QString() << false;
    // With temp/ already there and writable, the refusal can come from data/ alone.
    QTest::newRow("data/, catalogue not writable") << QStringLiteral("data") << true;
}

void FaultsTest::startUpOnReadOnlyDisk()
{
    QFETCH(QString, readOnly);
    QFETCH(bool, tempThere);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    if (tempThere)
        QDir().mkpath(f.app.paths().tempPath);
    const QByteArray catalogue = f.read(QStringLiteral("data/pdb.des"));
    // Taken after temp/ was made and before the mount, so the comparison at the end covers exactly
    // what the failed start did.
    const auto before = filesUnder(f.app.paths().appDir);
    FaultMount mount;
    QVERIFY(mount.readOnly(f.app.path(readOnly)));
    // start has to report the failure here, the opposite of what the other tests ask of it.
    QVERIFY(!f.start());
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Can't write data on this disk!")});
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::None);
    mount.undo();
    QCOMPARE(filesUnder(f.app.paths().appDir), before);
    QCOMPARE(f.read(QStringLiteral("data/pdb.des")), catalogue);
}

void FaultsTest::readOnlyTempKeepsEverything()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    // An earlier run's query file and report stay as they are.
    QVERIFY(f.app.write(QStringLiteral("temp/1.ts"), ">old\r\nMKV\r\n"));
    // Both files carry the names the next search would write, so a search that empties its targets
    // before it finds them unwritable would be caught.
    QVERIFY(f.app.write(kReport, "<html>old report</html>"));
    FaultMount mount;
    QVERIFY(mount.readOnly(f.app.paths().tempPath));
    f.clickBlast();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    QVERIFY(f.opener.opened.isEmpty());
    // The mount is lifted before the files are compared and before the second search, which has to
    // write into the same folder.
    mount.undo();
    QCOMPARE(f.read(QStringLiteral("temp/1.ts")), QByteArray(">old\r\nMKV\r\n"));
    QCOMPARE(f.read(kReport), QByteArray("<html>old report</html>"));
    QCOMPARE(f.w.workspace().store().count(), 1);
    // Writable again, the same command works.
    f.clickBlast();
    QVERIFY(f.read(kReport).contains("Sequences producing significant alignments"));
}

void FaultsTest::saveOnReadOnlyFolderKeepsEarlierFile()
{
    SearchFixture f;
    QVERIFY(f.start());
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("saved.txt"));
    // The helper takes names relative to the application folder, so the path climbs one level and
    // goes down into the other temporary folder. This holds while both folders share a parent; the
    // comparison below confirms that the text arrived.
    QVERIFY(f.app.write(QStringLiteral("../") + QFileInfo(folder.path()).fileName() +
                            QStringLiteral("/saved.txt"),
                        "earlier"));
    QCOMPARE(TestAppFolder::read(target), QByteArray("earlier"));
    // The file is read-only as well: a file that may be written in a read-only folder is
    // rewritten in place instead.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    FaultMount mount;
    QVERIFY(mount.readOnly(folder.path()));
    // Each command asks for a file name and takes one queued answer. Two commands therefore give
    // two messages, which the count below relies on.
    for (const char *command : {"mnuSaveSeq", "mnuSaveSeqs"}) {
        f.prompter.answers.enqueue(target);
        action(f.w, command)->trigger();
    }
    QCOMPARE(f.prompter.messages(), QStringList(2, QStringLiteral("Error! Please try again!")));
    mount.undo();
    QCOMPARE(TestAppFolder::read(target), QByteArray("earlier"));
    // Hidden files are listed too, since a temporary file left by a broken save could have a name
    // starting with a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("saved.txt")});
}

void FaultsTest::fullDisk_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("save of every entry") << QStringLiteral("save");
    QTest::newRow("query file of a search") << QStringLiteral("query");
}

void FaultsTest::fullDisk()
{
    QFETCH(QString, where);
    if (!FaultMount::isRoot())
        QSKIP("a full disk is a small tmpfs, and mounting one needs root");
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    // Enough records that the save needs more room than is left.
    const QByteArray residues(40000, 'M');
    // Eight records of 40000 residues make 320000 bytes, far above the 65536 bytes of the disk
    // below. With the record from the start the list holds nine, in rows 0 to 8.
    for (int i = 0; i < 8; ++i)
        f.w.workspace().addSequence(residues, "big " + QByteArray::number(i));
    const QStringList before = records(f.w);

    // The folder outlives the mount on it, so that it is removed once the tmpfs is gone.
    QTemporaryDir folder;
    FaultMount mount;
    const bool save = where == QStringLiteral("save");
    const QString disk = save ? folder.path() : f.app.paths().tempPath;
    QDir().mkpath(disk);
    if (!mount.smallDisk(disk, 64 * 1024))
        QSKIP("this machine refuses a tmpfs mount");
    // The query branch adds no slash because tempPath already ends with one. The name 9.ts is the
    // one the ninth record's search wants to write.
    const QString earlier =
        save ? disk + QStringLiteral("/all.txt") : disk + QStringLiteral("9.ts");
    {
        // The earlier file has to be written before the disk is filled, since there is no room for
        // it afterwards.
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(">earlier\r\nMKV\r\n");
    }
    FaultMount::fill(disk);
    if (save) {
        f.selectRow(0);
        // The range runs from row 0 to the last row, so the save covers all nine records.
        QItemSelection all(f.w.listModel()->index(0),
                           f.w.listModel()->index(f.w.listModel()->rowCount() - 1));
        f.w.list()->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
        f.prompter.answers.enqueue(earlier);
        action(f.w, "mnuSaveSeqs")->trigger();
    } else {
        f.selectRow(8); // the ninth record: its query file is temp/9.ts
        f.clickBlast();
        QVERIFY(f.opener.opened.isEmpty());
    }
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    QCOMPARE(TestAppFolder::read(earlier), QByteArray(">earlier\r\nMKV\r\n"));
    // No half-written temporary file is left beside it.
    QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden);
    // Both lists are sorted because "filler", left by the fill above, comes after the earlier file
    // in one row and directory order is not what is tested.
    left.sort();
    QStringList expected{QFileInfo(earlier).fileName(), QStringLiteral("filler")};
    expected.sort();
    QCOMPARE(left, expected);
    QCOMPARE(records(f.w), before);
}

void FaultsTest::databaseFolderChangesUnderManager()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.app.write(QStringLiteral("data/db/alpha.psq"), ""));
    QVERIFY(f.start());
    DatabaseManagerDialog dialog(f.w.context(), &f.w);
    dialog.show();
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstDB"));
    // An empty .psq file is enough for the manager to list a database: alpha first, then globins.
    QCOMPARE(list->count(), 2);
    // Behind the manager's back: alpha goes away, gamma arrives.
    QVERIFY(QFile::remove(f.app.path(QStringLiteral("data/db/alpha.psq"))));
    QVERIFY(f.app.write(QStringLiteral("data/db/gamma.psq"), ""));

    // Deleting the vanished alpha finds nothing and changes nothing.
    clickRow(list, 0);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("alpha"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdDeleteDB")),
                      Qt::LeftButton);
    // The list still shows the stale alpha beside globins: a delete that found no file does not
    // drop the entry.
    QCOMPARE(list->count(), 2);
    // Renaming it renames nothing; the refresh shows the folder as it is now.
    clickRow(list, 0);
    f.prompter.answers.enqueue(QStringLiteral("delta"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdModifyDB")),
                      Qt::LeftButton);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    // alpha has gone and gamma has come in, although the answer "delta" matched no file.
    QCOMPARE(names, (QStringList{QStringLiteral("gamma"), QStringLiteral("globins")}));
    QVERIFY(!QFile::exists(f.app.path(QStringLiteral("data/db/delta.psq"))));
    // The real database was not touched and still searches.
    QVERIFY(QFile::exists(f.app.path(QStringLiteral("data/db/globins.psq"))));
    dialog.close();
    QCOMPARE(f.w.currentDatabase(), QStringLiteral("gamma"));
    // gamma is an empty file that cannot be searched, so the entry at index 1, globins, is chosen
    // before the click.
    f.w.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"))->setCurrentIndex(1);
    f.clickBlast();
    QVERIFY(f.read(kReport).contains("Sequences producing significant alignments"));
}

void FaultsTest::databaseFolderVanishesUnderManager()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    QVERIFY(f.app.write(QStringLiteral("source.fa"), ">x\nMKVLAAGIVGLLLA\n"));
    DatabaseManagerDialog dialog(f.w.context(), &f.w);
    dialog.show();
    const QByteArray catalogue = f.read(QStringLiteral("data/pdb.des"));
    // The folder goes while the dialog is open, so its list still shows globins and the clicks
    // below work on a stale entry.
    QVERIFY(QDir(f.app.paths().dbPath).removeRecursively());

    dialog.findChild<QLineEdit *>(QStringLiteral("txtMFAFile"))
        ->setText(f.app.path(QStringLiteral("source.fa")));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdNewDB")), Qt::LeftButton);
    waitForBuild(dialog);
    // The build is what speaks here; the count is taken before the rename and the delete are
    // tried.
    QCOMPARE(f.prompter.messages().size(), 1);
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::Warning);
    QVERIFY(dialog.isEnabled());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstDB"));
    clickRow(list, 0);
    f.prompter.answers.enqueue(QStringLiteral("renamed"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdModifyDB")),
                      Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdDeleteDB")),
                      Qt::LeftButton);
    // None of the three commands may bring the folder back as a side effect.
    QVERIFY(!QFileInfo::exists(f.app.paths().dbPath));
    QCOMPARE(f.read(QStringLiteral("data/pdb.des")), catalogue);
    QVERIFY(QFile::exists(f.app.path(QStringLiteral("source.fa"))));
    QCOMPARE(f.w.workspace().store().count(), 1);
}

void FaultsTest::fileVanishesWhileRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.fa"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A record takes about 208 bytes, so 4000 of them make roughly 830 KB, or about thirteen
        // pieces of 64 KB. The cut after the first piece thus falls far from the end.
        for (int i = 0; i < 4000; ++i)
            file.write(">s" + QByteArray::number(i) + "\n" + QByteArray(200, 'A') + "\n");
    }
    // Cut short and removed after the first piece: the records completed before stay.
    qint64 records = 0;
    FastaReadOptions options;
    // One thread and small pieces keep the reading gradual, so the progress call comes while most
    // of the file is still unread.
    options.threads = 1;
    options.chunkSize = 64 * 1024;
    bool cut = false;
    const FastaReader::Result result = FastaReader::readFile(
        path, [&](std::vector<IncomingSeq> &&batch) { records += qint64(batch.size()); }, nullptr,
        [&](qint64, qint64) {
            // Progress is reported repeatedly, but the file can be cut just once.
            if (!cut) {
                // Removing alone would not be enough: on Linux an open file stays readable after
                // its name is gone. Shortening it first is what takes the rest away from the
                // reader.
                QFile::resize(path, 1000);
                QFile::remove(path);
                cut = true;
            }
        },
        options);
    QVERIFY(cut);
    // Which status results depends on whether the reader meets a plain end or an error, so both
    // are accepted. The record count below is the firm condition.
    QVERIFY(result.status == FastaReader::Status::Ok ||
            result.status == FastaReader::Status::ReadFailed);
    QVERIFY(records > 0 && records < 4000);

    // Through the window: a file gone before it is read ends the read quietly.
    SearchFixture f;
    QVERIFY(f.start());
    // The callback above already removed this path, so the window is asked for a file that does
    // not exist.
    QCOMPARE(openAndWait(f.w, path), FastaReader::Status::NotFound);
    QCOMPARE(f.w.workspace().store().count(), 1);
    QVERIFY(f.prompter.shown.isEmpty());
}

void FaultsTest::otherFilesVanish()
{
    QTemporaryDir dir;
    // A parameter file gone: unreadable, the values stay.
    Bl2seqParams params;
    // A value set by hand shows whether a failed read resets or half fills the parameters.
    params.eValue = QStringLiteral("1e-5");
    const Bl2seqParams kept = params;
    QString error;
    QCOMPARE(readParaFile(dir.filePath(QStringLiteral("gone.para")), params, &error),
             ParaRead::Unreadable);
    QVERIFY(!error.isEmpty());
    QCOMPARE(params, kept);
    // A fetched entry gone: nothing fetched.
    QCOMPARE(takeFetchedRecord(dir.filePath(QStringLiteral("temseq"))).status, FetchStatus::Empty);
    // A stored web page gone: no copy, a reason.
    TestAppFolder app;
    // temp/ is made beforehand, so a missing target folder cannot be the cause of the failure.
    QDir().mkpath(app.paths().tempPath);
    QVERIFY(
        writeFilledForm(app.paths(), QStringLiteral("gone.mht"), QByteArray(">x\r\nMKV"), 1, &error)
            .isEmpty());
    // error still holds the text of the parameter file's failure, so the check looks for this
    // page's name and not merely for some text.
    QVERIFY(error.contains(QStringLiteral("gone.mht")));
    QVERIFY(QDir(app.paths().tempPath).isEmpty());
}

// The class is declared in this source file, so its moc output has to be included below it for the
// signals and slots to link.
QTEST_MAIN(FaultsTest)
#include "faultstest.moc"
