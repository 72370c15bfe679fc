// The database manager window: enabling rules, messages, and the refreshes after a change.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/frmdb.h"
#include "ui/frmmain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
struct Fixture
{
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    frmMain main{app.paths(), prompter, opener};

    explicit Fixture(const QStringList &dbFiles = {})
    {
        for (const QString &f : dbFiles)
            app.write(QStringLiteral("data/db/") + f, f.toUtf8());
        main.startUp({});
    }
    QString db(const QString &file) const { return app.paths().DBPath + file; }
    QStringList mainDatabases() const
    {
        auto *box = main.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"));
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    void setProgram(const QString &text)
    {
        main.findChild<QComboBox *>(QStringLiteral("cmbBlast_p"))->setEditText(text);
    }
};

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

QQueue<QVariant> answers(const QList<QVariant> &list)
{
    QQueue<QVariant> queue;
    queue.append(list);
    return queue;
}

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
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, rect.center());
}
} // namespace

class FrmDBTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void buildEnabling_data();
    void buildEnabling();
    void renameDeleteEnabling();
    void kindList();
    void openSource();
    void buildRefusals_data();
    void buildRefusals();
    void overwriteQuestion();
    void renameByDoubleClick();
    void renameMessages_data();
    void renameMessages();
    void deleteCurrentOnly();
    void refreshFollowsProgram_data();
    void refreshFollowsProgram();
};

void FrmDBTest::opening()
{
    Fixture f({QStringLiteral("zeta.psq"), QStringLiteral("alpha.psq"), QStringLiteral("mid.psq"),
               QStringLiteral("nuc.nsq")});
    frmDB dialog(f.main);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DBManager"));
    QCOMPARE(child<QComboBox>(dialog, "cmbDBtype")->currentText(), QStringLiteral("Protein DB"));
    auto *list = child<QListWidget>(dialog, "lstDB");
    QCOMPARE(entries(list), QStringList({QStringLiteral("alpha"), QStringLiteral("mid"),
                                         QStringLiteral("zeta")}));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!list->currentItem());
    QVERIFY(child<QRadioButton>(dialog, "optDBTypeA")->isChecked());
    QVERIFY(child<QLineEdit>(dialog, "txtMFAFile")->text().isEmpty());
    for (const char *name : {"cmdNewDB", "cmdModifyDB", "cmdDeleteDB"})
        QVERIFY2(!child<QPushButton>(dialog, name)->isEnabled(), name);
    QVERIFY(child<QPushButton>(dialog, "cmdCancle")->isEnabled());
}

void FrmDBTest::buildEnabling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    QTest::newRow("a path") << QStringLiteral("/x.fa") << true;
    QTest::newRow("blanks around") << QStringLiteral("  x ") << true;
}

void FrmDBTest::buildEnabling()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Fixture f;
    frmDB dialog(f.main);
    auto *edit = child<QLineEdit>(dialog, "txtMFAFile");
    edit->setText(QStringLiteral("something"));
    edit->setText(text);
    QCOMPARE(child<QPushButton>(dialog, "cmdNewDB")->isEnabled(), enabled);
}

