// The sequence editor offscreen: its two modes, typing and "&OK", "&Reset", "&Modify", Enter in
// the name box, and the list entry renamed in place.
#include "ui/main/sequenceeditor.h"
#include "childwidget.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/common/sequenceview.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace seqdock;

namespace
{
// Members are built in the order they are declared and destroyed in reverse, so the folder, the
// prompter and the opener exist before the window that is handed them and outlive it. Keep w last.
struct Fixture {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w{app.paths(), prompter, opener};
    // Starting the window here means every test body begins with a workspace and a list model that
    // are ready for use.
    Fixture() { w.startUp({}); }
};

// Types text as keys; each "\n" is the Enter key, a line break in a multi-line box.
void type(QWidget *box, const QString &text)
{
    // A text with n line breaks splits into n + 1 pieces, so Enter is pressed before every piece
    // but the first: "mkv\nlla" becomes m, k, v, Enter, l, l, a.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        // An empty piece sends no key. ">\n" therefore types ">" and one Enter, and an empty text
        // leaves the box untouched.
        QTest::keyClicks(box, lines[i]);
    }
}

// Returns the captions of all push buttons from left to right, with "(hidden)" before those not on
// screen, so one list comparison covers order, captions and visibility.
QStringList visibleButtons(QWidget &dialog)
{
    // findChildren follows the object tree, whose order need not be the order on screen, so the
    // buttons are sorted by x. That coordinate is relative to the parent widget, so the order
    // means something only for buttons with the same parent.
    QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList out;
    // isVisible() is false for every child of a dialog that is not shown itself, so the dialog
    // must be on screen before this is called.
    for (QPushButton *b : buttons)
        out.append((b->isVisible() ? QString() : QStringLiteral("(hidden)")) + b->text());
    return out;
}

using Records = QList<QPair<QByteArray, QByteArray>>; // name, residues

// Reads the records back in list order, with names as raw bytes, so that a test can compare the
// whole workspace with a literal.
Records records(MainWindow &w)
{
    Records out;
    for (int row = 0; row < w.listModel()->rowCount(); ++row) {
        // The row gives an identifier and the store gives its record, so the result depends on
        // both the list's order and the stored contents. The lookup result is used without a
        // check, so every listed identifier must still be in the store.
        const RecordView r = w.workspace().store().find(w.listModel()->idAt(row));
        out.append({r->name, r->residues});
    }
    return out;
}
} // namespace

// Qt Test runs a slot once for each row that its "_data" partner adds, and a slot without a
// partner once. The class has no data members: each run builds its own Fixture, so rows do not
// build on one another.
class SequenceEditorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void addTyped_data();
    void addTyped();
    void enterInNameBoxAddsAgain();
    void resetEmptiesBoxes();
    void modify_data();
    void modify();
    void modifyKeepsNameBytesLeftAlone();
    void longSequenceRoundTrip_data();
    void longSequenceRoundTrip();
    void doubleClickThenMenu();
    void nothingToModify();
};

// Both rows name the same five buttons in the same order. What is hidden in one mode is shown in
// the other, so exactly one of the two rows has each button on screen.
void SequenceEditorTest::layout_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("new") << false
                         << QStringList{QStringLiteral("&OK"), QStringLiteral("(hidden)&Modify"),
                                        QStringLiteral("&Reset"), QStringLiteral("(hidden)Cancel"),
                                        QStringLiteral("&Close")};
    QTest::newRow("modify") << true
                            << QStringList{QStringLiteral("(hidden)&OK"), QStringLiteral("&Modify"),
                                           QStringLiteral("(hidden)&Reset"),
                                           QStringLiteral("Cancel"),
                                           QStringLiteral("(hidden)&Close")};
}

