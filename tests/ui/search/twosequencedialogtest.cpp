// TwoSequenceDialog offscreen: its controls, the program click, Enter in the program list, the
// selection check, the command line and report, and the parameter-set buttons. bl2seq is a
// small script here that records its arguments and writes the report.
#include "ui/search/twosequencedialog.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "search/bl2seqparams.h"
#include "testappfolder.h"
#include "testworkbench.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace seqdock;

namespace
{

// "&OK" on a dialog whose comparison starts; returns once it has ended.
void okAndWait(TwoSequenceDialog &d)
{
    // The spy is made before the click because the comparison may end inside onOkClicked. The
    // count is looked at first for the same reason: wait() would sit out its 30 seconds for a
    // signal that has already come.
    QSignalSpy ended(&d, &TwoSequenceDialog::comparisonEnded);
    d.onOkClicked();
    QVERIFY(ended.count() > 0 || ended.wait(30000));
}

// The arguments are written one to a line before the loop, since shift uses them up. The loop then
// finds the value after -o and the report goes there. The temp/ path is relative, so the script
// counts on being started in the application folder.
const QByteArray kFakeTool = "#!/bin/sh\n"
                             "printf '%s\\n' \"$@\" > temp/args.txt\n"
                             "while [ $# -gt 0 ]; do\n"
                             "  if [ \"$1\" = -o ]; then out=$2; fi\n"
                             "  shift\n"
                             "done\n"
                             "echo '<html>report</html>' > \"$out\"\n";

// A parameter set as the dialog stores it: twelve values, one to a line, with CRLF ends. The first
// two are the indexes of the program (0, blastp) and the matrix (1, BLOSUM62), the ninth is the
// word size, the tenth the E-value, and the last two are the filter and gap flags. The order
// matters because values are applied from the top until one is refused.
const QByteArray kDesignFile = "0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n-3\r\n1\r\n0\r\n10.0\r\n0\r\n1\r\n";

// Application folder, records, prompter and opener for the tests that create the dialog directly.
// Tests reach the parts through the short references at the end.
struct Fixture {
    // With fakeTool false no bin/bl2seq is written, so a test can leave the tool out or put its
    // own script there.
    explicit Fixture(bool fakeTool = true)
    {
        desk.startUp();
        if (fakeTool) {
            app.write(QStringLiteral("bin/bl2seq"), kFakeTool);
            // The script has to be marked executable before the system will start it.
            QFile::setPermissions(app.path(QStringLiteral("bin/bl2seq")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
        }
        // Eight records, the first two deleted: list rows and identifiers differ (row r holds
        // identifier r + 3).
        for (int i = 0; i < 8; ++i)
            desk.bench.workspace().addSequence(QByteArray("MKVLAAGIV") + QByteArray(i, 'W'),
                                               "seq " + QByteArray::number(i + 1));
        // Each call removes the row that is first at that moment, so the pair takes "seq 1" and
        // then "seq 2". Row 0 is then "seq 3" with two W at its end, and row r ends in r + 2 of
        // them.
        desk.bench.workspace().removeRows({0});
        desk.bench.workspace().removeRows({0});
    }
    void select(const QList<int> &rows) { desk.bench.selectRows(rows); }
    QByteArray file(const QString &relative) const
    {
        return TestAppFolder::read(app.path(relative));
    }

    // The desk has to stay the first member: members are initialised in the order they are
    // declared, and the three references below bind to parts of it.
    TestDesk desk;
    TestAppFolder &app = desk.app;
    ScriptedPrompter &prompter = desk.prompter;
    RecordingOpener &opener = desk.opener;
};

// A main window over the same records, for the main-window test of the comparison its
// menus start.
struct MainWindowFixture {
    // The same tool and records as in Fixture, but added and removed through the main window, so
    // the test can go through its list and menus.
    explicit MainWindowFixture(bool fakeTool = true)
    {
        w.startUp({});
        if (fakeTool) {
            app.write(QStringLiteral("bin/bl2seq"), kFakeTool);
            QFile::setPermissions(app.path(QStringLiteral("bin/bl2seq")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
        }
        // Eight records, the first two deleted: list rows and identifiers differ (row r holds
        // identifier r + 3).
        for (int i = 0; i < 8; ++i)
            w.workspace().addSequence(QByteArray("MKVLAAGIV") + QByteArray(i, 'W'),
                                      "seq " + QByteArray::number(i + 1));
        w.removeSequenceAt(0);
        w.removeSequenceAt(0);
    }
    QByteArray file(const QString &relative) const
    {
        return TestAppFolder::read(app.path(relative));
    }

    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    // Declared last because it is built from the three members above and has to be destroyed
    // before them.
    MainWindow w{app.paths(), prompter, opener};
};

// Finds a widget by object name and type. If there is none, the warning puts the missing name into
// the test output and the result is null.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

} // namespace

class TwoSequenceDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The application folder holds no parameter file here, so these are the values the dialog
    // starts with by itself: nothing chosen in either list, gap on and filter off.
    void controlsBeforeAnySet()
    {
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        QCOMPARE(d.windowTitle(), QStringLiteral("Blast2Seqs"));
        QCOMPARE(child<QComboBox>(d, "cmbP")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(d, "cmbP")->count(), 3);
        QCOMPARE(child<QComboBox>(d, "cmbM")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(d, "cmbM")->itemText(4), QStringLiteral("PAM70"));
        const QList<std::pair<const char *, const char *>> texts = {
            {"txtX", "0"}, {"txtW", "0"},  {"txtd", "0"},  {"txte", "10.0"},
            {"txtG", "0"}, {"txtEG", "0"}, {"txtq", "-3"}, {"txtr", "1"}};
        for (const auto &[name, value] : texts)
            QCOMPARE(child<QLineEdit>(d, name)->text(), QLatin1String(value));
        QCOMPARE(child<QCheckBox>(d, "chkF")->checkState(), Qt::Unchecked);
        QCOMPARE(child<QCheckBox>(d, "chkG")->checkState(), Qt::Checked);
        QCOMPARE(child<QCheckBox>(d, "chkF")->text(), QStringLiteral("Filter"));
        QCOMPARE(child<QCheckBox>(d, "chkG")->text(), QStringLiteral("Gap"));
        QVERIFY(!child<QComboBox>(d, "cmbP")->isEditable());
        QVERIFY(!child<QComboBox>(d, "cmbM")->isEditable());
        const QList<std::tuple<const char *, const char *, const char *>> buttons = {
            {"cmdOK", "&Blast", "Blast two sequences."},
            {"cmdCancle", "&Cancel", ""},
            {"cmdSave", "&Save", "save current parameters into a file."},
            {"cmdLoad", "&Load", "load parameters from a saved file."},
            {"cmdDefault", "&Default", "use default parameters!"}};
        for (const auto &[name, caption, tip] : buttons) {
            QCOMPARE(child<QPushButton>(d, name)->text(), QLatin1String(caption));
            QCOMPARE(child<QPushButton>(d, name)->toolTip(), QLatin1String(tip));
        }
        // Bold labels are collected with "[b]" after their text, so one list checks both wording
        // and font. A "Penalty:" label in plain type would not match "Penalty:[b]".
        QStringList labels;
        for (QLabel *l : d.findChildren<QLabel *>())
            labels << l->text() + (l->font().bold() ? QStringLiteral("[b]") : QString());
        for (const char *text : {"Program:", "Matrix:", "Gap X-DropOff:", "WordSize:",
                                 "Theory db Size:", "E-Value:", "Penalty:[b]", "Open Gap:",
                                 "Extension Gap:", "A nt Mismatch:", "Reward:[b]", "A nt match:"})
            QVERIFY2(labels.contains(QLatin1String(text)), text);
        // The same note stands twice, once for the mismatch box and once for the match box, so it
        // is counted instead of looked up.
        QCOMPARE(labels.count(QStringLiteral("(Blastn only)")), 2);
    }

    // Rows top to bottom as the dialog shows them; each label stands left of its control and
    // belongs to it; the check boxes show their captions left of the box.
    void rowsAndLabels()
    {
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        // Positions are compared below, so the dialog has to be on screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        auto labelOf = [&d](const QString &text) -> QLabel * {
            for (QLabel *l : d.findChildren<QLabel *>())
                if (l->text() == text)
                    return l;
            qWarning("no label %s", qPrintable(text));
            return nullptr;
        };
        // Height of a widget's centre in the dialog's own coordinates, so that widgets with
        // different parents can be compared.
        auto middle = [&d](QWidget *w) { return w->mapTo(&d, w->rect().center()).y(); };
        const QList<std::pair<const char *, const char *>> labelled = {
            {"Program:", "cmbP"},   {"Matrix:", "cmbM"},         {"Gap X-DropOff:", "txtX"},
            {"WordSize:", "txtW"},  {"Theory db Size:", "txtd"}, {"E-Value:", "txte"},
            {"Open Gap:", "txtG"},  {"Extension Gap:", "txtEG"}, {"A nt Mismatch:", "txtq"},
            {"A nt match:", "txtr"}};
        for (const auto &[text, name] : labelled) {
            QLabel *l = labelOf(QLatin1String(text));
            QWidget *box = child<QWidget>(d, name);
            // The null test comes first, so a missing label fails with its text as the message
            // instead of being dereferenced. The buddy link is what makes a label belong to its
            // box.
            QVERIFY2(l && l->buddy() == box, text);
            QVERIFY2(l->x() < box->x(), text);
            // Labels, boxes and buttons differ in height, so centres less than four pixels apart
            // count as the same row.
            QVERIFY2(qAbs(middle(l) - middle(box)) < 4, text);
        }
        // One widget per row, top to bottom, and the widgets that share each row.
        const QList<QList<QWidget *>> rows = {
            {child<QWidget>(d, "cmbP"), child<QWidget>(d, "cmbM")},
            {child<QWidget>(d, "txtX"), child<QWidget>(d, "txtW")},
            {child<QWidget>(d, "txtd"), child<QWidget>(d, "txte")},
            {labelOf(QStringLiteral("Penalty:"))},
            {child<QWidget>(d, "txtG"), child<QWidget>(d, "txtEG")},
            {child<QWidget>(d, "txtq")},
            {labelOf(QStringLiteral("Reward:"))},
            {child<QWidget>(d, "txtr")},
            {child<QWidget>(d, "chkF"), child<QWidget>(d, "chkG")},
            {child<QWidget>(d, "cmdOK"), child<QWidget>(d, "cmdCancle"),
             child<QWidget>(d, "cmdSave"), child<QWidget>(d, "cmdLoad"),
             child<QWidget>(d, "cmdDefault")}};
        // Starts above the dialog's top edge, so the first row passes. Every later row has to lie
        // lower than the one before it, and the first widget of a row sets the height for the
        // others in it.
        int above = -1;
        for (const QList<QWidget *> &row : rows) {
            const int y = middle(row.first());
            QVERIFY2(y > above, qPrintable(row.first()->objectName()));
            for (QWidget *w : row)
                QVERIFY2(qAbs(middle(w) - y) < 4, qPrintable(w->objectName()));
            above = y;
        }
        // The notes stand on the rows of the mismatch and match boxes.
        QList<int> noteRows;
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->text() == QStringLiteral("(Blastn only)"))
                noteRows << middle(l);
        // The order of findChildren need not be the order on screen, so the heights are sorted:
        // the upper note is then compared with the mismatch box and the lower one with the match
        // box.
        std::sort(noteRows.begin(), noteRows.end());
        QCOMPARE(noteRows.size(), 2);
        QVERIFY(qAbs(noteRows[0] - middle(child<QWidget>(d, "txtq"))) < 4);
        QVERIFY(qAbs(noteRows[1] - middle(child<QWidget>(d, "txtr"))) < 4);
        for (const char *name : {"chkF", "chkG"})
            QCOMPARE(child<QCheckBox>(d, name)->layoutDirection(), Qt::RightToLeft);
    }

