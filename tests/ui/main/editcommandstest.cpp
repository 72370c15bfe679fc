// The main window's writing and inspecting commands offscreen: "Save", "SaveSeqs", the copy
// commands, the position readout in status panel 4, "Set Selection" and the About box.
#include "app/filesizelimit.h"
#include "lockedfolder.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/common/sequenceview.h"
#include "ui/main/aboutdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace seqdock;

namespace
{
// Builds a started main window over a fresh application folder. Tests that send keys or mouse
// events, or depend on focus or visible dialogs, pass true to have it on screen; the file and
// clipboard commands do without.
struct Fixture {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    // Declared last of the four because it is built from the others; it is also destroyed first,
    // while they still exist.
    MainWindow w{app.paths(), prompter, opener};
    explicit Fixture(bool shown = false)
    {
        w.startUp({});
        if (shown) {
            w.show();
            // QVERIFY would leave just this constructor and let the test go on with a window that
            // is not there, so a failure here ends the program instead.
            if (!QTest::qWaitForWindowExposed(&w))
                qFatal("main window not shown");
        }
    }
    // Runs a command through its menu action, found by object name, so the wiring between action
    // and command is tested too. An unknown name ends the program, since going on would test
    // nothing.
    void trigger(const char *name)
    {
        QAction *a = w.findChild<QAction *>(QLatin1String(name));
        if (!a)
            qFatal("no action %s", name);
        a->trigger();
    }
    // Makes the row the only selected entry, whatever was selected before.
    void select(int row)
    {
        w.list()->selectionModel()->select(w.listModel()->index(row),
                                           QItemSelectionModel::ClearAndSelect);
    }
    // The text of status panel 4, which shows a position such as "31" or a range such as
    // "5--10(6)".
    QString readout() const { return w.statusPanel(4)->text(); }
};

// The two file type choices as the save dialog lists them, joined there by ";;". The tests compare
// which of them is offered first.
const QString txtChoice = QStringLiteral("*.txt");
const QString allChoice = QStringLiteral("*.*");

// Makes n residues by repeating a run of ten different letters: residues(12) is "ACDEFGHIKLAC". A
// stretch that starts one place off therefore reads differently, and a shorter result is the
// beginning of a longer one.
QByteArray residues(qsizetype n)
{
    QByteArray text(n, 'A');
    for (qsizetype i = 0; i < n; ++i)
        text[i] = "ACDEFGHIKL"[i % 10];
    return text;
}

// A point just inside the left edge of a character, so a click there puts the caret before that
// character: cell 30 gives caret offset 30.
QPoint cell(SequenceView *v, qsizetype offset)
{
    return v->cellRect(offset).topLeft() + QPoint(1, 2);
}

// Delivers one mouse event straight to the viewport, where a scrolling view receives its mouse
// input. "held" is the button state after the event: the left button for a press, none for a
// release. A move has no button of its own, so a drag differs from a plain move by "held" alone.
void sendMouse(SequenceView *v, QEvent::Type type, const QPoint &pos, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, v->viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &event);
}

// Runs steps on the view: "key:<sequence>", "click:<offset>", "move:<offset>",
// "drag:<from>:<to>".
void runSteps(SequenceView *v, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList part = step.split(u':');
        if (part[0] == QStringLiteral("key")) {
            const QKeySequence keys = QKeySequence::fromString(part[1]);
            // One step can press several keys in turn: "Right,Left" is parsed as one key sequence
            // and its parts are sent singly. A QKeySequence holds at most four, so longer series
            // need a second step.
            for (int i = 0; i < keys.count(); ++i)
                QTest::keyClick(v, keys[i].key(), keys[i].keyboardModifiers());
        } else if (part[0] == QStringLiteral("click")) {
            // Press and release fall on the same cell with no move between them. The tests rely on
            // that, because a mouse move would refresh the readout.
            sendMouse(v, QEvent::MouseButtonPress, cell(v, part[1].toLongLong()), Qt::LeftButton);
            sendMouse(v, QEvent::MouseButtonRelease, cell(v, part[1].toLongLong()), Qt::NoButton);
        } else if (part[0] == QStringLiteral("move")) {
            sendMouse(v, QEvent::MouseMove, cell(v, part[1].toLongLong()), Qt::NoButton);
        } else if (part[0] == QStringLiteral("drag")) {
            // The button stays down during the move, and the release happens where the drag ended.
            sendMouse(v, QEvent::MouseButtonPress, cell(v, part[1].toLongLong()), Qt::LeftButton);
            sendMouse(v, QEvent::MouseMove, cell(v, part[2].toLongLong()), Qt::LeftButton);
            sendMouse(v, QEvent::MouseButtonRelease, cell(v, part[2].toLongLong()), Qt::NoButton);
        } else {
            qFatal("unknown step");
        }
    }
}

