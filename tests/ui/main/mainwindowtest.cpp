// The main window offscreen: the list and its selection, updateMenus, the delete command,
// reading files, drops and the start-up steps.
#include "ui/main/mainwindow.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/common/sequenceview.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace seqdock;

// The private slots are the tests, and Qt Test runs them in declared order. Each builds its own
// window, application folder, prompter and opener, so no test relies on an earlier one. They reach
// the window's controls by object name through findChild, so the object names used here have to
// match those the window sets.
class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startState();
    void searchBarControls();
    void colours();
    // A slot ending in _data fills a table before the slot of the same name runs. That slot then
    // runs once for each row and reads the row's columns with QFETCH. The two names must stay in
    // step, or the test runs without its rows.
    void updateMenus_data();
    void updateMenus();
    void deleteCommand_data();
    void deleteCommand();
    void deleteOnlyEntryKeepsLength();
    void addWhileSeveralSelected();
    void refusedSequence();
    void sameNamesAreDistinct();
    void openFileAndDrops();
    void dropDuringReadWaitsItsTurn();
    void rightClickKeepsSelection();
    void startUpWithoutDataFolder();
    void startUpStopsAtUnreadableFile();
    void startUpOpensTheFirstTenFiles();
    void closeRemovesTempButNotLinkedFiles();
    void closeRemovesOnlyTheLinkWhenTempIsALink();
    void invalidUtf8NameShownNotChanged();
    void menuCommands_data();
    void menuCommands();
    void menuBarOrder();
    void labelsAreBuddies_data();
    void labelsAreBuddies();
    void listIsAccessible();
    void rightDoubleClickOpensNoEditor();
    void ctrlCOnListWithCopyOffLeavesClipboard();
    void typedProgramWithEnterIsNotAChoice();
    void startUpAccessRefused_data();
    void startUpAccessRefused();
    void refusedRecordsOfOneReadShowOneBox_data();
    void refusedRecordsOfOneReadShowOneBox();
    void pipeWithoutWriterCancelledFromOpen();
    void startUpShowsWindowBeforeReading();
    void startUpRefusesDevice();

private:
    // The window comes last because its initialiser uses the three members above it. Members are
    // destroyed in reverse order, so the window also goes first, while its prompter and opener
    // still exist. Building a Fixture does not run startUp; each test calls that itself, after
    // writing the files that start-up should find.
    struct Fixture {
        TestAppFolder app;
        ScriptedPrompter prompter;
        RecordingOpener opener;
        MainWindow w{app.paths(), prompter, opener};
    };
    static void addNamed(MainWindow &w, int n);
    static void select(MainWindow &w, const QList<int> &rows);
    // Sends both events straight to the widget. sendEvent returns only when the event has been
    // handled, so when no other read is going on, callers can check the list right after this
    // call. The mime data stays the caller's and must live until the call returns.
    static void dropOn(QWidget *target, const QMimeData *mime)
    {
        // The drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        // The entry has to come before the drop, because Qt picks the receiver of the drop from
        // the answer to the entry.
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    // Returns null if the window has no action of that object name, and callers use the result
    // without a check.
    static QAction *action(MainWindow &w, const char *name)
    {
        return w.findChild<QAction *>(QLatin1String(name));
    }
};

// Adds entries "s0", "s1" and so on, where entry i holds "MKV" followed by i letters A and is
// therefore 3 + i long. Entry 1 is "MKVA" with length 4, which later tests use to tell it from its
// neighbours. In a fresh window the last entry added ends up current and selected.
void MainWindowTest::addNamed(MainWindow &w, int n)
{
    for (int i = 0; i < n; ++i)
        w.workspace().addSequence(QByteArray("MKV") + QByteArray(i, 'A'),
                                  "s" + QByteArray::number(i));
}

