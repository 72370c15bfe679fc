// The profile HMM search dialog offscreen, with a stand-in bin/hmmsearch.sh that records its
// arguments and writes a report at its third argument.
#include "ui/databases/hmmsearchdialog.h"
#include "childwidget.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "testworkbench.h"
#include "ui/main/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace seqdock;

namespace
{

// The tests compare these three texts word for word with the status label and the prompted
// messages, so a change of wording in the dialog has to be made here too.
const QString kReady = QStringLiteral("Ready!");
const QString kWorking = QStringLiteral("It maybe takes a few minutes! Please be patient!");
const QString kEmpty = QStringLiteral("Please check your HMM file or Database!");

// Marker files: "empty" leaves an empty report, "nofile" none at all, "slow" waits a second
// first, "stall" half a minute.
const char fakeHmmsearch[] = R"(#!/bin/sh
printf '%s\n' "$@" > args.txt
[ -f stall ] && sleep 30
[ -f slow ] && sleep 1
[ -f nofile ] && exit 1
if [ -f empty ]; then : > "$3"; else echo "report of $1 against $2" > "$3"; fi
)";

// Succeeds at once and writes nothing; replacedRunShowsNothing() starts it while a stalled search
// still holds the runner.
const char fakeQuick[] = "#!/bin/sh\nexit 0\n";