void FrmDBTest::renameDeleteEnabling()
{
    Fixture f({QStringLiteral("a.psq"), QStringLiteral("b.psq"), QStringLiteral("c.psq")});
    frmDB dialog(f.main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    auto *rename = child<QPushButton>(dialog, "cmdModifyDB");
    auto *remove = child<QPushButton>(dialog, "cmdDeleteDB");
    // Several selected: still disabled.
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    clickEntry(list, 2, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QVERIFY(!rename->isEnabled());
    clickEntry(list, 1);
    QVERIFY(rename->isEnabled() && remove->isEnabled());
    // Nothing disables them again: not an empty selection, not a refill.
    clickEntry(list, 1, Qt::ControlModifier);
    QVERIFY(list->selectedItems().isEmpty());
    dialog.LoadDBList(0);
    QVERIFY(rename->isEnabled() && remove->isEnabled());
    QVERIFY(!list->currentItem());
}

void FrmDBTest::kindList()
{
    Fixture f({QStringLiteral("p1.psq"), QStringLiteral("n1.nsq"), QStringLiteral("n2.nsq")});
    frmDB dialog(f.main);
    auto *kinds = child<QComboBox>(dialog, "cmbDBtype");
    kinds->activated(1);
    QCOMPARE(entries(child<QListWidget>(dialog, "lstDB")),
             QStringList({QStringLiteral("n1"), QStringLiteral("n2")}));
    // A missing catalogue is created empty and lists nothing.
    QVERIFY(QFile::remove(f.app.paths().DataPath + QStringLiteral("ndb.des")));
    dialog.LoadDBList(1);
    QVERIFY(entries(child<QListWidget>(dialog, "lstDB")).isEmpty());
    QVERIFY(QFile::exists(f.app.paths().DataPath + QStringLiteral("ndb.des")));
}

void FrmDBTest::openSource()
{
    Fixture f;
    frmDB dialog(f.main);
    f.prompter.answers = answers({QStringLiteral("/seqs/a.fa"), QVariant()});
    child<QPushButton>(dialog, "cmdSource")->click();
    QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("open"));
    QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.* (*.*)"));
    auto *edit = child<QLineEdit>(dialog, "txtMFAFile");
    QCOMPARE(edit->text(), QStringLiteral("/seqs/a.fa"));
    QVERIFY(child<QPushButton>(dialog, "cmdNewDB")->isEnabled());
    // Cancelled: the text stays; the last name is offered again.
    child<QPushButton>(dialog, "cmdSource")->click();
    QCOMPARE(f.prompter.shown.last().fileName, QStringLiteral("/seqs/a.fa"));
    QCOMPARE(edit->text(), QStringLiteral("/seqs/a.fa"));
}

void FrmDBTest::buildRefusals_data()
{
    QTest::addColumn<QString>("fileName"); // created in the app folder's "src/"; empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << QString() << QStringLiteral("/no/such.fa")
                                  << QStringLiteral("请检查数据库源文件!");
    QTest::newRow("a folder") << QString() << QStringLiteral("data")
                              << QStringLiteral("请检查数据库源文件!");
    QTest::newRow("empty name") << QStringLiteral(" .fa") << QString()
                                << QStringLiteral("The file name gives no database name: choose "
                                                  "a file whose name has letters before its "
                                                  "extension.");
    QTest::newRow("dot dot") << QStringLiteral("...fa") << QString()
                             << QStringLiteral("\"..\" cannot be a database name: rename the "
                                               "source file.");
}

void FrmDBTest::buildRefusals()
{
    QFETCH(QString, fileName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    if (!fileName.isEmpty()) {
        QVERIFY(f.app.write(QStringLiteral("src/") + fileName, ">a\nMKV\n"));
        typed = f.app.path(QStringLiteral("src/") + fileName);
    }
    frmDB dialog(f.main);
    child<QLineEdit>(dialog, "txtMFAFile")->setText(typed);
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages(), QStringList{message});
    QCOMPARE(QDir(f.app.paths().DBPath).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void FrmDBTest::overwriteQuestion()
{
    // Only a nucleotide x exists: building a protein x asks all the same.
    Fixture f({QStringLiteral("x.nsq")});
    QVERIFY(f.app.write(QStringLiteral("src/x.fa"), ">a\nMKV\n"));
    frmDB dialog(f.main);
    child<QLineEdit>(dialog, "txtMFAFile")->setText(QStringLiteral("  src/x.fa "));
    f.prompter.answers = answers({false});
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("数据库已存在,覆盖吗?")});
    QVERIFY(!QFile::exists(f.db(QStringLiteral("x"))));

    // Yes: the copy is made; no formatdb in this folder, so the run ends without a word.
    f.prompter.shown.clear();
    f.prompter.answers = answers({true});
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("数据库已存在,覆盖吗?")});
    QCOMPARE(TestAppFolder::read(f.db(QStringLiteral("x"))), QByteArray(">a\nMKV\n"));
    QVERIFY(dialog.isEnabled());

    // The copy itself as the source: a message, and the copy is left alone.
    f.prompter.shown.clear();
    f.prompter.answers = answers({true});
    child<QLineEdit>(dialog, "txtMFAFile")->setText(f.db(QStringLiteral("x")));
    child<QPushButton>(dialog, "cmdNewDB")->click();
    QCOMPARE(f.prompter.messages().size(), 2);
    QVERIFY(f.prompter.messages().at(1).startsWith(QStringLiteral("The source file is the")));
    QCOMPARE(TestAppFolder::read(f.db(QStringLiteral("x"))), QByteArray(">a\nMKV\n"));
}