// Makes exactly these rows the selection, with one range per row so that they need not be
// adjacent. An empty list clears the selection. Only the selection changes, not the selection
// model's current index, so this differs from a click.
void MainWindowTest::select(MainWindow &w, const QList<int> &rows)
{
    QItemSelection selection;
    for (int r : rows)
        selection.select(w.listModel()->index(r), w.listModel()->index(r));
    w.list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void MainWindowTest::startState()
{
    Fixture f;
    QCOMPARE(f.w.startUp({}), MainWindow::StartupResult::Ok);
    QCOMPARE(f.w.statusPanel(1)->text(), QStringLiteral("Total Sequences:0"));
    QCOMPARE(f.w.statusPanel(2)->text(), QString());
    // Until a sequence becomes current, this panel shows a fixed text instead of a length.
    QCOMPARE(f.w.statusPanel(3)->text(), QStringLiteral("length of current sequence."));
    QCOMPARE(f.w.sequenceView()->text(), QByteArray("No Sequence."));
    QCOMPARE(f.w.currentProgram(), QStringLiteral("blastp"));
    QCOMPARE(f.w.currentMatrix(), QStringLiteral("BLOSUM62"));
    QCOMPARE(f.w.currentEValue(), QStringLiteral("10.0"));
    QVERIFY(!f.w.filterOn());
    QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("lblDBName"))->text(),
             QStringLiteral("DataBase(P):"));
    QVERIFY(!f.w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"))->isEnabled());
    // After start-up the temp and database folders and both catalogue files exist. The database
    // folder holds no databases yet, so the database box checked at the end has no text to show.
    QVERIFY(QFileInfo(f.app.paths().tempPath).isDir());
    QVERIFY(QFileInfo(f.app.paths().dbPath).isDir());
    QVERIFY(QFile::exists(f.app.paths().dataPath + QStringLiteral("pdb.des")));
    QVERIFY(QFile::exists(f.app.paths().dataPath + QStringLiteral("ndb.des")));
    QVERIFY(f.w.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"))->currentText().isEmpty());
}

// The search bar's controls, left to right, with their lists, captions and tooltips.
void MainWindowTest::searchBarControls()
{
    Fixture f;
    f.w.startUp({});
    // Reads the captions in their order in the box, so the comparisons below also fail when
    // entries merely change places.
    auto items = [](QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    };
    auto *program = f.w.findChild<QComboBox *>(QStringLiteral("cmbBlast_p"));
    auto *database = f.w.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"));
    auto *matrix = f.w.findChild<QComboBox *>(QStringLiteral("cmbBlast_M"));
    auto *blast = f.w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"));
    auto *filter = f.w.findChild<QPushButton *>(QStringLiteral("chkBlast_f"));
    auto *evalue = f.w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"));
    QCOMPARE(items(program), (QStringList{QStringLiteral("blastp"), QStringLiteral("blastn"),
                                          QStringLiteral("blastx"), QStringLiteral("tblastn"),
                                          QStringLiteral("tblastx")}));
    // Only the program box accepts typed text; the database and matrix boxes offer nothing beyond
    // their lists.
    QVERIFY(program->isEditable());
    QVERIFY(!database->isEditable());
    QCOMPARE(items(matrix), (QStringList{QStringLiteral("BLOSUM45"), QStringLiteral("BLOSUM62"),
                                         QStringLiteral("BLOSUM80"), QStringLiteral("PAM30"),
                                         QStringLiteral("PAM70")}));
    QVERIFY(!matrix->isEditable());
    QCOMPARE(blast->text(), QStringLiteral("&Blast"));
    QVERIFY(blast->font().bold());
    QCOMPARE(blast->toolTip(), QStringLiteral("Do Blast."));
    QCOMPARE(filter->text(), QStringLiteral("&Filter"));
    QVERIFY(filter->isCheckable());
    QCOMPARE(filter->toolTip(), QStringLiteral("Use sequence filter or not."));
    // Left to right: button, program, database label and box, matrix, E-value, filter.
    f.w.show();
    // Positions mean something only once the layout has run, so the window must be on screen
    // before they are compared.
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QList<QWidget *> order{
        blast,    program, f.w.findChild<QLabel *>(QStringLiteral("lblDBName")),
        database, matrix,  f.w.findChild<QLabel *>(QStringLiteral("lblBlast_e")),
        evalue,   filter};
    // Comparing each control with its left neighbour is enough to order all eight, with seven
    // checks. x() is measured from the parent widget, so this holds only while the controls share
    // one parent.
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(order[i - 1]->x() < order[i]->x(), qPrintable(order[i]->objectName()));
    // Both option buttons exist but must stay invisible. The check has to follow show(), since
    // before it every child of the window reports itself as not visible.
    const auto hidden = f.w.findChildren<QRadioButton *>();
    QCOMPARE(hidden.size(), 2);
    for (QRadioButton *option : hidden)
        QVERIFY(!option->isVisible());
}

// As drawn: the list on light grey, the view's light blue letters on the tooltip colour.
void MainWindowTest::colours()
{
    Fixture f;
    f.w.startUp({});
    // A single long record gives the view's first row plenty of letter strokes to sample, and
    // leaves the list with one entry and empty space below it.
    f.w.workspace().addSequence(QByteArray(200, 'W'), "w");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.list()->setFocus(); // no caret in the view
    const QImage list = f.w.list()->viewport()->grab().toImage();
    // The sample lies three pixels in from the bottom right corner, far below the only entry, so
    // it shows the background and neither text nor selection colour.
    QCOMPARE(list.pixelColor(list.width() - 3, list.height() - 3), QColor(224, 224, 224));
    const QImage view = f.w.sequenceView()->viewport()->grab().toImage();
    QCOMPARE(view.pixelColor(view.width() - 2, view.height() - 2),
             f.w.palette().color(QPalette::ToolTipBase));
    // Smoothed letter edges blend into the background, so only pixels of the exact letter colour
    // count as blue. A pixel counts as dark when even its brightest channel is under 100, which
    // catches black and nearly black strokes. The letter colour itself has a channel of 255 and
    // cannot be counted as dark.
    int blue = 0;
    int dark = 0;
    // Only the left half of the first text row is scanned, since that is where the letters begin.
    for (int y = 0; y < f.w.sequenceView()->rowHeight(); ++y)
        for (int x = 0; x < view.width() / 2; ++x) {
            const QColor c = view.pixelColor(x, y);
            blue += c == QColor(128, 128, 255);
            dark += qMax(c.red(), qMax(c.green(), c.blue())) < 100; // letters in the default black
        }
    QVERIFY(blue > 0);
    QCOMPARE(dark, 0);
}

// Each row names the selected rows and the controls that must then be on; controlled names left
// out must be off. One entry allows copying, saving it and searching, and exactly two allow the
// comparison of two sequences. From three on, only deleting and "SaveSeqs" remain.
void MainWindowTest::updateMenus_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("enabled");
    // cmdDoBlast is a push button and not an action, so the test looks it up separately from the
    // other names.
    const QStringList one{QStringLiteral("mnuDelete"),   QStringLiteral("mnuDelete1"),
                          QStringLiteral("mnuSaveSeqs"), QStringLiteral("mnuCopy"),
                          QStringLiteral("mnuCopy1"),    QStringLiteral("mnuSaveSeq"),
                          QStringLiteral("cmdDoBlast")};
    const QStringList two{QStringLiteral("mnuDelete"), QStringLiteral("mnuDelete1"),
                          QStringLiteral("mnuSaveSeqs"), QStringLiteral("mnuBlast2seq"),
                          QStringLiteral("mnuBlast2seq1")};
    const QStringList three{QStringLiteral("mnuDelete"), QStringLiteral("mnuDelete1"),
                            QStringLiteral("mnuSaveSeqs")};
    QTest::newRow("none") << QList<int>{} << QStringList{};
    QTest::newRow("one") << QList<int>{1} << one;
    QTest::newRow("two") << QList<int>{0, 3} << two;
    QTest::newRow("three") << QList<int>{0, 1, 2} << three;
    QTest::newRow("four") << QList<int>{0, 1, 2, 3} << three;
}

void MainWindowTest::updateMenus()
{
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, enabled);
    Fixture f;
    f.w.startUp({});
    // Adding leaves the last entry selected, so the "none" row tests a selection that has been
    // cleared and not an empty list.
    addNamed(f.w, 4);
    select(f.w, rows);
    // Called directly, so the result does not depend on the selection change having updated the
    // controls already.
    f.w.updateMenus();
    const QStringList controlled{QStringLiteral("mnuBlast2seq"), QStringLiteral("mnuBlast2seq1"),
                                 QStringLiteral("mnuCopy"),      QStringLiteral("mnuCopy1"),
                                 QStringLiteral("mnuDelete"),    QStringLiteral("mnuDelete1"),
                                 QStringLiteral("mnuSaveSeq"),   QStringLiteral("mnuSaveSeqs")};
    // Comparing for equality catches both mistakes: a command that should be on but is off, and
    // one that should be off but is on.
    for (const QString &name : controlled)
        QVERIFY2(f.w.findChild<QAction *>(name)->isEnabled() == enabled.contains(name),
                 qPrintable(name));
    QCOMPARE(f.w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"))->isEnabled(),
             enabled.contains(QStringLiteral("cmdDoBlast")));
    // Commands outside the rule stay enabled.
    QVERIFY(action(f.w, "mnuFileOpen")->isEnabled());
    QVERIFY(action(f.w, "mnuBatchBlast")->isEnabled());
}