void SequenceEditorTest::layout()
{
    QFETCH(bool, modify);
    Fixture f;
    // The record is added in both modes. In the "new" row it shows that the editor starts empty
    // even though there is a sequence it could have loaded.
    f.w.workspace().addSequence("mkv", "first one");
    SequenceEditor editor(f.w.prompter(), f.w.workspace(),
                          modify ? EditorMode::Modify : EditorMode::New, &f.w);
    // The button and focus checks below need a dialog that is really on screen.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Sequence"));
    // Hidden buttons keep their places, so the shown ones stand where they always do.
    QTEST(visibleButtons(editor), "buttons");
    auto *box = child<QPlainTextEdit>(editor, "txtSequence");
    auto *name = child<QLineEdit>(editor, "txtSeqName");
    // The sequence went in as "mkv" and is expected as "MKV", because residues are stored in upper
    // case.
    QCOMPARE(box->toPlainText(), modify ? QStringLiteral("MKV") : QString());
    QCOMPARE(name->text(), modify ? QStringLiteral("first one") : QString());
    // focusWidget() names the child that has or would get the focus within this dialog, so the
    // check does not depend on the dialog being the active window.
    QCOMPARE(editor.focusWidget(), box);
}

void SequenceEditorTest::addTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nameBox");
    QTest::addColumn<QString>("message"); // empty: none
    // The whole contents of the workspace after the click, not just the newest record: the fixture
    // starts without sequences.
    QTest::addColumn<Records>("added");
    // A null QString compares equal to an empty one, so this one value stands both for an empty
    // name box and for no message.
    const QString none;
    // With the name box empty, the name comes from the ">" line, and only the text after that line
    // becomes residues.
    QTest::newRow("header line") << QStringLiteral(">abc\nmkv") << none << none
                                 << Records{{"abc", "MKV"}};
    // The name box overrides the header's name, but the header line is still taken off: the
    // residues are MKV, not ABCMKV.
    QTest::newRow("name box wins")
        << QStringLiteral(">abc\nmkv") << QStringLiteral("xyz") << none << Records{{"xyz", "MKV"}};
    // Without a line break there is no end to the header and nothing after it, so the text is
    // refused and no record is made.
    QTest::newRow("header without line break")
        << QStringLiteral(">abc") << none << QStringLiteral("Input Error!") << Records{};
    // A single character after ">" does not count as a header. The ">" is dropped, the "a" joins
    // the residues to give AMKV, and the record gets the generated name seq1.
    QTest::newRow("one letter after >")
        << QStringLiteral(">a\nMKV") << none << none << Records{{"seq1", "AMKV"}};
    QTest::newRow("bare >") << QStringLiteral(">\nMKV") << none << none << Records{{"seq1", "MKV"}};
    // Only the first header is recognised. The rest, "MK", ">b2" and "GG", is cleaned as one
    // sequence: ">", "2" and the line breaks go, while the "b" stays as a residue, which gives
    // MKBGG.
    QTest::newRow("two records typed")
        << QStringLiteral(">a1\nMK\n>b2\nGG") << none << none << Records{{"a1", "MKBGG"}};
    // Blanks are cleaned out of the residues but kept in the name. In Modify mode the name is
    // trimmed instead; see the row "name trimmed" in modify_data().
    QTest::newRow("name box with spaces kept")
        << QStringLiteral("  mkv  ") << QStringLiteral("  new  ") << none
        << Records{{"  new  ", "MKV"}};
    // The name is stored as UTF-8: the two Chinese characters take three bytes each, and the tab
    // is kept as it is.
    QTest::newRow("name with a tab and non-ASCII letters")
        << QStringLiteral("mkv") << QStringLiteral("蛋白\tx") << none
        << Records{{"\xe8\x9b\x8b\xe7\x99\xbd\tx", "MKV"}};
    // Digits and blanks are not residues, so "12 34" cleans to nothing. A new record is refused
    // then, even with a name given.
    QTest::newRow("nothing left after cleaning")
        << QStringLiteral("12 34") << QStringLiteral("n")
        << QStringLiteral("Error! Please check your sequence!") << Records{};
}

void SequenceEditorTest::addTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, nameBox);
    QFETCH(QString, message);
    Fixture f;
    SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::New, &f.w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *box = child<QPlainTextEdit>(editor, "txtSequence");
    auto *name = child<QLineEdit>(editor, "txtSeqName");
    type(box, typed);
    // Typed keys reach the box, line breaks as typed.
    QCOMPARE(box->toPlainText(), typed);
    // Set directly instead of typed, because one row holds a tab, which as a key press would move
    // the focus instead of entering a character.
    name->setText(nameBox);
    QTest::mouseClick(child<QPushButton>(editor, "cmdAddSeq"), Qt::LeftButton);
    // The prompter records what it is asked to show, so this checks the exact text as well as that
    // nothing else was shown.
    QCOMPARE(f.prompter.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (message == QStringLiteral("Input Error!"))
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Critical);
    // QTEST compares with the "added" column of the current row; in the rows with a message that
    // is an empty list.
    QTEST(records(f.w), "added");
    // The dialog stays, with both boxes as they were, for the next sequence.
    QVERIFY(editor.isVisible());
    QCOMPARE(box->toPlainText(), typed);
    QCOMPARE(name->text(), nameBox);
    // The checks below read the first record, which does not exist in the rows that end with a
    // message.
    if (!message.isEmpty())
        return;
    // The new record is current and shown.
    QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{0});
    QCOMPARE(f.w.sequenceView()->text(), records(f.w)[0].second);
}

