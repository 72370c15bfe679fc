// The database manager window: enabling rules, messages, and the refreshes after a change.
#include "ui/databases/databasemanagerdialog.h"
#include "accessiblenames.h"
#include "childwidget.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "testworkbench.h"
#include "ui/main/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace seqdock;

// Runs the database manager dialog against a temporary application folder and checks what it
// leaves behind: files, catalogues, messages and list entries. A test puts its database files in
// place, starts the run, builds the dialog on the shared context, queues the prompter's answers
// and then presses a button. The answers must be queued before the press, because the press itself
// asks the questions. A shell script plays formatdb, except in the GenBank test, and records what
// it was called with. The metatype lets an icon be a column of test data; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Prompter::Icon)

namespace
{

// A stand-in formatdb: records its arguments and makes the marker file of the kind asked for.
// Marker files in the application folder change it: "fail" ends it with a reason, "nothing"
// ends it well without a database, "note" adds a remark on its error output.
const char fakeFormatdb[] = R"(#!/bin/sh
printf '%s\n' "$@" > args.txt
if [ -f fail ]; then echo "formatdb: makeblastdb failed (exit status 1): bad input" >&2; exit 1; fi
[ -f nothing ] && exit 0
if [ "$4" = T ]; then : > "$2.psq"; else : > "$2.nsq"; fi
[ -f note ] && echo "formatdb: built without identifier parsing" >&2
exit 0
)";

// Members are destroyed in reverse order, so the main window, declared last, goes before the desk
// whose context it was built on. Keep it last when adding members.
struct Fixture {
    // Must stay the first member: the three references below are bound to parts of it.
    TestDesk desk;
    TestAppFolder &app = desk.app;
    ScriptedPrompter &prompter = desk.prompter;
    RecordingOpener &opener = desk.opener;
    /// Only for the main-window tests: a main window of the same run, which lists the
    /// databases in its search bar.
    std::unique_ptr<MainWindow> main;