// After one entry is deleted, the entry that moves into its row becomes current, or the new last
// entry if none follows. Deleting row 1 of three leaves s0 and s2 with row 1 current; deleting row
// 2 leaves rows 0 and 1, so again row 1. After several are deleted, row 0 becomes current, and
// after all of them nothing is.
void MainWindowTest::deleteCommand_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("currentRow"); // -1: none
    QTest::newRow("middle of three")
        << 3 << QList<int>{1} << QStringList{QStringLiteral("s0"), QStringLiteral("s2")} << 1;
    QTest::newRow("last of three")
        << 3 << QList<int>{2} << QStringList{QStringLiteral("s0"), QStringLiteral("s1")} << 1;
    QTest::newRow("first of three")
        << 3 << QList<int>{0} << QStringList{QStringLiteral("s1"), QStringLiteral("s2")} << 0;
    QTest::newRow("two of five") << 5 << QList<int>{1, 3}
                                 << QStringList{QStringLiteral("s0"), QStringLiteral("s2"),
                                                QStringLiteral("s4")}
                                 << 0;
    QTest::newRow("all of three") << 3 << QList<int>{0, 1, 2} << QStringList{} << -1;
}

void MainWindowTest::deleteCommand()
{
    QFETCH(int, count);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, remaining);
    QFETCH(int, currentRow);
    Fixture f;
    f.w.startUp({});
    addNamed(f.w, count);
    select(f.w, selected);
    action(f.w, "mnuDelete")->trigger();
    QStringList names;
    for (int r = 0; r < f.w.listModel()->rowCount(); ++r)
        names.append(f.w.listModel()->index(r).data().toString());
    QCOMPARE(names, remaining);
    // Checked right after the command, with no turn of the event loop in between. A delete of a
    // few entries must therefore have released its records by the time trigger() returns, unlike a
    // very large one, which may spread that work over later turns.
    QCOMPARE(f.w.workspace().store().count(), qint32(remaining.size()));
    QCOMPARE(f.w.statusPanel(1)->text(),
             QStringLiteral("Total Sequences:%1").arg(remaining.size()));
    // With nothing left, the current identifier is 0, which names no record, and the view falls
    // back to its placeholder text.
    if (currentRow < 0) {
        QCOMPARE(f.w.workspace().currentId(), 0);
        QCOMPARE(f.w.list()->selectedCount(), 0);
        QCOMPARE(f.w.sequenceView()->text(), QByteArray("No Sequence."));
    } else {
        // Identifier, selected row and displayed residues are three separate pieces of state that
        // have to name the same entry after the delete.
        QCOMPARE(f.w.workspace().currentId(), f.w.listModel()->idAt(currentRow));
        QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{currentRow});
        QCOMPARE(f.w.sequenceView()->text(), f.w.workspace().current()->residues);
        QVERIFY(f.w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"))->isEnabled());
    }
    // Every entry names a stored record.
    for (int r = 0; r < f.w.listModel()->rowCount(); ++r)
        QVERIFY(f.w.workspace().store().find(f.w.listModel()->idAt(r)));
}

// Deleting the last remaining entry resets the total and the view, but the length panel keeps the
// deleted record's length of 5. It does not return to the text it shows at start-up.
void MainWindowTest::deleteOnlyEntryKeepsLength()
{
    Fixture f;
    f.w.startUp({});
    f.w.workspace().addSequence("MKVLA", "only");
    QCOMPARE(f.w.statusPanel(3)->text(), QStringLiteral("Sequence Length:5"));
    // The pop-up menu has a delete action of its own; this shows that it does the same work as the
    // one in the "Edit" menu.
    action(f.w, "mnuDelete1")->trigger();
    QCOMPARE(f.w.listModel()->rowCount(), 0);
    QCOMPARE(f.w.workspace().currentId(), 0);
    QCOMPARE(f.w.sequenceView()->text(), QByteArray("No Sequence."));
    QCOMPARE(f.w.statusPanel(1)->text(), QStringLiteral("Total Sequences:0"));
    QCOMPARE(f.w.statusPanel(3)->text(), QStringLiteral("Sequence Length:5"));
    QVERIFY(!action(f.w, "mnuDelete")->isEnabled());
}

void MainWindowTest::addWhileSeveralSelected()
{
    Fixture f;
    f.w.startUp({});
    addNamed(f.w, 3);
    // With three entries selected, the commands for a single entry are off, so the checks below
    // can pass only if adding a record turns them on again.
    select(f.w, {0, 1, 2});
    f.w.updateMenus();
    // A new record replaces the whole selection with its own row. The controls must follow without
    // updateMenus being called again here.
    f.w.workspace().addSequence("ACDE", "new");
    QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{3});
    // Rows count from 0 and identifiers from 1, so the fourth record is in row 3 with identifier
    // 4.
    QCOMPARE(f.w.workspace().currentId(), 4);
    QVERIFY(action(f.w, "mnuCopy")->isEnabled());
    QVERIFY(action(f.w, "mnuSaveSeq")->isEnabled());
    QVERIFY(f.w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"))->isEnabled());
    QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("new"));
}

void MainWindowTest::refusedSequence()
{
    Fixture f;
    f.w.startUp({});
    addNamed(f.w, 1);
    // Digits and spaces are not residues, so nothing is left to store. The user gets one message
    // without an icon, and the list and the current record stay as they were.
    f.w.workspace().addSequence("12 34", "digits");
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Error! Please check your sequence!")});
    QCOMPARE(f.prompter.shown.front().icon, Prompter::Icon::None);
    QCOMPARE(f.w.listModel()->rowCount(), 1);
    QCOMPARE(f.w.workspace().currentId(), 1);
}

// Two records may share a name, so a delete has to find its record by identifier. Deleting the
// first "twin" must leave the one holding CCC; a lookup by name could not tell them apart.
void MainWindowTest::sameNamesAreDistinct()
{
    Fixture f;
    f.w.startUp({});
    f.w.workspace().addSequence("AAA", "twin");
    f.w.workspace().addSequence("CCC", "twin");
    select(f.w, {0});
    action(f.w, "mnuDelete")->trigger();
    QCOMPARE(f.w.listModel()->rowCount(), 1);
    QCOMPARE(f.w.workspace().current()->residues, QByteArray("CCC"));
}