// Fills a temporary application folder with database files, the fake tools and a profile, and only
// then starts the desk and names the current database. The profile's file name holds a blank on
// purpose, so that a path split or quoted wrongly shows up in the arguments.
struct Fixture {
    explicit Fixture(const QStringList &dbFiles = {QStringLiteral("globins.psq")},
                     bool withTool = true)
    {
        // The database files are empty because only their names matter here: "globins.psq" becomes
        // the database "globins", which the tool receives as data/db/globins.
        for (const QString &f : dbFiles)
            app.write(QStringLiteral("data/db/") + f, QByteArray());
        if (withTool)
            install("bin/hmmsearch.sh", fakeHmmsearch);
        install("bin/quick", fakeQuick);
        QVERIFY(app.write(QStringLiteral("profiles/my globins.hmm"), "HMMER3/f\n"));
        desk.startUp();
        // The search bar offers the first database listed.
        if (!dbFiles.isEmpty())
            desk.bench.database = QFileInfo(dbFiles.first()).completeBaseName();
        desk.parent.show();
    }
    // The owner's execute bit is set after writing because the script is started as a program, and
    // the read bit because the shell named in its first line must read it.
    void install(const char *relative, const char *script)
    {
        const QString name = QLatin1String(relative);
        QVERIFY(app.write(name, script));
        QVERIFY(QFile::setPermissions(app.path(name),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The script looks for markers by bare name, so they work only while the tool runs with the
    // application folder as its working directory. Set a marker before the search starts.
    void mark(const char *marker) { QVERIFY(app.write(QLatin1String(marker), QByteArray())); }
    QString profile() const { return app.path(QStringLiteral("profiles/my globins.hmm")); }
    QString result() const { return app.path(QStringLiteral("temp/hmmsearch.txt")); }
    // Reads back what the fake tool recorded, one argument per line, so a blank inside a path does
    // not split it. The last newline is cut first, since "a\nb\n" would otherwise give a third,
    // empty entry. A null text gives an empty list, which the tests take to mean that the tool
    // never ran.
    QStringList toolArgs() const
    {
        QString text = QString::fromUtf8(TestAppFolder::read(app.path(QStringLiteral("args.txt"))));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isNull() ? QStringList() : text.split(u'\n');
    }
    // The dialog an opening shows, as the menu item opens it.
    HmmSearchDialog *open()
    {
        return HmmSearchDialog::showFor(desk.context, desk.bench, &desk.parent);
    }

    // Declared before the references below, which bind to its members: members are initialised in
    // the order of their declaration.
    TestDesk desk;
    TestAppFolder &app = desk.app;
    ScriptedPrompter &prompter = desk.prompter;
    RecordingOpener &opener = desk.opener;
    QWidget &parent = desk.parent;
};

// Finds the dialog's widgets by object name, so renaming one in the dialog breaks these tests. The
// pointers are plain ones and must not be used once the dialog is deleted.
struct Controls {
    explicit Controls(HmmSearchDialog *d)
        : dialog(d), path(child<QLineEdit>(d, "txtHmmFile")),
          browse(child<QPushButton>(d, "Command2")), status(child<QLabel>(d, "Label2")),
          search(child<QPushButton>(d, "cmdHmmSearch")), cancel(child<QPushButton>(d, "Command3"))
    {
    }
    // Browse is left out because it stays enabled during a search and so tells nothing about one.
    bool idle() const
    {
        return search->isEnabled() && cancel->isEnabled() && status->text() == kReady;
    }
    // "&Search In Current Database"; returns once the search it starts has ended.
    void clickSearch() const
    {
        // The spy has to exist before the click, as a refused search may end within it. The count
        // is looked at first because wait() only notices a signal that arrives after it is called.
        QSignalSpy ended(dialog, &HmmSearchDialog::searchEnded);
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(ended.count() > 0 || ended.wait(30000));
    }
    HmmSearchDialog *dialog;
    QLineEdit *path;
    QPushButton *browse;
    QLabel *status;
    QPushButton *search;
    QPushButton *cancel;
};

} // namespace

// Nearly every test builds its own Fixture, types a profile path, runs one search through
// Controls::clickSearch(), and then compares the recorded arguments, prompts and opened files.
// Since each has its own folder, reports and markers do not leak from one test into the next. Qt
// Test runs the private slots and feeds a test the rows of the slot with the same name plus
// "_data".
class HmmSearchDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void mainWindowMenuShowsDialog();
    void oneInstance();
    void browse();
    void noProfile_data();
    void noProfile();
    void runningState();
    void resultOpensBrowser();
    void emptyResult_data();
    void emptyResult();
    void earlierReportStays();
    void toolMissing();
    void noDatabaseChosen();
    void twoResultsTwoWindows();
    void closedWhileRunningShowsNothing();
    void replacedRunShowsNothing();
};

void HmmSearchDialogTest::opening()
{
    Fixture f;
    HmmSearchDialog *d = f.open();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("HMM search"));
    QVERIFY(!d->isModal());
    QVERIFY(d->isVisible());
    Controls c(d);
    QVERIFY(c.path->text().isEmpty());
    QVERIFY(c.idle());
    QVERIFY(c.browse->isEnabled());
    QCOMPARE(c.search->text(), QStringLiteral("&Search In Current Database"));
    QCOMPARE(child<QLabel>(d, "Label1")->text(), QStringLiteral("Profile HMM:"));
    // The window beside it stays usable.
    QVERIFY(f.parent.isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

void HmmSearchDialogTest::mainWindowMenuShowsDialog()
{
    // A main-window test: its menu item shows the one dialog, and the window stays usable.
    TestAppFolder app;
    app.write(QStringLiteral("data/db/globins.psq"), QByteArray());
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow main{app.paths(), prompter, opener};
    main.startUp({});
    main.show();
    main.findChild<QAction *>(QStringLiteral("mnuHmmSearch"))->trigger();
    main.findChild<QAction *>(QStringLiteral("mnuHmmSearch"))->trigger();
    // Looking only among direct children also checks that the main window itself is the dialog's
    // parent. Two triggers must still give one dialog.
    const QList<HmmSearchDialog *> shown =
        main.findChildren<HmmSearchDialog *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first()->isVisible());
    QVERIFY(!shown.first()->isModal());
    QVERIFY(main.isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

void HmmSearchDialogTest::oneInstance()
{
    Fixture f;
    HmmSearchDialog *first = f.open();
    // The typed text shows that the second opening neither replaces nor clears the dialog.
    Controls(first).path->setText(QStringLiteral("kept"));
    HmmSearchDialog *again = f.open();
    QCOMPARE(again, first);
    QVERIFY(again->isVisible());
    QCOMPARE(Controls(again).path->text(), QStringLiteral("kept"));
    QCOMPARE(f.parent.findChildren<HmmSearchDialog *>().size(), 1);
    // Cancel ends it; the next opening starts afresh.
    const QPointer<HmmSearchDialog> gone(again);
    QTest::mouseClick(Controls(again).cancel, Qt::LeftButton);
    // The pointer turns null only when the dialog is really deleted, not merely hidden; the macro
    // keeps processing events until then.
    QTRY_VERIFY(!gone);
    QVERIFY(Controls(f.open()).path->text().isEmpty());
}

void HmmSearchDialogTest::browse()
{
    Fixture f;
    Controls c(f.open());
    // Answers are used up in order: the first click on Browse gets a path, the second an invalid
    // QVariant, which stands for a cancelled file prompt.
    f.prompter.answers.enqueue(f.profile());
    f.prompter.answers.enqueue(QVariant());
    QTest::mouseClick(c.browse, Qt::LeftButton);
    QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("open"));
    QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.hmm;;*.*"));
    QCOMPARE(c.path->text(), f.profile());
    // Cancelled: the text stays.
    QTest::mouseClick(c.browse, Qt::LeftButton);
    QCOMPARE(c.path->text(), f.profile());
}

void HmmSearchDialogTest::noProfile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("no such file") << QStringLiteral("/no/such.hmm");
    QTest::newRow("a folder") << QStringLiteral("data");
}

// Each row must be refused before the tool starts, with one message and the dialog left open. The
// dialog has to emit searchEnded for a refusal too, or clickSearch() would wait out its 30 seconds
// and fail.
void HmmSearchDialogTest::noProfile()
{
    QFETCH(QString, typed);
    Fixture f;
    HmmSearchDialog *d = f.open();
    Controls c(d);
    c.path->setText(typed);
    c.clickSearch();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Please select a HMM file!")});
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::None);
    QVERIFY(f.toolArgs().isEmpty());
    QVERIFY(d->isVisible() && c.idle());
}

