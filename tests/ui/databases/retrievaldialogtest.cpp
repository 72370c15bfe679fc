// Retrieval by identifier and its viewer offscreen, with a stand-in bin/fastacmd that records
// its arguments and writes a prepared answer at its -o path.
#include "ui/databases/retrievaldialog.h"
#include "childwidget.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "testworkbench.h"
#include "ui/databases/fetchedsequencedialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace seqdock;

namespace
{

// The answer is the file "answer" of the application folder, copied to the -o path; without
// it the output is left empty. Marker files: "nofile" writes no output at all, "readonly"
// leaves the output read-only, "folder" puts a folder where the output belongs.
const char fakeFastacmd[] = R"(#!/bin/sh
printf '%s\n' "$@" > args.txt
out=$8
[ -f nofile ] && exit 1
if [ -f folder ]; then mkdir "$out"; exit 0; fi
if [ -f answer ]; then cp answer "$out"; else : > "$out"; fi
[ -f readonly ] && chmod 444 "$out"
exit 0
)";

struct Fixture {
    explicit Fixture(bool withTool = true)
    {
        app.write(QStringLiteral("data/db/mydb.psq"), QByteArray());
        // Without the tool the folder is otherwise the same, so a test can see what a fetch does
        // when nothing can be started.
        if (withTool) {
            app.write(QStringLiteral("bin/fastacmd"), fakeFastacmd);
            // A newly written file is not executable, and the script could not be started without
            // this bit.
            QFile::setPermissions(app.path(QStringLiteral("bin/fastacmd")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        desk.startUp();
        // This name reaches the tool as the last part of its -d argument, data/db/mydb.
        desk.bench.database = QStringLiteral("mydb");
    }
    // The script looks for the file on each run, so a test may change the answer between two
    // fetches.
    void answer(const QByteArray &bytes) { QVERIFY(app.write(QStringLiteral("answer"), bytes)); }
    // The script tests for the file's presence alone, so its content is empty. Its relative names
    // work because the tool runs in the application folder.
    void mark(const char *marker) { QVERIFY(app.write(QLatin1String(marker), QByteArray())); }
    // The arguments of the last run, or an empty list when there was none.
    QStringList toolArgs() const
    {
        QString text = QString::fromUtf8(TestAppFolder::read(app.path(QStringLiteral("args.txt"))));
        // The script ends each argument with a line break; without the chop, split() would add an
        // empty entry at the end.
        if (text.endsWith(u'\n'))
            text.chop(1);
        // A null text means that args.txt gave nothing, so the tool did not run. An empty argument
        // is different: it leaves a blank line, which split() keeps as an empty entry.
        return text.isNull() ? QStringList() : text.split(u'\n');
    }
    QString scratch() const { return app.path(QStringLiteral("temp/temseq")); }

    // Declared first because the three members below are references into it.
    TestDesk desk;
    TestAppFolder &app = desk.app;
    ScriptedPrompter &prompter = desk.prompter;
    RecordingOpener &opener = desk.opener;
};

// Runs act on the viewer once it is up (it runs its own modal loop), then closes it.
void withViewer(const std::function<void(FetchedSequenceDialog *)> &act, bool *seen)
{
    // Call this before the click that starts the fetch. It returns at once, and the zero timer
    // fires from whichever event loop runs next, in the end that of the viewer.
    QTimer::singleShot(0, [act, seen] {
        // The captures are by value because withViewer() has long returned when this runs; the
        // flag behind seen must still exist by then.
        auto *viewer = qobject_cast<FetchedSequenceDialog *>(QApplication::activeModalWidget());
        if (!viewer) {
            // Tries again on every pass of the event loop until a viewer is up, so it belongs only
            // in tests where one is expected.
            withViewer(act, seen);
            return;
        }
        *seen = true;
        act(viewer);
        // Also reached when a check inside act fails, since that returns from act alone; the modal
        // loop would otherwise stay open and the test would hang.
        QTest::mouseClick(child<QPushButton>(viewer, "Command2"), Qt::LeftButton);
    });
}

// One complete fetch. A test that expects a viewer must call withViewer() beforehand, because
// nothing else closes it.
void typeAndOk(RetrievalDialog &dialog, const QString &id)
{
    auto *box = child<QLineEdit>(&dialog, "txtIDinDB");
    // The dialog stays open after a failed fetch and may still hold the former identifier.
    box->clear();
    QTest::keyClicks(box, id);
    // Returns once the fetch has ended (and the viewer it opened has closed).
    QSignalSpy ended(&dialog, &RetrievalDialog::fetchEnded);
    QTest::mouseClick(child<QPushButton>(&dialog, "Command1"), Qt::LeftButton);
    QVERIFY(ended.wait(30000));
}

} // namespace

class RetrievalDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void viewerShowsRecord_data();
    void viewerShowsRecord();
    void identifierTrimmed_data();
    void identifierTrimmed();
    void enterRunsOk();
    void nothingFound_data();
    void nothingFound();
    void toolMissingShowsNothing();
    void scratchProblems_data();
    void scratchProblems();
    void addToListTakesRecordAsFetched();
    void copyTakesBoxAsEdited();
};

void RetrievalDialogTest::opening()
{
    Fixture f;
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Get Sequence"));
    QVERIFY(child<QLineEdit>(&dialog, "txtIDinDB")->text().isEmpty());
    // Button names repeat between the two dialogs: here Command1 is OK and Command2 is Cancel,
    // while in the viewer Command1 copies and Command2 closes.
    QCOMPARE(child<QPushButton>(&dialog, "Command1")->text(), QStringLiteral("&OK"));
    QCOMPARE(child<QPushButton>(&dialog, "Command2")->text(), QStringLiteral("&Cancel"));
}

// In every row the box starts with a ">" followed by the record's name, so shown and name change
// together.
void RetrievalDialogTest::viewerShowsRecord_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("name");

