// The batch dialog, driven offscreen with a stand-in bin/blastall that logs its arguments and
// writes the report it is asked for: controls, messages, notes, visit order, report names.
#include "ui/search/batchsearchdialog.h"
#include "accessiblenames.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "testworkbench.h"
#include "tools/toolrun.h"
#include "ui/main/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace seqdock;

namespace
{
// Stands in for bin/blastchunk: logs its switches as [arg] and each query of its chunk list as
// [query][report], writes the query's path as the report and says "done"; for a query whose
// path holds "bad" it writes a page and says "failed"; for one holding "slow" it first starts
// a child that sleeps (its pid in slow.pid) and waits for it. With --results it logs each
// query as [query][report] in results.log instead and writes the report's JSON result; for a
// query holding "lazy" it sleeps as for "slow" (its pid in lazy.pid). Every run first notes
// its kind and list in order.log, and its kind and CPU scheduling class in policy.log.
const QByteArray standIn = R"sh(#!/bin/sh
mode=reports
if [ "$1" = --results ]; then mode=results; shift; fi
list="$1"; shift
printf '%s %s\n' "$mode" "$(basename "$list")" >> "$PWD/order.log"
printf '%s %s\n' "$mode" "$(chrt -p $$ | sed -n 's/.*policy: //p')" >> "$PWD/policy.log"
tab=$(printf '\t')
i=0
if [ $mode = results ]; then
  while IFS="$tab" read -r in out; do
    printf '[%s][%s]\n' "$in" "$out" >> "$PWD/results.log"
    json="${out%.*}.json"
    case "$in$out" in
      *lazy*) sleep 60 & echo $! > "$PWD/lazy.pid"; printf 'half' > "$(dirname "$json")/.$(basename "$json").part"; wait;;
    esac
    printf '{"BlastOutput2":[]}\n' > "$json"
    printf 'done\t%s\n' "$i"
    i=$((i+1))
  done < "$list"
  exit 0
fi
line=$(for a in "$@"; do printf '[%s]' "$a"; done)
printf '%s\n' "$line" >> "$PWD/calls.log"
while IFS="$tab" read -r in out; do
  printf '[%s][%s]\n' "$in" "$out" >> "$PWD/queries.log"
  case "$in$out" in
    *slow*) sleep 60 & echo $! > "$PWD/slow.pid"; printf 'half' > "$(dirname "$out")/.$(basename "$out").part"; wait;;
    *bad*) printf '<html>failed</html>\n' > "$out"; printf 'failed\t%s\tbad query\n' "$i"; i=$((i+1)); continue;;
  esac
  printf '<html>%s</html>\n' "$in" > "$out"
  printf 'done\t%s\n' "$i"
  i=$((i+1))
done < "$list"
)sh";

const BatchSettings settings{QStringLiteral("blastp"), QStringLiteral("mydb"),
                             QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

struct Fixture {
    TestDesk desk;
    TestAppFolder &app = desk.app;
    ScriptedPrompter &prompter = desk.prompter;
    RecordingOpener &opener = desk.opener;
    QStringList notes;
    QList<int> selectedRows;

    Fixture()
    {
        app.write(QStringLiteral("bin/blastchunk"), standIn);
        QFile::setPermissions(app.path(QStringLiteral("bin/blastchunk")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        desk.startUp();
    }
    void add(const char *name)
    {
        desk.bench.workspace().addSequence("MKVLAAGIV", QByteArray(name));
        // Added but not selected.
        selectedRows.clear();
        desk.bench.selectRows(selectedRows);
    }
    void select(int row)
    {
        selectedRows.append(row);
        desk.bench.selectRows(selectedRows);
    }
    QStringList calls() const { return lines(QStringLiteral("calls.log")); }
    /// The queries the chunks were given, as [query][report], sorted: chunks run side by side.
    QStringList queries() const
    {
        QStringList all = lines(QStringLiteral("queries.log"));
        all.sort();
        return all;
    }
    QStringList lines(const QString &log) const
    {
        const QByteArray text = TestAppFolder::read(app.path(log));
        return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    }
    QString folder(const QString &name) const
    {
        QDir().mkpath(app.path(name));
        return app.path(name);
    }
};

template <typename T> T *child(QWidget &dlg, const char *name)
{
    T *widget = dlg.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(widget);
    return widget;
}

// Clicks the button's indicator, inside its hit area whatever the layout's width.
void choose(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void track(BatchSearchDialog &dlg, QStringList &notes)
{
    QObject::connect(&dlg, &BatchSearchDialog::noteChanged, &dlg,
                     [&notes](const QString &text) { notes.append(text); });
}

// The entries of a folder; the JSON results kept beside the reports only when asked for.
QStringList files(const QString &folder, bool withResults = false)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.sort();
    if (!withResults)
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [](const QString &n) { return n.endsWith(QLatin1String(".json")); }),
            names.end());
    return names;
}

// True while the process is alive; an ended one waiting to be reaped by its new parent
// ("Z" in its stat line) is not.
bool running(const QByteArray &pid)
{
    const QByteArray stat = TestAppFolder::read(QStringLiteral("/proc/") +
                                                QString::fromLatin1(pid) + QStringLiteral("/stat"));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) != "Z";
}