    // Each database file gets its own name as its content, which is enough because only its
    // presence and name matter to the dialog. The files are written before the start-up, so the
    // run begins with them already there.
    explicit Fixture(const QStringList &dbFiles = {})
    {
        for (const QString &f : dbFiles)
            app.write(QStringLiteral("data/db/") + f, f.toUtf8());
        desk.startUp();
    }
    // The window is built on the same context as the dialogs under test, which is how a change
    // made in a dialog can reach it. Call this before mainDatabases() or setProgram(): both use
    // the window without checking that it exists.
    void openMainWindow()
    {
        main = std::make_unique<MainWindow>(desk.context);
        main->startUp({});
    }
    // Plain joining works because dbPath ends with its separator: "x" gives the same file as
    // "data/db/x" in the application folder.
    QString db(const QString &file) const { return app.paths().dbPath + file; }
    // A QVERIFY that fails in here marks the test as failed but leaves only this helper; the
    // calling test goes on to its next line.
    void installFormatdb()
    {
        QVERIFY(app.write(QStringLiteral("bin/formatdb"), fakeFormatdb));
        // The execute permission is what lets the script be started as a program.
        QVERIFY(QFile::setPermissions(app.path(QStringLiteral("bin/formatdb")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The script writes args.txt to its working directory, so the arguments turn up here only if
    // the tool was run in the application folder. An empty list is taken by copyFailureRunsNoTool
    // to mean that the script never ran.
    QStringList toolArgs() const
    {
        const QString text =
            QString::fromUtf8(TestAppFolder::read(app.path(QStringLiteral("args.txt"))));
        // The script prints one argument per line; skipping empty parts drops the piece after the
        // last line break. An empty argument would be dropped as well, so this cannot show one.
        return text.split(u'\n', Qt::SkipEmptyParts);
    }
    // Gives the raw bytes, so that a comparison also covers the line ends: a catalogue with one
    // database reads "myprot\r\n".
    QByteArray catalogue(const char *file) const
    {
        return TestAppFolder::read(app.paths().dataPath + QLatin1String(file));
    }
    // The names come in the order of the box, so comparing the whole list checks the order too.
    QStringList mainDatabases() const
    {
        auto *box = main->findChild<QComboBox *>(QStringLiteral("cmbBlast_d"));
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Sets the text of the editable box without picking an entry, so a program can also be the
    // empty text, as one row of mainWindowRefreshFollowsProgram needs.
    void setProgram(const QString &text)
    {
        main->findChild<QComboBox *>(QStringLiteral("cmbBlast_p"))->setEditText(text);
    }
};

// Answers are used from the front: the first in the list goes to the first question. An invalid
// QVariant stands for a cancelled dialog, and true or false for Yes or No.
QQueue<QVariant> answers(const QList<QVariant> &list)
{
    QQueue<QVariant> queue;
    queue.append(list);
    return queue;
}

// Read in row order, so comparisons with this list check the sorting as well as the names.
QStringList entries(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A click on an entry, with modifiers, as the user makes it.
void clickEntry(QListWidget *list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The rectangle is in the viewport's coordinates, so the click has to be sent to the viewport
    // and not to the list itself.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, rect.center());
}
} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot once for each row of the
// slot with the same name plus "_data". The tests whose names begin with mainWindow are the ones
// that also open the main window.
class DatabaseManagerDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void everyControlHasAName();
    void buildEnabling_data();
    void buildEnabling();
    void renameDeleteEnabling();
    void keyboardEnables();
    void kindList();
    void openSource();
    void buildRefusals_data();
    void buildRefusals();
    void overwriteQuestion();
    void genBankSourceBuildsItsRecords();
    void mainWindowBuildRuns_data();
    void mainWindowBuildRuns();
    void failedBuildKeepsEarlierDatabase();
    void copyFailureRunsNoTool();
    void mainWindowRenameByDoubleClick();
    void renameMessages_data();
    void renameMessages();
    void deleteCurrentOnly();
    void mainWindowRefreshFollowsProgram_data();
    void mainWindowRefreshFollowsProgram();
};

void DatabaseManagerDialogTest::opening()
{
    // Given out of order on purpose: a list in file order would start with "zeta". "Mid" and "mid"
    // differ only in case and must both appear, while "nuc" has only a nucleotide file and must
    // stay out of the protein list.
    Fixture f({QStringLiteral("zeta.psq"), QStringLiteral("alpha.psq"), QStringLiteral("Mid.psq"),
               QStringLiteral("mid.psq"), QStringLiteral("Beta.psq"), QStringLiteral("nuc.nsq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DBManager"));
    QCOMPARE(child<QComboBox>(dialog, "cmbDBtype")->currentText(), QStringLiteral("Protein DB"));
    auto *list = child<QListWidget>(dialog, "lstDB");
    // Alphabetical whatever the letter case; the file's order does not matter.
    QCOMPARE(entries(list),
             QStringList({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Mid"),
                          QStringLiteral("mid"), QStringLiteral("zeta")}));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Nothing is selected and nothing is current at the start, which is why renaming and deleting
    // begin disabled below.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!list->currentItem());
    QVERIFY(child<QRadioButton>(dialog, "optDBTypeA")->isChecked());
    QVERIFY(child<QLineEdit>(dialog, "txtMFAFile")->text().isEmpty());
    for (const char *name : {"cmdNewDB", "cmdModifyDB", "cmdDeleteDB"})
        QVERIFY2(!child<QPushButton>(dialog, name)->isEnabled(), name);
    QVERIFY(child<QPushButton>(dialog, "cmdCancle")->isEnabled());
}

// The build button follows whether the text holds anything besides blanks: three blanks count as
// empty, while "  x " counts as a path.
void DatabaseManagerDialogTest::buildEnabling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    QTest::newRow("a path") << QStringLiteral("/x.fa") << true;
    QTest::newRow("blanks around") << QStringLiteral("  x ") << true;
}

void DatabaseManagerDialogTest::buildEnabling()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Fixture f;
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    auto *edit = child<QLineEdit>(dialog, "txtMFAFile");
    // A line edit reports a change only when its text really changes. Starting from a filled box
    // makes the "empty" row a real change, and the rows that expect a disabled button then show
    // that it is switched off again, not merely off from the beginning.
    edit->setText(QStringLiteral("something"));
    edit->setText(text);
    QCOMPARE(child<QPushButton>(dialog, "cmdNewDB")->isEnabled(), enabled);
}

// The two buttons wait for a single selected entry and, once enabled, stay so. The steps go from
// three selected entries to one, then to none, then through a refill of the list.
void DatabaseManagerDialogTest::renameDeleteEnabling()
{
    Fixture f({QStringLiteral("a.psq"), QStringLiteral("b.psq"), QStringLiteral("c.psq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    auto *rename = child<QPushButton>(dialog, "cmdModifyDB");
    auto *remove = child<QPushButton>(dialog, "cmdDeleteDB");
    // Several selected: still disabled.
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    // With Ctrl the click adds row 2 to rows 0 and 1. It is a real click, so it shows that
    // clicking alone does not enable the buttons while several entries are selected.
    clickEntry(list, 2, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QVERIFY(!rename->isEnabled());
    // A plain click drops the other two and leaves row 1 as the only selected entry, which is the
    // state that enables the buttons.
    clickEntry(list, 1);
    QVERIFY(rename->isEnabled() && remove->isEnabled());
    // Nothing disables them again: not an empty selection, not a refill.
    clickEntry(list, 1, Qt::ControlModifier);
    // Ctrl and a click on the only selected entry take it out of the selection.
    QVERIFY(list->selectedItems().isEmpty());
    dialog.loadDatabaseList(0);
    QVERIFY(rename->isEnabled() && remove->isEnabled());
    // The buttons can therefore be enabled with no entry to work on, so their handlers have to
    // cope with a missing current entry; mainWindowRenameByDoubleClick presses them in that state.
    QVERIFY(!list->currentItem());
}

// Selecting with the arrow keys must enable the buttons just as a click does.
void DatabaseManagerDialogTest::keyboardEnables()
{
    Fixture f({QStringLiteral("a.psq"), QStringLiteral("b.psq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    list->setFocus();
    // The list starts without a current entry, so the first Down lands on an entry and selects it.
    QTest::keyClick(list, Qt::Key_Down);
    QTRY_VERIFY(child<QPushButton>(dialog, "cmdModifyDB")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "cmdDeleteDB")->isEnabled());
    QCOMPARE(list->selectedItems().size(), 1);
}

void DatabaseManagerDialogTest::kindList()
{
    Fixture f({QStringLiteral("p1.psq"), QStringLiteral("n1.nsq"), QStringLiteral("n2.nsq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    auto *kinds = child<QComboBox>(dialog, "cmbDBtype");
    // Emits the signal a user's choice would send, as changing the index from code does not emit
    // it. The box's own index does not move; the dialog acts on the 1 it is handed, which stands
    // for the nucleotide list.
    kinds->activated(1);
    QCOMPARE(entries(child<QListWidget>(dialog, "lstDB")),
             QStringList({QStringLiteral("n1"), QStringLiteral("n2")}));
    // A missing catalogue is created empty and lists nothing.
    QVERIFY(QFile::remove(f.app.paths().dataPath + QStringLiteral("ndb.des")));
    dialog.loadDatabaseList(1);
    // n1.nsq and n2.nsq are still in the database folder, so an empty list shows that
    // loadDatabaseList reads the catalogue and does not search the folder.
    QVERIFY(entries(child<QListWidget>(dialog, "lstDB")).isEmpty());
    QVERIFY(QFile::exists(f.app.paths().dataPath + QStringLiteral("ndb.des")));
}

void DatabaseManagerDialogTest::openSource()
{
    Fixture f;
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    // Two answers for two presses: the first chooses a file, the second cancels.
    f.prompter.answers = answers({QStringLiteral("/seqs/a.fa"), QVariant()});
    child<QPushButton>(dialog, "cmdSource")->click();
    QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("open"));
    QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.*"));
    auto *edit = child<QLineEdit>(dialog, "txtMFAFile");
    QCOMPARE(edit->text(), QStringLiteral("/seqs/a.fa"));
    // Text put in by the file dialog enables the build just as typed text does.
    QVERIFY(child<QPushButton>(dialog, "cmdNewDB")->isEnabled());
    // Cancelled: the text stays; the last name is offered again.
    child<QPushButton>(dialog, "cmdSource")->click();
    QCOMPARE(f.prompter.shown.last().fileName, QStringLiteral("/seqs/a.fa"));
    QCOMPARE(edit->text(), QStringLiteral("/seqs/a.fa"));
}

// Each row makes a build stop before anything is written. A row either names a file to create
// under src/ or gives the text to type directly.
void DatabaseManagerDialogTest::buildRefusals_data()
{
    QTest::addColumn<QString>("fileName"); // created in the app folder's "src/"; empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << QString() << QStringLiteral("/no/such.fa")
                                  << QStringLiteral("请检查数据库源文件!");
    // A folder exists but is no source file, so it gets the same message as a missing path.
    QTest::newRow("a folder") << QString() << QStringLiteral("data")
                              << QStringLiteral("请检查数据库源文件!");
    // Taking the extension off " .fa" leaves a single blank, which does not count as a name.
    QTest::newRow("empty name") << QStringLiteral(" .fa") << QString()
                                << QStringLiteral("The file name gives no database name: choose "
                                                  "a file whose name has letters before its "
                                                  "extension.");
    // Taking ".fa" off "...fa" leaves "..", which as a name would mean the parent folder.
    QTest::newRow("dot dot") << QStringLiteral("...fa") << QString()
                             << QStringLiteral("\"..\" cannot be a database name: rename the "
                                               "source file.");
}

void DatabaseManagerDialogTest::buildRefusals()
{
    QFETCH(QString, fileName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    if (!fileName.isEmpty()) {
        QVERIFY(f.app.write(QStringLiteral("src/") + fileName, ">a\nMKV\n"));
        // A created file is typed with its full path, replacing the row's empty text.
        typed = f.app.path(QStringLiteral("src/") + fileName);
    }
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    child<QLineEdit>(dialog, "txtMFAFile")->setText(typed);
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages(), QStringList{message});
    // Hidden files are listed too, because a directory listing otherwise leaves out names that
    // begin with a dot, and a leftover of that kind would go unnoticed.
    QCOMPARE(QDir(f.app.paths().dbPath).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void DatabaseManagerDialogTest::overwriteQuestion()
{
    // Only a nucleotide x exists: building a protein x asks all the same.
    Fixture f({QStringLiteral("x.nsq")});
    QVERIFY(f.app.write(QStringLiteral("src/x.fa"), ">a\nMKV\n"));
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    // The blanks around the path and the path relative to the application folder are both part of
    // the test: the source must still be found.
    child<QLineEdit>(dialog, "txtMFAFile")->setText(QStringLiteral("  src/x.fa "));
    f.prompter.answers = answers({false});
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("数据库已存在,覆盖吗?")});
    // After No the source has not even been copied into the database folder.
    QVERIFY(!QFile::exists(f.db(QStringLiteral("x"))));

    // Yes: the copy is made; no formatdb in this folder, so the run ends without a word.
    f.prompter.shown.clear();
    // The source path is still in the box from the first press, so only the answer differs this
    // time.
    f.prompter.answers = answers({true});
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("数据库已存在,覆盖吗?")});
    QCOMPARE(TestAppFolder::read(f.db(QStringLiteral("x"))), QByteArray(">a\nMKV\n"));
    // The dialog must be usable again even when there was no tool to run.
    QVERIFY(dialog.isEnabled());

    // The copy itself as the source: a message, and the copy is left alone.
    f.prompter.shown.clear();
    f.prompter.answers = answers({true});
    // Source and target are now one file. A copy that emptied its target before reading would
    // destroy the sequences, so the content is compared again at the end.
    child<QLineEdit>(dialog, "txtMFAFile")->setText(f.db(QStringLiteral("x")));
    child<QPushButton>(dialog, "cmdNewDB")->click();
    // The overwrite question comes first and the refusal second, which is why a Yes had to be
    // queued.
    QCOMPARE(f.prompter.messages().size(), 2);
    QVERIFY(f.prompter.messages().at(1).startsWith(QStringLiteral("The source file is the")));
    QCOMPARE(TestAppFolder::read(f.db(QStringLiteral("x"))), QByteArray(">a\nMKV\n"));
}

// The real formatdb over a compressed GenBank file: the database, named for the file without
// its compression suffix and extension, holds its records named as Biopython names them.
void DatabaseManagerDialogTest::genBankSourceBuildsItsRecords()
{
    const QString gb = QStringLiteral("/usr/share/EMBOSS/test/genbank/gbvrt.seq");
    if (!QFile::exists(gb) || QStandardPaths::findExecutable(QStringLiteral("bzip2")).isEmpty())
        QSKIP("EMBOSS's test data and bzip2 are needed");
    TestDesk desk(true);
    desk.startUp();
    QVERIFY(desk.app.write(QStringLiteral("seqs/vrt.gb"), TestAppFolder::read(gb)));
    QProcess bzip2;
    // bzip2 replaces the file it compresses, so afterwards only vrt.gb.bz2 is left. From that the
    // database name comes out as "vrt", in two steps: first without .bz2, then without .gb.
    bzip2.start(QStringLiteral("bzip2"), {desk.app.path(QStringLiteral("seqs/vrt.gb"))});
    QVERIFY(bzip2.waitForFinished() && bzip2.exitCode() == 0);
    DatabaseManagerDialog dialog(desk.context, &desk.parent);
    child<QLineEdit>(dialog, "txtMFAFile")
        ->setText(desk.app.path(QStringLiteral("seqs/vrt.gb.bz2")));
    child<QRadioButton>(dialog, "optDBTypeN")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdNewDB"), Qt::LeftButton);
    // The real tool gets up to 60 seconds. "Finished!" has to be the only message, so a remark
    // from the tool would fail the test too.
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompter.messages(), QStringList{QStringLiteral("Finished!")},
                              60000);
    QProcess listed;
    // blastdbcmd cuts a -db path at its spaces: it runs in the database folder.
    listed.setWorkingDirectory(desk.app.paths().dbPath);
    // Prints one line per record, the accession and then the title, in the same form as the Python
    // script below prints them.
    listed.start(QStringLiteral("blastdbcmd"),
                 {QStringLiteral("-db"), QStringLiteral("vrt"), QStringLiteral("-entry"),
                  QStringLiteral("all"), QStringLiteral("-outfmt"), QStringLiteral("%a %t")});
    QVERIFY2(listed.waitForFinished() && listed.exitCode() == 0,
             listed.readAllStandardError().constData());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\nfrom Bio import SeqIO\nfor r in "
                                 "SeqIO.parse(sys.argv[1], 'genbank'):\n    print(r.id, "
                                 "r.description)\n"),
                  gb});
    QVERIFY(python.waitForFinished() && python.exitCode() == 0);
    // Comparing the whole output checks the number of records, their order, their names and their
    // descriptions in one step.
    QCOMPARE(listed.readAllStandardOutput(), python.readAllStandardOutput());
}

// The rows vary three things: the kind that is built, the kind the main window's program searches,
// and how the tool behaves. The dialog's own list stays on protein in all of them, so a nucleotide
// build may show up in the main window and not in the dialog.
void DatabaseManagerDialogTest::mainWindowBuildRuns_data()
{
    QTest::addColumn<bool>("protein");
    QTest::addColumn<QString>("program"); // the main window's program text
    QTest::addColumn<QString>("marker");  // changes the stand-in; empty: a plain build
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("listed");   // lstDB, still showing "Protein DB"
    QTest::addColumn<QStringList>("mainList"); // the main window's database box
    QTest::addColumn<bool>("copyKept");
    QTest::addColumn<Prompter::Icon>("lastIcon");

    const QStringList none;
    const QStringList mine{QStringLiteral("myprot")};
    const QStringList finished{QStringLiteral("Finished!")};
    QTest::newRow("protein") << true << QStringLiteral("blastp") << QString() << finished << mine
                             << mine << true << Prompter::Icon::None;
    QTest::newRow("nucleotide, protein shown")
        << false << QStringLiteral("blastp") << QString() << finished << none << none << true
        << Prompter::Icon::None;
    // tblastn searches nucleotide databases, so the main window lists the new one although the
    // dialog, still on protein, does not.
    QTest::newRow("nucleotide, main window on tblastn")
        << false << QStringLiteral("tblastn") << QString() << finished << none << mine << true
        << Prompter::Icon::None;
    // A remark does not spoil the build: "Finished!" comes first, then the remark as a message of
    // its own with the information icon.
    QTest::newRow("a remark of the tool")
        << true << QStringLiteral("blastp") << QStringLiteral("note")
        << QStringList{QStringLiteral("Finished!"),
                       QStringLiteral("formatdb: built without identifier parsing")}
        << mine << mine << true << Prompter::Icon::Information;
    // The tool's error output follows the dialog's own sentence on a new line, and the copied
    // source is removed again.
    QTest::newRow("tool failed") << true << QStringLiteral("blastp") << QStringLiteral("fail")
                                 << QStringList{QStringLiteral(
                                        "The database myprot was not built.\nformatdb: makeblastdb "
                                        "failed (exit status 1): bad input")}
                                 << none << none << false << Prompter::Icon::Warning;
    // The script ends with status 0 but makes no database file. A good exit status alone must not
    // count as success.
    QTest::newRow("tool built nothing")
        << true << QStringLiteral("blastp") << QStringLiteral("nothing")
        << QStringList{QStringLiteral("The database myprot was not built.")} << none << none
        << false << Prompter::Icon::Warning;
}

void DatabaseManagerDialogTest::mainWindowBuildRuns()
{
    QFETCH(bool, protein);
    QFETCH(QString, program);
    QFETCH(QString, marker);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, mainList);
    QFETCH(bool, copyKept);
    QFETCH(Prompter::Icon, lastIcon);
    // Also a main-window test: its database box follows the build.
    Fixture f;
    f.openMainWindow();
    f.installFormatdb();
    if (!marker.isEmpty())
        QVERIFY(f.app.write(marker, QByteArray()));
    // The blank in the file name is dropped on the way to the database name: "my prot.fasta"
    // becomes "myprot", which is the name expected in every check below.
    QVERIFY(f.app.write(QStringLiteral("seqs/my prot.fasta"), ">a\nMKV\n"));
    f.setProgram(program);
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    child<QLineEdit>(dialog, "txtMFAFile")
        ->setText(f.app.path(QStringLiteral("seqs/my prot.fasta")));
    child<QRadioButton>(dialog, protein ? "optDBTypeA" : "optDBTypeN")->setChecked(true);

    // The whole dialog is disabled before the tool starts.
    bool disabledWhileRunning = false;
    // Filled in by the signal while the tool starts. If the tool never started, the flag would
    // stay false and the first check after the click would fail.
    QString line;
    connect(&f.desk.context.runner(), &ToolRunner::toolStarted, &dialog,
            [&](const QString &printable) {
                disabledWhileRunning = !dialog.isEnabled() && dialog.isBuilding();
                line = printable;
            });
    QTest::mouseClick(child<QPushButton>(dialog, "cmdNewDB"), Qt::LeftButton);

    // Nothing waits between the click and these checks, so the test relies on the click returning
    // only when the build is over.
    QVERIFY(disabledWhileRunning);
    QCOMPARE(line, protein ? QStringLiteral("bin/formatdb -i data/db/myprot -p T -o T")
                           : QStringLiteral("bin/formatdb -i data/db/myprot -p F -o T"));
    // The line above is what the dialog reports; this is what the script received. Comparing both
    // also shows that the arguments arrived separately and in order.
    QCOMPARE(f.toolArgs(),
             QStringList({QStringLiteral("-i"), QStringLiteral("data/db/myprot"),
                          QStringLiteral("-p"), protein ? QStringLiteral("T") : QStringLiteral("F"),
                          QStringLiteral("-o"), QStringLiteral("T")}));
    QCOMPARE(f.prompter.messages(), messages);
    // The icon of the last message only. Each row expects at least one message, and the comparison
    // before this one ends the test if they differ, so there is a last one to read.
    QCOMPARE(f.prompter.shown.last().icon, lastIcon);
    QVERIFY(dialog.isEnabled());
    QCOMPARE(entries(child<QListWidget>(dialog, "lstDB")), listed);
    QCOMPARE(f.mainDatabases(), mainList);
    QCOMPARE(QFile::exists(f.db(QStringLiteral("myprot"))), copyKept);
    if (copyKept)
        QCOMPARE(TestAppFolder::read(f.db(QStringLiteral("myprot"))), QByteArray(">a\nMKV\n"));
    // The catalogue of the other kind learns of a nucleotide build at once.
    if (!protein && marker.isEmpty()) {
        QCOMPARE(f.catalogue("ndb.des"), QByteArray("myprot\r\n"));
        // Switches the dialog to the nucleotide list, where the new database must appear without a
        // further refresh.
        child<QComboBox>(dialog, "cmbDBtype")->activated(1);
        QCOMPARE(entries(child<QListWidget>(dialog, "lstDB")),
                 QStringList{QStringLiteral("myprot")});
    }
    // No hidden leftovers of the build.
    QCOMPARE(QDir(f.app.paths().dbPath)
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QStringLiteral("before")),
             QStringList());
}

void DatabaseManagerDialogTest::failedBuildKeepsEarlierDatabase()
{
    // The earlier database consists of x.psq and, written next, its own copy of the sequences,
    // whose text differs from the new source so that the two can be told apart.
    Fixture f({QStringLiteral("x.psq")});
    QVERIFY(f.app.write(QStringLiteral("data/db/x"), ">earlier\nMKV\n"));
    f.installFormatdb();
    QVERIFY(f.app.write(QStringLiteral("fail"), QByteArray()));
    QVERIFY(f.app.write(QStringLiteral("seqs/x.fa"), ">later\nMKV\n"));
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    child<QLineEdit>(dialog, "txtMFAFile")->setText(f.app.path(QStringLiteral("seqs/x.fa")));
    // Yes to overwriting, so the build really begins and fails only in the tool.
    f.prompter.answers = answers({true});
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages().size(), 2);
    QVERIFY(
        f.prompter.messages().at(1).startsWith(QStringLiteral("The database x was not built.")));
    // The earlier database stays whole: its files and its own sequence copy.
    QCOMPARE(TestAppFolder::read(f.db(QStringLiteral("x"))), QByteArray(">earlier\nMKV\n"));
    // Exactly the two earlier files, hidden ones counted: neither the new copy nor anything set
    // aside during the build is left over.
    QCOMPARE(QDir(f.app.paths().dbPath).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("x"), QStringLiteral("x.psq")}));
    QCOMPARE(entries(child<QListWidget>(dialog, "lstDB")), QStringList{QStringLiteral("x")});
}