// The open "Set Selection" dialog, or null when there is none; tests wait for null to see that a
// closed dialog is gone.
QDialog *setSelectionDialog(MainWindow &w)
{
    return w.setSelectionDialog();
}

using Records = QList<QPair<QByteArray, QByteArray>>; // name, residues

// Adds the records in order. The pairs hold the name first, while addSequence takes the residues
// first, hence the swap. The record added last is then the selected one, and several tests use it
// without selecting a row.
void addRecords(MainWindow &w, const Records &records)
{
    for (const auto &r : records)
        w.workspace().addSequence(r.second, r.first);
}
} // namespace

// Slots ending in "_data" fill the rows for the test of the same name, which runs once for each
// row. The tests build their own fixtures, so saved names, file type choices and selections start
// afresh.
class EditCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveBytes_data();
    void saveBytes();
    void saveAllInListOrder();
    void roundTrip();
    void saveDialogChoicesAndNames();
    void cancelledOrBlankNameWritesNothing();
    void failedSave_data();
    void failedSave();
    void failedWriteKeepsOldFile();
    void readOnlyFolderRewritesFileInPlace();
    void copyCommands();
    void ctrlCInTheView();
    void readout_data();
    void readout();
    void readoutKeepsValueAfterSequenceChanges();
    void setSelectionKeys_data();
    void setSelectionKeys();
    void setSelectionApply_data();
    void setSelectionApply();
    void setSelectionChecksTextShownNow();
    void setSelectionIsModelessAndFresh();
    void aboutBox_data();
    void aboutBox();
    void versionLine_data();
    void versionLine();
};

void EditCommandsTest::saveBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("residues");
    QTest::addColumn<QByteArray>("file");
    // The form of a saved record: ">" and the name, then the residues, both lines ended by CR and
    // LF whatever the platform.
    QTest::newRow("plain") << QByteArray("abc") << QByteArray("MKV")
                           << QByteArray(">abc\r\nMKV\r\n");
    // The name is written byte for byte: its leading blank stays behind the ">", the tab is kept,
    // and the three bytes at the end are one character in UTF-8.
    QTest::newRow("spaces, tab and non-ASCII name")
        << QByteArray(" my\tseq \xe8\x9b\x8b") << QByteArray("GG")
        << QByteArray("> my\tseq \xe8\x9b\x8b\r\nGG\r\n");
    // Residues are not wrapped, however long the line gets.
    QTest::newRow("5000 residues on one line") << QByteArray("long") << residues(5000)
                                               << QByteArray(">long\r\n" + residues(5000) + "\r\n");
}

void EditCommandsTest::saveBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, residues);
    Fixture f;
    // No row is selected here: a new entry becomes the selected one, and "Save" writes that.
    f.w.workspace().addSequence(residues, name);
    const QString path = f.app.path(QStringLiteral("one.txt"));
    f.prompter.answers.enqueue(path);
    f.trigger("mnuSaveSeq");
    QTEST(TestAppFolder::read(path), "file");
    QCOMPARE(f.prompter.messages(), QStringList{});
}

void EditCommandsTest::saveAllInListOrder()
{
    Fixture f;
    addRecords(f.w, {{"first", "MK"}, {"second", "GGG"}, {"third", "W"}});
    // A record emptied in the editor is written with an empty residue line.
    QVERIFY(f.w.workspace().store().replace(f.w.listModel()->idAt(2), {}, "third"));
    // Selects one entry in the middle to show that "SaveSeqs" writes the whole list regardless of
    // the selection.
    f.select(1);
    const QString path = f.app.path(QStringLiteral("all.txt"));
    f.prompter.answers.enqueue(path);
    f.trigger("mnuSaveSeqs");
    QCOMPARE(TestAppFolder::read(path),
             QByteArray(">first\r\nMK\r\n>second\r\nGGG\r\n>third\r\n\r\n"));
}

void EditCommandsTest::roundTrip()
{
    // Names and residues that could suffer on the way: a byte \xe9 that is not valid UTF-8 where
    // it stands, a tab, a "*", a very long line, and a name used twice, which must stay two
    // records.
    const Records written{{"first one", "MKVLA"},
                          {"caf\xe9\tx", "GGW*"},
                          {"\xe8\x9b\x8b\xe7\x99\xbd", residues(70000)},
                          {"first one", "P"}};
    Fixture f;
    addRecords(f.w, written);
    const QString path = f.app.path(QStringLiteral("all.txt"));
    f.prompter.answers.enqueue(path);
    f.trigger("mnuSaveSeqs");
    // A second window with its own folder and list, so what is compared below can only have come
    // from the saved file.
    Fixture g;
    QCOMPARE(openAndWait(g.w, path), FastaReader::Status::Ok);
    Records read;
    // Walks the rows and looks up each record by its id, so the comparison covers the order as
    // well as the contents.
    for (int row = 0; row < g.w.listModel()->rowCount(); ++row) {
        const RecordView r = g.w.workspace().store().find(g.w.listModel()->idAt(row));
        read.append({r->name, r->residues});
    }
    QCOMPARE(read, written);
}

