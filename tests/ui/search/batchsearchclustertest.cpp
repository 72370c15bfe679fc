// The batch dialog's "Run on:" choice: remembered between dialogs, the message when Slurm is
// missing, and a folder batch run through the dialog on a real one-node Slurm cluster.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "slurmtestcluster.h"
#include "testappfolder.h"
#include "tools/chunkrun.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"
#include "ui/search/batchsearchdialog.h"
#include "ui/search/resultswindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <signal.h>

using namespace seqdock;

namespace
{
// The cluster test copies this file to data/db/globins and makes its database from it, so that
// test needs the HMMER tutorial examples installed besides Slurm and BLAST+.
const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");
// The database name has to match the file the cluster test puts in data/db; the other tests run no
// search and so make no database.
const BatchSettings kSearch{QStringLiteral("blastp"), QStringLiteral("globins"),
                            QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

// Hidden entries and folders are listed too, so a work folder or partial file left behind shows up
// as an extra name. A missing folder gives an empty list like an empty one, which is why the tests
// check mkpath first.
QStringList files(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // Plain case-sensitive order, so the expected lists can be written down whatever order QDir
    // returns.
    names.sort();
    return names;
}

// Home goes to item 0 and each Down moves one further, so index 1 is Home and one Down, and index
// 0 is Home alone. A failed check in here is recorded but returns from this helper only; the
// calling test goes on.
void choose(BatchSearchDialog &dlg, int index)
{
    auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("cboRunOn"));
    QVERIFY(combo);
    combo->setFocus();
    // Keyboard, as a user moves through the items.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}
} // namespace

class BatchSearchClusterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runOnChoiceIsRemembered();
    void slurmMissingSaysSoAndSubmitsNothing();
    void folderBatchOnCluster();
    void cancelWhileSubmittingSubmitsNothing();
};

// Opens three dialogs in turn on one main window; each must start with what the one before it
// left. No batch is started, so changing the choice has to be enough for it to be kept.
void BatchSearchClusterTest::runOnChoiceIsRemembered()
{
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    {
        // The inner block destroys this dialog before the next one is built, so the next can't
        // read the choice from a dialog still open.
        BatchSearchDialog dlg(w.context(), w, kSearch, &w);
        dlg.show();
        auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("cboRunOn"));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("This computer"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Slurm cluster"));
        QCOMPARE(combo->currentIndex(), 0);
        auto *label = dlg.findChild<QLabel *>(QStringLiteral("lblRunOn"));
        QCOMPARE(label->text(), QStringLiteral("Run on:"));
        QCOMPARE(label->buddy(), combo);
        choose(dlg, 1);
    }
    // The first pass expects the 1 chosen above and leaves 0; the second expects that 0. Going
    // back to this computer is thus remembered as well, not just the move away from the default.
    for (int expected : {1, 0}) {
        BatchSearchDialog dlg(w.context(), w, kSearch, &w);
        dlg.show();
        QCOMPARE(dlg.findChild<QComboBox *>(QStringLiteral("cboRunOn"))->currentIndex(), expected);
        choose(dlg, 0);
    }
}

void BatchSearchClusterTest::slurmMissingSaysSoAndSubmitsNothing()
{
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    w.workspace().addSequence("MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMF", "q1");
    // With no row selected the run would stop at its source check, before it ever looked for
    // Slurm.
    w.list()->selectionModel()->select(w.listModel()->index(0), QItemSelectionModel::Select);
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    const QByteArray path = qgetenv("PATH");
    // PATH now holds just a folder of the test's own, so sbatch isn't found even on a machine that
    // has Slurm. The test therefore needs no skip.
    qputenv("PATH", app.path(QStringLiteral("data")).toLocal8Bit());
    BatchSearchDialog dlg(w.context(), w, kSearch, &w);
    dlg.show();
    choose(dlg, 1);
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dlg));
    // Restored before the checks: a failing check returns at once, and the cluster tests that
    // follow look up their programs through PATH.
    qputenv("PATH", path);

    // Checked first because first() below needs a list that isn't empty.
    QCOMPARE(prompter.shown.size(), 1);
    const QString message = prompter.shown.first().text;
    QVERIFY2(message.contains(QStringLiteral("sbatch")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("Nothing was submitted.")));
    QCOMPARE(prompter.shown.first().icon, Prompter::Icon::Critical);
    QCOMPARE(files(out), QStringList{});
    QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast"))->isEnabled());
}