void SequenceEditorTest::enterInNameBoxAddsAgain()
{
    Fixture f;
    SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::New, &f.w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    type(child<QPlainTextEdit>(editor, "txtSequence"), QStringLiteral(">abc\nmkv"));
    auto *name = child<QLineEdit>(editor, "txtSeqName");
    // The main Enter key and the one on the keypad have different key codes, and each must add.
    // The boxes keep their text after an addition, so the second press adds the same sequence
    // again.
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter);
    QCOMPARE(records(f.w), (Records{{"abc", "MKV"}, {"abc", "MKV"}}));
    // Equal names and residues are allowed; what tells the two records apart is their identifier.
    QVERIFY(f.w.listModel()->idAt(0) != f.w.listModel()->idAt(1));
    QVERIFY(editor.isVisible());
}

void SequenceEditorTest::resetEmptiesBoxes()
{
    Fixture f;
    SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::New, &f.w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *box = child<QPlainTextEdit>(editor, "txtSequence");
    auto *name = child<QLineEdit>(editor, "txtSeqName");
    type(box, QStringLiteral("mkv\nlla"));
    type(name, QStringLiteral("n1"));
    // Moves the focus off the sequence box, so that finding it there after the reset shows that
    // the reset put it back.
    name->setFocus();
    QTest::mouseClick(child<QPushButton>(editor, "cmdNew"), Qt::LeftButton);
    QVERIFY(box->toPlainText().isEmpty());
    QVERIFY(name->text().isEmpty());
    QCOMPARE(editor.focusWidget(), box);
    // The typed text is thrown away by the reset, not added.
    QCOMPARE(f.w.listModel()->rowCount(), 0);
    QTest::mouseClick(child<QPushButton>(editor, "cmdCancel_1"), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.w.listModel()->rowCount(), 0);
}

void SequenceEditorTest::modify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nameBox");
    QTest::addColumn<QString>("message");
    // Whether the dialog is gone after the click. The name and residues columns hold the middle
    // record as it must be afterwards, so in the rows that stay open they are the old values.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("residues");
    const QString none;
    // Blanks around the name are removed here, unlike when a new sequence is added.
    QTest::newRow("name trimmed") << QStringLiteral("mkvla") << QStringLiteral("  new  ") << none
                                  << true << QByteArray("new") << QByteArray("MKVLA");
    // In Modify mode a ">" line is ordinary text: the ">" is dropped and its letters become
    // residues, so ">abc" and "mk" give ABCMK.
    QTest::newRow("no header handling") << QStringLiteral(">abc\nmk") << QStringLiteral("n") << none
                                        << true << QByteArray("n") << QByteArray("ABCMK");
    // This text is not blank, so it is accepted, although cleaning leaves nothing. The record then
    // has no residues, where New mode would show an error.
    QTest::newRow("digits only empty the residues")
        << QStringLiteral("12 34") << QStringLiteral("n") << none << true << QByteArray("n")
        << QByteArray();
    // A name made only of blanks is refused with a message, and neither the name nor the residues
    // change.
    QTest::newRow("blank name") << QStringLiteral("mkv") << QStringLiteral("   ")
                                << QStringLiteral("Name Empty!") << false << QByteArray("old")
                                << QByteArray("GGG");
    // A box with nothing but blanks is passed over without a message: the dialog stays open and
    // the record is left alone.
    QTest::newRow("blank sequence ignored") << QStringLiteral("   ") << QStringLiteral("n") << none
                                            << false << QByteArray("old") << QByteArray("GGG");
}