void HmmSearchDialogTest::runningState()
{
    Fixture f;
    HmmSearchDialog *d = f.open();
    Controls c(d);
    // Blanks around the path are dropped for the check and the line.
    c.path->setText(QStringLiteral("  ") + f.profile() + QStringLiteral(" "));
    bool busy = false;
    bool othersUsable = false;
    QString status;
    QString line;
    // The busy state is over by the time clickSearch() returns, so it is copied at the moment the
    // tool starts and checked afterwards.
    connect(&f.desk.context.runner(), &ToolRunner::toolStarted, d, [&](const QString &printable) {
        busy = !c.search->isEnabled() && !c.cancel->isEnabled() && d->isSearching();
        othersUsable = c.browse->isEnabled() && c.path->isEnabled() && f.parent.isEnabled();
        status = c.status->text();
        line = printable;
    });
    c.clickSearch();
    QVERIFY(busy);
    QVERIFY(othersUsable);
    QCOMPARE(status, kWorking);
    QCOMPARE(f.toolArgs(), QStringList({f.profile(), QStringLiteral("data/db/globins"),
                                        QStringLiteral("temp/hmmsearch.txt")}));
    // The printed line puts quotes around the path because of its blank, whereas the tool itself
    // receives the path without them as a single argument.
    QCOMPARE(line, QStringLiteral("bin/hmmsearch.sh \"%1\" data/db/globins temp/hmmsearch.txt")
                       .arg(f.profile()));
}

void HmmSearchDialogTest::resultOpensBrowser()
{
    Fixture f;
    // A guarded pointer, because a successful search closes and deletes the dialog; the Controls
    // made from it are not touched after the search.
    const QPointer<HmmSearchDialog> d(f.open());
    Controls c(d);
    c.path->setText(f.profile());
    c.clickSearch();
    QCOMPARE(f.opener.openedFiles(), QStringList{f.result()});
    QVERIFY(TestAppFolder::read(f.result()).startsWith("report of "));
    QVERIFY(f.prompter.shown.isEmpty());
    // The dialog has closed; the report stays in the scratch folder.
    QTRY_VERIFY(!d);
    QVERIFY(QFile::exists(f.result()));
}

// The rows with an earlier report show that it is removed before the run: with "nofile" the tool
// writes nothing, so a leftover would otherwise be opened as the new result.
void HmmSearchDialogTest::emptyResult_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("earlierReport"); // a report of an earlier search lies there
    QTest::newRow("empty report") << QStringLiteral("empty") << false;
    QTest::newRow("empty report over an earlier one") << QStringLiteral("empty") << true;
    QTest::newRow("no report over an earlier one") << QStringLiteral("nofile") << true;
    QTest::newRow("no report") << QStringLiteral("nofile") << false;
}

void HmmSearchDialogTest::emptyResult()
{
    QFETCH(QString, marker);
    QFETCH(bool, earlierReport);
    Fixture f;
    f.mark(qPrintable(marker));
    if (earlierReport)
        QVERIFY(f.app.write(QStringLiteral("temp/hmmsearch.txt"), "an earlier report\n"));
    HmmSearchDialog *d = f.open();
    Controls c(d);
    c.path->setText(f.profile());
    // Starts as true so that the test also fails if no prompt ever appears.
    bool idleAtMessage = true;
    f.prompter.onPrompt = [&](const ScriptedPrompter::Shown &) { idleAtMessage = c.idle(); };
    c.clickSearch();
    QCOMPARE(f.prompter.messages(), QStringList{kEmpty});
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::Critical);
    // The buttons come back only after the message; then all is as before the search.
    QVERIFY(!idleAtMessage);
    QVERIFY(d->isVisible() && c.idle());
    QVERIFY(f.opener.opened.isEmpty());
    // Holds for the "empty" marker as well, where the tool did create a file: an empty report is
    // deleted, not left in the scratch folder.
    QVERIFY(!QFile::exists(f.result()));
}