void MainWindowTest::openFileAndDrops()
{
    Fixture f;
    f.w.startUp({});
    f.w.show(); // drops reach visible widgets only
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QVERIFY(f.app.write(QStringLiteral("a.fa"), ">a1\nMKV\n>a2\nLLL\n"));
    QVERIFY(f.app.write(QStringLiteral("b c.fa"), ">b1\r\nWWW\r\n"));
    // The queued path is the answer to the next file prompt. The second "Open" below finds the
    // queue empty, which counts as cancelling the dialog.
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("a.fa")));
    action(f.w, "mnuFileOpen")->trigger();
    QCOMPARE(f.prompter.shown.back().kind, QStringLiteral("open"));
    QVERIFY(f.prompter.shown.back().filter.startsWith(
        QStringLiteral("All sequence files (*);;FASTA (")));
    QCOMPARE(f.w.listModel()->rowCount(), 2);
    QCOMPARE(f.w.workspace().current()->name, QByteArray("a2"));
    QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{1});
    // Cancelling changes nothing; the last name is offered again.
    action(f.w, "mnuFileOpen")->trigger();
    QCOMPARE(f.prompter.shown.back().fileName, f.app.path(QStringLiteral("a.fa")));
    QCOMPARE(f.w.listModel()->rowCount(), 2);

    // A drop on the view reads the files in their order; a missing one ends the drop.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(f.app.path(QStringLiteral("b c.fa"))),
                  QUrl::fromLocalFile(f.app.path(QStringLiteral("missing.fa"))),
                  QUrl::fromLocalFile(f.app.path(QStringLiteral("a.fa")))});
    // Only "b c.fa" is read, which takes the list from 2 to 3. The missing file ends the drop
    // before "a.fa", whose two records would have made it 5.
    dropOn(f.w.sequenceView()->viewport(), &mime);
    QCOMPARE(f.w.listModel()->rowCount(), 3);
    QCOMPARE(f.w.workspace().current()->name, QByteArray("b1"));
    // Dragged text carries no files and does nothing.
    QMimeData text;
    text.setText(QStringLiteral(">x\nMKV"));
    // Text that looks like a sequence record is still not a file, so the count stays at 3.
    dropOn(f.w.list()->viewport(), &text);
    QCOMPARE(f.w.listModel()->rowCount(), 3);
    // The window itself takes drops too (here on the search bar, which passes them up).
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(f.app.path(QStringLiteral("a.fa")))});
    // Built here instead of through dropOn so that the test can also check whether the entry was
    // accepted. Qt passes a drag entry that a widget does not take up to its parents, which is how
    // the window gets it from the search bar.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
    QWidget *bar = f.w.findChild<QWidget *>(QStringLiteral("searchBar"));
    QApplication::sendEvent(bar, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drop);
    // The two records of "a.fa" join the three already listed.
    QCOMPARE(f.w.listModel()->rowCount(), 5);
    QCOMPARE(f.w.workspace().current()->name, QByteArray("a2"));
}

// A drop while a file is being read is read after it, and reading goes on working afterwards.
void MainWindowTest::dropDuringReadWaitsItsTurn()
{
    Fixture f;
    f.w.startUp({});
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // A named pipe keeps the read going for as long as the test wants, because the reader sees the
    // end of the file only once the writer closes it.
    const QString fifo = f.app.path(QStringLiteral("slow.fa"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(f.app.write(QStringLiteral("b.fa"), ">b1\nWWW\n>b2\nWWW\n"));
    QVERIFY(f.app.write(QStringLiteral("c.fa"), ">c\nCCC\n"));
    // The promise holds back the second half of the data, so the read cannot end before the drop
    // has been made.
    std::promise<void> release;
    // The writer needs its own thread: opening a pipe for writing waits until someone opens it for
    // reading, and that happens in openSequenceFile on this thread.
    std::thread writer([&fifo, done = release.get_future()]() mutable {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        const char head[] = ">a\nMKV\n";
        // One is taken off the size so that the string's closing zero byte is not written into the
        // sequence data.
        [[maybe_unused]] ssize_t n = ::write(fd, head, sizeof head - 1);
        done.wait();
        const char tail[] = ">a2\nLLL\n";
        n = ::write(fd, tail, sizeof tail - 1);
        ::close(fd);
    });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(f.app.path(QStringLiteral("b.fa")))});
    bool dropped = false;
    // The timers can fire only because openSequenceFile keeps handling events while it waits for
    // data. The drop at 100 ms must come before the release at 200 ms, or it would no longer meet
    // a read in progress.
    QTimer::singleShot(100, &f.w, [&] {
        QVERIFY(f.w.isReading());
        dropOn(f.w.list()->viewport(), &mime);
        dropped = true;
    });
    // Without this the writer would wait for ever, and the read below would never come to its end.
    QTimer::singleShot(200, &f.w, [&] { release.set_value(); });
    f.w.openSequenceFile(fifo);
    writer.join();
    QVERIFY(dropped);
    // The dropped file is read from the event loop after the first read, so it may still be
    // pending when openSequenceFile returns. The pipe and "b.fa" give two records each, four in
    // all.
    QTRY_COMPARE(f.w.listModel()->rowCount(), 4);
    QStringList names;
    for (int r = 0; r < 4; ++r)
        names.append(f.w.listModel()->index(r).data().toString());
    // "a2" arrived after the drop and still stands before "b1": the dropped file waits for the
    // whole first file and does not slip in between its records.
    QCOMPARE(names, (QStringList{QStringLiteral("a"), QStringLiteral("a2"), QStringLiteral("b1"),
                                 QStringLiteral("b2")}));
    QCOMPARE(f.w.workspace().current()->name, QByteArray("b2"));
    QVERIFY(!f.w.isReading());
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("c.fa"))), FastaReader::Status::Ok);
    QCOMPARE(f.w.listModel()->rowCount(), 5);
}

void MainWindowTest::rightClickKeepsSelection()
{
    Fixture f;
    f.w.startUp({});
    addNamed(f.w, 3);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    select(f.w, {0});
    // The row's rectangle is reliable only after the view has been laid out, hence the wait for
    // the window above.
    const QRect second = f.w.list()->visualRect(f.w.listModel()->index(1));
    // Row 1 is pressed while row 0 is selected. The pop-up's commands act on the selection, so
    // moving it here would change what "Delete" removes.
    QTest::mousePress(f.w.list()->viewport(), Qt::RightButton, {}, second.center());
    QTest::mouseRelease(f.w.list()->viewport(), Qt::RightButton, {}, second.center());
    QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{0});
    QMenu *pop = f.w.findChild<QMenu *>(QStringLiteral("mnuSeqPop"));
    // The pop-up may appear only on a later turn of the event loop, so the test waits for it. It
    // must be hidden again before the next step, because an open pop-up takes the mouse and
    // keyboard input.
    QTRY_VERIFY(pop->isVisible());
    pop->hide();
    // The keyboard opens it too, over the current entry, and the selection stays.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          f.w.list()->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(f.w.list()->viewport(), &key);
    QTRY_VERIFY(pop->isVisible());
    QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{0});
    pop->hide();
    // A left click makes the clicked entry current.
    QTest::mouseClick(f.w.list()->viewport(), Qt::LeftButton, {}, second.center());
    // Entry 1 holds "MKVA", so the length panel must change to 4 together with the current
    // identifier.
    QCOMPARE(f.w.workspace().currentId(), f.w.listModel()->idAt(1));
    QCOMPARE(f.w.statusPanel(3)->text(), QStringLiteral("Sequence Length:4"));
}