void EditCommandsTest::saveDialogChoicesAndNames()
{
    Fixture f;
    addRecords(f.w, {{"a", "MK"}});
    const QString opened = f.app.path(QStringLiteral("in.fa"));
    QVERIFY(f.app.write(QStringLiteral("in.fa"), ">b\nGG\n"));
    f.prompter.answers.enqueue(opened);
    f.trigger("mnuFileOpen");
    // The file is read in the background; the commands below need its record "b" in the list and
    // the file's name remembered.
    QVERIFY(waitForReads(f.w));

    // "Save" starts on "*.txt" and offers the name chosen last, here the file just opened;
    // the user picks "*.*" and a name without extension.
    const QString bare = f.app.path(QStringLiteral("out"));
    // A list as answer gives both results of the dialog: the chosen name and the chosen file type.
    f.prompter.answers.enqueue(QStringList{bare, allChoice});
    f.trigger("mnuSaveSeq");
    QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("save"));
    QCOMPARE(f.prompter.shown.last().filter, txtChoice + QStringLiteral(";;") + allChoice);
    QCOMPARE(f.prompter.shown.last().fileName, opened);
    QCOMPARE(f.prompter.shown.last().text, QString());
    QCOMPARE(f.prompter.choicesOffered.last(), txtChoice);
    // The file is found under the bare name, so no extension was added. It holds "b", the record
    // selected since the file was opened, and not "a".
    QCOMPARE(TestAppFolder::read(bare), QByteArray(">b\r\nGG\r\n"));

    // "SaveSeqs" keeps the choice of the last use and offers the last name; an existing file
    // is replaced without a question.
    f.prompter.answers.enqueue(bare);
    f.trigger("mnuSaveSeqs");
    // The "*.*" picked in "Save" is offered here, so the two commands share the remembered choice;
    // what sets "Save" apart is that it does not start from it.
    QCOMPARE(f.prompter.choicesOffered.last(), allChoice);
    QCOMPARE(f.prompter.shown.last().fileName, bare);
    QCOMPARE(TestAppFolder::read(bare), QByteArray(">a\r\nMK\r\n>b\r\nGG\r\n"));
    QCOMPARE(f.prompter.messages(), QStringList{});

    // "Save" goes back to "*.txt".
    f.prompter.answers.enqueue(bare);
    f.trigger("mnuSaveSeq");
    QCOMPARE(f.prompter.choicesOffered.last(), txtChoice);
}

void EditCommandsTest::cancelledOrBlankNameWritesNothing()
{
    Fixture f;
    addRecords(f.w, {{"a", "MK"}});
    f.trigger("mnuSaveSeq"); // no answer: cancelled
    f.trigger("mnuSaveSeqs");
    // A name made of blanks alone is treated like a cancelled dialog, without an error message.
    f.prompter.answers.enqueue(QStringLiteral("   "));
    f.trigger("mnuSaveSeqs");
    QCOMPARE(f.prompter.shown.size(), 3);
    QCOMPARE(f.prompter.messages(), QStringList{});
    // Looks at the application folder itself, where a file with a blank name would have landed.
    QCOMPARE(QDir(f.app.path(QString())).entryList(QDir::Files), QStringList{});
}

// Three targets that cannot be written, for different reasons: the folder is missing, the target
// is itself a folder, or a part of the path is a file. The same message is expected for each.
void EditCommandsTest::failedSave_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::newRow("save into a missing folder")
        << QStringLiteral("mnuSaveSeq") << QStringLiteral("missing/out.txt");
    QTest::newRow("save all onto a folder")
        << QStringLiteral("mnuSaveSeqs") << QStringLiteral("data");
    QTest::newRow("save below a file")
        << QStringLiteral("mnuSaveSeq") << QStringLiteral("old.txt/out.txt");
}

void EditCommandsTest::failedSave()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    Fixture f;
    addRecords(f.w, {{"a", "MK"}});
    // In the third row this file stands where the path needs a folder. It is written for the other
    // rows too, so the check at the end holds for all three.
    QVERIFY(f.app.write(QStringLiteral("old.txt"), "old"));
    f.prompter.answers.enqueue(f.app.path(target));
    f.trigger(command.toLatin1().constData());
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::None);
    // A failed save must not touch what was there before.
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("old.txt"))), QByteArray("old"));
}