const QString openingNote = QStringLiteral("Note: Setting parameters in the Main Window.");
const QString afterNote = QStringLiteral("Note: Setting parameters in the Main Form.");
} // namespace

class BatchSearchDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initialStateAndSourceEnabling();
    void everyControlHasAName();
    void folderButtonsTakePickerResult();
    void destinationChecks_data();
    void destinationChecks();
    void sourceMessages();
    void selectedSequences();
    void filesInFolder();
    void sameReportNameLaterRunReplaces();
    void emptySourceBoxSearchesRoot();
    void cancelEndsEveryTool_data();
    void cancelEndsEveryTool();
    void resumeSkipsCompleteReports_data();
    void resumeSkipsCompleteReports();
    void resultsFollowReports_data();
    void resultsFollowReports();
    void cancelWhileResultsRun_data();
    void cancelWhileResultsRun();
    void mainWindowMenuTakesSearchBar();
};

void BatchSearchDialogTest::initialStateAndSourceEnabling()
{
    Fixture f;
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Batch Analyse"));
    QCOMPARE(child<QLabel>(dlg, "lblNote")->text(), openingNote);
    QVERIFY(child<QRadioButton>(dlg, "optSelected")->isChecked());
    QCOMPARE(child<QPushButton>(dlg, "cmdBatchBlast")->text(), QStringLiteral("&BatchBlast"));
    QCOMPARE(child<QPushButton>(dlg, "cmdCancle")->text(), QStringLiteral("&Close"));
    auto *sourceEdit = child<QLineEdit>(dlg, "txtSource");
    auto *sourceButton = child<QPushButton>(dlg, "cmdSelS");
    QVERIFY(!sourceEdit->isEnabled() && !sourceButton->isEnabled());
    QVERIFY(child<QLineEdit>(dlg, "txtDestination")->isEnabled());
    dlg.show();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    QVERIFY(sourceEdit->isEnabled() && sourceButton->isEnabled());
    // Back to the selected source: the folder controls stay enabled.
    choose(child<QRadioButton>(dlg, "optSelected"));
    QVERIFY(child<QRadioButton>(dlg, "optSelected")->isChecked());
    QVERIFY(sourceEdit->isEnabled() && sourceButton->isEnabled());
}

void BatchSearchDialogTest::folderButtonsTakePickerResult()
{
    Fixture f;
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    choose(child<QRadioButton>(dlg, "optInfolder"));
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
    QCOMPARE(f.prompter.shown.size(), 4);
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("folder"));
}

void BatchSearchDialogTest::destinationChecks_data()
{
    // "@" stands for the test's application folder.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("created");
    const QString ask = QStringLiteral("Destination folder doesn't exist,create it?");
    const QString cannot = QStringLiteral("Cann't create destination folder!");
    const QStringList select{QStringLiteral("Please select destination folder!")};
    QTest::newRow("empty") << QString() << QVariantList() << select << false;
    QTest::newRow("only blanks") << QStringLiteral("   ") << QVariantList() << select << false;
    QTest::newRow("root") << QStringLiteral("/") << QVariantList() << select << false;
    QTest::newRow("missing, No") << QStringLiteral("@/new out") << QVariantList{false}
                                 << QStringList{ask} << false;
    QTest::newRow("missing, Yes") << QStringLiteral(" @/new out ") << QVariantList{true}
                                  << QStringList{ask, QStringLiteral("No seqence are selected!")}
                                  << true;
    QTest::newRow("parent missing")
        << QStringLiteral("@/no/such") << QVariantList{true} << QStringList{ask, cannot} << false;
    QTest::newRow("a file") << QStringLiteral("@/data/afile") << QVariantList{true}
                            << QStringList{ask, cannot} << false;
}