    // 63 residues on lines of 60 and 3, as the tool would break them.
    const QByteArray residues = QByteArray(60, 'M') + "\n" + "KVL\n";
    const QString shownResidues = QString(60, u'M') + QStringLiteral("\nKVL\n");
    // The leading ">lcl|" is cut to give the name, and the viewer puts a single ">" back in front.
    QTest::newRow("local identifier") << ">lcl|P12345 some protein\n" + residues
                                      << QStringLiteral(">P12345 some protein\n") + shownResidues
                                      << QByteArray("P12345 some protein");
    // The tool's phrase for a missing title is removed but the blank before it stays, so the name
    // is "P12345 " with a blank at the end.
    QTest::newRow("no definition line")
        << ">lcl|P12345 No definition line found\n" + residues
        << QStringLiteral(">P12345 \n") + shownResidues << QByteArray("P12345 ");
    // With no "lcl|" nothing is cut, so the name keeps its own ">" and the viewer shows two.
    QTest::newRow("header without lcl keeps its sign")
        << ">gi|42|sp|P1 globin\n" + residues
        << QStringLiteral(">>gi|42|sp|P1 globin\n") + shownResidues
        << QByteArray(">gi|42|sp|P1 globin");
    // The carriage returns are absent from the box and the name, yet still present in the fetched
    // residues, which are compared with the raw output.
    QTest::newRow("CR LF lines") << QByteArray(">lcl|P1 x\r\nMKV\r\nLLA\r\n")
                                 << QStringLiteral(">P1 x\nMKV\nLLA\n") << QByteArray("P1 x");
    // The first header alone is taken apart; the second record stays as it is among the residues
    // of the first.
    QTest::newRow("two records") << QByteArray(">lcl|P1 one\nMKV\n>lcl|P2 two\nAAA\n")
                                 << QStringLiteral(">P1 one\nMKV\n>lcl|P2 two\nAAA\n")
                                 << QByteArray("P1 one");
}

void RetrievalDialogTest::viewerShowsRecord()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, shown);
    QFETCH(QByteArray, name);
    Fixture f;
    f.answer(output);
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    // Without this flag the test could pass its checks on the viewer by never running them.
    bool seen = false;
    QString text;
    withViewer(
        [&](FetchedSequenceDialog *viewer) {
            QCOMPARE(viewer->windowTitle(), QStringLiteral("Sequence"));
            text = child<QPlainTextEdit>(viewer, "txtSeq")->toPlainText();
        },
        &seen);
    typeAndOk(dialog, QStringLiteral("P12345"));
    QVERIFY(seen);
    QCOMPARE(text, shown);
    QCOMPARE(dialog.fetchedSeq().name, name);
    // Everything after the first line break, byte for byte: at this stage the residues still
    // contain their line breaks, which go when the record is added to the list.
    QCOMPARE(dialog.fetchedSeq().residues, output.mid(output.indexOf('\n') + 1));
    // Closing the viewer ends the retrieval too; the scratch file is gone.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!QFile::exists(f.scratch()));
    QVERIFY(f.prompter.shown.isEmpty());
}