void MainWindowTest::startUpWithoutDataFolder()
{
    TestAppFolder app;
    // The folder has to go before start-up, which looks for it. A missing data folder is no
    // failure: start-up makes temp/, skips the remaining steps, among them reading "x.fa", and
    // still returns Ok.
    QVERIFY(QDir(app.paths().dataPath).removeRecursively());
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    QVERIFY(app.write(QStringLiteral("x.fa"), ">x\nMKV\n"));
    QCOMPARE(w.startUp({app.path(QStringLiteral("x.fa"))}), MainWindow::StartupResult::Ok);
    QVERIFY(QFileInfo(app.paths().tempPath).isDir());
    QVERIFY(!QFileInfo::exists(app.paths().dataPath)); // data/ is never created
    QCOMPARE(w.listModel()->rowCount(), 0);            // the later steps were skipped
}

// "2.fa" is not written, so reading stops there: "1.fa" stays listed and "3.fa" is not reached.
// This is not treated as a failed start, and no message appears.
void MainWindowTest::startUpStopsAtUnreadableFile()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("1.fa"), ">one\nMKV\n"));
    QVERIFY(f.app.write(QStringLiteral("3.fa"), ">three\nMKV\n"));
    QCOMPARE(f.w.startUp({f.app.path(QStringLiteral("1.fa")), f.app.path(QStringLiteral("2.fa")),
                          f.app.path(QStringLiteral("3.fa"))}),
             MainWindow::StartupResult::Ok);
    QCOMPARE(f.w.listModel()->rowCount(), 1);
    QCOMPARE(f.w.workspace().current()->name, QByteArray("one"));
    QVERIFY(f.prompter.shown.isEmpty());
}

void MainWindowTest::startUpOpensTheFirstTenFiles()
{
    Fixture f;
    QStringList files;
    // Eleven files are passed, but only the first ten are read. Each holds one record numbered
    // like its file, so "r10" being current shows that the tenth was the last one read.
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("f %1.fa").arg(i); // a space is part of the path
        QVERIFY(f.app.write(name, ">r" + QByteArray::number(i) + "\nMKV\n"));
        files.append(f.app.path(name));
    }
    QCOMPARE(f.w.startUp(files), MainWindow::StartupResult::Ok);
    QCOMPARE(f.w.listModel()->rowCount(), 10);
    QCOMPARE(f.w.workspace().current()->name, QByteArray("r10"));
}

void MainWindowTest::closeRemovesTempButNotLinkedFiles()
{
    QTemporaryDir outside;
    const QString keep = outside.filePath(QStringLiteral("keep.txt"));
    QFile k(keep);
    QVERIFY(k.open(QIODevice::WriteOnly));
    k.write("x");
    k.close();
    Fixture f;
    f.w.startUp({});
    QVERIFY(f.app.write(QStringLiteral("temp/3.ts"), ">a\r\nMKV\r\n"));
    QVERIFY(QFile::link(outside.path(), f.app.path(QStringLiteral("temp/link"))));
    f.w.close();
    QVERIFY(!QFileInfo::exists(f.app.paths().tempPath));
    QVERIFY(QFile::exists(keep));
}

void MainWindowTest::closeRemovesOnlyTheLinkWhenTempIsALink()
{
    QTemporaryDir outside;
    TestAppFolder app;
    // Here temp itself is a link to an outside folder, and start-up has to accept that as an
    // existing temp folder. A file written to "temp/3.ts" therefore lands in the outside folder.
    QVERIFY(QFile::link(outside.path(), app.path(QStringLiteral("temp"))));
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    QCOMPARE(w.startUp({}), MainWindow::StartupResult::Ok);
    QVERIFY(app.write(QStringLiteral("temp/3.ts"), ">a\r\nMKV\r\n"));
    w.close();
    // isSymLink looks at the link itself, while exists follows it to its target. Together they
    // show that neither a link nor a folder of this name is left.
    QVERIFY(!QFileInfo(app.path(QStringLiteral("temp"))).isSymLink());
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("temp"))));
    // The target folder keeps its file: closing must not empty the folder that the link led to.
    QVERIFY(QFile::exists(outside.filePath(QStringLiteral("3.ts"))));
}

void MainWindowTest::invalidUtf8NameShownNotChanged()
{
    Fixture f;
    f.w.startUp({});
    // The bytes 0xff and 0xfe cannot occur in valid UTF-8. The record must keep them as they are,
    // so that saving does not alter the name, while the list and the label show replacement
    // characters.
    f.w.workspace().addSequence("MKV", "bad\xff\xfe name");
    QCOMPARE(f.w.workspace().current()->name, QByteArray("bad\xff\xfe name"));
    const QString shown = f.w.listModel()->index(0).data().toString();
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    QVERIFY(shown.endsWith(QStringLiteral(" name")));
    QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("Label3"))->text(), shown);
}