void BatchSearchDialogTest::destinationChecks()
{
    QFETCH(QString, destination);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, created);
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("data/afile"), "x"));
    destination.replace(u'@', f.app.paths().appDir);
    for (const QVariant &a : answers)
        f.prompter.answers.enqueue(a);
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    track(dlg, f.notes);
    auto *box = child<QLineEdit>(dlg, "txtDestination");
    box->setText(destination);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.prompter.messages(), messages);
    QCOMPARE(QFileInfo(f.app.path(QStringLiteral("new out"))).isDir(), created);
    if (messages.last().startsWith(QStringLiteral("Cann't"))) {
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Critical);
        QCOMPARE(dlg.focusWidget(), box);
        QCOMPARE(box->selectedText(), destination);
    }
    // Nothing ran unless the run got as far as its source.
    QCOMPARE(f.notes.isEmpty(), !created);
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    QVERIFY(f.calls().isEmpty());
}

void BatchSearchDialogTest::sourceMessages()
{
    Fixture f;
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    track(dlg, f.notes);
    child<QLineEdit>(dlg, "txtDestination")->setText(f.folder(QStringLiteral("out")));
    f.add("abc"); // listed but not selected
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(f.app.path(QStringLiteral("missing")));
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.prompter.messages(),
             (QStringList{QStringLiteral("No seqence are selected!"),
                          QStringLiteral("The Source Folder Does Not Exist!")}));
    QCOMPARE(f.notes, (QStringList{QStringLiteral("Working..."), afterNote,
                                   QStringLiteral("Working..."), afterNote}));
    QCOMPARE(child<QLabel>(dlg, "lblNote")->text(), afterNote);
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    QVERIFY(f.calls().isEmpty());
}