void EditCommandsTest::failedWriteKeepsOldFile()
{
    // A write that fails half-way (here: a file size limit, as a full disk would) leaves the
    // earlier file whole and nothing beside it. Past the limit the system ends a program that
    // does not handle its signal: with the program's own handling the save fails with its
    // message and the list lives on.
    Fixture f;
    // 3 << 20 is 3145728 residues, three times the limit of 1048576 bytes set below, so the write
    // is sure to fail part of the way.
    addRecords(f.w, {{"big", residues(3 << 20)}});
    const QByteArray before(">old\r\nMKV\r\n");
    QVERIFY(f.app.write(QStringLiteral("keep.txt"), before));
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Lowers the soft limit and leaves the hard one alone, so the process may raise it again
    // afterwards without special rights.
    limited.rlim_cur = 1 << 20;
    struct sigaction previous {
    };
    // Reads the present signal handling without changing it, so that it can be put back after the
    // save.
    QCOMPARE(::sigaction(SIGXFSZ, nullptr, &previous), 0);
    // Has to come before the limit takes effect: the default action for this signal ends the
    // process.
    seqdock::handleFileSizeLimit();
    // The limit applies to the whole process and so to any file the test writes. That is why no
    // check stands between here and its removal: a failing one would return early and leave the
    // limit in force for the tests that follow.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("keep.txt")));
    f.trigger("mnuSaveSeqs");
    setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("keep.txt"))), before);
    QDir top(f.app.path(QString()));
    // The old file is alone in the folder, so the broken write left no partial or temporary file
    // behind.
    QCOMPARE(top.entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
    // The list is whole, and saves once the limit is gone.
    QCOMPARE(f.w.listModel()->rowCount(), 1);
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("keep.txt")));
    f.trigger("mnuSaveSeqs");
    // Still the one message from the failed attempt: the second save added none.
    QCOMPARE(f.prompter.messages().size(), 1);
    // The 8 bytes beyond the residues are ">big" with its line end, which makes 6, and the 2 of
    // the line end after the residues.
    QCOMPARE(QFileInfo(f.app.path(QStringLiteral("keep.txt"))).size(), qint64(3 << 20) + 8);
}

void EditCommandsTest::readOnlyFolderRewritesFileInPlace()
{
    // Mended: a file that may be written in a folder where no file can be made was refused;
    // it is rewritten in place. Where the folder allows it the save still replaces the file
    // whole; a new file in such a folder cannot be made and the save says so.
    Fixture f;
    addRecords(f.w, {{"a", "MKV"}, {"b", "WW"}});
    // The old content is 32 bytes and the new one 17. A rewrite in place that did not shorten the
    // file would leave the tail of the old text and fail the comparison.
    QVERIFY(f.app.write(QStringLiteral("locked/keep.fa"), ">old\r\nLONGER THAN THE NEW TEXT\r\n"));
    LockedFolder lock(f.app.path(QStringLiteral("locked")));
    // Where the lock does not hold, the save would take its usual way and the test would prove
    // nothing, so it is skipped, not passed.
    if (!lock.isLocked())
        QSKIP("this file system cannot lock a folder");
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("locked/keep.fa")));
    f.trigger("mnuSaveSeqs");
    QCOMPARE(f.prompter.messages(), QStringList{});
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("locked/keep.fa"))),
             QByteArray(">a\r\nMKV\r\n>b\r\nWW\r\n"));
    // Rewriting in place leaves no second file in the folder.
    QCOMPARE(QDir(f.app.path(QStringLiteral("locked"))).entryList(QDir::Files),
             QStringList{QStringLiteral("keep.fa")});
    // With no file to rewrite, a new one would have to be made, which the folder refuses.
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("locked/new.fa")));
    f.trigger("mnuSaveSeqs");
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    QVERIFY(!QFile::exists(f.app.path(QStringLiteral("locked/new.fa"))));
}