// Sends four query files, one of them without residues, through the dialog to real Slurm jobs,
// then checks the message, the order of the notes, the files written and the results window.
void BatchSearchClusterTest::folderBatchOnCluster()
{
    const QStringList missing = seqdock::SlurmTestCluster::missingPrograms();
    if (!missing.isEmpty())
        QSKIP(qPrintable(
            QStringLiteral("Slurm is not installed (packages slurm-wlm, munge): missing ") +
            missing.join(QStringLiteral(", "))));
    if (QStandardPaths::findExecutable(QStringLiteral("blastp")).isEmpty())
        QSKIP("BLAST+ is not installed (package ncbi-blast+)");
    // Declared before the app folder, window and dialog, so it is destroyed after them and the
    // cluster outlives whatever may still use it.
    seqdock::SlurmTestCluster cluster;
    const QString error = cluster.start(2);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    TestAppFolder app(true);
    QVERIFY(QDir().mkpath(app.paths().dbPath));
    // QFile::copy creates no folders, hence the mkpath before it.
    QVERIFY(QFile::copy(kGlobins, app.path(QStringLiteral("data/db/globins"))));
    QProcess formatdb;
    // The database is given as the relative path data/db/globins, which is resolved against this
    // working directory.
    formatdb.setWorkingDirectory(app.paths().appDir);
    formatdb.start(app.path(QStringLiteral("bin/formatdb")),
                   {QStringLiteral("-i"), QStringLiteral("data/db/globins"), QStringLiteral("-p"),
                    QStringLiteral("T"), QStringLiteral("-o"), QStringLiteral("T")});
    // This is false if formatdb never started or ran over a minute; the exit code means something
    // only after it.
    QVERIFY(formatdb.waitForFinished(60000));
    QCOMPARE(formatdb.exitCode(), 0);
    // Written before the main window is built, so it is in place whenever the settings are read.
    QVERIFY(app.write(QStringLiteral("data/seqdock.ini"), "[Cluster]\nMaxTasks=2\n"));
    const QByteArray hbb =
        TestAppFolder::read(QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/HBB_HUMAN"));
    // The blank and the apostrophe would split or end a word in a shell script that didn't quote
    // them; the folder name has a blank too. The three extensions check that each is replaced by
    // .htm, as in x.fasta to x.htm.
    for (const char *name : {"gene 1.fa", "x.fasta", "it's.seq"})
        QVERIFY(app.write(QStringLiteral("my seqs/") + QString::fromUtf8(name), hbb));
    // A header with no sequence after it: the one query meant to fail.
    QVERIFY(app.write(QStringLiteral("my seqs/bad.fa"), ">bad\n"));
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    BatchSearchDialog dlg(w.context(), w, kSearch, &w);
    QStringList notes;
    // Connected before the batch starts, so the notes are recorded from the first one and their
    // positions in the list can be compared below.
    connect(&dlg, &BatchSearchDialog::noteChanged, &dlg,
            [&notes](const QString &note) { notes << note; });
    dlg.show();
    choose(dlg, 1);
    auto *inFolderOption = dlg.findChild<QRadioButton *>(QStringLiteral("optInfolder"));
    // Clicks near the left edge, on the indicator, because the middle of a wide radio button can
    // lie outside its hit area.
    QTest::mouseClick(inFolderOption, Qt::LeftButton, {}, QPoint(6, inFolderOption->height() / 2));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtSource"))
        ->setText(app.path(QStringLiteral("my seqs")));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dlg));

    QCOMPARE(prompter.messages(),
             QStringList{QStringLiteral("Finished!\n\n1 of 4 queries wrote no report.")});
    QVERIFY2(notes.filter(QStringLiteral("Slurm job ")).size() > 0, qPrintable(notes.join(u'\n')));
    // The failed query must never be counted as done: 3 done and 1 failed make up the 4.
    QVERIFY2(notes.filter(QStringLiteral("4 of 4 done")).isEmpty(), qPrintable(notes.join(u'\n')));
    const QStringList reportsDone = notes.filter(QStringLiteral("3 of 4 done, 1 failed"));
    QVERIFY2(!reportsDone.isEmpty(), qPrintable(notes.join(u'\n')));
    // The results' array follows the reports', for the queries with a report.
    const QStringList resultsDone = notes.filter(QStringLiteral("Results: 3 of 3 done, 0 failed"));
    QVERIFY2(!resultsDone.isEmpty(), qPrintable(notes.join(u'\n')));
    // Also makes sure that a note follows the last report note, so the index plus 1 in the next
    // check exists.
    QVERIFY(notes.lastIndexOf(reportsDone.last()) < notes.indexOf(resultsDone.first()));
    // Nothing may come between the two stages: if the last report note is at index 7, the first
    // results note must be at 8.
    QVERIFY(notes.filter(QStringLiteral("Results: ")).first() ==
            notes.at(notes.lastIndexOf(reportsDone.last()) + 1));
    // The failed search leaves its page, as on this computer; each report has its result
    // beside it (the shipped setting); no work folder stays behind.
    QCOMPARE(files(out), (QStringList{QStringLiteral("bad.htm"), QStringLiteral("gene 1.htm"),
                                      QStringLiteral("gene 1.json"), QStringLiteral("it's.htm"),
                                      QStringLiteral("it's.json"), QStringLiteral("x.htm"),
                                      QStringLiteral("x.json")}));
    for (const char *name : {"gene 1.htm", "it's.htm", "x.htm"})
        QVERIFY(seqdock::tools::isCompleteReport(
            TestAppFolder::read(out + u'/' + QString::fromUtf8(name))));
    // The page exists but must not pass for a report, or resuming the batch would skip this query
    // as complete.
    QVERIFY(
        !seqdock::tools::isCompleteReport(TestAppFolder::read(out + QStringLiteral("/bad.htm"))));
    // The batch's results window lists every query, the failed one without a result.
    QTRY_COMPARE_WITH_TIMEOUT(w.findChildren<seqdock::ui::ResultsWindow *>().size(), 1, 60000);
    const QList<seqdock::ui::ResultsWindow *> windows =
        w.findChildren<seqdock::ui::ResultsWindow *>();
    auto *queries = windows.first()->findChild<QTableWidget *>(QStringLiteral("lstQueries"));
    // Checked before the loop because item() returns null for a row that isn't there.
    QCOMPARE(queries->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        const bool bad = queries->item(r, 0)->text() == QStringLiteral("bad");
        // Compares two truth values, so it fails both ways: when "bad" has a result, and when
        // another query, such as "x", has none.
        QCOMPARE(queries->item(r, 2)->text() == QStringLiteral("no result"), bad);
    }
}

