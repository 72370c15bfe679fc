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
#include <QFileSystemModel>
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
        // Typed once the dialog lists its folder, into a name box alone: the file offered
        // first can leave the folder itself selected in the list when it is picked before the
        // folder is read, and the dialog would then go into the folder instead of opening.
        if (auto *model = dialog->findChild<QFileSystemModel *>()) {
            const QString folder = dialog->directory().absolutePath();
            QTest::qWaitFor([&] { return model->rowCount(model->index(folder)) > 0; }, 5000);
        }
        for (auto *view : dialog->findChildren<QAbstractItemView *>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        typedIn = true;
        waitUntilAcceptable(dialog);
        // The first Enter may only close the list of completions, as it does for a user.
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog->isVisible())
            QTest::keyClick(edit, Qt::Key_Return);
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
