// "Exit" ends the program and leaves temp/ in place (a program of its own: it ends the loop).
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace seqdock;

class ExitCommandTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exitKeepsTemp();
};

void ExitCommandTest::exitKeepsTemp()
{
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    {
        // The window lives in its own block, so the check below runs after its destructor as well
        // and covers everything done on the way out.
        MainWindow w(app.paths(), prompter, opener);
        w.startUp({});
        QVERIFY(app.write(QStringLiteral("temp/blastp1.htm"), "<html></html>"));
        w.show();
        // Queued so that the command runs inside exec(); a quit requested before the loop starts
        // would have no effect.
        QTimer::singleShot(
            0, &w, [&w] { w.findChild<QAction *>(QStringLiteral("mnuEndProgram"))->trigger(); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("temp/blastp1.htm"))));
}

QTEST_MAIN(ExitCommandTest)
#include "exitcommandtest.moc"