void BatchSearchDialogTest::selectedSequences()
{
    Fixture f;
    for (const char *name : {"abc", "sp/P1", "def", "..", "ghi", "abc"})
        f.add(name);
    // A query file that cannot be written: a folder stands in its place.
    QVERIFY(QDir().mkpath(f.app.path(QStringLiteral("temp/5.ts"))));
    // Selected out of list order, every entry but the last.
    for (int row : {4, 0, 3, 1, 2})
        f.select(row);
    const QString out = f.folder(QStringLiteral("my out"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    track(dlg, f.notes);
    QList<bool> enabledWhileRunning;
    QObject::connect(&dlg, &BatchSearchDialog::noteChanged, &dlg, [&](const QString &) {
        enabledWhileRunning.append(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    });
    child<QLineEdit>(dlg, "txtDestination")->setText(out); // no "/" at the end
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    // The note shows the progress while the run goes on, then the closing note.
    QCOMPARE(f.notes.first(), QStringLiteral("Working..."));
    QCOMPARE(f.notes.last(), afterNote);
    QVERIFY(f.notes.size() >= 4);
    QVERIFY2(f.notes.filter(QStringLiteral("2 of 5 done, 3 failed; 0:0")).size() > 0,
             qPrintable(f.notes.join(u'|')));
    // Then the results' progress, of the queries with a report.
    QVERIFY2(f.notes.at(f.notes.size() - 2)
                 .startsWith(QStringLiteral("Results: 2 of 2 done, 0 failed; 0:0")),
             qPrintable(f.notes.at(f.notes.size() - 2)));
    // Disabled from "Working..." through the run, enabled again with the closing note.
    QCOMPARE(enabledWhileRunning.count(true), 1);
    QVERIFY(enabledWhileRunning.last());
    // One chunk line per chunk: the search switches; the queries come in its list.
    for (const QString &call : f.calls())
        QCOMPARE(call, QStringLiteral("[-p][blastp][-d][data/db/mydb][-M][BLOSUM62][-e][10.0]"
                                      "[-F][F][-T][T]"));
    QCOMPARE(f.queries(),
             (QStringList{QStringLiteral("[temp/1.ts][") + out + QStringLiteral("/abc.htm]"),
                          QStringLiteral("[temp/3.ts][") + out + QStringLiteral("/def.htm]")}));
    // Only safe names gave reports, all inside the destination.
    QCOMPARE(files(out), (QStringList{QStringLiteral("abc.htm"), QStringLiteral("def.htm")}));
    QCOMPARE(
        files(f.app.paths().appDir),
        (QStringList{QStringLiteral("bin"), QStringLiteral("calls.log"), QStringLiteral("data"),
                     QStringLiteral("my out"), QStringLiteral("order.log"),
                     QStringLiteral("policy.log"), QStringLiteral("queries.log"),
                     QStringLiteral("results.log"), QStringLiteral("temp")}));
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Finished!\n\n3 of 5 queries wrote no report.")});
    QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Information);
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
}

void BatchSearchDialogTest::filesInFolder()
{
    Fixture f;
    const QString src = f.folder(QStringLiteral("my seqs"));
    for (const char *name : {"gene 1.fa", "x.fasta", "X.FA", "x.fa.bak", "bad.fa"})
        QVERIFY(f.app.write(QStringLiteral("my seqs/") + QString::fromUtf8(name), ">q\nMKV\n"));
    QVERIFY(QDir().mkpath(src + QStringLiteral("/sub.fa")));
    const QString out = f.folder(QStringLiteral("my out"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    track(dlg, f.notes);
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(QStringLiteral("  ") + src + QStringLiteral("/ "));
    child<QLineEdit>(dlg, "txtDestination")->setText(out + u'/');
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(f.notes.first(), QStringLiteral("Working..."));
    QCOMPARE(f.notes.last(), afterNote);
    // The file goes to the tool as it is, one argument even with a blank in its path.
    QCOMPARE(f.queries(), (QStringList{QStringLiteral("[") + src + QStringLiteral("/bad.fa][") +
                                           out + QStringLiteral("/bad.htm]"),
                                       QStringLiteral("[") + src + QStringLiteral("/gene 1.fa][") +
                                           out + QStringLiteral("/gene 1.htm]"),
                                       QStringLiteral("[") + src + QStringLiteral("/x.fasta][") +
                                           out + QStringLiteral("/x.htm]")}));
    QCOMPARE(files(out), (QStringList{QStringLiteral("bad.htm"), QStringLiteral("gene 1.htm"),
                                      QStringLiteral("x.htm")}));
    // The failed tool left a page with its reason, which is not a report.
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Finished!\n\n1 of 3 queries wrote no report.")});

    // A folder without a qualifying file still finishes.
    f.prompter.shown.clear();
    child<QLineEdit>(dlg, "txtSource")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Finished!")});
}

void BatchSearchDialogTest::sameReportNameLaterRunReplaces()
{
    Fixture f;
    for (const char *name : {"abc", "def", "abc"})
        f.add(name);
    for (int row : {2, 0})
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    // Both ran, in one chunk and in list order, so the later one's report stays.
    QCOMPARE(f.lines(QStringLiteral("queries.log")),
             (QStringList{QStringLiteral("[temp/1.ts][") + out + QStringLiteral("/abc.htm]"),
                          QStringLiteral("[temp/3.ts][") + out + QStringLiteral("/abc.htm]")}));
    QCOMPARE(files(out), QStringList{QStringLiteral("abc.htm")});
    QCOMPARE(TestAppFolder::read(out + QStringLiteral("/abc.htm")), "<html>temp/3.ts</html>\n");

    // a.fa and a.txt: both run, into one a.htm; the folder's listing decides which stays.
    const QString src = f.folder(QStringLiteral("seqs"));
    for (const char *name : {"a.fa", "a.txt"})
        QVERIFY(f.app.write(QStringLiteral("seqs/") + QString::fromUtf8(name), ">q\nMKV\n"));
    QVERIFY(QFile::remove(out + QStringLiteral("/abc.htm")));
    f.prompter.shown.clear();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(src);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);
    const QStringList runs = f.lines(QStringLiteral("queries.log")).mid(2);
    QCOMPARE(runs.size(), 2);
    const QString last = runs.last().section(u']', 0, 0).mid(1); // the later query
    QCOMPARE(files(out), QStringList{QStringLiteral("a.htm")});
    QCOMPARE(TestAppFolder::read(out + QStringLiteral("/a.htm")),
             "<html>" + last.toUtf8() + "</html>\n");
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Finished!")});
}

void BatchSearchDialogTest::emptySourceBoxSearchesRoot()
{
    Fixture f;
    const QString out = f.folder(QStringLiteral("out"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    choose(child<QRadioButton>(dlg, "optInfolder"));
    child<QLineEdit>(dlg, "txtSource")->setText(QStringLiteral("  "));
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QStringList expected;
    for (const QString &name : QDir(QStringLiteral("/")).entryList(QDir::Files))
        if (batchFileQualifies(name))
            expected.append(QStringLiteral("/") + name);
    QStringList queries;
    for (const QString &run : f.queries())
        queries.append(run.section(u']', 0, 0).mid(1));
    queries.sort();
    expected.sort();
    QCOMPARE(queries, expected);
    QVERIFY(f.prompter.messages().constFirst().startsWith(QStringLiteral("Finished!")));
}

void BatchSearchDialogTest::cancelEndsEveryTool_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Cancel") << false;
    QTest::newRow("window closed") << true;
}

void BatchSearchDialogTest::cancelEndsEveryTool()
{
    QFETCH(bool, closeWindow);
    Fixture f;
    for (const char *name : {"a", "slow", "c"})
        f.add(name);
    for (int row : {0, 1, 2})
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    const QString pidFile = f.app.path(QStringLiteral("slow.pid"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    auto *cancelButton = child<QPushButton>(dlg, "cmdCancle");
    QString captionWhileRunning;
    // Once the quick queries have their reports and results (every report chunk has started)
    // and the slow one's tool runs, cancel.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
        if (!QFileInfo::exists(pidFile) || !QFileInfo::exists(out + QStringLiteral("/a.json")) ||
            !QFileInfo::exists(out + QStringLiteral("/c.json")))
            return;
        poll.stop();
        captionWhileRunning = cancelButton->text();
        if (closeWindow)
            dlg.close();
        else
            QTest::mouseClick(cancelButton, Qt::LeftButton);
    });
    poll.start(20);
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QCOMPARE(captionWhileRunning, QStringLiteral("&Cancel"));
    // The slow tool's own child was ended with it, at once.
    const QByteArray pid = TestAppFolder::read(pidFile).trimmed();
    QVERIFY(!pid.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!running(pid), 1000);
    // Only the complete reports stay; nothing half-written, hidden or not.
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("a.htm"), QStringLiteral("a.json"),
                          QStringLiteral("c.htm"), QStringLiteral("c.json")}));
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(cancelButton->text(), QStringLiteral("&Close"));
    QVERIFY(child<QPushButton>(dlg, "cmdBatchBlast")->isEnabled());
    QCOMPARE(dlg.isVisible(), !closeWindow);
    if (closeWindow)
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // The scratch folder with the chunk lists is gone.
    QCOMPARE(QDir(f.app.path(QStringLiteral("temp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
}

void BatchSearchDialogTest::resumeSkipsCompleteReports_data()
{
    QTest::addColumn<bool>("skip");
    // The queries whose results are searched: a skipped complete report without its result
    // (d) gets only that; one with its result (a) gets nothing.
    QTest::addColumn<QStringList>("results");
    QTest::newRow("Yes: skip") << true
                               << QStringList{
                                      QStringLiteral("temp/2.ts"), QStringLiteral("temp/3.ts"),
                                      QStringLiteral("temp/4.ts"), QStringLiteral("temp/5.ts")};
    QTest::newRow("No: search all")
        << false
        << QStringList{QStringLiteral("temp/1.ts"), QStringLiteral("temp/2.ts"),
                       QStringLiteral("temp/3.ts"), QStringLiteral("temp/4.ts"),
                       QStringLiteral("temp/5.ts")};
}

void BatchSearchDialogTest::resumeSkipsCompleteReports()
{
    QFETCH(bool, skip);
    QFETCH(QStringList, results);
    Fixture f;
    for (const char *name : {"a", "b", "c", "d", "e"})
        f.add(name);
    for (int row : {0, 1, 2, 3, 4})
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    using seqdock::tools::ReportKind;
    const QByteArray trailer =
        seqdock::tools::reportTrailer(ReportKind::Html, QStringLiteral("blastp -query x"),
                                      QStringLiteral("blastp: 2.12.0+"))
            .toUtf8();
    const QByteArray page = "<HTML><PRE>\nQuery= x\n</PRE></HTML>\n";
    // Complete: a and d. Not: b a page saying why its search failed, c cut off; e missing.
    QVERIFY(f.app.write(QStringLiteral("out/a.htm"), page + trailer));
    QVERIFY(
        f.app.write(QStringLiteral("out/b.htm"),
                    seqdock::tools::failurePage(QStringLiteral("blastall"),
                                                QStringLiteral("no database"), QString(), QString())
                        .toUtf8()));
    QVERIFY(f.app.write(QStringLiteral("out/c.htm"), page + trailer.left(trailer.size() / 2)));
    QVERIFY(f.app.write(QStringLiteral("out/d.htm"), page + trailer));
    QVERIFY(f.app.write(QStringLiteral("out/a.json"), "{\"kept\":1}"));
    f.prompter.answers.enqueue(skip);
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    QStringList searched;
    for (const QString &run : f.queries())
        searched.append(run.section(u']', 0, 0).mid(1));
    QCOMPARE(f.prompter.messages(),
             (QStringList{QStringLiteral("2 of the 5 queries already have a complete report in "
                                         "the destination folder.\n\nSkip them and search only "
                                         "the other 3?"),
                          skip ? QStringLiteral("Finished!\n\nSkipped 2 queries whose reports "
                                                "were complete.")
                               : QStringLiteral("Finished!")}));
    QCOMPARE(searched, skip ? (QStringList{QStringLiteral("temp/2.ts"), QStringLiteral("temp/3.ts"),
                                           QStringLiteral("temp/5.ts")})
                            : (QStringList{QStringLiteral("temp/1.ts"), QStringLiteral("temp/2.ts"),
                                           QStringLiteral("temp/3.ts"), QStringLiteral("temp/4.ts"),
                                           QStringLiteral("temp/5.ts")}));
    QCOMPARE(TestAppFolder::read(out + QStringLiteral("/a.htm")) == page + trailer, skip);
    QStringList resulted;
    for (const QString &run : f.lines(QStringLiteral("results.log")))
        resulted.append(run.section(u']', 0, 0).mid(1));
    resulted.sort();
    QCOMPARE(resulted, results);
    // A skipped report keeps its result; a report searched again gets a new one.
    QCOMPARE(TestAppFolder::read(out + QStringLiteral("/a.json")) == "{\"kept\":1}", skip);
    QCOMPARE(files(out, true).filter(QStringLiteral(".json")).size(), 5);
}

void BatchSearchDialogTest::resultsFollowReports_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("keep");
    // More chunks than cores, so that a results chunk could take a free core too early.
    QTest::newRow("one core") << QByteArray("[Batch]\nCores=1\nChunksPerCore=2\n") << true;
    QTest::newRow("two cores") << QByteArray("[Batch]\nCores=2\nChunksPerCore=2\n") << true;
    QTest::newRow("results off") << QByteArray(
                                        "[Batch]\nCores=2\nChunksPerCore=2\nKeepResults=false\n")
                                 << false;
}

void BatchSearchDialogTest::resultsFollowReports()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, keep);
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("data/seqdock.ini"), ini));
    QStringList names;
    for (const char *name : {"a", "b", "c", "d", "e", "f", "g"}) {
        f.add(name);
        names.append(QLatin1String(name));
    }
    for (int row = 0; row < names.size(); ++row)
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    track(dlg, f.notes);
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBatchBlast"), Qt::LeftButton);

    // No results chunk starts before the last report chunk has started.
    const QStringList order = f.lines(QStringLiteral("order.log"));
    const QStringList reports = order.filter(QRegularExpression(QStringLiteral("^reports ")));
    const QStringList results = order.filter(QRegularExpression(QStringLiteral("^results ")));
    QVERIFY(reports.size() >= 2);
    QCOMPARE(results.size(), keep ? reports.size() : 0);
    if (keep)
        QVERIFY2(order.indexOf(reports.last()) < order.indexOf(results.first()),
                 qPrintable(order.join(u'|')));
    // The reports at the normal priority, the results only on what is left idle.
    QCOMPARE(f.lines(QStringLiteral("policy.log")).size(), order.size());
    for (const QString &line : f.lines(QStringLiteral("policy.log")))
        QCOMPARE(line.section(u' ', 1), line.startsWith(QLatin1String("results "))
                                            ? QStringLiteral("SCHED_IDLE")
                                            : QStringLiteral("SCHED_OTHER"));
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Finished!")});
    QCOMPARE(f.notes.filter(QStringLiteral("Results: 7 of 7 done, 0 failed")).isEmpty(), !keep);
    QCOMPARE(f.notes.last(), afterNote);
    // Every report, and its result when kept.
    QStringList expected;
    for (const QString &name : std::as_const(names)) {
        expected << name + QStringLiteral(".htm");
        if (keep)
            expected << name + QStringLiteral(".json");
    }
    expected.sort();
    QCOMPARE(files(out, true), expected);
}

