// The batch dialog, driven offscreen with a stand-in bin/blastall that logs its arguments and
// writes the report it is asked for: controls, messages, notes, visit order, report names.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/frmbatch.h"
#include "ui/frmmain.h"
#include "ui/seqlistmodel.h"
#include "ui/seqlistview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {
// Logs every argument as [arg] and writes its query's path as the report; fails for a query
// whose path holds "bad".
const QByteArray standIn = R"(#!/bin/sh
{ for a in "$@"; do printf '[%s]' "$a"; done; printf '\n'; } >> "$PWD/calls.log"
out=""; in=""
while [ $# -gt 0 ]; do
  case "$1" in -o) out="$2"; shift;; -i) in="$2"; shift;; esac
  shift
done
case "$in" in *bad*) printf '<html>failed</html>\n' > "$out"; exit 1;; esac
printf '<html>%s</html>\n' "$in" > "$out"
)";

// The expected command lines further down spell these values out: "mydb" comes back as
// data/db/mydb, the e-value stays the text 10.0, and the closing false shows as -F F. A change
// here has to be carried into those strings.
const BatchSettings settings{QStringLiteral("blastp"), QStringLiteral("mydb"),
                             QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

// Gives a test its own application folder, scripted answers and main window. Entries are added
// unselected and then picked by row, so a test states its selection exactly.
struct Fixture
{
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    // Declared after the folder, prompter and opener because it is built from them. Members are
    // constructed in declaration order and destroyed in reverse, so the three exist for the
    // window's whole life.
    frmMain w{app.paths(), prompter, opener};
    QStringList notes;

    Fixture()
    {
        app.write(QStringLiteral("bin/blastall"), standIn);
        // A freshly written file has no execute permission, and without it the script could not be
        // started as a program.
        QFile::setPermissions(app.path(QStringLiteral("bin/blastall")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w.startUp({});
    }
    void add(const char *name)
    {
        w.workspace().AddSeqToList("MKVLAAGIV", QByteArray(name));
        w.list()->clearSelection(); // a new entry comes selected
    }
    void select(int row)
    {
        // Select adds to what is already selected, so a series of calls builds up a selection, and
        // the order of the calls is the order in which the rows were picked.
        w.list()->selectionModel()->select(w.listModel()->index(row),
                                           QItemSelectionModel::Select);
    }
    QStringList calls() const
    {
        const QByteArray log = TestAppFolder::read(app.path(QStringLiteral("calls.log")));
        return QString::fromUtf8(log).split(u'\n', Qt::SkipEmptyParts);
    }
    QString folder(const QString &name) const
    {
        QDir().mkpath(app.path(name));
        return app.path(name);
    }
};

// Finds a widget by object name and type together; a renamed widget or a wrong T gives null and
// stops at the assertion.
template <typename T>
T *child(QWidget &dlg, const char *name)
{
    T *widget = dlg.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(widget);
    return widget;
}

// Clicks the button's indicator, inside its hit area whatever the layout's width.
void choose(QRadioButton *button)
{
    // Without a position QTest clicks the middle of the widget, which in a stretched radio button
    // can lie beyond its label, where a click does not count.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Collects the dialog's notes in the order they are emitted. The lambda keeps a reference, so the
// list has to outlive the dialog; the tests pass the fixture's list, and the fixture is declared
// before the dialog.
void track(frmBatch &dlg, QStringList &notes)
{
    QObject::connect(&dlg, &frmBatch::noteChanged, &dlg,
                     [&notes](const QString &text) { notes.append(text); });
}

// Lists folders as well as files, so a stray folder also makes a comparison fail. Sorting makes
// the result independent of the order the file system returns.
QStringList files(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The two notes differ in their last word alone: "Main Window" stands before the first run, "Main
// Form" after a run. Keep them apart, since the tests tell the two states by it.
const QString openingNote = QStringLiteral("Note: Setting parameters in the Main Window.");
const QString afterNote = QStringLiteral("Note: Setting parameters in the Main Form.");
} // namespace

// QTest calls the slots in the order they are declared and takes the rows of a test from the slot
// with the same name plus "_data". Each test builds its own Fixture, so files, log and answers do
// not carry over from one to the next.
class FrmBatchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initialStateAndSourceEnabling();
    void folderButtonsTakePickerResult();
    void destinationChecks_data();
    void destinationChecks();
    void sourceMessages();
    void selectedSequences();
    void filesInFolder();
    void sameReportNameLaterRunReplaces();
    void emptySourceBoxSearchesRoot();
    void closeDuringRunStopsAfterCurrentQuery();
    void menuTakesSearchBar();
};

void FrmBatchTest::initialStateAndSourceEnabling()
{
    Fixture f;
    // The dialog lives on the stack although it has a parent. It is declared after the fixture, so
    // it is destroyed first and leaves its parent's child list; in the other order the window
    // would delete it too.
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Batch Analyse"));
    QCOMPARE(child<QLabel>(dlg, "lblNote")->text(), openingNote);
    QVERIFY(child<QRadioButton>(dlg, "optSelected")->isChecked());
    QCOMPARE(child<QPushButton>(dlg, "cmdBatchBlast")->text(), QStringLiteral("&BatchBlast"));
    QCOMPARE(child<QPushButton>(dlg, "cmdCancle")->text(), QStringLiteral("&Close"));
    auto *txtSource = child<QLineEdit>(dlg, "txtSource");
    auto *cmdSelS = child<QPushButton>(dlg, "cmdSelS");
    // With the selected entries as source the folder box and its button have no use yet. The
    // destination is needed for both sources and is enabled from the start.
    QVERIFY(!txtSource->isEnabled() && !cmdSelS->isEnabled());
    QVERIFY(child<QLineEdit>(dlg, "txtDestination")->isEnabled());
    dlg.show();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    QVERIFY(txtSource->isEnabled() && cmdSelS->isEnabled());
    // Back to the selected source: the folder controls stay enabled.
    choose(child<QRadioButton>(dlg, "optSelected"));
    // Makes sure the second click took effect; otherwise the next check would say nothing about
    // switching back.
    QVERIFY(child<QRadioButton>(dlg, "optSelected")->isChecked());
    QVERIFY(txtSource->isEnabled() && cmdSelS->isEnabled());
}

void FrmBatchTest::folderButtonsTakePickerResult()
{
    Fixture f;
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    // Answers are used up in the order of the clicks: source, destination, source, destination. An
    // invalid QVariant stands for a cancelled picker.
    f.prompter.answers << QStringLiteral("/my seqs") << QStringLiteral("/my out") << QVariant()
                       << QVariant();
    QTest::mouseClick(child<QPushButton>(dlg, "cmdSelS"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdSelD"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(dlg, "txtSource")->text(), QStringLiteral("/my seqs"));
    QCOMPARE(child<QLineEdit>(dlg, "txtDestination")->text(), QStringLiteral("/my out"));
    // Cancelling the picker empties the box it was opened for.
    QTest::mouseClick(child<QPushButton>(dlg, "cmdSelS"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdSelD"), Qt::LeftButton);
    QVERIFY(child<QLineEdit>(dlg, "txtSource")->text().isEmpty());
    QVERIFY(child<QLineEdit>(dlg, "txtDestination")->text().isEmpty());
    // Four clicks gave four pickers and nothing else: neither a chosen path nor a cancelled picker
    // brings a message.
    QCOMPARE(f.prompter.shown.size(), 4);
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("folder"));
}

// Each row gives the text typed as destination, the replies to the question, the messages expected
// in order, and whether the folder "new out" exists afterwards.
void FrmBatchTest::destinationChecks_data()
{
    // "@" stands for the test's application folder.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("created");
    const QString ask = QStringLiteral("Destination folder doesn't exist,create it?");
    const QString cannot = QStringLiteral("Cann't create destination folder!");
    const QStringList select{QStringLiteral("Please select destination folder!")};
    // An empty box, blanks alone and "/" all count as no destination. The question about creating
    // a folder is not reached, so no reply is queued.
    QTest::newRow("empty") << QString() << QVariantList() << select << false;
    QTest::newRow("only blanks") << QStringLiteral("   ") << QVariantList() << select << false;
    QTest::newRow("root") << QStringLiteral("/") << QVariantList() << select << false;
    QTest::newRow("missing, No") << QStringLiteral("@/new out") << QVariantList{false}
                                 << QStringList{ask} << false;
    // The blanks around the path are dropped before the folder is made. The run then goes on to
    // its source, where nothing is selected, and that gives the second message.
    QTest::newRow("missing, Yes") << QStringLiteral(" @/new out ") << QVariantList{true}
                                  << QStringList{ask, QStringLiteral("No seqence are selected!")}
                                  << true;
    // Only the last level of a path is created: "no" is missing as well, so making "such" fails
    // even after Yes.
    QTest::newRow("parent missing") << QStringLiteral("@/no/such") << QVariantList{true}
                                    << QStringList{ask, cannot} << false;
    // A file in the folder's place is treated as a missing folder: the question comes first, and
    // the failure follows the Yes.
    QTest::newRow("a file") << QStringLiteral("@/data/afile") << QVariantList{true}
                            << QStringList{ask, cannot} << false;
}

void FrmBatchTest::destinationChecks()
{
    QFETCH(QString, destination);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, created);
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("data/afile"), "x"));
    // The rows are built before the fixture exists and cannot know its folder, so the path is
    // filled in here, in the test's own copy of the value.
    destination.replace(u'@', f.app.paths().appDir);
    for (const QVariant &a : answers)
        f.prompter.answers.enqueue(a);
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    track(dlg, f.notes);
    auto *box = child<QLineEdit>(dlg, "txtDestination");
    box->setText(destination);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.prompter.messages(), messages);
    // Looks for the name without blanks, so the row with blanks around its path passes only if
    // they were trimmed.
    QCOMPARE(QFileInfo(f.app.path(QStringLiteral("new out"))).isDir(), created);
    // Each row expects at least one message, so last() has an element to return.
    if (messages.last().startsWith(QStringLiteral("Cann't"))) {
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Critical);
        QCOMPARE(dlg.focusWidget(), box);
        // The whole text comes back selected, so typing replaces the refused path. The two rows
        // that get here have no blanks around the path, and the box still holds what was typed.
        QCOMPARE(box->selectedText(), destination);
    }
    // Nothing ran unless the run got as far as its source.
    QCOMPARE(f.notes.isEmpty(), !created);
    // Whichever check ended the attempt, the button has to be usable for the next one.
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    QVERIFY(f.calls().isEmpty());
}

void FrmBatchTest::sourceMessages()
{
    Fixture f;
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    track(dlg, f.notes);
    // The destination exists, so no question about creating it mixes with the messages under test.
    child<QLineEdit>(dlg, "txtDestination")->setText(f.folder(QStringLiteral("out")));
    f.add("abc"); // listed but not selected
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(f.app.path(QStringLiteral("missing")));
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.prompter.messages(),
             (QStringList{QStringLiteral("No seqence are selected!"),
                          QStringLiteral("The Source Folder Does Not Exist!")}));
    // The source is checked after the run has begun: both attempts announce "Working..." and end
    // with the closing note, with no query note between them.
    QCOMPARE(f.notes, (QStringList{QStringLiteral("Working..."), afterNote,
                                   QStringLiteral("Working..."), afterNote}));
    QCOMPARE(child<QLabel>(dlg, "lblNote")->text(), afterNote);
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    QVERIFY(f.calls().isEmpty());
}