void SequenceEditorTest::modify()
{
    QFETCH(QString, typed);
    QFETCH(QString, nameBox);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    Fixture f;
    f.w.workspace().addSequence("mk", "before");
    f.w.workspace().addSequence("ggg", "old");
    f.w.workspace().addSequence("ww", "after");
    // Make the middle entry current, as a click on it does.
    f.w.list()->selectionModel()->select(f.w.listModel()->index(1),
                                         QItemSelectionModel::ClearAndSelect);
    // Kept to show later that the record was changed in place and not replaced by a new one.
    const qint32 id = f.w.workspace().currentId();
    QCOMPARE(id, f.w.listModel()->idAt(1));
    // Made only after the middle entry has become current, because Modify works on the current
    // record.
    SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::Modify, &f.w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *box = child<QPlainTextEdit>(editor, "txtSequence");
    auto *nameEdit = child<QLineEdit>(editor, "txtSeqName");
    // Both boxes already hold the record's values, so they are emptied first; otherwise the keys
    // would be added to the old text.
    box->clear();
    type(box, typed);
    nameEdit->clear();
    type(nameEdit, nameBox);
    QTest::mouseClick(child<QPushButton>(editor, "cmdModify"), Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Critical);
    QCOMPARE(editor.isVisible(), !closes);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, residues);
    // The record keeps its identifier and its place; its neighbours are untouched.
    QCOMPARE(f.w.workspace().currentId(), id);
    // The neighbours carry different names and residues, so a change written to the wrong row
    // would show.
    QCOMPARE(records(f.w), (Records{{"before", "MK"}, {name, residues}, {"after", "WW"}}));
    QCOMPARE(f.w.listModel()->idAt(1), id);
    QCOMPARE(f.w.listModel()->data(f.w.listModel()->index(1), Qt::DisplayRole).toString(),
             QString::fromUtf8(name));
    // The main window must follow the change in its sequence view, its label and its status panel.
    // In the row that empties the residues the panel reads "Sequence Length:0".
    if (closes) {
        QCOMPARE(f.w.sequenceView()->text(), residues);
        QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("Label3"))->text(),
                 QString::fromUtf8(name));
        QCOMPARE(f.w.statusPanel(3)->text(),
                 QStringLiteral("Sequence Length:") + QString::number(residues.size()));
    }
}

void SequenceEditorTest::modifyKeepsNameBytesLeftAlone()
{
    Fixture f;
    // The byte \xe9 followed by a blank is not valid UTF-8. Decoding the name for the box and
    // encoding it again would put a replacement character in its place, so the stored bytes
    // survive only if an untouched name is not written back from the box.
    const QByteArray latin1("caf\xe9 au lait");
    f.w.workspace().addSequence("mk", latin1);
    SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::Modify, &f.w);
    editor.show();
    auto *box = child<QPlainTextEdit>(editor, "txtSequence");
    // Only the residues are changed; the name box is deliberately left as the editor filled it.
    box->setPlainText(QStringLiteral("wwww"));
    QTest::mouseClick(child<QPushButton>(editor, "cmdModify"), Qt::LeftButton);
    QCOMPARE(records(f.w), (Records{{latin1, "WWWW"}}));
}

