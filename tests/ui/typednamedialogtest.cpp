// The program's own file dialog offscreen, reached from "SaveSeqs": a name is written exactly
// as it was typed, double quotes included.
#include "recordingopener.h"
#include "testappfolder.h"
#include "ui/frmmain.h"
#include "ui/qtprompter.h"
#include "ui/seqlistmodel.h"
#include "ui/seqlistview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TypedNameDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedNameIsWrittenAsTyped_data();
    void typedNameIsWrittenAsTyped();
};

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
    TestAppFolder app;
    QVERIFY(QDir().mkpath(app.path(QStringLiteral("sub"))));
    QtPrompter prompter;
    RecordingOpener opener;
    frmMain w(app.paths(), prompter, opener);
    w.startUp({});
    w.workspace().AddSeqToList("MKV", "a");
    w.commonDialog().setFileName(app.path(QStringLiteral("offered.fa")));
    bool typedIn = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            dialog->reject();
            return;
        }
        // Typed as a user types: into the name box of the active dialog.
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        if (!QTest::qWaitForWindowActive(dialog)) {
            dialog->reject();
            return;
        }
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        typedIn = true;
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog still open (it took the name as a folder) would hold the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    w.findChild<QAction *>(QStringLiteral("mnuSaveSeqs"))->trigger();
    poll.stop();
    QVERIFY(typedIn);
    QCOMPARE(TestAppFolder::read(app.path(written)), QByteArray(">a\r\nMKV\r\n"));
    QCOMPARE(w.commonDialog().fileName(), app.path(written));
}

QTEST_MAIN(TypedNameDialogTest)
#include "typednamedialogtest.moc"