// Blanks are taken from the ends alone. An inner blank stays within one argument, and an empty
// identifier is still handed to the tool.
void RetrievalDialogTest::identifierTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("passed");
    QTest::newRow("plain") << QStringLiteral("P12345") << QStringLiteral("P12345");
    QTest::newRow("spaces around") << QStringLiteral("  P12345   ") << QStringLiteral("P12345");
    QTest::newRow("space inside") << QStringLiteral(" P1 P2 ") << QStringLiteral("P1 P2");
    QTest::newRow("empty") << QString() << QString();
}

void RetrievalDialogTest::identifierTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, passed);
    Fixture f;
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    // No answer is prepared, so the fetch finds nothing and no viewer has to be closed; the
    // recorded arguments are all that counts.
    typeAndOk(dialog, typed);
    QCOMPARE(f.toolArgs(),
             QStringList({QStringLiteral("-d"), QStringLiteral("data/db/mydb"),
                          QStringLiteral("-s"), passed, QStringLiteral("-l"), QStringLiteral("60"),
                          QStringLiteral("-o"), QStringLiteral("temp/temseq")}));
}

void RetrievalDialogTest::enterRunsOk()
{
    Fixture f;
    f.answer(">lcl|P1 x\nMKV\n");
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    bool seen = false;
    withViewer([](FetchedSequenceDialog *) {}, &seen);
    auto *box = child<QLineEdit>(&dialog, "txtIDinDB");
    QTest::keyClicks(box, QStringLiteral("P1"));
    QSignalSpy ended(&dialog, &RetrievalDialog::fetchEnded);
    // The key goes to the text box and not to the button, as when a user types the identifier and
    // presses Enter.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(ended.wait(30000));
    QVERIFY(seen);
    // Index 3 is the value after "-s", behind "-d" and the database path.
    QCOMPARE(f.toolArgs().at(3), QStringLiteral("P1"));
    // Closing the one viewer ended the retrieval: Enter did not also press a default button.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The tool may signal a miss by an empty file or by no file at all; the user must see the same
// message for both.
void RetrievalDialogTest::nothingFound_data()
{
    QTest::addColumn<QString>("marker"); // empty: the tool leaves an empty file
    QTest::addColumn<bool>("fileLeft");
    QTest::newRow("empty output") << QString() << true;
    QTest::newRow("no output") << QStringLiteral("nofile") << false;
}

void RetrievalDialogTest::nothingFound()
{
    QFETCH(QString, marker);
    QFETCH(bool, fileLeft);
    Fixture f;
    if (!marker.isEmpty())
        f.mark(qPrintable(marker));
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    typeAndOk(dialog, QStringLiteral("NOPE"));
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Sorry,no such a sequence in current database!")});
    // A miss is an ordinary answer, so the message has no icon, unlike the scratch file problems,
    // which carry a warning.
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::None);
    // The dialog stays for another identifier; the empty file stays in the scratch folder.
    QVERIFY(dialog.isVisible());
    QCOMPARE(QFile::exists(f.scratch()), fileLeft);
    // QFileInfo gives a size of 0 for a missing file too, so this line holds for both rows.
    QCOMPARE(QFileInfo(f.scratch()).size(), 0);

    // Another identifier that is found goes on to the viewer.
    QFile::remove(f.app.path(QStringLiteral("nofile")));
    // In the first row an empty scratch file is still lying there. It must not stop the next
    // fetch, whose answer replaces it.
    f.answer(">lcl|P1 x\nMKV\n");
    bool seen = false;
    withViewer([](FetchedSequenceDialog *) {}, &seen);
    typeAndOk(dialog, QStringLiteral("P1"));
    QVERIFY(seen);
}

// The fetch must still report its end, or typeAndOk() would time out; the dialog then stays open
// without a message.
void RetrievalDialogTest::toolMissingShowsNothing()
{
    Fixture f(false);
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    typeAndOk(dialog, QStringLiteral("P1"));
    QVERIFY(f.prompter.shown.isEmpty());
    QVERIFY(dialog.isVisible());
}

// One row leaves an output that is read-only, the other a folder in its place. Only the start of
// each message is compared, as the rest varies.
void RetrievalDialogTest::scratchProblems_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("message"); // the start of the one message
    QTest::newRow("cannot be deleted")
        << QStringLiteral("readonly") << QStringLiteral("The scratch file ");
    QTest::newRow("cannot be read")
        << QStringLiteral("folder") << QStringLiteral("The fetched entry cannot be read: ");
}