void EditCommandsTest::copyCommands()
{
    Fixture f;
    addRecords(f.w, {{"abc", "MKV"}, {" sp\t\xe8\x9b\x8b", "GG"}});
    QClipboard *clipboard = QGuiApplication::clipboard();
    f.select(0);
    f.trigger("mnuCopy");
    // A copied record has the CR LF between name and residues but, unlike a saved one, none at the
    // end.
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("text/plain")), QByteArray(">abc\r\nMKV"));
    // Plain text is the single format offered, so a program that pastes has no other version to
    // choose.
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(clipboard->text(), QStringLiteral(">abc\r\nMKV"));
    f.select(1);
    f.trigger("mnuCopy1");
    // Compares the raw bytes as well as the text: the name goes out as the UTF-8 it is stored in,
    // and the text form reads it back as the character.
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("text/plain")),
             QByteArray("> sp\t\xe8\x9b\x8b\r\nGG"));
    QCOMPARE(clipboard->text(), QStringLiteral("> sp\t蛋\r\nGG"));
    // The clipboard holds the record as it was copied, not as it becomes.
    QVERIFY(f.w.workspace().modifySeq(f.w.workspace().currentId(), "WG", "renamed"));
    QCOMPARE(clipboard->text(), QStringLiteral("> sp\t蛋\r\nGG"));
}

void EditCommandsTest::ctrlCInTheView()
{
    Fixture f(true);
    QClipboard *clipboard = QGuiApplication::clipboard();
    SequenceView *view = f.w.sequenceView();
    view->setFocus();
    // No entry selected: "CopySeq" is off and the view copies its own selection.
    view->setSelection(3, 8);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("Sequence"));
    // One entry selected: Ctrl+C is "CopySeq", whatever the view has selected.
    addRecords(f.w, {{"abc", "MKVLA"}});
    // Selects two residues in the view, which must not be what is copied: the expected text is the
    // whole record with its name.
    view->setSelection(1, 2);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral(">abc\r\nMKVLA"));
}

void EditCommandsTest::readout_data()
{
    QTest::addColumn<int>("length"); // 0: no sequence, the view shows "No Sequence."
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    // Steps are parted by blanks, so a single step cannot contain one. "{row}" in the expected
    // text is filled in by the test itself.
    auto row = [](const char *name, int length, const char *steps, const char *expected) {
        QTest::newRow(name) << length << QString::fromLatin1(steps).split(u' ', Qt::SkipEmptyParts)
                            << QString::fromLatin1(expected);
    };
    // The panel is empty until something refreshes it; adding a sequence does not.
    row("empty at start", 120, "", "");
    // A bare caret is shown as the number of the residue to its right, counted from 1: one step
    // right is offset 1, shown as 2.
    row("right arrow", 120, "key:Right", "2");
    row("caret between 9 and 10", 120, "click:9 key:Right,Left", "10");
    row("before the last", 120, "key:Ctrl+End,Left", "120");
    // Behind the last residue the caret is at offset 120, which would read 121; the readout stops
    // at the length.
    row("after the last", 120, "key:Ctrl+End,Left,Right", "120");
    // Four steps put the caret at offset 4, and two more with Shift select offsets 4 and 5.
    // Counted from 1 that is 5 to 6, with the length in brackets. It takes two steps because a key
    // sequence ends at four keys.
    row("shift arrows", 120, "key:Right,Right,Right,Right key:Shift+Right,Shift+Right", "5--6(2)");
    row("shift down", 120, "key:Shift+Down", "1--{row}({row})");
    row("last residue alone", 120, "key:Ctrl+End,Shift+Left", "120--120(1)");
    // The first key sets the readout to 2. The keys after it move the caret, but the 2 stays.
    row("home, end and pages do not refresh", 120, "key:Right key:End,Home,PgDown,Ctrl+End", "2");
    row("a click alone does not refresh", 120, "click:30", "");
    // The move refreshes the readout from the caret, not from the pointer: the click left the
    // caret at 30, shown as 31, and cell 70 plays no part.
    row("a mouse move does", 120, "click:30 move:70", "31");
    row("a drag follows", 120, "drag:4:10", "5--10(6)");
    // The smaller end comes first whichever way the mouse went, so the result equals that of the
    // forward drag.
    row("a drag backwards", 120, "drag:10:4", "5--10(6)");
    row("select all then a move", 120, "key:Ctrl+A move:3", "1--120(120)");
    // The placeholder "No Sequence." is treated as text of 12 characters: Ctrl+End goes to offset
    // 12, Left to 11, shown as 12.
    row("no sequence", 0, "key:Ctrl+End,Left", "12");
}

void EditCommandsTest::readout()
{
    QFETCH(int, length);
    QFETCH(QStringList, steps);
    Fixture f(true);
    // Length 0 adds nothing, so the view keeps its placeholder text.
    if (length > 0)
        f.w.workspace().addSequence(residues(length), "s");
    SequenceView *view = f.w.sequenceView();
    view->setFocus();
    runSteps(view, steps);
    QFETCH(QString, expected);
    // {row}: the characters of one row, which depend on the view's width.
    QCOMPARE(f.readout(),
             expected.replace(QStringLiteral("{row}"), QString::number(view->charsPerRow())));
}