// The dialog stays usable while the cluster is asked: with the controller stopped, the
// check before submitting cannot answer, yet "&Cancel" is clicked and taken; once the
// controller goes on, the run ends without a message, a job or a file.
void BatchSearchClusterTest::cancelWhileSubmittingSubmitsNothing()
{
    // Only Slurm is required here, not blastp, since no search is to run.
    const QStringList missing = seqdock::SlurmTestCluster::missingPrograms();
    if (!missing.isEmpty())
        QSKIP(qPrintable(
            QStringLiteral("Slurm is not installed (packages slurm-wlm, munge): missing ") +
            missing.join(QStringLiteral(", "))));
    seqdock::SlurmTestCluster cluster;
    const QString error = cluster.start(1);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    w.workspace().addSequence("MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMF", "q1");
    w.list()->selectionModel()->select(w.listModel()->index(0), QItemSelectionModel::Select);
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    BatchSearchDialog dlg(w.context(), w, kSearch, &w);
    dlg.show();
    choose(dlg, 1);
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);

    const auto controller = pid_t(cluster.controllerPid());
    // kill() with 0 signals the test's own process group and with -1 every process it may signal,
    // so a bad pid must end the test here.
    QVERIFY(controller > 0);
    QCOMPARE(::kill(controller, SIGSTOP), 0);
    // Resumes the controller on an early return from a failed check too, and before the cluster is
    // destroyed, since it is declared after it. A second SIGCONT to a running process does
    // nothing.
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{controller};
    auto *cancel = dlg.findChild<QPushButton *>(QStringLiteral("cmdCancle"));
    QString captionWhileAsking;
    // Set up before the click that starts the batch. The order inside matters: the caption is read
    // before the click can change it, and the controller goes on only after Cancel, so the check
    // can't have been answered earlier.
    QTimer::singleShot(50, &dlg, [&] {
        captionWhileAsking = cancel->text();
        QTest::mouseClick(cancel, Qt::LeftButton);
        ::kill(controller, SIGCONT);
    });
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    // The click has returned with the batch still under way; this is read before waitForBatch lets
    // the run finish.
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblNote"))->text(),
             QStringLiteral("Submitting to the Slurm cluster..."));
    QVERIFY(waitForBatch(dlg));
    QCOMPARE(captionWhileAsking, QStringLiteral("&Cancel"));
    QCOMPARE(prompter.messages(), QStringList{});
    QCOMPARE(files(out), QStringList{});
    QCOMPARE(cancel->text(), QStringLiteral("&Close"));
    QVERIFY(dlg.isVisible()); // Cancel ends the run, not the dialog
    QProcess squeue;
    // Without a header and with job ids alone, any output at all would mean a job in the queue.
    squeue.start(QStringLiteral("squeue"),
                 {QStringLiteral("-h"), QStringLiteral("-o"), QStringLiteral("%i")});
    QVERIFY(squeue.waitForFinished(10000));
    QCOMPARE(squeue.readAllStandardOutput().trimmed(), QByteArray());
}

QTEST_MAIN(BatchSearchClusterTest)
#include "batchsearchclustertest.moc"