// Every command: its menu, its place there (separators counted), caption and shortcut.
void MainWindowTest::menuCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu"); // objectName of the menu holding it
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    // The object name also serves as the row's tag, so a failure names the command it concerns.
    auto row = [](const char *name, const char *menu, int place, const char *caption,
                  const char *shortcut) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(menu) << place
                            << QString::fromLatin1(caption) << QString::fromLatin1(shortcut);
    };
    row("mnuFileNew", "mnuFile", 0, "NewSeq", "Ctrl+N");
    row("mnuFileOpen", "mnuFile", 1, "Open", "Ctrl+O");
    row("mnuGetSeqFrDB", "mnuFile", 2, "Seq In DB", "");
    row("mnuSaveSeq", "mnuFile", 3, "Save", "Ctrl+S");
    row("mnuSaveSeqs", "mnuFile", 4, "SaveSeqs", "Ctrl+W");
    // Place 6 and not 5, because the separator before "Exit" is an action of the menu too and
    // takes place 5.
    row("mnuEndProgram", "mnuFile", 6, "Exit", "");
    row("mnuCopy", "mnuEdit", 0, "CopySeq", "Ctrl+C");
    row("mnuDelete", "mnuEdit", 1, "DeleteSeq", "Ctrl+D");
    row("mnuSelection", "mnuEdit", 2, "Set Selection...", "Ctrl+H");
    row("mnuBlast2seq", "mnuBlast", 0, "Bl2Seq", "");
    row("mnuBatchBlast", "mnuBlast", 1, "BatchBlast", "");
    row("mnuHmmSearch", "mnuBlast", 2, "HMM Search", "");
    row("mnuPfamOnline", "mnuBlast", 3, "Pfam Online", "");
    row("mnuWebBlast_0", "mnuWebB", 0, "blastp", "");
    row("mnuWebBlast_1", "mnuWebB", 1, "blastn", "");
    row("mnuWebBlast_2", "mnuWebB", 2, "blastx", "");
    row("mnuWebBlast_3", "mnuWebB", 3, "tblastn", "");
    row("mnuWebBlast_4", "mnuWebB", 4, "tblastx", "");
    row("mnuWebBlast_5", "mnuWebB", 5, "PSI-/PHI-Blast", "");
    row("mnuDBM", "mnuDataBase", 0, "DB Manager", "");
    row("mnuHelpDoc", "mnuHelp", 0, "Help", "F1");
    row("mnuAbout", "mnuHelp", 1, "About...", "");
    // The pop-up's actions are separate objects from those in the menus and carry no shortcuts. If
    // both had Ctrl+C, Qt would treat the key as ambiguous and trigger neither.
    row("mnuCopy1", "mnuSeqPop", 0, "Copy", "");
    row("mnuDelete1", "mnuSeqPop", 1, "Delete", "");
    row("mnuBlast2seq1", "mnuSeqPop", 2, "Bl2Seq", "");
}

void MainWindowTest::menuCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(int, place);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    // startUp is not called, so the menus must be complete once the window has been constructed.
    Fixture f;
    QMenu *holder = f.w.findChild<QMenu *>(menu);
    QVERIFY(holder);
    const QList<QAction *> actions = holder->actions();
    QVERIFY(place < actions.size());
    QAction *a = actions[place];
    QCOMPARE(a->objectName(), name);
    QCOMPARE(a->text(), caption);
    // An empty string gives an empty key sequence, so rows without a shortcut also check that the
    // action has none.
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    if (place > 0 && name == QStringLiteral("mnuEndProgram"))
        QVERIFY(actions[place - 1]->isSeparator());
    if (name == QStringLiteral("mnuEndProgram"))
        QCOMPARE(actions.size(), place + 1); // the last item of "File"
}

void MainWindowTest::menuBarOrder()
{
    Fixture f;
    QStringList titles;
    for (QAction *a : f.w.menuBar()->actions())
        titles.append(a->text());
    QCOMPARE(titles,
             (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Blast"),
                          QStringLiteral("DataBase"), QStringLiteral("Align"),
                          QStringLiteral("SMS"), QStringLiteral("Help")}));
    // "SMS" acts at once; the pop-up is not on the menu bar.
    QVERIFY(!action(f.w, "mnuSMS")->menu());
    // The four commands before it fill places 0 to 3, the separator is at 4, and the submenu
    // stands at 5 as an action whose menu() is the submenu itself.
    QMenu *blast = f.w.findChild<QMenu *>(QStringLiteral("mnuBlast"));
    QVERIFY(blast->actions().at(4)->isSeparator());
    QCOMPARE(blast->actions().at(5)->menu(), f.w.findChild<QMenu *>(QStringLiteral("mnuWebB")));
    QCOMPARE(blast->actions().at(5)->text(), QStringLiteral("WebBlast"));
}

void MainWindowTest::labelsAreBuddies_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("buddy");
    QTest::newRow("list") << QStringLiteral("Sequence List:") << QStringLiteral("lstSeqs");
    QTest::newRow("database") << QStringLiteral("DataBase(P):") << QStringLiteral("cmbBlast_d");
    QTest::newRow("matrix") << QStringLiteral("Matrix:") << QStringLiteral("cmbBlast_M");
    QTest::newRow("e-value") << QStringLiteral("E-Value:") << QStringLiteral("txtBlast_e");
}

// A label's buddy is the control it describes, which is how assistive technology learns the name
// of a box that has no caption of its own. The label is found by its visible text, so changing a
// caption also means changing the row above.
void MainWindowTest::labelsAreBuddies()
{
    QFETCH(QString, label);
    QFETCH(QString, buddy);
    Fixture f;
    f.w.startUp({});
    QLabel *found = nullptr;
    for (QLabel *l : f.w.findChildren<QLabel *>())
        if (l->text() == label)
            found = l;
    QVERIFY(found);
    QVERIFY(found->buddy());
    QCOMPARE(found->buddy()->objectName(), buddy);
}

// Assistive technology sees the list as a list whose items read the names.
void MainWindowTest::listIsAccessible()
{
    Fixture f;
    f.w.startUp({});
    f.w.workspace().addSequence("MKV", "first one");
    f.w.workspace().addSequence("MKV", "bad\xff");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // Qt keeps and frees the interface itself, so the test must not delete it.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.w.list());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Sequence List"));
    // Only the entries count as children.
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface *item = list->child(0);
    QCOMPARE(item->role(), QAccessible::ListItem);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("first one"));
    // The record added last is current, so the second child is the one reported as selected.
    QVERIFY(list->child(1)->state().selected);
    QCOMPARE(list->child(1)->text(QAccessible::Name),
             QStringLiteral("bad") + QChar::ReplacementCharacter);
}

// With "CopySeq" off (two entries selected), Ctrl+C on the list puts nothing on the clipboard.
void MainWindowTest::ctrlCOnListWithCopyOffLeavesClipboard()
{
    Fixture f;
    f.w.startUp({});
    addNamed(f.w, 3);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // A known text on the clipboard makes any unwanted copy visible.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    select(f.w, {0, 2});
    f.w.updateMenus();
    QVERIFY(!action(f.w, "mnuCopy")->isEnabled());
    f.w.list()->setFocus();
    // A disabled action does not take its shortcut, so the key press reaches the list. Qt's item
    // views answer Ctrl+C by copying the text of their current item, so the list has to suppress
    // that for the clipboard to stay unchanged.
    QTest::keyClick(f.w.list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // With it on, the key is "CopySeq" there as well: the record, not the entry's name.
    select(f.w, {1});
    QVERIFY(action(f.w, "mnuCopy")->isEnabled());
    QTest::keyClick(f.w.list(), Qt::Key_C, Qt::ControlModifier);
    // "MKVA" are the residues of entry 1, whose name is "s1". Finding them shows that the record
    // was copied and not the text seen in the list.
    QVERIFY2(QApplication::clipboard()->text().contains(QStringLiteral("MKVA")),
             qPrintable(QApplication::clipboard()->text()));
}

// Only the left button's double-click opens the editor.
void MainWindowTest::rightDoubleClickOpensNoEditor()
{
    Fixture f;
    f.w.startUp({});
    addNamed(f.w, 2);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    int editors = 0;
    QTimer closer;
    // A modal editor can hold up the mouse call that opened it. The timer still fires meanwhile,
    // counts the window and closes it, which lets the call return. It also hides the pop-up that
    // the right button may open, so that it cannot catch the later clicks.
    connect(&closer, &QTimer::timeout, &closer, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++editors;
            modal->close();
        }
        if (QMenu *pop = f.w.findChild<QMenu *>(QStringLiteral("mnuSeqPop")))
            pop->hide();
    });
    closer.start(20);
    const QPoint at = f.w.list()->visualRect(f.w.listModel()->index(0)).center();
    QTest::mouseClick(f.w.list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.w.list()->viewport(), Qt::RightButton, {}, at);
    // At one tick every 20 ms this leaves time for several ticks, so an editor wrongly opened by
    // the right button would be counted.
    QTest::qWait(100);
    QCOMPARE(editors, 0);
    QTest::mouseDClick(f.w.list()->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(editors, 1);
}