void EditCommandsTest::readoutKeepsValueAfterSequenceChanges()
{
    Fixture f(true);
    addRecords(f.w, {{"a", residues(50)}, {"b", residues(8)}});
    f.select(0);
    // Ends with the caret at offset 49, before the last of 50 residues, which reads 50.
    runSteps(f.w.sequenceView(), {QStringLiteral("key:Ctrl+End,Left")});
    QCOMPARE(f.readout(), QStringLiteral("50"));
    f.select(1);
    QCOMPARE(f.w.sequenceView()->text(), residues(8));
    // The new sequence has just 8 residues, yet the panel still says 50: changing the entry does
    // not refresh it.
    QCOMPARE(f.readout(), QStringLiteral("50"));
    // The next mouse move does. The caret of the new text is at its start, so it reads 1 although
    // the pointer is on cell 2.
    runSteps(f.w.sequenceView(), {QStringLiteral("move:2")});
    QCOMPARE(f.readout(), QStringLiteral("1"));
}

void EditCommandsTest::setSelectionKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The box keeps the digits as text, so a leading zero stays visible.
    QTest::newRow("digits") << QStringLiteral("txtFrom") << QStringLiteral("0123456789")
                            << QStringLiteral("0123456789");
    QTest::newRow("letters, signs, points, blanks dropped")
        << QStringLiteral("txtFrom") << QStringLiteral("1a-2.3 +4,e5") << QStringLiteral("12345");
    // Ten characters fit; what is typed after them is ignored, and the first ten remain.
    QTest::newRow("from holds ten") << QStringLiteral("txtFrom") << QStringLiteral("123456789012")
                                    << QStringLiteral("1234567890");
    QTest::newRow("to has no limit")
        << QStringLiteral("txtTo") << QStringLiteral("12345678901234567890")
        << QStringLiteral("12345678901234567890");
    // The middle character is a digit to Unicode but not one of 0 to 9, so a general digit test
    // would wrongly let it in.
    QTest::newRow("non-ASCII digits dropped")
        << QStringLiteral("txtTo") << QStringLiteral("1٣2") << QStringLiteral("12");
}

void EditCommandsTest::setSelectionKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    Fixture f(true);
    f.trigger("mnuSelection");
    QDialog *dialog = setSelectionDialog(f.w);
    QVERIFY(dialog);
    auto *edit = dialog->findChild<QLineEdit *>(box);
    for (QChar c : typed) {
        // QTest's keyClick takes a plain char and serves for ASCII. Another character has to
        // arrive as a key event that carries it as text.
        if (c.unicode() < 128) {
            QTest::keyClick(edit, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    QFETCH(QString, expected);
    QCOMPARE(edit->text(), expected);
    // Backspace works; Ctrl+V (a control character) types nothing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), expected.chopped(1));
    // Puts digits on the clipboard that the box would accept, so an unchanged text shows that the
    // paste itself did not happen.
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), expected.chopped(1));
    // Dropped keys are dropped silently.
    QCOMPARE(f.prompter.messages(), QStringList{});
}

void EditCommandsTest::setSelectionApply_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("how"); // "ok", "enter in from", "enter in to"
    QTest::addColumn<bool>("accepted");
    // Ranges are counted from 1 and include both ends, so 1 to 120 covers the whole sequence of
    // 120.
    QTest::newRow("everything") << QStringLiteral("1") << QStringLiteral("120")
                                << QStringLiteral("ok") << true;
    QTest::newRow("a stretch, by Enter in From")
        << QStringLiteral("5") << QStringLiteral("10") << QStringLiteral("enter in from") << true;
    QTest::newRow("the last alone, by Enter in To")
        << QStringLiteral("120") << QStringLiteral("120") << QStringLiteral("enter in to") << true;
    // "007" is read as the number 7; together with 9 it selects three residues.
    QTest::newRow("leading zeros")
        << QStringLiteral("007") << QStringLiteral("9") << QStringLiteral("ok") << true;
    QTest::newRow("to below from")
        << QStringLiteral("5") << QStringLiteral("4") << QStringLiteral("ok") << false;
    QTest::newRow("from zero") << QStringLiteral("0") << QStringLiteral("4") << QStringLiteral("ok")
                               << false;
    // An empty box is refused like a wrong number; it does not stand for the start of the
    // sequence.
    QTest::newRow("from empty") << QString() << QStringLiteral("4") << QStringLiteral("enter in to")
                                << false;
    QTest::newRow("to beyond the end")
        << QStringLiteral("1") << QStringLiteral("121") << QStringLiteral("ok") << false;
}

