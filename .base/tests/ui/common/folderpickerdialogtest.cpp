// The folder picker, driven offscreen: cancel, single click, double click, "New Folder", root.
#include "ui/common/folderpickerdialog.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
// Must be the role under which the dialog stores each entry's full path; with another value
// entryFor would find nothing.
constexpr int PathRole = Qt::UserRole + 1;

// Looks an entry up by its full path, not its visible label. Null means the folder is not listed,
// which some tests expect.
QListWidgetItem *entryFor(FolderPickerDialog &dlg, const QString &path)
{
    auto *list = dlg.findChild<QListWidget *>(QStringLiteral("Dir1"));
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(PathRole).toString() == path)
            return list->item(i);
    return nullptr;
}

// Clicks at the middle of the entry's rectangle. That rectangle is in viewport coordinates, so the
// events go to the viewport and not to the list widget itself.
void clickEntry(FolderPickerDialog &dlg, const QString &path, bool twice = false)
{
    auto *list = dlg.findChild<QListWidget *>(QStringLiteral("Dir1"));
    QListWidgetItem *item = entryFor(dlg, path);
    // Ends only this helper when the entry is missing; the calling test runs on, already marked as
    // failed.
    QVERIFY2(item, qPrintable(path));
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) // the view reacts to the double click that follows a click
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void press(FolderPickerDialog &dlg, const char *button)
{
    QTest::mouseClick(dlg.findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}
} // namespace

class FolderPickerDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no test sees folders
    // made by another.
    void init();
    void startsAtCurrentFolderAndCancelEmpties();
    void singleClickReturnsHighlighted_data();
    void singleClickReturnsHighlighted();
    void doubleClickOpensFolder();
    void newFolder_data();
    void newFolder();
    void root();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder a newly opened picker is expected to show.
    QString m_cwd;
};

// Lays out two folders (alpha with inner, and beta) and one plain file, then makes their parent
// the current folder, from which the picker starts.
void FolderPickerDialogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir d(m_dir->path());
    QVERIFY(d.mkpath(QStringLiteral("alpha/inner")) && d.mkdir(QStringLiteral("beta")));
    QFile file(d.filePath(QStringLiteral("afile")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Read back instead of reusing the path of m_dir, because the system reports the current
    // folder with symbolic links resolved and the two texts could differ.
    m_cwd = QDir::currentPath();
}

// Opens the picker three times: OK without a click returns the open folder, while Cancel after a
// click and closing the window both return an empty path.
void FolderPickerDialogTest::startsAtCurrentFolderAndCancelEmpties()
{
    ScriptedPrompter prompter;
    {
        FolderPickerDialog dlg(prompter);
        dlg.show();
        QCOMPARE(dlg.openFolder(), m_cwd);
        QCOMPARE(dlg.findChild<QComboBox *>(QStringLiteral("Drive1"))->itemText(0),
                 QStringLiteral("/"));
        QVERIFY(entryFor(dlg, m_cwd + QStringLiteral("/alpha")));
        // Plain files are not listed.
        QVERIFY(!entryFor(dlg, m_cwd + QStringLiteral("/afile")));
        press(dlg, "OKButton");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.selectedFolder(), m_cwd);
    }
    {
        // A new opening forgets the earlier choice; cancel leaves it empty.
        FolderPickerDialog dlg(prompter);
        dlg.show();
        QVERIFY(dlg.selectedFolder().isEmpty());
        clickEntry(dlg, m_cwd + QStringLiteral("/beta"));
        press(dlg, "CancelButton");
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.selectedFolder().isEmpty());
    }
    {
        FolderPickerDialog dlg(prompter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.close();
        QVERIFY(dlg.selectedFolder().isEmpty());
    }
    // None of these ways out may bring up a message.
    QVERIFY(prompter.shown.isEmpty());
}

void FolderPickerDialogTest::singleClickReturnsHighlighted_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("subfolder") << QStringLiteral("/beta");
    QTest::newRow("folder above") << QStringLiteral("/..");
}

// OK returns the highlighted entry, even though the picker still shows the folder it started in.
void FolderPickerDialogTest::singleClickReturnsHighlighted()
{
    QFETCH(QString, clicked);
    // Turns the "/.." row into the parent's real path, since that is how the entry is stored:
    // /tmp/x/.. becomes /tmp.
    const QString path = QDir::cleanPath(m_cwd + clicked);
    ScriptedPrompter prompter;
    FolderPickerDialog dlg(prompter);
    dlg.show();
    clickEntry(dlg, path);
    QCOMPARE(dlg.openFolder(), m_cwd); // a single click opens nothing
    press(dlg, "OKButton");
    QCOMPARE(dlg.selectedFolder(), path);
}

// After a double click the list shows the content of alpha, so inner appears and beta is gone. OK
// then returns alpha itself, with nothing further selected.
void FolderPickerDialogTest::doubleClickOpensFolder()
{
    ScriptedPrompter prompter;
    FolderPickerDialog dlg(prompter);
    dlg.show();
    const QString alpha = m_cwd + QStringLiteral("/alpha");
    clickEntry(dlg, alpha, true);
    QCOMPARE(dlg.openFolder(), alpha);
    QVERIFY(entryFor(dlg, alpha + QStringLiteral("/inner")));
    QVERIFY(!entryFor(dlg, m_cwd + QStringLiteral("/beta")));
    press(dlg, "OKButton");
    QCOMPARE(dlg.selectedFolder(), alpha);
}

