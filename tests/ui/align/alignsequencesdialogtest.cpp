// From the list to an alignment window: the Align menu between DataBase and SMS, its items
// enabled by the selection, the list's pop-up item, the "Align Sequences" dialog with a real
// aligner, its refusals and Cancel, Add to List back into the main list, Open Alignment...
#include "ui/align/alignsequencesdialog.h"
#include "align/alignmentformat.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/align/alignmentwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;
using seqdock::ui::AlignmentWindow;
using seqdock::ui::AlignSequencesDialog;

namespace
{
// Real protein sequences for the tests that need input for an aligner. initTestCase looks for this
// path first, so the tests below may rely on the file being there.
const QString kGlobins = QStringLiteral("/usr/share/EMBOSS/test/data/hmmnew/globins630.fa");

// Members are built in this order and destroyed in reverse, so the window, which is given the
// paths, the prompter and the opener, comes last and goes first. Moving it up would hand it
// objects not yet constructed.
struct Fixture {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w{app.paths(), prompter, opener};
};

// Makes exactly these rows the list's selection. An empty list of rows leaves nothing selected,
// because the old selection is cleared either way.
void select(MainWindow &w, const QList<int> &rows)
{
    QItemSelection selection;
    for (int r : rows)
        selection.select(w.listModel()->index(r), w.listModel()->index(r));
    w.list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The menus are refreshed here directly, so a test can read an item's enabled state, or
    // trigger it, right after this call.
    w.updateMenus();
}

// Gives null when no child action has that object name. The callers use the result without a
// check, so a renamed action stops the test at that point.
QAction *action(QWidget &w, const char *name)
{
    return w.findChild<QAction *>(QLatin1String(name));
}

/// Globins from the EMBOSS test data into the list.
void addGlobins(MainWindow &w, int count)
{
    QFile f(kGlobins);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray name, residues;
    int added = 0;
    // A record is stored only when the next header line is met. The extra ">" at the end plays
    // that header for the last record: ">a", "MK", "VL", ">" stores a with MKVL.
    for (const QByteArray &line : f.readAll().split('\n') + QList<QByteArray>{">"}) {
        if (line.startsWith('>')) {
            // The name is empty before the first header, so nothing is stored there. Records past
            // count are still read but not added, which leaves the first count records in file
            // order: list row i is record i.
            if (!name.isEmpty() && added < count) {
                (void)w.workspace().addSequence(residues, name);
                ++added;
            }
            name = line.mid(1).trimmed();
            residues.clear();
        } else {
            residues += line.trimmed();
        }
    }
}

// The action's slot runs inside trigger(), and the dialog is not modal, so control comes back here
// with the dialog open. Null means that none was opened.
AlignSequencesDialog *openDialog(MainWindow &w)
{
    action(w, "mnuAlignSelected")->trigger();
    return w.findChild<AlignSequencesDialog *>();
}

// Null while no alignment window exists, which lets a test poll this function until a result
// window appears.
AlignmentWindow *alignmentWindow(MainWindow &w)
{
    const auto all = w.findChildren<AlignmentWindow *>();
    return all.isEmpty() ? nullptr : all.last();
}
} // namespace

class AlignSequencesDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void alignMenuAndItems();
    void alignWithKalign();
    void dialogDefaults();
    void refusedMixedKinds();
    void cancelKeepsTheDialog();
    void aSearchToolMayRunMeanwhile();
    void addToListComesBack();
    void openAlignmentFromTheMenu();
};

void AlignSequencesDialogTest::initTestCase()
{
    // A skip in initTestCase skips the whole class, including the tests that do not read the
    // globins.
    if (!QFile::exists(kGlobins))
        QSKIP("emboss-test is not installed");
}