void BatchSearchDialogTest::cancelWhileResultsRun_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Cancel") << false;
    QTest::newRow("window closed") << true;
}

void BatchSearchDialogTest::cancelWhileResultsRun()
{
    QFETCH(bool, closeWindow);
    Fixture f;
    for (const char *name : {"a", "lazy", "c"})
        f.add(name);
    for (int row : {0, 1, 2})
        f.select(row);
    const QString out = f.folder(QStringLiteral("out"));
    const QString pidFile = f.app.path(QStringLiteral("lazy.pid"));
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    auto *cancelButton = child<QPushButton>(dlg, "cmdCancle");
    auto *searchButton = child<QPushButton>(dlg, "cmdBatchBlast");
    QString captionWhileRunning;
    bool searchEnabledWhileRunning = true;
    QStringList messagesBeforeCancel;
    // Once the reports are done and the others' results are in, cancel the slow result.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
        if (!QFileInfo::exists(pidFile) || !QFileInfo::exists(out + QStringLiteral("/a.json")) ||
            !QFileInfo::exists(out + QStringLiteral("/c.json")))
            return;
        poll.stop();
        captionWhileRunning = cancelButton->text();
        searchEnabledWhileRunning = searchButton->isEnabled();
        messagesBeforeCancel = f.prompter.messages();
        if (closeWindow)
            dlg.close();
        else
            QTest::mouseClick(cancelButton, Qt::LeftButton);
    });
    poll.start(20);
    child<QLineEdit>(dlg, "txtDestination")->setText(out);
    QTest::mouseClick(searchButton, Qt::LeftButton);

    // The reports were told done before; the results' run could still be cancelled.
    QCOMPARE(messagesBeforeCancel, QStringList{QStringLiteral("Finished!")});
    QCOMPARE(captionWhileRunning, QStringLiteral("&Cancel"));
    QVERIFY(!searchEnabledWhileRunning);
    const QByteArray pid = TestAppFolder::read(pidFile).trimmed();
    QVERIFY(!pid.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!running(pid), 1000);
    // Every report stays, and the results that were whole; no partial result.
    QCOMPARE(
        QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("a.htm"), QStringLiteral("a.json"), QStringLiteral("c.htm"),
                     QStringLiteral("c.json"), QStringLiteral("lazy.htm")}));
    QCOMPARE(f.prompter.messages(), messagesBeforeCancel);
    QCOMPARE(cancelButton->text(), QStringLiteral("&Close"));
    QVERIFY(searchButton->isEnabled());
    QCOMPARE(dlg.isVisible(), !closeWindow);
    QCOMPARE(QDir(f.app.path(QStringLiteral("temp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
}

void BatchSearchDialogTest::mainWindowMenuTakesSearchBar()
{
    // A main-window test: the menu item opens the dialog with the main window's search bar.
    struct {
        TestAppFolder app;
        ScriptedPrompter prompter;
        RecordingOpener opener;
        MainWindow w{app.paths(), prompter, opener};
    } f;
    f.w.startUp({});
    f.w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"))->setText(QStringLiteral("1e-5"));
    f.w.findChild<QPushButton *>(QStringLiteral("chkBlast_f"))->setChecked(true);
    BatchSettings seen;
    QString note;
    QTimer::singleShot(0, &f.w, [&] {
        auto *dlg = qobject_cast<BatchSearchDialog *>(QApplication::activeModalWidget());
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
    QCOMPARE(f.w.m_programArg, QStringLiteral(" -p blastp"));
    QCOMPARE(f.w.m_searchArgs, QStringLiteral(" -d data/db/ -M BLOSUM62 -e 1e-5 -F T -T T"));
}

void BatchSearchDialogTest::everyControlHasAName()
{
    Fixture f;
    BatchSearchDialog dlg(f.desk.context, f.desk.bench, settings, &f.desk.parent);
    dlg.show();
    const QStringList unnamed = unnamedControls(&dlg);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QTEST_MAIN(BatchSearchDialogTest)
#include "batchsearchdialogtest.moc"