void SequenceEditorTest::longSequenceRoundTrip_data()
{
    // Each step: a key ("home", "end", "bs", "del", "sel:START:LENGTH", "at:POS",
    // "paste:TEXT", "all") or text typed as keys ("t:TEXT"). expected: a function of the
    // stored residues.
    QTest::addColumn<QStringList>("steps");
    // Pieces are joined by "+": "r" is all the stored residues, "r[a,b)" those from a up to but
    // not including b, with an empty b meaning the end, and other text stands for itself. "r-2" is
    // all but the last two.
    QTest::addColumn<QString>("expected"); // "same", or how the residues end
    QTest::newRow("left as it was") << QStringList{} << QStringLiteral("same");
    QTest::newRow("typed at the start")
        << QStringList{QStringLiteral("home"), QStringLiteral("t:ww")} << QStringLiteral("WW+r");
    QTest::newRow("two erased at the end")
        << QStringList{QStringLiteral("end"), QStringLiteral("bs"), QStringLiteral("bs")}
        << QStringLiteral("r-2");
    // Delete takes away the one residue after the cursor, number 1000000, so the second piece
    // starts at 1000001.
    QTest::newRow("deleted in the middle")
        << QStringList{QStringLiteral("at:1000000"), QStringLiteral("del")}
        << QStringLiteral("r[0,1000000)+r[1000001,)");
    // The selection starts at 10 and is 999990 long, so it ends before 10 + 999990 = 1000000,
    // where the second piece begins.
    QTest::newRow("selection typed over")
        << QStringList{QStringLiteral("sel:10:999990"), QStringLiteral("t:k")}
        << QStringLiteral("r[0,10)+K+r[1000000,)");
    QTest::newRow("digits, blanks and line breaks clean away")
        << QStringList{QStringLiteral("at:7"), QStringLiteral("t:12 \n3")}
        << QStringLiteral("same");
    // Pasted text is cleaned like typed text: the blank and the line break go and the letters turn
    // to upper case, which leaves ACGTXX.
    QTest::newRow("pasted in the middle")
        << QStringList{QStringLiteral("at:5"), QStringLiteral("paste:acg t\nxx")}
        << QStringLiteral("r[0,5)+ACGTXX+r[5,)");
    QTest::newRow("all replaced") << QStringList{QStringLiteral("all"), QStringLiteral("t:mk")}
                                  << QStringLiteral("MK");
}

void SequenceEditorTest::longSequenceRoundTrip()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    Fixture f;
    // The bytes start out undefined, and the loop below sets every one of them before the array is
    // used.
    QByteArray residues(2'000'000, Qt::Uninitialized);
    // The letter changes every 13 residues and the pattern repeats after 91: residues 0 to 12 are
    // M, 13 to 25 are K, and 91 is M again.
    for (qsizetype i = 0; i < residues.size(); ++i)
        residues[i] = "MKVLAGW"[(i * 7 + i / 13) % 7];
    f.w.workspace().addSequence(residues, "long one");
    SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::Modify, &f.w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The box that the other tests look up as a QPlainTextEdit is fetched as a SequenceView here,
    // for its access to the residues as bytes and its positions by residue.
    auto *box = child<SequenceView>(editor, "txtSequence");
    QVERIFY(box->isEditable());
    QCOMPARE(box->text(), residues);
    QVERIFY(box->hasFocus());
    for (const QString &step : steps) {
        // Splitting at ":" suits the steps with numbers. For "t" and "paste" the text is cut from
        // the whole step instead, so a colon within it would be kept.
        const QStringList part = step.split(u':');
        if (step == QLatin1String("home")) {
            // With Ctrl the key goes to the start of the whole text; Home alone would stop at the
            // start of the line.
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        } else if (step == QLatin1String("end")) {
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        } else if (step == QLatin1String("bs")) {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (step == QLatin1String("del")) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (step == QLatin1String("all")) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        } else if (part[0] == QLatin1String("at")) {
            box->setSelStart(part[1].toLongLong());
        } else if (part[0] == QLatin1String("sel")) {
            box->setSelection(part[1].toLongLong(), part[2].toLongLong());
        } else if (part[0] == QLatin1String("paste")) {
            // Skips the six characters of "paste:". The clipboard is shared by the whole
            // application, so it is filled right before the key that reads it.
            QApplication::clipboard()->setText(step.mid(6));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else if (part[0] == QLatin1String("t")) {
            type(box, step.mid(2));
        }
    }
    // The expected residues, from the pieces named in the table.
    QByteArray want;
    if (expected == QLatin1String("same")) {
        want = residues;
    } else if (expected == QLatin1String("r-2")) {
        want = residues.chopped(2);
    } else {
        // "r[0,5)+ACGTXX+r[5,)" gives three pieces: the first five residues, the pasted letters,
        // and the rest from residue 5 on.
        for (const QString &piece : expected.split(u'+')) {
            if (piece == QLatin1String("r")) {
                want += residues;
            } else if (piece.startsWith(QLatin1String("r["))) {
                // Takes off "r[" in front and ")" at the end, three characters in all, so "r[5,)"
                // leaves "5," and splits into "5" and an empty end.
                const QStringList range = piece.mid(2, piece.size() - 3).split(u',');
                const qsizetype from = range[0].toLongLong();
                const qsizetype to = range[1].isEmpty() ? residues.size() : range[1].toLongLong();
                want += residues.mid(from, to - from);
            } else {
                want += piece.toLatin1();
            }
        }
    }
    QTest::mouseClick(child<QPushButton>(editor, "cmdModify"), Qt::LeftButton);
    QCOMPARE(records(f.w).size(), 1);
    // The pair is copied out of the temporary list, so both names stay valid after it is gone.
    const auto [name, stored] = records(f.w).front();
    QCOMPARE(name, QByteArray("long one"));
    QCOMPARE(stored.size(), want.size());
    // Lengths are compared first for a readable failure. The contents go through QVERIFY, which
    // does not try to print two million residues.
    QVERIFY(stored == want);
    // For two char pointers QCOMPARE compares the characters and not the addresses, so this checks
    // what the main window shows.
    QCOMPARE(f.w.sequenceView()->text().constData(), stored.constData());
    QCOMPARE(f.w.statusPanel(3)->text(), QStringLiteral("Sequence Length:%1").arg(want.size()));
}