void AlignSequencesDialogTest::alignMenuAndItems()
{
    Fixture f;
    f.w.startUp({});
    QStringList menus;
    for (QAction *a : f.w.menuBar()->actions())
        menus.append(a->text());
    // indexOf gives -1 for a missing menu. The check for more than 0 covers that and also keeps
    // at(align - 1) inside the list.
    const qsizetype align = menus.indexOf(QStringLiteral("Align"));
    QVERIFY(align > 0);
    QCOMPARE(menus.at(align - 1), QStringLiteral("DataBase"));
    QCOMPARE(menus.at(align + 1), QStringLiteral("SMS"));
    QAction *alignSelected = action(f.w, "mnuAlignSelected");
    QCOMPARE(alignSelected->text(), QStringLiteral("Align Selected..."));
    QCOMPARE(alignSelected->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(action(f.w, "mnuOpenAlignment")->text(), QStringLiteral("Open Alignment..."));
    QCOMPARE(action(f.w, "mnuOpenAlignment")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // The pop-up's item comes after the items it always had.
    const QList<QAction *> popup = f.w.findChild<QMenu *>(QStringLiteral("mnuSeqPop"))->actions();
    QCOMPARE(popup.last()->objectName(), QStringLiteral("mnuAlignSelected1"));
    QCOMPARE(popup.at(popup.size() - 2)->objectName(), QStringLiteral("mnuBlast2seq1"));
    addGlobins(f.w, 3);
    // Two selected rows are the threshold for both items. Only the first entry spells out
    // std::pair: the type of the list is deduced from it, and the other braces convert to that
    // type.
    for (const auto &[rows, enabled] : {std::pair{QList<int>{}, false},
                                        {QList<int>{0}, false},
                                        {QList<int>{0, 1}, true},
                                        {QList<int>{0, 1, 2}, true}}) {
        select(f.w, rows);
        QCOMPARE(alignSelected->isEnabled(), enabled);
        QCOMPARE(action(f.w, "mnuAlignSelected1")->isEnabled(), enabled);
    }
}

void AlignSequencesDialogTest::dialogDefaults()
{
    Fixture f;
    f.w.startUp({});
    addGlobins(f.w, 2);
    select(f.w, {0, 1});
    AlignSequencesDialog *d = openDialog(f.w);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Align Sequences"));
    QVERIFY(!d->isModal()); // the main window stays usable
    QStringList items;
    for (int i = 0; i < d->alignerBox()->count(); ++i)
        items.append(d->alignerBox()->itemText(i));
    // The order counts as well as the texts, since index 0 is the aligner offered first.
    QCOMPARE(items, (QStringList{QStringLiteral("MAFFT (auto)"),
                                 QStringLiteral("MAFFT L-INS-i (accurate, up to 200 sequences)"),
                                 QStringLiteral("Clustal Omega"), QStringLiteral("MUSCLE"),
                                 QStringLiteral("Kalign")}));
    QCOMPARE(d->alignerBox()->currentIndex(), 0);
    // The expected value comes from the dialog's own function, so the test holds on a machine with
    // any number of processors.
    QCOMPARE(d->threadsBox()->value(), AlignSequencesDialog::usableProcessors());
    QCOMPARE(d->alignButton()->text(), QStringLiteral("Align"));
    QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
}

void AlignSequencesDialogTest::alignWithKalign()
{
    Fixture f;
    f.w.startUp({});
    addGlobins(f.w, 5);
    // The rows neither start at 0 nor follow one another, so a mix-up between a row's place in the
    // selection and its place in the list would show: alignment row 2 must be list row 4.
    select(f.w, {1, 2, 4});
    AlignSequencesDialog *d = openDialog(f.w);
    QVERIFY(d);
    d->alignerBox()->setCurrentText(QStringLiteral("Kalign"));
    QTest::mouseClick(d->alignButton(), Qt::LeftButton);
    // The aligner's result comes in through the event loop, so the window is polled for, up to a
    // minute.
    QTRY_VERIFY_WITH_TIMEOUT(alignmentWindow(f.w) != nullptr, 60000);
    AlignmentWindow *win = alignmentWindow(f.w);
    // The title takes the first selected record, which is list row 1 here, not row 0.
    const RecordView first = f.w.workspace().store().find(f.w.workspace().idAt(1));
    QCOMPARE(win->windowTitle(), QStringLiteral("Alignment - ") + QString::fromUtf8(first.name));
    QCOMPARE(win->alignment()->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const RecordView r = f.w.workspace().store().find(f.w.workspace().idAt(QList{1, 2, 4}[i]));
        QCOMPARE(win->alignment()->name(i), r.name);
        // An aligner may only put gaps in. With the gaps taken out each row must equal its stored
        // record, and the rows must keep the order of the selection.
        QCOMPARE(win->alignment()->ungapped(i), r.residues);
    }
    QTRY_VERIFY(f.w.findChild<AlignSequencesDialog *>() == nullptr); // closed after
}

void AlignSequencesDialogTest::refusedMixedKinds()
{
    Fixture f;
    f.w.startUp({});
    (void)f.w.workspace().addSequence("MKVLAAGWQEDRK", "protein");
    (void)f.w.workspace().addSequence("ACGTACGTTACG", "dna");
    // The first record has letters that no nucleotide code uses, the second only A, C, G and T, so
    // the two cannot pass as one kind.
    select(f.w, {0, 1});
    AlignSequencesDialog *d = openDialog(f.w);
    QTest::mouseClick(d->alignButton(), Qt::LeftButton);
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY(f.prompter.messages().first().contains(QStringLiteral("mix protein and nucleotide")));
    // The refusal comes before any start: no job runs, and Align stays enabled so that another
    // attempt is possible.
    QVERIFY(!d->job().isRunning());
    QVERIFY(d->alignButton()->isEnabled());
}

void AlignSequencesDialogTest::cancelKeepsTheDialog()
{
    Fixture f;
    f.w.startUp({});
    // 250 sequences on a single thread keep MUSCLE busy long enough for the job to be still
    // running when Cancel is clicked.
    addGlobins(f.w, 250);
    QList<int> all;
    for (int i = 0; i < 250; ++i)
        all.append(i);
    select(f.w, all);
    AlignSequencesDialog *d = openDialog(f.w);
    d->alignerBox()->setCurrentText(QStringLiteral("MUSCLE"));
    d->threadsBox()->setValue(1);
    // Both spies are attached before the click, so no signal of the run can be missed.
    QSignalSpy finished(&d->job(), &AlignerJob::finished);
    QSignalSpy progress(&d->job(), &AlignerJob::progressLine);
    QTest::mouseClick(d->alignButton(), Qt::LeftButton);
    QVERIFY(!d->alignButton()->isEnabled());
    QVERIFY(progress.wait(60000));
    QTRY_VERIFY(d->elapsedLabel()->text().startsWith(QStringLiteral("Elapsed: ")));
    QVERIFY(!d->progressLabel()->text().isEmpty());
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    // Cancel ends the job through the event loop. The label and the buttons are checked only once
    // the job has reported its end.
    QVERIFY(finished.wait(10000));
    QCOMPARE(d->progressLabel()->text(), QStringLiteral("Cancelled."));
    QVERIFY(d->isVisible());
    QVERIFY(d->alignButton()->isEnabled());
    QVERIFY(alignmentWindow(f.w) == nullptr);
    // The same button has two uses: with a job running it cancels and keeps the dialog, with none
    // running it closes the dialog.
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton); // now it closes
    QTRY_VERIFY(f.w.findChild<AlignSequencesDialog *>() == nullptr);
}

void AlignSequencesDialogTest::aSearchToolMayRunMeanwhile()
{
    Fixture f;
    f.w.startUp({});
    addGlobins(f.w, 250);
    QList<int> all;
    for (int i = 0; i < 250; ++i)
        all.append(i);
    select(f.w, all);
    AlignSequencesDialog *d = openDialog(f.w);
    d->alignerBox()->setCurrentText(QStringLiteral("MUSCLE"));
    d->threadsBox()->setValue(1);
    QTest::mouseClick(d->alignButton(), Qt::LeftButton);
    QVERIFY(d->job().isRunning());
    // The searches' one-slot runner ends the tool it holds when another starts: the aligner
    // is not in that slot.
    const ToolRunner::Outcome outcome =
        f.w.runner().runAndWait(ToolCommand{QStringLiteral("/bin/sleep"), {QStringLiteral("0.2")}});
    QCOMPARE(outcome, ToolRunner::Outcome::Finished);
    // Checked before and after the other tool's whole run, so the aligner outlived both its start
    // and its end.
    QVERIFY(d->job().isRunning());
    QSignalSpy finished(&d->job(), &AlignerJob::finished);
    // The job is cancelled and waited for, so the fixture is not taken down with an aligner still
    // at work.
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    QVERIFY(finished.wait(10000));
}

void AlignSequencesDialogTest::addToListComesBack()
{
    Fixture f;
    f.w.startUp({});
    auto a = std::make_shared<Alignment>(
        Alignment::fromRows({"row one", "row two"}, {"MK-VL", "MKKV-"}));
    auto *win = qobject_cast<AlignmentWindow *>(f.w.showAlignment(a, QStringLiteral("row one")));
    QVERIFY(win);
    win->selection().clickRow(1, false, false);
    win->findChild<QAction *>(QStringLiteral("actionAddToList"))->trigger();
    // The list started empty and only the clicked row went over, so there is one entry, not two.
    QCOMPARE(f.w.workspace().entryCount(), 1);
    const RecordView r = f.w.workspace().store().find(f.w.workspace().idAt(0));
    QCOMPARE(r.name, QByteArray("row two"));
    // The row's cells are MKKV-, and the gap is dropped on the way into the list.
    QCOMPARE(r.residues, QByteArray("MKKV"));
}

void AlignSequencesDialogTest::openAlignmentFromTheMenu()
{
    Fixture f;
    f.w.startUp({});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.sto"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# STOCKHOLM 1.0\nalpha MKV-L\nbeta  MKVQL\n//\n");
    file.close();
    // The answer must be queued before the trigger, because the file question is asked inside that
    // call.
    f.prompter.answers.enqueue(path);
    action(f.w, "mnuOpenAlignment")->trigger();
    AlignmentWindow *win = alignmentWindow(f.w);
    QVERIFY(win);
    // The window is there at once, but its alignment is read in afterwards, so it is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(win->alignment() != nullptr, 10000);
    // An opened file gives the window its file name, where an alignment made from the list gives
    // the name of its first record.
    QCOMPARE(win->windowTitle(), QStringLiteral("Alignment - two.sto"));
    QCOMPARE(win->alignment()->name(1), QByteArray("beta"));
}

QTEST_MAIN(AlignSequencesDialogTest)
#include "alignsequencesdialogtest.moc"