void EditCommandsTest::setSelectionApply()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    Fixture f(true);
    f.w.workspace().addSequence(residues(120), "s");
    f.trigger("mnuSelection");
    QDialog *dialog = setSelectionDialog(f.w);
    auto *fromEdit = dialog->findChild<QLineEdit *>(QStringLiteral("txtFrom"));
    auto *toEdit = dialog->findChild<QLineEdit *>(QStringLiteral("txtTo"));
    // The values are typed and not set, so they pass through the same key filter as a user's
    // input.
    QTest::keyClicks(fromEdit, from);
    QTest::keyClicks(toEdit, to);
    if (how == QStringLiteral("ok"))
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    else
        QTest::keyClick(how == QStringLiteral("enter in from") ? fromEdit : toEdit, Qt::Key_Return);
    SequenceView *view = f.w.sequenceView();
    // A refused range keeps the dialog open with both values for correction, and leaves the view's
    // selection and the readout as they were.
    if (!accepted) {
        QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error input!")});
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::None);
        QVERIFY(dialog->isVisible());
        QCOMPARE(fromEdit->text(), from);
        QCOMPARE(toEdit->text(), to);
        QCOMPARE(view->selLength(), qsizetype(0));
        QCOMPARE(f.readout(), QString());
        return;
    }
    const qint64 a = from.toLongLong(), b = to.toLongLong();
    QCOMPARE(f.prompter.messages(), QStringList{});
    // Turns the range counted from 1, both ends included, into a start counted from 0 and a
    // length: 5 to 10 becomes start 4, length 6.
    QCOMPARE(view->selStart(), qsizetype(a - 1));
    QCOMPARE(view->selLength(), qsizetype(b - a + 1));
    QCOMPARE(view->selectedText(), residues(120).mid(a - 1, b - a + 1));
    // Applying the range refreshes the readout by itself, without a key or a mouse move.
    QCOMPARE(f.readout(), QStringLiteral("%1--%2(%3)").arg(a).arg(b).arg(b - a + 1));
    // The dialog may go away only once the event loop runs, so the check is repeated for a while
    // before it counts as failed.
    QTRY_VERIFY(!setSelectionDialog(f.w)); // closed and gone
    QCOMPARE(f.w.focusWidget(), view);
}

void EditCommandsTest::setSelectionChecksTextShownNow()
{
    Fixture f(true);
    // With no sequence the range refers to "No Sequence.".
    f.trigger("mnuSelection");
    QDialog *dialog = setSelectionDialog(f.w);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtFrom")),
                     QStringLiteral("1"));
    // 12 is the length of the placeholder text, so this is the widest range it accepts.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtTo")), QStringLiteral("12"));
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("txtTo")), Qt::Key_Return);
    QCOMPARE(f.readout(), QStringLiteral("1--12(12)"));
    QCOMPARE(f.w.sequenceView()->selectedText(), QByteArray("No Sequence."));

    // A range typed for one sequence is checked against the one shown when "Ok" is pressed.
    addRecords(f.w, {{"long", residues(100)}});
    f.trigger("mnuSelection");
    QTRY_VERIFY(setSelectionDialog(f.w));
    // The pointer is fetched anew because the earlier one belongs to the dialog that closed when
    // its range was accepted.
    dialog = setSelectionDialog(f.w);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtFrom")),
                     QStringLiteral("20"));
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtTo")), QStringLiteral("90"));
    // While the dialog stays open the shown sequence changes to one of 50 residues, which makes
    // the typed end 90 too large.
    addRecords(f.w, {{"short", residues(50)}});
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error input!")});
    // Back on the sequence of 100 the same typed values are accepted: 90 - 20 + 1 gives 71.
    f.select(0);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(f.readout(), QStringLiteral("20--90(71)"));
}

void EditCommandsTest::setSelectionIsModelessAndFresh()
{
    Fixture f(true);
    f.w.workspace().addSequence(residues(30), "s");
    f.trigger("mnuSelection");
    QDialog *dialog = setSelectionDialog(f.w);
    QVERIFY(dialog->isVisible());
    // The main window stays usable beside the dialog, which is what lets a user change the
    // sequence while a range is being typed.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Set Selection"));
    QVERIFY(!QApplication::activeModalWidget());
    auto *fromEdit = dialog->findChild<QLineEdit *>(QStringLiteral("txtFrom"));
    QTest::keyClicks(fromEdit, QStringLiteral("3"));
    // The menu again while it is open brings the same dialog, values kept.
    f.trigger("mnuSelection");
    // The same pointer: the command found the open dialog and made no second one.
    QCOMPARE(setSelectionDialog(f.w), dialog);
    QCOMPARE(fromEdit->text(), QStringLiteral("3"));
    // "Cancel" closes without a change; opened anew, both boxes are empty.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QTRY_VERIFY(!setSelectionDialog(f.w));
    QCOMPARE(f.w.sequenceView()->selLength(), qsizetype(0));
    f.trigger("mnuSelection");
    // A new dialog is asked for after the old one has gone, so the 3 typed before must not
    // reappear.
    dialog = setSelectionDialog(f.w);
    QVERIFY(dialog->findChild<QLineEdit *>(QStringLiteral("txtFrom"))->text().isEmpty());
    QVERIFY(dialog->findChild<QLineEdit *>(QStringLiteral("txtTo"))->text().isEmpty());
}

