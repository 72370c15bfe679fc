// The program's own file dialog offscreen, reached from "SaveSeqs" and "Open": a name is taken
// exactly as it was typed, double quotes included.
#include "filedialogready.h"
#include "recordingopener.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/common/qtprompter.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace seqdock;

class TypedNameDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedNameIsWrittenAsTyped_data();
    void typedNameIsWrittenAsTyped();
    void typedNameIsOpenedAsTyped_data();
    void typedNameIsOpenedAsTyped();

private:
    struct Fixture {
        TestAppFolder app;
        QtPrompter prompter;
        RecordingOpener opener;
        MainWindow w{app.paths(), prompter, opener};
    };
    /// Runs the command; types into its file dialog as a user does and presses Enter. False
    /// when no dialog came or it had no name box.
    bool typeIn(MainWindow &w, const char *command, const QString &typed);
};

bool TypedNameDialogTest::typeIn(MainWindow &w, const char *command, const QString &typed)
{
    bool typedIn = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Typed as a user types: into the name box of the active dialog.
        QApplication::setActiveWindow(dialog);
        if (!edit || !QTest::qWaitForWindowActive(dialog)) {
            dialog->reject();
            return;
        }
        edit->setFocus();
        // The dialog reads its folder on a thread of its own and fills its list of completions
        // from it: once it has, it may put the offered name back into the box, and an Enter may
        // only close the list (as it does for a user) or take its empty choice. Type again
        // whenever the box no longer holds the typed name.
        waitUntilFolderRead(dialog);
        // The file offered first, picked before the folder was read, can leave the folder
        // itself selected in the list; Enter would then go into the folder instead of opening.
        for (auto *view : dialog->findChildren<QAbstractItemView *>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        for (int tries = 0; tries < 5 && dialog->isVisible(); ++tries) {
            if (edit->text() != typed) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, typed);
                if (!waitUntilAcceptable(dialog))
                    continue;
            }
            typedIn = true;
            QTest::keyClick(edit, Qt::Key_Return);
            // Still open after this: the next round types again or presses Enter again.
            (void)QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 300);
        }
        // A dialog still open (it did not take the name) would hold the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    w.findChild<QAction *>(QLatin1String(command))->trigger();
    return typedIn;
}

void TypedNameDialogTest::typedNameIsWrittenAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // relative to the application folder
    QTest::newRow("quote inside") << QStringLiteral("a\"b.fa") << QStringLiteral("a\"b.fa");
    QTest::newRow("quoted word") << QStringLiteral("\"x\".fa") << QStringLiteral("\"x\".fa");
    QTest::newRow("quote in a sub-folder")
        << QStringLiteral("sub/c\"d.fa") << QStringLiteral("sub/c\"d.fa");
    QTest::newRow("no quote") << QStringLiteral("plain.fa") << QStringLiteral("plain.fa");
}

void TypedNameDialogTest::typedNameIsWrittenAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Fixture f;
    QVERIFY(QDir().mkpath(f.app.path(QStringLiteral("sub"))));
    f.w.startUp({});
    f.w.workspace().addSequence("MKV", "a");
    f.w.commonDialog().setFileName(f.app.path(QStringLiteral("offered.fa")));
    QVERIFY(typeIn(f.w, "mnuSaveSeqs", typed));
    QCOMPARE(TestAppFolder::read(f.app.path(written)), QByteArray(">a\r\nMKV\r\n"));
    QCOMPARE(f.w.commonDialog().fileName(), f.app.path(written));
}

void TypedNameDialogTest::typedNameIsOpenedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("quote inside") << QStringLiteral("a\"b.fa");
    QTest::newRow("no quote") << QStringLiteral("plain.fa");
}

void TypedNameDialogTest::typedNameIsOpenedAsTyped()
{
    QFETCH(QString, typed);
    Fixture f;
    f.w.startUp({});
    QVERIFY(f.app.write(typed, ">from file\nMKV\n"));
    QVERIFY(f.app.write(QStringLiteral("b.fa"), ">the wrong file\nMKV\n"));
    f.w.commonDialog().setFileName(f.app.path(QStringLiteral("b.fa")));
    QVERIFY(typeIn(f.w, "mnuFileOpen", typed));
    QVERIFY(waitForReads(f.w));
    QCOMPARE(f.w.listModel()->rowCount(), 1);
    QCOMPARE(f.w.workspace().current()->name, QByteArray("from file"));
}

QTEST_MAIN(TypedNameDialogTest)
#include "typednamedialogtest.moc"