void SequenceEditorTest::doubleClickThenMenu()
{
    Fixture f;
    f.w.workspace().addSequence("mkv", "a");
    f.w.workspace().addSequence("ggg", "b");
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QStringList seen;
    // Each opening is modal: the script acts inside it and closes it.
    auto answer = [&](const char *button, const QString &newName) {
        // The timer is set before the dialog opens and fires in the dialog's own event loop, while
        // the call that opened it is still waiting. The button and the name are captured by value
        // because the parameters are gone by then; seen outlives the timer and is taken by
        // reference.
        QTimer::singleShot(0, this, [&seen, button, newName] {
            auto *editor = qobject_cast<SequenceEditor *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            auto *box = editor->findChild<QPlainTextEdit *>(QStringLiteral("txtSequence"));
            auto *name = editor->findChild<QLineEdit *>(QStringLiteral("txtSeqName"));
            seen.append(editor->mode() == EditorMode::Modify ? QStringLiteral("modify")
                                                             : QStringLiteral("new"));
            // Residues and name joined by "/", so an editor with both boxes empty is recorded as
            // "/".
            seen.append(box->toPlainText() + u'/' + name->text());
            // An empty newName means that the name box is left alone.
            if (!newName.isEmpty()) {
                name->clear();
                QTest::keyClicks(name, newName);
            }
            // The button must be one that closes the dialog, since the call that opened it returns
            // only then.
            QTest::mouseClick(editor->findChild<QPushButton *>(QLatin1String(button)),
                              Qt::LeftButton);
        });
    };
    // visualRect() is in viewport coordinates, which is why the mouse events below go to the
    // viewport and not to the list.
    const QPoint first = f.w.list()->visualRect(f.w.listModel()->index(0)).center();
    answer("cmdModify", QStringLiteral("renamed"));
    // A double-click comes after the click that made the entry current.
    QTest::mouseClick(f.w.list()->viewport(), Qt::LeftButton, {}, first);
    // Returns only after the queued script has closed the editor, so seen and the records are
    // final on the next lines.
    QTest::mouseDClick(f.w.list()->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(seen, (QStringList{QStringLiteral("modify"), QStringLiteral("MKV/a")}));
    QCOMPARE(records(f.w), (Records{{"renamed", "MKV"}, {"b", "GGG"}}));
    QCOMPARE(f.w.list()->selectedRowsAscending(), QVector<int>{0});

    // The menu right after opens the editor new and empty.
    seen.clear();
    // Clears away the editor without adding, so the two records from before must be all there are.
    answer("cmdCancel_1", {});
    f.w.findChild<QAction *>(QStringLiteral("mnuFileNew"))->trigger();
    QCOMPARE(seen, (QStringList{QStringLiteral("new"), QStringLiteral("/")}));
    QCOMPARE(f.w.listModel()->rowCount(), 2);
}

void SequenceEditorTest::nothingToModify()
{
    Fixture f;
    bool opened = false;
    // Should an editor open after all, the timer closes it, so that the test fails instead of
    // waiting forever in a modal dialog.
    QTimer::singleShot(0, this, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    f.w.openEditor(EditorMode::Modify);
    QVERIFY(!opened);
    // With no dialog opened, the timer has not yet had an event loop to fire in. It refers to a
    // local variable, so it is run here while that still exists.
    QCoreApplication::processEvents();
}

QTEST_MAIN(SequenceEditorTest)
#include "sequenceeditortest.moc"