void FrmDBTest::renameByDoubleClick()
{
    Fixture f({QStringLiteral("abc"), QStringLiteral("abc.psq"), QStringLiteral("abc.phr"),
               QStringLiteral("abc.nsq"), QStringLiteral("other.psq")});
    frmDB dialog(f.main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    f.prompter.answers = answers({QStringLiteral("abd")});
    // A double-click as the system delivers it: a click, then the second press.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("input"));
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("请输入新名称!"));
    QCOMPARE(f.prompter.shown[0].fileName, QStringLiteral("abc"));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abd.psq"))));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abd.nsq"))));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abc"))));
    QCOMPARE(entries(list), QStringList({QStringLiteral("abd"), QStringLiteral("other")}));
    QVERIFY(!list->currentItem());
    QCOMPARE(f.mainDatabases().size(), 2);
    QVERIFY(f.mainDatabases().contains(QStringLiteral("abd")));
    // No current entry after the refill: the buttons do nothing.
    child<QPushButton>(dialog, "cmdModifyDB")->click();
    child<QPushButton>(dialog, "cmdDeleteDB")->click();
    QCOMPARE(f.prompter.shown.size(), 1);
}

void FrmDBTest::renameMessages_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("cancel") << QVariant() << QString();
    QTest::newRow("same name") << QVariant(QStringLiteral("abc")) << QString();
    QTest::newRow("taken") << QVariant(QStringLiteral("other")) << QStringLiteral("文件已存在!");
    QTest::newRow("leaves the folder")
        << QVariant(QStringLiteral("../abc"))
        << QStringLiteral("A database name is one name: it cannot be \".\" or \"..\" or hold \"/\".");
    QTest::newRow("dot dot")
        << QVariant(QStringLiteral(".."))
        << QStringLiteral("A database name is one name: it cannot be \".\" or \"..\" or hold \"/\".");
}

void FrmDBTest::renameMessages()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, message);
    Fixture f({QStringLiteral("abc.psq"), QStringLiteral("abc.phr"), QStringLiteral("other.psq")});
    frmDB dialog(f.main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    clickEntry(list, 0);
    f.prompter.answers = answers({answer});
    // A catalogue change that a refresh would undo shows whether one happened.
    QVERIFY(f.app.write(QStringLiteral("data/pdb.des"), "stale\r\n"));
    child<QPushButton>(dialog, "cmdModifyDB")->click();
    QCOMPARE(f.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(QFile::exists(f.db(QStringLiteral("abc.psq"))));
    QVERIFY(QFile::exists(f.db(QStringLiteral("abc.phr"))));
    QCOMPARE(TestAppFolder::read(f.app.paths().DataPath + QStringLiteral("pdb.des")),
             QByteArray("stale\r\n"));
}

void FrmDBTest::deleteCurrentOnly()
{
    Fixture f({QStringLiteral("a.psq"), QStringLiteral("b"), QStringLiteral("b.psq"),
               QStringLiteral("b.nsq"), QStringLiteral("c.psq")});
    frmDB dialog(f.main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    clickEntry(list, 0);
    clickEntry(list, 2, Qt::ShiftModifier);
    clickEntry(list, 1, Qt::ControlModifier);
    clickEntry(list, 1, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("b"));
    child<QPushButton>(dialog, "cmdDeleteDB")->click();
    QCOMPARE(QDir(f.app.paths().DBPath).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("a.psq"), QStringLiteral("c.psq")}));
    QCOMPARE(entries(list), QStringList({QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(TestAppFolder::read(f.app.paths().DataPath + QStringLiteral("ndb.des")), QByteArray());
    QVERIFY(f.prompter.shown.isEmpty());
}

void FrmDBTest::refreshFollowsProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("tblastn") << QStringLiteral("tblastn") << QStringList{QStringLiteral("n1")};
    QTest::newRow("blastx") << QStringLiteral("blastx") << QStringList{QStringLiteral("p1")};
    QTest::newRow("empty") << QString() << QStringList{QStringLiteral("p1")};
}

void FrmDBTest::refreshFollowsProgram()
{
    QFETCH(QString, program);
    Fixture f({QStringLiteral("p1.psq"), QStringLiteral("n1.nsq"), QStringLiteral("gone.psq")});
    f.setProgram(program);
    frmDB dialog(f.main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = child<QListWidget>(dialog, "lstDB");
    clickEntry(list, 0); // "gone"
    child<QPushButton>(dialog, "cmdDeleteDB")->click();
    QTEST(f.mainDatabases(), "shown");
}

QTEST_MAIN(FrmDBTest)
#include "frmdbtest.moc"