void DatabaseManagerDialogTest::copyFailureRunsNoTool()
{
    Fixture f;
    f.installFormatdb();
    QVERIFY(f.app.write(QStringLiteral("seqs/x.fa"), ">a\nMKV\n"));
    // A folder where the copy must go: it cannot be written.
    QVERIFY(QDir().mkpath(f.db(QStringLiteral("x"))));
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    child<QLineEdit>(dialog, "txtMFAFile")->setText(f.app.path(QStringLiteral("seqs/x.fa")));
    child<QPushButton>(dialog, "cmdNewDB")->click();
    // A single message: a folder called "x" does not count as an existing database, so there is no
    // overwrite question before the failure.
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY2(f.prompter.messages().first().startsWith(QStringLiteral("The copy ")),
             qPrintable(f.prompter.messages().first()));
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::Warning);
    // The script was installed and would have recorded its arguments, so an empty list means it
    // was not started.
    QVERIFY(f.toolArgs().isEmpty());
    QVERIFY(dialog.isEnabled());
}

void DatabaseManagerDialogTest::mainWindowRenameByDoubleClick()
{
    Fixture f({QStringLiteral("abc"), QStringLiteral("abc.psq"), QStringLiteral("abc.phr"),
               QStringLiteral("abc.nsq"), QStringLiteral("other.psq")});
    // Also a main-window test: its database box follows the rename.
    f.openMainWindow();
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    // The new name the prompter will give when the double-click asks for one.
    f.prompter.answers = answers({QStringLiteral("abd")});
    // A double-click as the system delivers it: a click, then the second press.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // One question for the click and double-click together: the first click alone must not start a
    // rename.
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("input"));
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("请输入新名称!"));
    // The present name is offered as the starting text.
    QCOMPARE(f.prompter.shown[0].fileName, QStringLiteral("abc"));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abd.psq"))));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abd.nsq"))));
    // The copy of the source goes with the database.
    QVERIFY(QFile::exists(f.db(QStringLiteral("abd"))));
    QVERIFY(!QFile::exists(f.db(QStringLiteral("abc"))));
    QCOMPARE(entries(list), QStringList({QStringLiteral("abd"), QStringLiteral("other")}));
    QVERIFY(!list->currentItem());
    // Checks the number and the new name but not the order, so a stale "abc" would show as a third
    // entry or in place of "other".
    QCOMPARE(f.mainDatabases().size(), 2);
    QVERIFY(f.mainDatabases().contains(QStringLiteral("abd")));
    // No current entry after the refill: the buttons do nothing.
    child<QPushButton>(dialog, "cmdModifyDB")->click();
    child<QPushButton>(dialog, "cmdDeleteDB")->click();
    QCOMPARE(f.prompter.shown.size(), 1);
}