    void openingReadsSets_data()
    {
        QTest::addColumn<QByteArray>("lastUsed"); // empty: no file
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("matrix");
        QTest::addColumn<QString>("eValue");
        // Both files exist in this row and differ in program, matrix and E-value (2, 3 and 0.5
        // against 0, 1 and 10.0), which shows that the last-used set wins.
        QTest::newRow("last-used set")
            << QByteArray("2\r\n3\r\n0\r\n0\r\n0\r\n0\r\n-3\r\n1\r\n0\r\n0.5\r\n0\r\n1\r\n") << true
            << 2 << 3 << QStringLiteral("0.5");
        QTest::newRow("no last-used: the default set")
            << QByteArray() << true << 0 << 1 << QStringLiteral("10.0");
        QTest::newRow("unreadable last-used: the default set")
            << QByteArray("folder") << true << 0 << 1 << QStringLiteral("10.0");
        QTest::newRow("neither: initial values")
            << QByteArray() << false << -1 << -1 << QStringLiteral("10.0");
        // Refused at the matrix: the program before it is applied, the rest keeps the values
        // the dialog held; the default set is not read over it.
        QTest::newRow("refused value")
            << QByteArray("1\r\n9\r\n5\r\n") << true << 1 << -1 << QStringLiteral("10.0");
    }
    void openingReadsSets()
    {
        QFETCH(QByteArray, lastUsed);
        QFETCH(bool, withDefault);
        QFETCH(int, program);
        QFETCH(int, matrix);
        QFETCH(QString, eValue);
        Fixture f;
        // The word "folder" is not file content: it asks for a directory at the path of the
        // last-used set, so that something exists there but cannot be read as a file.
        if (lastUsed == "folder")
            QVERIFY(QDir().mkpath(f.app.path(QStringLiteral("data/bl2seq.para"))));
        else if (!lastUsed.isEmpty())
            QVERIFY(f.app.write(QStringLiteral("data/bl2seq.para"), lastUsed));
        if (withDefault)
            QVERIFY(f.app.write(QStringLiteral("data/bl2seq.dftpara"), kDesignFile));
        // The files are read while the dialog is built, so they have to be in place before this
        // line.
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        QCOMPARE(d.params().program, program);
        QCOMPARE(d.params().matrix, matrix);
        QCOMPARE(d.params().eValue, eValue);
        // The mismatch box follows the program for a set read from a file as well, not just for a
        // click. In the refused row the program 1 was applied before the refusal, so the box is
        // enabled there.
        QCOMPARE(child<QLineEdit>(d, "txtq")->isEnabled(), program == 1);
        // Missing, unreadable and refused sets are all passed over without a message.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void programClick_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("blastp") << 0 << false;
        QTest::newRow("blastn") << 1 << true;
        QTest::newRow("blastx") << 2 << false;
        QTest::newRow("no choice") << -1 << false;
    }
    void programClick()
    {
        QFETCH(int, index);
        QFETCH(bool, enabled);
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        auto *programBox = child<QComboBox>(d, "cmbP");
        // Choosing blastn first enables the two boxes, so the rows that expect them greyed check a
        // real change and not merely the starting state.
        programBox->setCurrentIndex(1);
        programBox->setCurrentIndex(index);
        QCOMPARE(child<QLineEdit>(d, "txtq")->isEnabled(), enabled);
        QCOMPARE(child<QLineEdit>(d, "txtr")->isEnabled(), enabled);
        // Greyed boxes still reach the tool.
        child<QLineEdit>(d, "txtq")->setText(QStringLiteral("-4"));
        // The filter starts off, so one click turns it on and gives "-F T" below.
        child<QCheckBox>(d, "chkF")->click();
        f.select({2, 5});
        QSignalSpy started(&f.desk.context.runner(), &ToolRunner::toolStarted);
        d.onOkClicked();
        // The count is read without waiting, so toolStarted has to be emitted before onOkClicked
        // returns. Its first argument is the command line.
        QCOMPARE(started.size(), 1);
        QVERIFY(started[0][0].toString().contains(QStringLiteral(" -q -4 -r 1 -F T ")));
    }