void FolderPickerDialogTest::newFolder_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("message"); // after the open folder's path; empty for none
    QTest::addColumn<QString>("made");    // relative to the open folder; empty for none
    // An invalid QVariant stands for a cancelled input and a valid empty string for OK with no
    // name; both end without a message.
    QTest::newRow("input cancelled") << QVariant() << QString() << QString();
    QTest::newRow("empty name") << QVariant(QString()) << QString() << QString();
    QTest::newRow("results") << QVariant(QStringLiteral("results")) << QString()
                             << QStringLiteral("results");
    QTest::newRow("blank in name")
        << QVariant(QStringLiteral("my results")) << QString() << QStringLiteral("my results");
    QTest::newRow("question mark is a valid name here")
        << QVariant(QStringLiteral("a?b")) << QString() << QStringLiteral("a?b");
    QTest::newRow("existing folder") << QVariant(QStringLiteral("alpha"))
                                     << QStringLiteral("Folder already exists!") << QString();
    // A plain file blocks the name just as a folder does, and gets the same message.
    QTest::newRow("existing file") << QVariant(QStringLiteral("afile"))
                                   << QStringLiteral("Folder already exists!") << QString();
    const QString error = QStringLiteral("Error, please try again!");
    // The name must be a single folder directly below the open one, so separators and the two dot
    // names are refused.
    QTest::newRow("slash") << QVariant(QStringLiteral("x/y")) << error << QString();
    QTest::newRow("climbs out") << QVariant(QStringLiteral("../escaped")) << error << QString();
    QTest::newRow("dot") << QVariant(QStringLiteral(".")) << error << QString();
    QTest::newRow("dot dot") << QVariant(QStringLiteral("..")) << error << QString();
    // 300 characters exceed the 255 bytes that common Linux file systems allow for a name.
    QTest::newRow("too long") << QVariant(QString(300, u'n')) << error << QString();
}

// The scripted answer is queued before the button is pressed, because the dialog asks for the name
// during the click. What was shown is then checked in order: the open folder's path, the input,
// and an error if one is due.
void FolderPickerDialogTest::newFolder()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, message);
    QFETCH(QString, made);
    ScriptedPrompter prompter;
    prompter.answers.enqueue(answer);
    FolderPickerDialog dlg(prompter);
    dlg.show();
    const QStringList before = QDir(m_cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    press(dlg, "cmdNewFolder");

    // Checked first so that the entries below can be indexed.
    QVERIFY(prompter.shown.size() >= 2);
    QCOMPARE(prompter.shown[0].kind, QStringLiteral("message"));
    QCOMPARE(prompter.shown[0].text, m_cwd);
    QCOMPARE(prompter.shown[1].kind, QStringLiteral("input"));
    QCOMPARE(prompter.shown[1].text, QStringLiteral("Input new folder name:"));
    QCOMPARE(prompter.shown.size(), message.isEmpty() ? 2 : 3);
    if (!message.isEmpty()) {
        QCOMPARE(prompter.shown[2].text, message);
        QCOMPARE(prompter.shown[2].icon, Prompter::Icon::None);
    }
    // Checked for every row, since a folder made outside the open one would not show in the
    // listing compared below.
    QVERIFY(!QFileInfo::exists(QDir::cleanPath(m_cwd + QStringLiteral("/../escaped"))));

    QStringList after = QDir(m_cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (made.isEmpty()) {
        QCOMPARE(after, before);
        QCOMPARE(dlg.openFolder(), m_cwd);
        return;
    }
    // If the folder were missing, this would remove nothing and the comparison would still pass;
    // the isDir() check below is what proves it was made.
    after.removeOne(made);
    QCOMPARE(after, before);
    const QString path = m_cwd + u'/' + made;
    QVERIFY(QFileInfo(path).isDir());
    // The new folder becomes the open one, so OK returns it without a click.
    QCOMPARE(dlg.openFolder(), path);
    press(dlg, "OKButton");
    QCOMPARE(dlg.selectedFolder(), path);
}

void FolderPickerDialogTest::root()
{
    // The root already ends in a slash, so joining must not add a second one, while /work needs
    // one.
    QCOMPARE(FolderPickerDialog::childPath(QStringLiteral("/"), QStringLiteral("results")),
             QStringLiteral("/results"));
    QCOMPARE(FolderPickerDialog::childPath(QStringLiteral("/work"), QStringLiteral("results")),
             QStringLiteral("/work/results"));

    ScriptedPrompter prompter;
    FolderPickerDialog dlg(prompter);
    dlg.show();
    // A folder that cannot be opened leaves the list where it was.
    QVERIFY(!dlg.setOpenFolder(m_cwd + QStringLiteral("/missing")));
    QCOMPARE(dlg.openFolder(), m_cwd);
    QVERIFY(dlg.setOpenFolder(QStringLiteral("/")));
    QCOMPARE(dlg.findChild<QComboBox *>(QStringLiteral("Drive1"))->currentText(),
             QStringLiteral("/"));
    press(dlg, "OKButton");
    QCOMPARE(dlg.selectedFolder(), QStringLiteral("/"));
}

// Widgets need a full application object, which this macro creates before running the tests.
QTEST_MAIN(FolderPickerDialogTest)
#include "folderpickerdialogtest.moc"