// Enter after a typed program name is still typing: the kind and the database stay.
void MainWindowTest::typedProgramWithEnterIsNotAChoice()
{
    Fixture f;
    // One empty file of each kind is enough to have "prot" offered for protein programs and "nuc"
    // for nucleotide ones. They must exist before startUp, so that they are in the list when the
    // window starts.
    QVERIFY(QDir().mkpath(f.app.paths().dbPath));
    QVERIFY(f.app.write(QStringLiteral("data/db/prot.psq"), ""));
    QVERIFY(f.app.write(QStringLiteral("data/db/nuc.nsq"), ""));
    f.w.startUp({});
    auto *program = f.w.findChild<QComboBox *>(QStringLiteral("cmbBlast_p"));
    // Selecting the text first makes the typing replace "blastp" instead of adding to it.
    program->lineEdit()->selectAll();
    QTest::keyClicks(program->lineEdit(), QStringLiteral("blastn"));
    QTest::keyClick(program->lineEdit(), Qt::Key_Return);
    // The typed text counts as the program, but the database kind changes only on a choice from
    // the list. So "blastn" stands beside the protein label, the protein database and kind index
    // 0.
    QCOMPARE(f.w.currentProgram(), QStringLiteral("blastn"));
    QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("lblDBName"))->text(),
             QStringLiteral("DataBase(P):"));
    QCOMPARE(f.w.currentDatabase(), QStringLiteral("prot"));
    QCOMPARE(f.w.dbKindIndex(), 0);
    // The arrow keys choose from the list (the entry after the current one, "blastp").
    QTest::keyClick(program, Qt::Key_Down);
    QCOMPARE(f.w.currentProgram(), QStringLiteral("blastn"));
    QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("lblDBName"))->text(),
             QStringLiteral("DataBase(N):"));
    QCOMPARE(f.w.currentDatabase(), QStringLiteral("nuc"));
    // The next entry is "blastx", which searches a protein database, so "prot" comes back.
    QTest::keyClick(program, Qt::Key_Down);
    QCOMPARE(f.w.currentProgram(), QStringLiteral("blastx"));
    QCOMPARE(f.w.currentDatabase(), QStringLiteral("prot"));
}

// A refused access at any start-up step: "Can't write data on this disk!" and the end.
void MainWindowTest::startUpAccessRefused_data()
{
    QTest::addColumn<QString>("locked"); // made read-only (relative to the application folder)
    QTest::addColumn<bool>("withDb");
    QTest::addColumn<QString>("file"); // a command-line file, relative
    // Each row lets the earlier steps succeed and blocks one: "." is the application folder
    // itself, where temp/ would be made. In the second row data/db/ is left out, so that it has to
    // be created inside the locked data folder.
    QTest::newRow("temp/ cannot be created") << QStringLiteral(".") << true << QString();
    QTest::newRow("data/db/ cannot be created") << QStringLiteral("data") << false << QString();
    QTest::newRow("catalogue cannot be written")
        << QStringLiteral("data/ndb.des") << true << QString();
    // A file that exists but may not be read counts as a refused start. One that is missing only
    // ends the reading quietly.
    QTest::newRow("command-line file refused")
        << QStringLiteral("in.fa") << true << QStringLiteral("in.fa");
}

void MainWindowTest::startUpAccessRefused()
{
    QFETCH(QString, locked);
    QFETCH(bool, withDb);
    QFETCH(QString, file);
    // Root may read and write whatever the permission bits say, so under root no step would be
    // refused.
    if (::geteuid() == 0)
        QSKIP("access is never refused to root");
    TestAppFolder app;
    if (withDb)
        QVERIFY(QDir().mkpath(app.paths().dbPath));
    // The catalogue and the input file are created first because a row can lock only a path that
    // exists.
    QVERIFY(app.write(QStringLiteral("data/ndb.des"), ""));
    QVERIFY(app.write(QStringLiteral("in.fa"), ">a\nMKV\n"));
    const QString lockedPath = app.path(locked);
    const QFileDevice::Permissions before = QFile::permissions(lockedPath);
    // A locked folder can still be listed and entered, but nothing can be created in it. A locked
    // file loses all its permissions, so both reading and writing are refused.
    QVERIFY(QFile::setPermissions(lockedPath, QFileInfo(lockedPath).isDir()
                                                  ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                  : QFileDevice::Permissions{}));
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    const bool goOn =
        w.startUpOrRefuse(file.isEmpty() ? QStringList{} : QStringList{app.path(file)});
    // The permissions are restored before the checks, because a failing check leaves the function
    // at once and the path would stay locked.
    QFile::setPermissions(lockedPath, before);
    QVERIFY(!goOn);
    QCOMPARE(prompter.messages(), QStringList{QStringLiteral("Can't write data on this disk!")});
    QCOMPARE(prompter.shown.front().icon, Prompter::Icon::None);
    QCOMPARE(w.listModel()->rowCount(), 0);
}

// Mended: a file of thousands of records without a residue letter showed one box per record,
// one after the other, and the window could not be closed meanwhile. Now the first such record
// of a read shows the box; the others are counted and told once when the read ends.
void MainWindowTest::refusedRecordsOfOneReadShowOneBox_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<QStringList>("messages");
    const QString box = QStringLiteral("Error! Please check your sequence!");
    QTest::newRow("one") << 1 << QStringList{box};
    // The second message counts the refused records after the first one: two refused give "1 more
    // record was", 5,000 give "4,999 more records were". So the rows cover the case without a
    // second message, the singular, and the plural with a thousands separator.
    QTest::newRow("two") << 2
                         << QStringList{box, QStringLiteral(
                                                 "1 more record was skipped for the same reason.")};
    QTest::newRow("5,000")
        << 5000
        << QStringList{box, QStringLiteral("4,999 more records were skipped for the same reason.")};
}