void EditCommandsTest::aboutBox_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("enter") << QStringLiteral("enter");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("button") << QStringLiteral("button");
}

void EditCommandsTest::aboutBox()
{
    QFETCH(QString, closeBy);
    Fixture f(true);
    // The three variables are filled from the timer's lambda while the box is open and checked
    // once the command has returned.
    QStringList seen;
    bool wasModal = false;
    bool closed = false;
    // Queued before the command, because trigger() does not return until the modal box is closed;
    // the lambda runs in the box's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto *about = qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
        QVERIFY(about);
        wasModal = about->isModal();
        seen.append(about->windowTitle());
        // The order of the names fixes the indexes used below: the window title is 0, these eight
        // labels are 1 to 8, and the button text is 9.
        for (const char *name : {"lblTitle", "lblVersion", "Label3", "lblDescription", "lblAuthor",
                                 "Label2", "Label1", "lblDisclaimer"})
            seen.append(about->findChild<QLabel *>(QLatin1String(name))->text());
        auto *ok = about->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        seen.append(ok->text());
        // Being the default button is what makes Return, sent to the box and not to the button,
        // close it.
        QVERIFY(ok->isDefault());
        if (closeBy == QStringLiteral("enter"))
            QTest::keyClick(about, Qt::Key_Return);
        else if (closeBy == QStringLiteral("escape"))
            QTest::keyClick(about, Qt::Key_Escape);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        // Taken before the reject() below, which would close the box in any case and hide a key
        // that had no effect.
        closed = !about->isVisible();
        about->reject(); // so that a box left open does not stop the test
    });
    f.trigger("mnuAbout");
    QVERIFY(closed);
    QVERIFY(wasModal);
    // value() gives an empty string for a missing index, so if the lambda stopped early these
    // lines fail as comparisons and do not read past the end of the list.
    QCOMPARE(seen.value(0), QStringLiteral("关于 Seqdock"));
    QCOMPARE(seen.value(1), QStringLiteral("Seqdock"));
    // Holds as long as the version is defined with three parts, since the line in the box is
    // brought to three parts whatever it is given.
    QCOMPARE(seen.value(2), QStringLiteral("版本 ") + QStringLiteral(SEQDOCK_VERSION));
    QCOMPARE(seen.value(3), QStringLiteral("2005 年 6 月"));
    QCOMPARE(seen.value(4), QStringLiteral("本程序是用来做Blast分析的分子生物学专业软件。"));
    QVERIFY(seen.value(5).contains(QStringLiteral("Seqdock")));
    QVERIFY(seen.value(6).contains(QStringLiteral("contributors")));
    const QStringList thanks = seen.value(8).split(u'\n');
    // Two lines of thanks with an empty line between them.
    QCOMPARE(thanks.size(), 3);
    QVERIFY(thanks[0].contains(QStringLiteral("BLAST+")));
    QVERIFY(thanks[1].isEmpty());
    QVERIFY(thanks[2].contains(QStringLiteral("HMMER")));
    QCOMPARE(seen.value(9), QStringLiteral("确定"));
}

void EditCommandsTest::versionLine_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three parts") << QStringLiteral("1.2.0") << QStringLiteral("版本 1.2.0");
    // A missing third part is filled with 0, so "0.1" reads 0.1.0.
    QTest::newRow("two parts") << QStringLiteral("0.1") << QStringLiteral("版本 0.1.0");
    QTest::newRow("large parts") << QStringLiteral("10.20.300") << QStringLiteral("版本 10.20.300");
    QTest::newRow("a fourth part dropped")
        << QStringLiteral("2.0.1.7") << QStringLiteral("版本 2.0.1");
}

void EditCommandsTest::versionLine()
{
    QFETCH(QString, version);
    // The text is made by a static function, so it can be tested with other versions than the
    // program's own and without opening the box.
    QTEST(AboutDialog::versionLine(version), "expected");
}

QTEST_MAIN(EditCommandsTest)
#include "editcommandstest.moc"