void RetrievalDialogTest::scratchProblems()
{
    QFETCH(QString, marker);
    QFETCH(QString, message);
    Fixture f;
    // Present in both rows, so a missing answer cannot be the cause; with the folder marker the
    // script leaves before it gets to the copy.
    f.answer(">lcl|P1 x\nMKV\n");
    f.mark(qPrintable(marker));
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    typeAndOk(dialog, QStringLiteral("P1"));
    // The fetch ends with a message, no viewer; the program goes on.
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY2(f.prompter.messages().first().startsWith(message),
             qPrintable(f.prompter.messages().first()));
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::Warning);
    QVERIFY(dialog.isVisible());
    // The answer was there, but an entry whose fetch ended in a problem must not reach the list.
    QCOMPARE(f.desk.bench.workspace().store().count(), 0);

    // The leftover is never taken for the next fetch's answer: that fetch stops first.
    f.prompter.shown.clear();
    // Removes the record of the first run, so that an empty toolArgs() below proves the tool was
    // not started again.
    QFile::remove(f.app.path(QStringLiteral("args.txt")));
    typeAndOk(dialog, QStringLiteral("P1"));
    QCOMPARE(f.prompter.messages().size(), 1);
    // The same message in both rows now: whatever the first fetch complained about, the second is
    // stopped by the leftover at its scratch path.
    QVERIFY(f.prompter.messages().first().startsWith(QStringLiteral("The scratch file ")));
    QVERIFY(f.toolArgs().isEmpty());
}

void RetrievalDialogTest::addToListTakesRecordAsFetched()
{
    Fixture f;
    // Lower-case letters, a line break and a final star show what adding does to residues: 60 m
    // and KV* become 63 characters in capitals on one line, with the star kept.
    f.answer(">lcl|P1 some name\n" + QByteArray(60, 'm') + "\nKV*\n");
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    bool seen = false;
    withViewer(
        [&](FetchedSequenceDialog *viewer) {
            auto *box = child<QPlainTextEdit>(viewer, "txtSeq");
            box->moveCursor(QTextCursor::End);
            // Typed into the box to show that adding ignores edits: no W may turn up in the stored
            // residues.
            QTest::keyClicks(box, QStringLiteral("WWW"));
            auto *add = child<QPushButton>(viewer, "Command3");
            QCOMPARE(add->text(), QStringLiteral("&Add To List"));
            QTest::mouseClick(add, Qt::LeftButton);
            // The second press adds the same entry again as a record of its own; duplicates are
            // not merged.
            QTest::mouseClick(add, Qt::LeftButton);
            // Both presses leave the viewer open.
            QVERIFY(viewer->isVisible());
        },
        &seen);
    typeAndOk(dialog, QStringLiteral("P1"));
    QVERIFY(seen);
    const SequenceStore &store = f.desk.bench.workspace().store();
    QCOMPARE(store.count(), 2);
    for (qint32 id : {1, 2}) {
        QCOMPARE(store.find(id)->name, QByteArray("P1 some name"));
        QCOMPARE(store.find(id)->residues, QByteArray(60, 'M') + "KV*");
    }
    // The record added last is the current one.
    QCOMPARE(f.desk.bench.workspace().currentId(), 2);
}

void RetrievalDialogTest::copyTakesBoxAsEdited()
{
    Fixture f;
    f.answer(">lcl|P1 x\nMKV\n");
    RetrievalDialog dialog(f.desk.context, f.desk.bench, &f.desk.parent);
    dialog.show();
    bool seen = false;
    withViewer(
        [&](FetchedSequenceDialog *viewer) {
            // A known text goes in first, so content left from elsewhere cannot pass for the copy,
            // and a button that does nothing is noticed.
            QApplication::clipboard()->setText(QStringLiteral("earlier"));
            auto *box = child<QPlainTextEdit>(viewer, "txtSeq");
            box->moveCursor(QTextCursor::End);
            // The shown text ends with a line break, so the typed word lands on a line of its own
            // after MKV.
            QTest::keyClicks(box, QStringLiteral("edited"));
            QTest::mouseClick(child<QPushButton>(viewer, "Command1"), Qt::LeftButton);
            QVERIFY(viewer->isVisible());
        },
        &seen);
    typeAndOk(dialog, QStringLiteral("P1"));
    QVERIFY(seen);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(">P1 x\nMKV\nedited"));
    // Copying leaves the list alone; a record gets there through the viewer's add button.
    QCOMPARE(f.desk.bench.workspace().store().count(), 0);
}

QTEST_MAIN(RetrievalDialogTest)
#include "retrievaldialogtest.moc"