void MainWindowTest::refusedRecordsOfOneReadShowOneBox()
{
    QFETCH(int, refused);
    QFETCH(QStringList, messages);
    Fixture f;
    f.w.startUp({});
    // Records of residues stand first, among and after those of digits only.
    QByteArray text = ">first\nMKV\n";
    for (int i = 0; i < refused; ++i) {
        // Seven digits and no letter, so nothing is left of the record after cleaning and it is
        // refused.
        text += ">d" + QByteArray::number(i) + "\n" + QByteArray::number(1000000 + i) + "\n";
        // "middle" follows the refused record numbered refused / 2, counted from 0. With 5,000 it
        // stands after number 2,500, truly among them; with one or two it comes after the last of
        // them.
        if (i == refused / 2)
            text += ">middle\nWWW\n";
    }
    text += ">last\nLLL\n";
    QVERIFY(f.app.write(QStringLiteral("digits.fa"), text));
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("digits.fa"))),
             FastaReader::Status::Ok);
    QCOMPARE(f.prompter.messages(), messages);
    QStringList names;
    for (int r = 0; r < f.w.listModel()->rowCount(); ++r)
        names.append(f.w.listModel()->index(r).data().toString());
    // Refused records leave no gaps: the three good ones are listed in file order, with the last
    // one current.
    QCOMPARE(names, (QStringList{QStringLiteral("first"), QStringLiteral("middle"),
                                 QStringLiteral("last")}));
    QCOMPARE(f.w.workspace().current()->name, QByteArray("last"));
    // The next read starts counting afresh, and so does a sequence typed in the meantime.
    f.prompter.shown.clear();
    // A sequence added outside a read shows its own box. It must not count as the first refusal of
    // the next read, which again shows its full set of messages.
    f.w.workspace().addSequence("12", "typed");
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("digits.fa"))),
             FastaReader::Status::Ok);
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Error! Please check your sequence!")} + messages);
}

// A pipe that nobody writes to, chosen in the Open dialog: the read waits, shows its Cancel
// button, and Cancel ends it at once.
void MainWindowTest::pipeWithoutWriterCancelledFromOpen()
{
    Fixture f;
    f.w.startUp({});
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QString fifo = f.app.path(QStringLiteral("nobody writes.fa"));
    // Opening a pipe for reading normally waits until a writer opens it, and here none does.
    // Cancel therefore has to work before a single byte has arrived.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    auto *cancel = f.w.findChild<QToolButton *>(QStringLiteral("readCancel"));
    QVERIFY(cancel);
    bool clicked = false;
    QTimer poll;
    poll.setInterval(10);
    // The menu command below returns only when the read has ended, so the click must come from a
    // timer started beforehand. The timer stops itself first, so that the button is clicked only
    // once.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!cancel->isVisible())
            return;
        poll.stop();
        QVERIFY(f.w.isReading());
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    poll.start();
    f.prompter.answers.enqueue(fifo);
    f.w.findChild<QAction *>(QStringLiteral("mnuFileOpen"))->trigger();
    poll.stop();
    QVERIFY(clicked);
    QVERIFY(!f.w.isReading());
    QVERIFY(!cancel->isVisible());
    QCOMPARE(f.w.listModel()->rowCount(), 0);
    // The user asked for the end, so cancelling shows no message.
    QCOMPARE(f.prompter.messages(), QStringList{});
    // Reading goes on working.
    QVERIFY(f.app.write(QStringLiteral("a.fa"), ">a\nMKV\n"));
    // A second read shows that cancelling left no state behind that would block or end it.
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("a.fa"))), FastaReader::Status::Ok);
    QCOMPARE(f.w.listModel()->rowCount(), 1);
}

// The window is there before the files named at start are read; they are read from its
// event loop with the open command's progress and Cancel.
void MainWindowTest::startUpShowsWindowBeforeReading()
{
    Fixture f;
    const QString fifo = f.app.path(QStringLiteral("silent.fa"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(f.app.write(QStringLiteral("later.fa"), ">later\nMKV\n"));
    // Returns with the window shown but no read begun, although the first file would block. The
    // files wait for the event loop, which starts turning only in the QTRY below.
    QVERIFY(f.w.startUpAndShow({fifo, f.app.path(QStringLiteral("later.fa"))}));
    QVERIFY(f.w.isVisible());
    QVERIFY(!f.w.isReading());
    QCOMPARE(f.w.currentProgram(), QStringLiteral("blastp")); // the steps before have run
    // The read runs inside the event loop's turn: the button is clicked from a timer there.
    auto *cancel = f.w.findChild<QToolButton *>(QStringLiteral("readCancel"));
    bool clicked = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!cancel->isVisible())
            return;
        poll.stop();
        QVERIFY(f.w.isReading());
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    poll.start();
    // Waiting here runs the event loop, so the read starts, the timer finds the Cancel button and
    // clicks it. Control comes back only after that read has ended, which is why isReading can be
    // checked straight away.
    QTRY_VERIFY(clicked);
    QVERIFY(!f.w.isReading());
    // A cancelled file ends the reading as a file that cannot be read does.
    QTest::qWait(50);
    QCOMPARE(f.w.listModel()->rowCount(), 0);
    QCOMPARE(f.prompter.messages(), QStringList{});
}

// An endless device named at start is refused by name; the window is there and empty.
void MainWindowTest::startUpRefusesDevice()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("later.fa"), ">later\nMKV\n"));
    // /dev/zero gives bytes without end, so it has to be recognised by its kind and not by reading
    // it. The call still returns true, because a refused device does not stop the program from
    // starting.
    QVERIFY(
        f.w.startUpAndShow({QStringLiteral("/dev/zero"), f.app.path(QStringLiteral("later.fa"))}));
    QVERIFY(f.w.isVisible());
    // The files are read from the event loop, so the message comes some time after startUpAndShow
    // has returned.
    QTRY_COMPARE(f.prompter.messages(),
                 QStringList{QStringLiteral("\"/dev/zero\" is a character device, not a file of "
                                            "sequences: nothing was read from it.")});
    QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Warning);
    QTRY_VERIFY(!f.w.isReading());
    // Checked once reading is over: the device ends the list of files, so "later.fa" after it is
    // not read either.
    QCOMPARE(f.w.listModel()->rowCount(), 0);
}

// Supplies main() with an application object and runs the tests. The class is declared in a source
// file, so its generated meta-object code has to be included below it.
QTEST_MAIN(MainWindowTest)
#include "mainwindowtest.moc"