void HmmSearchDialogTest::earlierReportStays()
{
    Fixture f;
    // A folder in the report's place cannot be deleted: it must not pass for a result.
    QVERIFY(QDir().mkpath(f.result()));
    HmmSearchDialog *d = f.open();
    Controls c(d);
    c.path->setText(f.profile());
    c.clickSearch();
    QCOMPARE(
        f.prompter.messages(),
        QStringList{QStringLiteral("The earlier report %1 cannot be deleted.").arg(f.result())});
    // No recorded arguments means that the old report is dealt with before the tool is started,
    // and that a failure there stops the search.
    QVERIFY(f.toolArgs().isEmpty());
    QVERIFY(f.opener.opened.isEmpty());
    QVERIFY(d->isVisible() && c.idle());
}

// When the tool cannot be started, the dialog itself prompts nothing, unlike after an empty
// report; it still emits searchEnded and goes back to idle.
void HmmSearchDialogTest::toolMissing()
{
    Fixture f({QStringLiteral("globins.psq")}, false);
    HmmSearchDialog *d = f.open();
    Controls c(d);
    c.path->setText(f.profile());
    c.clickSearch();
    QVERIFY(f.prompter.shown.isEmpty());
    QVERIFY(f.opener.opened.isEmpty());
    QVERIFY(d->isVisible() && c.idle());
}

void HmmSearchDialogTest::noDatabaseChosen()
{
    // The explicit empty list overrides the default database, so the fixture sets no current one.
    // The search is not refused: the tool gets the bare prefix "data/db/", and the marker makes it
    // leave an empty report.
    Fixture f(QStringList{});
    f.mark("empty");
    Controls c(f.open());
    c.path->setText(f.profile());
    c.clickSearch();
    QCOMPARE(f.toolArgs().value(1), QStringLiteral("data/db/"));
    QCOMPARE(f.prompter.messages(), QStringList{kEmpty});
}

// Both searches write to the same path, so the second has to clear away the first one's report and
// still hand the file to the opener again.
void HmmSearchDialogTest::twoResultsTwoWindows()
{
    Fixture f;
    for (int i = 0; i < 2; ++i) {
        Controls c(f.open());
        c.path->setText(f.profile());
        c.clickSearch();
    }
    QCOMPARE(f.opener.openedFiles(), QStringList({f.result(), f.result()}));
}

void HmmSearchDialogTest::closedWhileRunningShowsNothing()
{
    Fixture f;
    f.mark("slow");
    const QPointer<HmmSearchDialog> d(f.open());
    Controls c(d);
    c.path->setText(f.profile());
    // The zero timer puts the close off until the event loop runs again, after the start signal
    // has been handled, and the "slow" marker keeps the tool busy for a second meanwhile. The
    // closed dialog must live on until the tool ends, because clickSearch() still waits for its
    // searchEnded.
    connect(
        &f.desk.context.runner(), &ToolRunner::toolStarted, d.data(),
        [&] { QTimer::singleShot(0, d.data(), [&] { d->close(); }); }, Qt::SingleShotConnection);
    c.clickSearch();
    // The tool ran to its end and wrote its report, but no window shows it.
    QVERIFY(QFile::exists(f.result()));
    QVERIFY(f.opener.opened.isEmpty());
    QVERIFY(f.prompter.shown.isEmpty());
    QTRY_VERIFY(!d);
    // A new opening while nothing runs is a fresh dialog.
    QVERIFY(Controls(f.open()).path->text().isEmpty());
}

void HmmSearchDialogTest::replacedRunShowsNothing()
{
    Fixture f;
    f.mark("stall");
    HmmSearchDialog *d = f.open();
    Controls c(d);
    c.path->setText(f.profile());
    // Another tool started from another window during the search ends the search's tool.
    bool quickRan = false;
    // The connection is single-shot so that a start signal for bin/quick cannot launch it again.
    // The timer belongs to the parent window, not to the dialog, as the second tool comes from
    // elsewhere.
    connect(
        &f.desk.context.runner(), &ToolRunner::toolStarted, d,
        [&] {
            QTimer::singleShot(0, &f.parent, [&] {
                quickRan =
                    ranToEnd(f.desk.context.runner().runAndWait({QStringLiteral("bin/quick"), {}}));
            });
        },
        Qt::SingleShotConnection);
    c.clickSearch();
    // The search may end before the quick tool's own wait returns, hence the retrying check.
    QTRY_VERIFY(quickRan);
    // The stalled tool was ended before it wrote anything.
    QVERIFY(!QFile::exists(f.result()));
    QVERIFY(f.opener.opened.isEmpty());
    QVERIFY(f.prompter.shown.isEmpty());
    // A search cut off by another tool leaves no report, just as with "nofile", yet it must not
    // bring up the empty-result message: the dialog only returns to idle.
    QVERIFY(d->isVisible() && c.idle());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HmmSearchDialogTest)
#include "hmmsearchdialogtest.moc"