// None of these answers may change a file or a catalogue. Cancelling and keeping the same name
// pass silently; the others give one message. The last row uses 300 letters, more than the 255
// bytes that common Linux file systems allow for a file name.
void DatabaseManagerDialogTest::renameMessages_data()
{
    // A QVariant column, because an invalid value has to stand for cancelling, which a string
    // column could not tell apart from a typed name.
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("message"); // how the one message starts; empty: none
    QTest::newRow("cancel") << QVariant() << QString();
    QTest::newRow("same name") << QVariant(QStringLiteral("abc")) << QString();
    QTest::newRow("taken") << QVariant(QStringLiteral("other")) << QStringLiteral("文件已存在!");
    QTest::newRow("leaves the folder")
        << QVariant(QStringLiteral("../abc"))
        << QStringLiteral(
               "A database name is one name: it cannot be \".\" or \"..\" or hold \"/\" or a "
               "line break.");
    QTest::newRow("dot dot")
        << QVariant(QStringLiteral(".."))
        << QStringLiteral(
               "A database name is one name: it cannot be \".\" or \"..\" or hold \"/\" or a "
               "line break.");
    // A catalogue holds one name per line, so "a\nb" would read back as two databases.
    QTest::newRow("line break")
        << QVariant(QStringLiteral("a\nb"))
        << QStringLiteral(
               "A database name is one name: it cannot be \".\" or \"..\" or hold \"/\" or a "
               "line break.");
    // Too long for the file system: the rename itself fails, and is undone.
    QTest::newRow("refused by the file system")
        << QVariant(QString(300, u'x')) << QStringLiteral("The database abc was not renamed: ");
}