void FrmBatchTest::selectedSequences()
{
    Fixture f;
    // These become rows 0 to 5. "sp/P1" and ".." do not serve as report names, and "ghi" in row 4
    // fails for its query file temp/5.ts, which leaves rows 0 and 2 to produce reports.
    for (const char *name : {"abc", "sp/P1", "def", "..", "ghi", "abc"})
        f.add(name);
    // A query file that cannot be written: a folder stands in its place.
    QVERIFY(QDir().mkpath(f.app.path(QStringLiteral("temp/5.ts"))));
    // Selected out of list order, every entry but the last.
    for (int row : {4, 0, 3, 1, 2})
        f.select(row);
    const QString out = f.folder(QStringLiteral("my out"));
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    track(dlg, f.notes);
    QList<bool> enabledWhileRunning;
    // The slot runs inside the emit, so it sees the button as it is at that moment of the run;
    // reading it after the click would show only the final state.
    QObject::connect(&dlg, &frmBatch::noteChanged, &dlg, [&](const QString &) {
        enabledWhileRunning.append(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    });
    child<QLineEdit>(dlg, "txtDestination")->setText(out); // no "/" at the end
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    // All five selected entries are announced in list order, although they were picked as 4, 0, 3,
    // 1, 2. The three that end without a report have their number too.
    QCOMPARE(f.notes, (QStringList{QStringLiteral("Working..."), QStringLiteral("1"),
                                   QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5"), afterNote}));
    // Disabled from "Working..." through the last query, enabled again with the closing note.
    QCOMPARE(enabledWhileRunning, (QList<bool>{false, false, false, false, false, false, true}));
    const QStringList calls = f.calls();
    QCOMPARE(calls.size(), 2);
    // The query path is relative and works because the tool starts in the application folder,
    // while the report path is the full one. The blank in "my out" stays inside one bracket, so
    // the path arrived as a single argument.
    QCOMPARE(calls[0], QStringLiteral("[-p][blastp][-i][temp/1.ts][-o][") + out
                           + QStringLiteral("/abc.htm][-d][data/db/mydb][-M][BLOSUM62][-e][10.0]"
                                            "[-F][F][-T][T]"));
    // The second call reads temp/3.ts and not 2.ts: a query file is numbered by its entry's place
    // in the list, and "def" is third.
    QVERIFY(calls[1].startsWith(QStringLiteral("[-p][blastp][-i][temp/3.ts][-o][") + out
                                + QStringLiteral("/def.htm]")));
    // Only safe names gave reports, all inside the destination.
    QCOMPARE(files(out), (QStringList{QStringLiteral("abc.htm"), QStringLiteral("def.htm")}));
    // Shows that the refused names left nothing beside the destination, such as a folder "sp".
    QCOMPARE(files(f.app.paths().appDir),
             (QStringList{QStringLiteral("bin"), QStringLiteral("calls.log"),
                          QStringLiteral("data"), QStringLiteral("my out"),
                          QStringLiteral("temp")}));
    // Five entries were selected and two reports written, so three are counted as missing. The
    // unselected sixth entry does not enter the count.
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Finished!\n\n3 of 5 queries wrote no report.")});
    // Queries without a report change the text but not the icon.
    QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Information);
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
}

void FrmBatchTest::filesInFolder()
{
    Fixture f;
    const QString src = f.folder(QStringLiteral("my seqs"));
    // Two of these do not qualify: "X.FA" has its extension in capitals, and "x.fa.bak" ends in
    // something else. The folder "sub.fa" made below has a fitting name but is no file.
    for (const char *name : {"gene 1.fa", "x.fasta", "X.FA", "x.fa.bak", "bad.fa"})
        QVERIFY(f.app.write(QStringLiteral("my seqs/") + QString::fromUtf8(name), ">q\nMKV\n"));
    QVERIFY(QDir().mkpath(src + QStringLiteral("/sub.fa")));
    const QString out = f.folder(QStringLiteral("my out"));
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    track(dlg, f.notes);
    choose(child<QRadioButton>(dlg, "optInfolder"));
    // Blanks and a closing "/" are tolerated: the expected -i value below has exactly one "/"
    // between folder and file name.
    child<QLineEdit>(dlg, "txtSource")->setText(QStringLiteral("  ") + src + QStringLiteral("/ "));
    child<QLineEdit>(dlg, "txtDestination")->setText(out + u'/');
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.notes.first(), QStringLiteral("Working..."));
    QCOMPARE(f.notes.last(), afterNote);
    // Cuts off the opening and closing notes: of five notes, mid(1, 3) leaves the three file
    // names. They are sorted because the visit order comes from the folder listing.
    QStringList visited = f.notes.mid(1, f.notes.size() - 2);
    visited.sort();
    QCOMPARE(visited, (QStringList{QStringLiteral("bad.fa"), QStringLiteral("gene 1.fa"),
                                   QStringLiteral("x.fasta")}));
    // The file goes to the tool as it is, one argument even with a blank in its path.
    QVERIFY(f.calls().contains(QStringLiteral("[-p][blastp][-i][") + src
                               + QStringLiteral("/gene 1.fa][-o][") + out
                               + QStringLiteral("/gene 1.htm][-d][data/db/mydb][-M][BLOSUM62]"
                                                "[-e][10.0][-F][F][-T][T]")));
    // The extension is replaced, not added to: "x.fasta" gives "x.htm".
    QCOMPARE(files(out), (QStringList{QStringLiteral("bad.htm"), QStringLiteral("gene 1.htm"),
                                      QStringLiteral("x.htm")}));
    // The failed tool left a page with its reason, which is not a report.
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Finished!\n\n1 of 3 queries wrote no report.")});

    // A folder without a qualifying file still finishes.
    f.prompter.shown.clear();
    // The earlier destination serves as the source; it holds three .htm files, none of which
    // qualifies. With no query there is nothing to count, and the message is the bare "Finished!".
    child<QLineEdit>(dlg, "txtSource")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Finished!")});
}

void FrmBatchTest::sameReportNameLaterRunReplaces()
{
    Fixture f;
    for (const char *name : {"abc", "def", "abc"})
        f.add(name);
    // Row 2 is picked before row 0. If the picking order counted, temp/1.ts would be written last
    // and the content check below would fail.
    for (int row : {2, 0})
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    QCOMPARE(f.calls().size(), 2);
    QCOMPARE(files(out), QStringList{QStringLiteral("abc.htm")});
    QCOMPARE(TestAppFolder::read(out + QStringLiteral("/abc.htm")), "<html>temp/3.ts</html>\n");

    // a.fa and a.txt: both run, into one a.htm; the folder's listing decides which stays.
    const QString src = f.folder(QStringLiteral("seqs"));
    for (const char *name : {"a.fa", "a.txt"})
        QVERIFY(f.app.write(QStringLiteral("seqs/") + QString::fromUtf8(name), ">q\nMKV\n"));
    // Clears the first half's report so that the listing below shows the second half alone.
    QVERIFY(QFile::remove(out + QStringLiteral("/abc.htm")));
    f.prompter.shown.clear();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(src);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    // The log still starts with the two calls of the first half; mid(2) skips them.
    const QStringList calls = f.calls().mid(2);
    QCOMPARE(calls.size(), 2);
    // Cut at "]", the line gives "[-p", "[blastp", "[-i" and then "[" with the path. Section 3 is
    // that path, and mid(1) drops its bracket.
    const QString last = calls.last().section(u']', 3, 3).mid(1); // the last run's -i value
    QCOMPARE(files(out), QStringList{QStringLiteral("a.htm")});
    QCOMPARE(TestAppFolder::read(out + QStringLiteral("/a.htm")),
             "<html>" + last.toUtf8() + "</html>\n");
    // A replaced report counts as written, so no query is reported as missing one.
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Finished!")});
}

void FrmBatchTest::emptySourceBoxSearchesRoot()
{
    Fixture f;
    const QString out = f.folder(QStringLiteral("out"));
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(QStringLiteral("  "));
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QStringList expected;
    // The expectation is built from the real root folder of the machine, using the program's own
    // batchFileQualifies, so the test holds whatever lies there, including nothing.
    for (const QString &name : QDir(QStringLiteral("/")).entryList(QDir::Files))
        if (batchFileQualifies(name))
            expected.append(QStringLiteral("/") + name);
    QStringList queries;
    for (const QString &call : f.calls())
        queries.append(call.section(u']', 3, 3).mid(1));
    queries.sort();
    expected.sort();
    QCOMPARE(queries, expected);
    // If root does hold qualifying files, a count of failed queries may follow, so only the
    // beginning is compared.
    QVERIFY(f.prompter.messages().constFirst().startsWith(QStringLiteral("Finished!")));
}

void FrmBatchTest::closeDuringRunStopsAfterCurrentQuery()
{
    Fixture f;
    for (const char *name : {"a", "b", "c"})
        f.add(name);
    for (int row : {0, 1, 2})
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    frmBatch dlg(f.w.context(), f.w, settings, &f.w);
    dlg.show();
    track(dlg, f.notes);
    // Closes the dialog from within the note for the first query, before the tool has been started
    // for it. That query is still carried out; "b" and "c" are not begun.
    QObject::connect(&dlg, &frmBatch::noteChanged, &dlg, [&dlg](const QString &text) {
        if (text == QStringLiteral("1"))
            dlg.close();
    });
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.calls().size(), 1);
    QCOMPARE(files(out), QStringList{QStringLiteral("a.htm")});
    // A run cut short ends without the "Finished!" message, and the dialog counts as rejected.
    QVERIFY(f.prompter.messages().isEmpty());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void FrmBatchTest::menuTakesSearchBar()
{
    Fixture f;
    f.w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"))->setText(QStringLiteral("1e-5"));
    f.w.findChild<QPushButton *>(QStringLiteral("chkBlast_f"))->setChecked(true);
    BatchSettings seen;
    QString note;
    // The timer has to be set before the menu command: trigger() returns only after the modal
    // dialog has closed, and the timer fires in that dialog's own event loop. The values are
    // copied out there, and reject() lets the command return.
    QTimer::singleShot(0, &f.w, [&] {
        auto *dlg = qobject_cast<frmBatch *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seen = dlg->settings();
        note = child<QLabel>(*dlg, "lblNote")->text();
        dlg->reject();
    });
    f.w.findChild<QAction *>(QStringLiteral("mnuBatchBlast"))->trigger();
    QCOMPARE(seen.program, QStringLiteral("blastp"));
    QCOMPARE(seen.eValue, QStringLiteral("1e-5"));
    QVERIFY(seen.filter);
    QCOMPARE(note, openingNote);
    // No database in the list: still opened, with "data/db/" and nothing behind it.
    QCOMPARE(f.w.ProgramArg, QStringLiteral(" -p blastp"));
    // The window's own argument string carries the same search bar values; the checked button
    // appears as -F T.
    QCOMPARE(f.w.SearchArgs, QStringLiteral(" -d data/db/ -M BLOSUM62 -e 1e-5 -F T -T T"));
}

// Supplies main() with an application object fit for widgets. The .moc file is included because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(FrmBatchTest)
#include "frmbatchtest.moc"