    // Rows 2 and 5 hold identifiers 5 and 8; the lower row is the query whatever the order of
    // selecting. The report is handed to the opener and the dialog closes.
    void mainWindowComparisonFromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("menu Blast") << QStringLiteral("mnuBlast2seq");
        QTest::newRow("list pop-up menu") << QStringLiteral("mnuBlast2seq1");
    }
    void mainWindowComparisonFromTheMenu()
    {
        QFETCH(QString, item);
        MainWindowFixture f;
        // Without a stored set the dialog would open with no program or matrix chosen; this file
        // supplies the blastp and BLOSUM62 expected in the command line.
        QVERIFY(f.app.write(QStringLiteral("data/bl2seq.dftpara"), kDesignFile));
        f.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        SequenceListView *list = f.w.list();
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself.
        auto clickRow = [list](int row, Qt::KeyboardModifiers mods) {
            const QRect r = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
        };
        // The higher row is clicked first and the lower one added with Ctrl, so a query taken from
        // the order of selecting would come out as identifier 8.
        clickRow(5, Qt::NoModifier);
        clickRow(2, Qt::ControlModifier);
        QAction *menu = f.w.findChild<QAction *>(item);
        QVERIFY(menu->isEnabled());
        QSignalSpy started(&f.w.runner(), &ToolRunner::toolStarted);
        bool seen = false;
        // Has to be queued before trigger(), which does not return while the modal dialog is open.
        // The dialog's own event loop then runs this and presses the button.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TwoSequenceDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen = true;
            QTest::mouseClick(child<QPushButton>(*d, "cmdOK"), Qt::LeftButton);
        });
        menu->trigger();
        // A failed check inside the timer function leaves that function alone, so the flag tells
        // the test itself whether the dialog was found. It also fails if no dialog opened at all.
        QVERIFY(seen);
        QCOMPARE(started.size(), 1);
        // The whole line is compared, so the order of the options counts too. The file names come
        // from the identifiers and not the rows: row 2 gives temp/5.ts, row 5 gives temp/8.ts, and
        // both together name the report bl5_8.htm.
        QCOMPARE(started[0][0].toString(),
                 QStringLiteral("bin/bl2seq -i temp/5.ts -j temp/8.ts -p blastp -M BLOSUM62 -G 0 "
                                "-W 0 -d 0 -e 10.0 -X 0 -E 0 -q -3 -r 1 -F F -g T "
                                "-o temp/bl5_8.htm -T T"));
        // The query files are FASTA with CRLF line ends. Identifier 5 was added with i = 4, hence
        // the title "seq 5" and four W.
        QCOMPARE(f.file(QStringLiteral("temp/5.ts")), QByteArray(">seq 5\r\nMKVLAAGIVWWWW\r\n"));
        QCOMPARE(f.file(QStringLiteral("temp/8.ts")), QByteArray(">seq 8\r\nMKVLAAGIVWWWWWWW\r\n"));
        QCOMPARE(f.opener.opened,
                 QList<QUrl>{QUrl::fromLocalFile(f.app.path(QStringLiteral("temp/bl5_8.htm")))});
        // Nothing was changed in the dialog, so the last-used set written by the comparison equals
        // the default set byte for byte.
        QCOMPARE(f.file(QStringLiteral("data/bl2seq.para")), kDesignFile);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void enterInProgramList_data()
    {
        // The main Return key and the keypad Enter have different key codes, and the program list
        // has to react to both.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void enterInProgramList()
    {
        QFETCH(int, key);
        // No parameter file is written here, so no program is chosen in the list; Enter starts the
        // comparison all the same.
        Fixture f;
        f.select({0, 1});
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QSignalSpy started(&f.desk.context.runner(), &ToolRunner::toolStarted);
        // Enter in a text box does not start a comparison.
        QTest::keyClick(child<QLineEdit>(d, "txte"), Qt::Key(key));
        QVERIFY(d.isVisible());
        // Checked before the key goes to the program list, so the single start counted further
        // down can come from that list alone.
        QCOMPARE(started.size(), 0);
        // Made before the key press, so that an early end of the comparison is not missed.
        QSignalSpy ended(&d, &TwoSequenceDialog::comparisonEnded);
        QTest::keyClick(child<QComboBox>(d, "cmbP"), Qt::Key(key));
        QVERIFY(ended.wait(30000));
        QCOMPARE(started.size(), 1);
        // Rows 0 and 1 hold identifiers 3 and 4.
        QVERIFY(started[0][0].toString().startsWith(
            QStringLiteral("bin/bl2seq -i temp/3.ts -j temp/4.ts ")));
        QCOMPARE(f.opener.opened.size(), 1);
        QVERIFY(!d.isVisible());
    }

    // The last-used set is saved before the selection is checked.
    void selectionCheck_data()
    {
        // A comparison needs exactly two selected rows; these rows stand for none, too few and too
        // many.
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("one") << QList<int>{1};
        QTest::newRow("three") << QList<int>{0, 2, 4};
    }
    void selectionCheck()
    {
        QFETCH(QList<int>, rows);
        Fixture f;
        f.select(rows);
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        // A value other than the starting 10.0, so the saved file can be told to come from this
        // dialog.
        child<QLineEdit>(d, "txte")->setText(QStringLiteral("0.01"));
        QSignalSpy started(&f.desk.context.runner(), &ToolRunner::toolStarted);
        QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        QCOMPARE(started.size(), 0);
        QVERIFY(d.isVisible());
        QVERIFY(f.opener.opened.isEmpty());
        // The CRLF on both sides makes sure that 0.01 is a whole line of the saved set.
        QVERIFY(f.file(QStringLiteral("data/bl2seq.para")).contains("\r\n0.01\r\n"));
        // The refusal is silent: the dialog stays open, no tool starts and no message appears.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // A tool that cannot start shows no report; one that fails without writing its report
    // still has the report path shown. The dialog closes in both cases, and says nothing.
    void toolFailures_data()
    {
        QTest::addColumn<QByteArray>("tool"); // empty: no bin/bl2seq at all
        QTest::addColumn<bool>("shown");
        // An empty tool and a file without execute permission both mean that the process cannot
        // start, so no report is expected.
        QTest::newRow("tool missing") << QByteArray() << false;
        QTest::newRow("tool not executable") << QByteArray("plain text") << false;
        // This script starts but ends with status 3 and writes nothing. The opener is still given
        // the path, so neither the exit status nor the missing file holds it back.
        QTest::newRow("tool fails, no report") << QByteArray("#!/bin/sh\nexit 3\n") << true;
    }
    void toolFailures()
    {
        QFETCH(QByteArray, tool);
        QFETCH(bool, shown);
        Fixture f(false);
        if (!tool.isEmpty()) {
            QVERIFY(f.app.write(QStringLiteral("bin/bl2seq"), tool));
            // Script content is recognised by its "#!" and made executable. The "plain text" file
            // is left as written, which is what the second row is about.
            if (tool.startsWith("#!"))
                QFile::setPermissions(f.app.path(QStringLiteral("bin/bl2seq")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        }
        f.select({0, 1});
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        // The wait succeeds only if comparisonEnded is also emitted when the tool could not start.
        okAndWait(d);
        const QList<QUrl> report{QUrl::fromLocalFile(f.app.path(QStringLiteral("temp/bl3_4.htm")))};
        QCOMPARE(f.opener.opened, shown ? report : QList<QUrl>{});
        QVERIFY(!d.isVisible());
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // While bl2seq runs, a second "&Blast" starts nothing; "&Cancel" closes the dialog at once
    // and the report of the abandoned comparison is not shown, not even when the tool says
    // afterwards that it is complete.
    void cancelWhileRunning()
    {
        // The usual tool would be done too soon. The script below waits until temp/go exists, for
        // at most 200 rounds of 0.05 seconds, about 10 seconds. That is less than the 30 seconds
        // okAndWait allows, so the test ends even if the file is never made.
        Fixture f(false);
        QVERIFY(f.app.write(
            QStringLiteral("bin/bl2seq"),
            "#!/bin/sh\n"
            "n=0; while [ ! -e temp/go ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
            "echo '<html>late</html>' > temp/bl3_4.htm\n"
            "echo page\n"));
        QFile::setPermissions(f.app.path(QStringLiteral("bin/bl2seq")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        f.select({0, 1});
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        QSignalSpy started(&f.desk.context.runner(), &ToolRunner::toolStarted);
        // Starts as true so that the check below fails if the timer function never ran.
        bool wasVisibleAfterCancel = true;
        // Runs inside the wait of okAndWait, after the first comparison has started. The order
        // matters: the second "&Blast" and the "&Cancel" come while the script is still held, and
        // temp/go then lets it finish for a dialog that is already closed.
        QTimer::singleShot(50, this, [&] {
            QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "cmdCancle"), Qt::LeftButton);
            wasVisibleAfterCancel = d.isVisible();
            f.app.write(QStringLiteral("temp/go"), "");
        });
        okAndWait(d);
        // okAndWait started one comparison, and the click during the run added none.
        QCOMPARE(started.size(), 1);
        QVERIFY(!wasVisibleAfterCancel);
        // The late report does exist, so the empty opener list below means that it was held back,
        // not that there was nothing to show. It also shows that comparisonEnded came after the
        // tool had finished and not at the cancel.
        QVERIFY(QFile::exists(f.app.path(QStringLiteral("temp/bl3_4.htm"))));
        QVERIFY(f.opener.opened.isEmpty());
        QVERIFY(!d.isVisible());
    }

    void cancelSavesNothing()
    {
        Fixture f;
        f.select({0, 1});
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        // Without a change the second dialog below would show 10.0 even if cancelling had saved
        // the set.
        child<QLineEdit>(d, "txte")->setText(QStringLiteral("0.01"));
        QTest::mouseClick(child<QPushButton>(d, "cmdCancle"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QVERIFY(!QFile::exists(f.app.path(QStringLiteral("data/bl2seq.para"))));
        // A new dialog reads its values afresh, and with no file on disk it falls back to the
        // starting E-value.
        TwoSequenceDialog again(f.desk.context, f.desk.bench, &f.desk.parent);
        QCOMPARE(again.params().eValue, QStringLiteral("10.0"));
    }

    // Save under a name without ".para", load it back into a changed dialog; a grayed flag
    // from the file counts as set on the command line.
    void saveAndLoad()
    {
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        // Each value tests something a file could lose: -1 is a matrix list without a choice, the
        // E-value has blanks on both sides, and 2 is the grayed state of the filter box.
        Bl2seqParams set;
        set.program = 1;
        set.matrix = -1;
        set.eValue = QStringLiteral(" 1e-3 ");
        set.filter = 2;
        d.setParams(set);
        const QString name = f.app.path(QStringLiteral("myset"));
        // The answers are used in turn: the first for the save prompt, the second for the load
        // prompt.
        f.prompter.answers << name << name;
        QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("save"));
        QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.para"));
        // The file has exactly the name given; no ".para" is added to it.
        QVERIFY(QFile::exists(name));
        // "&Save" writes the named file and leaves the last-used set alone, which is written when
        // a comparison is asked for.
        QVERIFY(!QFile::exists(f.app.path(QStringLiteral("data/bl2seq.para"))));

        // The dialog is set back to other values, so the equality below can come from the loaded
        // file alone.
        d.setParams(Bl2seqParams{});
        QTest::mouseClick(child<QPushButton>(d, "cmdLoad"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("open"));
        QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.para"));
        QCOMPARE(d.params(), set);
        QCOMPARE(child<QCheckBox>(d, "chkF")->checkState(), Qt::PartiallyChecked);
        // Loading applies the program's effect too: program 1 is blastn, which enables the
        // mismatch box.
        QVERIFY(child<QLineEdit>(d, "txtq")->isEnabled());
        // A click leaves the grayed state for good: the user makes only on and off.
        child<QCheckBox>(d, "chkF")->click();
        child<QCheckBox>(d, "chkF")->click();
        child<QCheckBox>(d, "chkF")->click();
        // Three clicks are needed to tell. A box that still had three states would go from grayed
        // to on, to off and back to grayed, and fail here.
        QVERIFY(child<QCheckBox>(d, "chkF")->checkState() != Qt::PartiallyChecked);
        // The clicks changed the filter, so the grayed set is put back for the command line
        // checks.
        d.setParams(set);

        f.select({0, 1});
        QSignalSpy started(&f.desk.context.runner(), &ToolRunner::toolStarted);
        okAndWait(d);
        QCOMPARE(started.size(), 1);
        // No matrix choice is passed on as an empty argument, shown as two quotes; the option is
        // not left out.
        QVERIFY(started[0][0].toString().contains(QStringLiteral(" -p blastn -M \"\" ")));
        // An argument with blanks is quoted in the command line, and the blanks are not trimmed.
        QVERIFY(started[0][0].toString().contains(QStringLiteral(" -e \" 1e-3 \" ")));
        QVERIFY(started[0][0].toString().contains(QStringLiteral(" -F T -g T ")));
        // The script's own list shows what really reached the tool: the E-value with its blanks
        // but without the quotes. Seven options with their values come before -e, which puts it at
        // index 14. The empty matrix counts as well, since it was written as an empty line.
        QCOMPARE(f.file(QStringLiteral("temp/args.txt")).split('\n').mid(14, 2),
                 (QList<QByteArray>{"-e", " 1e-3 "}));
    }

    void loadCancelledOrMissing_data()
    {
        // An empty QVariant stands for a prompt that was cancelled, a string for the path the user
        // gave.
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("cancelled") << QVariant();
        QTest::newRow("missing file") << QVariant(QStringLiteral("/no/such/file.para"));
    }
    void loadCancelledOrMissing()
    {
        QFETCH(QVariant, answer);
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        // Differs from the starting 0, so a load that reset the dialog would be noticed.
        child<QLineEdit>(d, "txtW")->setText(QStringLiteral("7"));
        const Bl2seqParams before = d.params();
        f.prompter.answers << answer;
        QTest::mouseClick(child<QPushButton>(d, "cmdLoad"), Qt::LeftButton);
        QCOMPARE(d.params(), before);
        // The open prompt is the one thing shown: a file that is not there brings no message.
        QCOMPARE(f.prompter.shown.size(), 1);
    }

    void saveCancelledOrBlank_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("cancelled") << QVariant();
        // A name made of blanks alone is treated like a cancelled prompt.
        QTest::newRow("blanks") << QVariant(QStringLiteral("   "));
    }
    void saveCancelledOrBlank()
    {
        QFETCH(QVariant, answer);
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        f.prompter.answers << answer;
        QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
        // Just the save prompt was shown, so neither case counts as a failure to report.
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(!QFile::exists(f.app.path(QStringLiteral("   "))));
    }

    void saveFailureSaysSo()
    {
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        // The folder no/folder is not created, so the file cannot be opened for writing.
        f.prompter.answers << f.app.path(QStringLiteral("no/folder/x.para"));
        QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
        // The save prompt comes first and the failure message second, unlike a failed load, which
        // says nothing.
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("message"));
        QVERIFY(f.prompter.shown.last().text.startsWith(
            QStringLiteral("Can't save the parameters into ")));
    }

    void defaultButton()
    {
        Fixture f;
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        // Marks the dialog with a value that differs from the default set's 0, so the checks show
        // whether the set was applied.
        child<QLineEdit>(d, "txtW")->setText(QStringLiteral("7"));
        QTest::mouseClick(child<QPushButton>(d, "cmdDefault"), Qt::LeftButton);
        // Missing default file: said so, values kept.
        QCOMPARE(f.prompter.messages().size(), 1);
        // The failed read did not put the boxes back to their starting values.
        QCOMPARE(d.params().wordSize, QStringLiteral("7"));
        QVERIFY(f.app.write(QStringLiteral("data/bl2seq.dftpara"), kDesignFile));
        QTest::mouseClick(child<QPushButton>(d, "cmdDefault"), Qt::LeftButton);
        // messages() keeps counting over the whole test, so a total that is still 1 means that
        // this click brought no new message.
        QCOMPARE(f.prompter.messages().size(), 1);
        QCOMPARE(d.params().wordSize, QStringLiteral("0"));
        QCOMPARE(d.params().program, 0);
        QCOMPARE(d.params().matrix, 1);
        // A refused flag state stops the apply silently: the values before it are in the
        // dialog, the flags keep theirs, and the program's state is applied.
        child<QCheckBox>(d, "chkF")->setChecked(true);
        // The eleventh value, the filter state 3, is not a valid check state (0 to 2). The ten
        // values before it are applied, so the program becomes 1, the matrix 4, the word size 11
        // and the E-value 1e-3.
        QVERIFY(f.app.write(QStringLiteral("data/bl2seq.dftpara"),
                            "1\r\n4\r\n5\r\n0\r\n2\r\n0\r\n-2\r\n3\r\n11\r\n1e-3\r\n3\r\n0\r\n"));
        QTest::mouseClick(child<QPushButton>(d, "cmdDefault"), Qt::LeftButton);
        QCOMPARE(f.prompter.messages().size(), 1);
        QCOMPARE(d.params().program, 1);
        QCOMPARE(d.params().matrix, 4);
        QCOMPARE(d.params().wordSize, QStringLiteral("11"));
        QCOMPARE(d.params().eValue, QStringLiteral("1e-3"));
        // The filter was checked by hand just before, so 1 is its old value. The gap flag also
        // stays 1: the file's last value is 0, but it stands after the refused one and is not
        // reached.
        QCOMPARE(d.params().filter, 1);
        QCOMPARE(d.params().gapped, 1);
        // Program 1 is blastn. The match box is enabled although the set was refused near its end.
        QVERIFY(child<QLineEdit>(d, "txtr")->isEnabled());
    }

    // The first query file cannot be written (a folder holds its name): nothing is said, the
    // second file is skipped, the tool still runs and its report is shown.
    void queryFileFailureStillRuns()
    {
        Fixture f;
        // A directory in the place of the first query file makes writing it fail.
        QVERIFY(QDir().mkpath(f.app.path(QStringLiteral("temp/3.ts"))));
        f.select({0, 1});
        TwoSequenceDialog d(f.desk.context, f.desk.bench, &f.desk.parent);
        d.show();
        QSignalSpy started(&f.desk.context.runner(), &ToolRunner::toolStarted);
        okAndWait(d);
        QCOMPARE(started.size(), 1);
        // The second file could have been written, so its absence shows that the first failure
        // ended the writing of query files.
        QVERIFY(!QFile::exists(f.app.path(QStringLiteral("temp/4.ts"))));
        // The script does not read its input files, so it writes its report here as usual, and the
        // report is opened under the name made from identifiers 3 and 4.
        QCOMPARE(f.opener.opened,
                 QList<QUrl>{QUrl::fromLocalFile(f.app.path(QStringLiteral("temp/bl3_4.htm")))});
        QVERIFY(f.prompter.shown.isEmpty());
        QVERIFY(!d.isVisible());
    }
};

// Supplies the main function with the application object that widgets need. The include below is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TwoSequenceDialogTest)
#include "twosequencedialogtest.moc"