void DatabaseManagerDialogTest::renameMessages()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, message);
    Fixture f({QStringLiteral("abc.psq"), QStringLiteral("abc.phr"), QStringLiteral("other.psq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    // Renaming works on the current entry, so "abc" in row 0 is clicked first.
    clickEntry(list, 0);
    f.prompter.answers = answers({answer});
    // A catalogue change that a refresh would undo shows whether one happened.
    QVERIFY(f.app.write(QStringLiteral("data/pdb.des"), "stale\r\n"));
    child<QPushButton>(dialog, "cmdModifyDB")->click();
    const QStringList shown = f.prompter.messages();
    QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abc.psq"))));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abc.phr"))));
    // A refresh would have rewritten the catalogue with "abc" and "other"; the untouched text
    // shows that none happened.
    QCOMPARE(TestAppFolder::read(f.app.paths().dataPath + QStringLiteral("pdb.des")),
             QByteArray("stale\r\n"));
}

void DatabaseManagerDialogTest::deleteCurrentOnly()
{
    Fixture f({QStringLiteral("a.psq"), QStringLiteral("b"), QStringLiteral("b.psq"),
               QStringLiteral("b.nsq"), QStringLiteral("c.psq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    // Rows a, b and c end up selected with b current: the first click takes a, Shift extends to c,
    // and the two Ctrl clicks take b out and put it back, which makes it the current entry.
    clickEntry(list, 0);
    clickEntry(list, 2, Qt::ShiftModifier);
    clickEntry(list, 1, Qt::ControlModifier);
    clickEntry(list, 1, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("b"));
    child<QPushButton>(dialog, "cmdDeleteDB")->click();
    // All three files of b are gone, its sequence copy and both kinds, while a and c stay although
    // they were selected too.
    QCOMPARE(QDir(f.app.paths().dbPath).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("a.psq"), QStringLiteral("c.psq")}));
    QCOMPARE(entries(list), QStringList({QStringLiteral("a"), QStringLiteral("c")}));
    // b.nsq was the only nucleotide database, so the other kind's catalogue must be empty now,
    // even though the dialog was showing the protein list.
    QCOMPARE(TestAppFolder::read(f.app.paths().dataPath + QStringLiteral("ndb.des")), QByteArray());
    // Deleting asks for no confirmation and reports nothing.
    QVERIFY(f.prompter.shown.isEmpty());
}

// tblastn searches nucleotide databases and blastx protein ones; with no program given the box
// falls back to protein.
void DatabaseManagerDialogTest::mainWindowRefreshFollowsProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("tblastn") << QStringLiteral("tblastn") << QStringList{QStringLiteral("n1")};
    QTest::newRow("blastx") << QStringLiteral("blastx") << QStringList{QStringLiteral("p1")};
    QTest::newRow("empty") << QString() << QStringList{QStringLiteral("p1")};
}

void DatabaseManagerDialogTest::mainWindowRefreshFollowsProgram()
{
    QFETCH(QString, program);
    // A main-window test: after a delete its database box lists the kind of its program.
    Fixture f({QStringLiteral("p1.psq"), QStringLiteral("n1.nsq"), QStringLiteral("gone.psq")});
    f.openMainWindow();
    // Set before the delete, since the refresh goes by the program text at that moment.
    f.setProgram(program);
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    // "gone" sorts before "p1", and "n1" is not in the protein list, so row 0 is the one to
    // delete.
    clickEntry(list, 0); // "gone"
    child<QPushButton>(dialog, "cmdDeleteDB")->click();
    // Compares with the "shown" column of the current row without fetching it first.
    QTEST(f.mainDatabases(), "shown");
}

void DatabaseManagerDialogTest::everyControlHasAName()
{
    Fixture f({QStringLiteral("alpha.psq")});
    DatabaseManagerDialog dialog(f.desk.context, &f.desk.parent);
    dialog.show();
    // The failure message lists the controls found without a name, so a newly added one can be
    // spotted at once.
    const QStringList unnamed = unnamedControls(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QTEST_MAIN(DatabaseManagerDialogTest)
#include "databasemanagerdialogtest.moc"
