// txtSeq on its own, offscreen: caret and selection moved by keys and the mouse, copying from
// its menu, its accessible text face, and a genome-sized text held without a copy.
#include "ui/common/sequenceview.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace seqdock;

namespace
{
// A view shown offscreen with exactly cols characters per row and rows whole rows.
struct SizedView {
    SequenceView view;
    // Starts too small and grows one pixel at a time, so each loop stops at the smallest size that
    // fits. Width is settled before height, and the check at the end catches a height step that
    // has changed the characters per row.
    SizedView(int cols, int rows)
    {
        // Qt holds back the resize events of a hidden widget until it is shown, and the loops
        // below read the view's counts straight after each resize.
        view.show();
        int width = 30, height = 10;
        view.resize(width, height);
        while (view.charsPerRow() < cols)
            view.resize(++width, height);
        while (view.visibleRows() < rows)
            view.resize(width, ++height);
        // The expected offsets in the tests rest on the exact row length and page height, so a
        // wrong size ends the whole program instead of failing one test.
        if (view.charsPerRow() != cols || view.visibleRows() != rows)
            qFatal("view not sized to %d by %d", cols, rows);
    }
};

// The letter at offset i depends only on i % 10, so expected text can be worked out from offsets:
// 8 to 11 read K, L, A, C, and 30 to 34 read ACDEF. With ten characters a row, the letter also
// tells the column.
QByteArray residues(qsizetype n)
{
    QByteArray text(n, 'A');
    for (qsizetype i = 0; i < n; ++i)
        text[i] = "ACDEFGHIKL"[i % 10];
    return text;
}

// Takes keys separated by commas, as in "End, Down", and clicks them one after the other. A
// QKeySequence holds at most four, so a longer list would lose its tail.
void press(QWidget *w, const QString &keys)
{
    const QKeySequence sequence = QKeySequence::fromString(keys);
    for (int i = 0; i < sequence.count(); ++i)
        QTest::keyClick(w, sequence[i].key(), sequence[i].keyboardModifiers());
}

// A mouse event sent straight to the viewport, with the buttons held during it.
void mouse(SequenceView &v, QEvent::Type type, const QPoint &pos, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = {})
{
    // In Qt a move event names no button as its cause; the ones held down travel in the separate
    // set. For a release that set no longer holds the released button, which is why callers pass
    // NoButton there.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, v.viewport()->mapToGlobal(pos), button, held, mods);
    // sendEvent delivers at once, without the event queue, so the caller can check the view on its
    // next line.
    QApplication::sendEvent(v.viewport(), &event);
}

QPoint cellCentre(SequenceView &v, qsizetype offset)
{
    return v.cellRect(offset).center();
}

} // namespace

// Qt Test runs the slots in the order declared, and those with a matching _data slot once for each
// row of its table. Each test builds its own view, so none depends on the caret or text of
// another; only the clipboard is shared by the whole process.
class SequenceViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keys_data();
    void keys();
    void words_data();
    void words();
    void arrowKeysSignal_data();
    void arrowKeysSignal();
    void clickAndDrag_data();
    void clickAndDrag();
    void dragBelowScrolls();
    void mouseMovesAreReported();
    void copyFromOwnMenu();
    void setSelectionClamps();
    void newTextResetsCaret();
    void accessibleText();
    void genomeSize();
};

// Ten characters a row, three rows shown, 35 characters: rows 0-9, 10-19, 20-29, 30-34.
void SequenceViewTest::keys_data()
{
    QTest::addColumn<qsizetype>("start"); // selection set before the keys
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<qsizetype>("caret");
    // The column types must match exactly what is streamed into a row. Passing the numbers through
    // qsizetype parameters lets the table below use plain literals.
    auto row = [](const char *name, qsizetype s, qsizetype l, const char *keys, qsizetype es,
                  qsizetype el, qsizetype caret) {
        QTest::newRow(name) << s << l << QString::fromLatin1(keys) << es << el << caret;
    };
    row("right", 0, 0, "Right", 1, 0, 1);
    row("left at the start stays", 0, 0, "Left", 0, 0, 0);
    row("right at the end stays", 35, 0, "Right", 35, 0, 35);
    row("shift right thrice", 0, 0, "Shift+Right, Shift+Right, Shift+Right", 0, 3, 3);
    // The anchor stays at 5 while the caret goes to 3, so the selection starts at the caret and is
    // 2 long.
    row("shift left from the anchor", 5, 0, "Shift+Left, Shift+Left", 3, 2, 3);
    // The caret goes 6, 5, 4 around the anchor at 5: the selection shrinks to nothing and then
    // grows on the other side, from 4 to 5.
    row("shift back across the anchor", 5, 0, "Shift+Right, Shift+Left, Shift+Left", 4, 1, 4);
    // The selection covers 4 to 7 with the caret at 7. Left goes to its start, 4, and not one step
    // back from the caret, which would be 6.
    row("left collapses to the start", 4, 3, "Left", 4, 0, 4);
    row("right collapses to the end", 4, 3, "Right", 7, 0, 7);
    row("down keeps the column", 3, 0, "Down", 13, 0, 13);
    row("up keeps the column", 23, 0, "Up", 13, 0, 13);
    row("up on the first row stays", 3, 0, "Up", 3, 0, 3);
    row("down on the last row stays", 32, 0, "Down", 32, 0, 32);
    // Offset 28 is column 8 of its row, but the last row has only five characters, so the caret
    // stops at the end of the text, 35, and not at 38.
    row("down into a short last row", 28, 0, "Down", 35, 0, 35);
    row("shift down selects a row", 3, 0, "Shift+Down", 3, 10, 13);
    // The caret goes 23, 13, 3 with the anchor at 13, which leaves 3 to 13 selected and the caret
    // at the front.
    row("shift up after shift down", 13, 0, "Shift+Down, Shift+Up, Shift+Up", 3, 10, 3);
    row("home", 13, 0, "Home", 10, 0, 10);
    // The end of the row 10-19 is offset 20, one past its last character, which is also the offset
    // where the next row starts.
    row("end goes to the row end", 13, 0, "End", 20, 0, 20);
    row("down from a row end", 13, 0, "End, Down", 30, 0, 30);
    row("shift end", 13, 0, "Shift+End", 13, 7, 20);
    row("shift home", 13, 0, "Shift+Home", 10, 3, 10);
    row("ctrl end", 3, 0, "Ctrl+End", 35, 0, 35);
    row("ctrl home", 23, 0, "Ctrl+Home", 0, 0, 0);
    row("ctrl shift end", 3, 0, "Ctrl+Shift+End", 3, 32, 35);
    // A page is the three rows shown, so the caret moves by 30 characters and keeps its column.
    row("page down", 3, 0, "PgDown", 33, 0, 33);
    // 13 plus 30 would be 43, past the text. The caret goes to the last row in its own column, 33,
    // and a second press leaves it there.
    row("page down at the last page", 13, 0, "PgDown, PgDown", 33, 0, 33);
    row("page up", 33, 0, "PgUp", 3, 0, 3);
    row("shift page down", 3, 0, "Shift+PgDown", 3, 30, 33);
    // The caret ends behind the last character, wherever it stood before.
    row("select all", 13, 0, "Ctrl+A", 0, 35, 35);
    // A residue string is one word.
    row("ctrl right goes to the end", 13, 0, "Ctrl+Right", 35, 0, 35);
    row("ctrl left goes to the start", 13, 0, "Ctrl+Left", 0, 0, 0);
    // The anchor stays at 13 and the caret goes to 0, so the 13 characters before the anchor are
    // selected.
    row("ctrl shift left", 13, 0, "Ctrl+Shift+Left", 0, 13, 0);
}

void SequenceViewTest::words_data()
{
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<qsizetype>("caret");
    // "No Sequence.": words at 0 and 3.
    QTest::newRow("right to the next word")
        << qsizetype(0) << QStringLiteral("Ctrl+Right") << qsizetype(3);
    // Offset 2 is the blank itself; the caret moves on to the word after it.
    QTest::newRow("right from a blank")
        << qsizetype(2) << QStringLiteral("Ctrl+Right") << qsizetype(3);
    // No word follows, so the caret goes to the end of the text, 12. The full stop does not stop
    // it at 11.
    QTest::newRow("right in the last word")
        << qsizetype(5) << QStringLiteral("Ctrl+Right") << qsizetype(12);
    QTest::newRow("left to this word's start")
        << qsizetype(7) << QStringLiteral("Ctrl+Left") << qsizetype(3);
    // Already at the start of a word, the caret goes on to the start of the one before; from
    // inside the word, as in the row above, it stops at 3.
    QTest::newRow("left from a word's start")
        << qsizetype(3) << QStringLiteral("Ctrl+Left") << qsizetype(0);
    QTest::newRow("left from the end")
        << qsizetype(12) << QStringLiteral("Ctrl+Left") << qsizetype(3);
}

void SequenceViewTest::words()
{
    QFETCH(qsizetype, start);
    QFETCH(QString, keys);
    SizedView s(10, 3);
    s.view.setText(QByteArrayLiteral("No Sequence."));
    s.view.setSelStart(start);
    press(&s.view, keys);
    QTEST(s.view.caretPosition(), "caret");
}

void SequenceViewTest::keys()
{
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, keys);
    SizedView s(10, 3);
    s.view.setText(residues(35));
    // The selection runs from start, the anchor, to start + length, the caret. A length of 0 only
    // places the caret, which is how most rows begin.
    s.view.setSelection(start, length);
    press(&s.view, keys);
    QTEST(s.view.selStart(), "selStart");
    QTEST(s.view.selLength(), "selLength");
    QTEST(s.view.caretPosition(), "caret");
}

void SequenceViewTest::arrowKeysSignal_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("signals");
    // What counts is the key presses, not the moves: from offset 0 the Left goes nowhere and is
    // still one of the four.
    QTest::newRow("arrows") << QStringLiteral("Left, Right, Up, Down") << 4;
    QTest::newRow("shift arrows") << QStringLiteral("Shift+Right, Shift+Down") << 2;
    QTest::newRow("ctrl arrows") << QStringLiteral("Ctrl+Right, Ctrl+Left") << 2;
    QTest::newRow("an arrow that cannot move") << QStringLiteral("Up") << 1;
    // These keys move the caret too, but a listener is told of arrow keys only.
    QTest::newRow("home, end and pages") << QStringLiteral("End, Home, PgDown, PgUp") << 0;
    QTest::newRow("select all") << QStringLiteral("Ctrl+A") << 0;
}

void SequenceViewTest::arrowKeysSignal()
{
    QFETCH(QString, keys);
    SizedView s(10, 3);
    s.view.setText(residues(35));
    QSignalSpy spy(&s.view, &SequenceView::arrowKeyPressed);
    QVector<qsizetype> caretAtSignal;
    // The caret is noted while the signal is being sent, since afterwards only its final position
    // can be read. For "Left, Right, Up, Down" the notes are 0, 1, 1, 11; a signal sent before the
    // move would leave 1 as the last.
    connect(&s.view, &SequenceView::arrowKeyPressed, this,
            [&] { caretAtSignal.append(s.view.caretPosition()); });
    press(&s.view, keys);
    QTEST(int(spy.count()), "signals");
    // The signal comes after the key has moved the caret.
    if (!caretAtSignal.isEmpty())
        QCOMPARE(caretAtSignal.last(), s.view.caretPosition());
}

void SequenceViewTest::clickAndDrag_data()
{
    QTest::addColumn<qsizetype>("pressAt");
    QTest::addColumn<qsizetype>("releaseAt"); // -1: no drag
    QTest::addColumn<bool>("shift");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::newRow("click") << qsizetype(12) << qsizetype(-1) << false << qsizetype(12)
                           << qsizetype(0);
    QTest::newRow("drag forward") << qsizetype(4) << qsizetype(16) << false << qsizetype(4)
                                  << qsizetype(12);
    // The same 12 characters as in the forward drag: selStart is the lower end, whichever way the
    // mouse went.
    QTest::newRow("drag backward")
        << qsizetype(16) << qsizetype(4) << false << qsizetype(4) << qsizetype(12);
    // The test puts the caret at 2 before the press, and the shift click takes that as the anchor:
    // 25 - 2 = 23.
    QTest::newRow("shift click extends")
        << qsizetype(25) << qsizetype(-1) << true << qsizetype(2) << qsizetype(23);
}

void SequenceViewTest::clickAndDrag()
{
    QFETCH(qsizetype, pressAt);
    QFETCH(qsizetype, releaseAt);
    QFETCH(bool, shift);
    SizedView s(10, 3);
    s.view.setText(residues(35));
    // Gives the shift click an anchor to extend from; a plain press has to drop it and start its
    // own.
    s.view.setSelStart(2);
    // A cell's centre lies nearer its left edge than its right only up to the middle; aim at
    // the left edge of the cell so the caret goes before that character.
    auto at = [&](qsizetype offset) { return s.view.cellRect(offset).topLeft() + QPoint(1, 2); };
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    mouse(s.view, QEvent::MouseButtonPress, at(pressAt), Qt::LeftButton, mods);
    if (releaseAt >= 0) {
        // The pointer passes a point halfway first, so the selection is changed twice and must end
        // up where the last move put it.
        mouse(s.view, QEvent::MouseMove, (at(pressAt) + at(releaseAt)) / 2, Qt::LeftButton);
        mouse(s.view, QEvent::MouseMove, at(releaseAt), Qt::LeftButton);
    }
    // The release carries no modifier, even in the row with shift, so the selection made at the
    // press has to outlast it.
    mouse(s.view, QEvent::MouseButtonRelease, at(releaseAt >= 0 ? releaseAt : pressAt),
          Qt::NoButton);
    QTEST(s.view.selStart(), "selStart");
    QTEST(s.view.selLength(), "selLength");
    // Moving on without a button held changes nothing.
    mouse(s.view, QEvent::MouseMove, at(33), Qt::NoButton);
    QTEST(s.view.selStart(), "selStart");
    QTEST(s.view.selLength(), "selLength");
}

void SequenceViewTest::dragBelowScrolls()
{
    SizedView s(10, 3);
    // Twenty rows with three shown, which leaves plenty to scroll through.
    s.view.setText(residues(200));
    const QPoint start = s.view.cellRect(2).topLeft() + QPoint(1, 2);
    mouse(s.view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Held below the view, the selection keeps growing and the view follows it.
    mouse(s.view, QEvent::MouseMove, QPoint(start.x(), s.view.viewport()->height() + 5),
          Qt::LeftButton);
    // No further mouse event is sent from here until the release. The 30 characters more, three
    // rows, must come from the view itself while QTRY_VERIFY keeps the event loop running.
    const qsizetype first = s.view.selLength();
    QTRY_VERIFY(s.view.selLength() >= first + 30);
    QVERIFY(s.view.firstVisibleRow() > 0);
    mouse(s.view, QEvent::MouseButtonRelease, start, Qt::NoButton);
    // Read after the release, so that the comparison below is only about what happens later: the
    // wait gives scrolling that still went on the time to change the length.
    const qsizetype released = s.view.selLength();
    QTest::qWait(150);
    QCOMPARE(s.view.selLength(), released);
    QCOMPARE(s.view.selStart(), qsizetype(2));
}

void SequenceViewTest::mouseMovesAreReported()
{
    SizedView s(10, 3);
    s.view.setText(residues(35));
    QSignalSpy moved(&s.view, &SequenceView::mouseMoved);
    // A click by itself is no move.
    mouse(s.view, QEvent::MouseButtonPress, cellCentre(s.view, 3), Qt::LeftButton);
    mouse(s.view, QEvent::MouseButtonRelease, cellCentre(s.view, 3), Qt::NoButton);
    QCOMPARE(moved.count(), 0);
    mouse(s.view, QEvent::MouseMove, cellCentre(s.view, 5), Qt::NoButton);
    QCOMPARE(moved.count(), 1);
    // During a drag the signal comes after the selection has changed.
    qsizetype lengthAtSignal = -1;
    // The start value -1 makes a missing signal fail as well. Pressed before offset 1 and moved to
    // 7, the selection is 6 long; a signal sent too early would still see 0.
    connect(&s.view, &SequenceView::mouseMoved, this, [&] { lengthAtSignal = s.view.selLength(); });
    mouse(s.view, QEvent::MouseButtonPress, s.view.cellRect(1).topLeft() + QPoint(1, 2),
          Qt::LeftButton);
    mouse(s.view, QEvent::MouseMove, s.view.cellRect(7).topLeft() + QPoint(1, 2), Qt::LeftButton);
    QCOMPARE(lengthAtSignal, qsizetype(6));
}

void SequenceViewTest::copyFromOwnMenu()
{
    SizedView s(10, 3);
    s.view.setText(QByteArrayLiteral("MKVLAAGGWW"));
    s.view.setSelection(2, 4);
    // A known text to begin with, so that VLAA found later can only come from this copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bool copyWasEnabled = false;
    // Has to be queued before the event is sent: the menu is open while sendEvent() is still
    // running, and the lambda runs inside that call. Closing the menu lets the call return, after
    // which the results are checked.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("txtSeqPop"));
        QAction *copy = menu->findChild<QAction *>(QStringLiteral("txtSeqCopy"));
        QVERIFY(copy);
        copyWasEnabled = copy->isEnabled();
        copy->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, cellCentre(s.view, 3),
                            s.view.viewport()->mapToGlobal(cellCentre(s.view, 3)));
    QApplication::sendEvent(s.view.viewport(), &event);
    QVERIFY(copyWasEnabled);
    // Offsets 2 to 5 of the text. The right click at offset 3 falls inside the selection and must
    // leave it as it is.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("VLAA"));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("text/plain")});

    // With nothing selected the menu's copy is off, and copying leaves the clipboard alone.
    s.view.setSelStart(3);
    // With an empty selection this must not put an empty text in place of what was copied earlier.
    s.view.copySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("VLAA"));
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        copyWasEnabled = menu->findChild<QAction *>(QStringLiteral("txtSeqCopy"))->isEnabled();
        menu->findChild<QAction *>(QStringLiteral("txtSeqSelectAll"))->trigger();
        menu->close();
    });
    QApplication::sendEvent(s.view.viewport(), &event);
    // The flag was still true from the first menu, so this also shows that the second lambda has
    // run.
    QVERIFY(!copyWasEnabled);
    QCOMPARE(s.view.selLength(), qsizetype(10));

    // What was copied stays on the clipboard as it was when the view shows something else.
    s.view.setSelection(1, 3);
    s.view.copySelection();
    // Replaces the text while the clipboard still holds a piece of the old one, so the clipboard
    // must not depend on what the view shows now.
    s.view.setText(QByteArrayLiteral("No Sequence."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("KVL"));
}

void SequenceViewTest::setSelectionClamps()
{
    SizedView s(10, 3);
    s.view.setText(residues(35));
    s.view.setSelStart(50);
    QCOMPARE(s.view.caretPosition(), qsizetype(35));
    s.view.setSelStart(-3);
    QCOMPARE(s.view.caretPosition(), qsizetype(0));
    // The end, 130, is cut to the 35 characters there are, while the start stays, which leaves 5.
    s.view.setSelection(30, 100);
    QCOMPARE(s.view.selStart(), qsizetype(30));
    QCOMPARE(s.view.selLength(), qsizetype(5));
    QCOMPARE(s.view.selectedText(), QByteArray("ACDEF"));
    // The selection's end is brought into view.
    s.view.setSelection(0, 0);
    // Offsets 31 to 33 lie in the fourth row. With three rows shown the view scrolls just far
    // enough to have it at the bottom, so row 1 comes first.
    s.view.setSelection(31, 2);
    QCOMPARE(s.view.firstVisibleRow(), 1);
}

void SequenceViewTest::newTextResetsCaret()
{
    SizedView s(10, 3);
    s.view.setText(residues(200));
    // The selection ends at 170, far below the three rows shown, so the view has scrolled and the
    // new text has something to reset.
    s.view.setSelection(150, 20);
    QVERIFY(s.view.firstVisibleRow() > 0);
    s.view.setText(QByteArrayLiteral("No Sequence."));
    QCOMPARE(s.view.selStart(), qsizetype(0));
    QCOMPARE(s.view.selLength(), qsizetype(0));
    QCOMPARE(s.view.firstVisibleRow(), 0);
    // Twelve characters at ten a row: one full row and one of two.
    QCOMPARE(s.view.rowCount(), 2);
}

void SequenceViewTest::accessibleText()
{
    SizedView s(10, 3);
    s.view.setText(residues(35));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&s.view);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::EditableText);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Sequence"));
    QVERIFY(face->state().readOnly);
    QVERIFY(face->state().multiLine);
    QCOMPARE(face->text(QAccessible::Value), QString::fromLatin1(residues(35)));
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 35);
    // The end offset is exclusive: 8 to 12 gives four characters. An end past the text, as in the
    // next check, is cut to 35.
    QCOMPARE(text->text(8, 12), QStringLiteral("KLAC"));
    QCOMPARE(text->text(30, 99), QStringLiteral("ACDEF"));

    // The caret and the selection as the view has them, and set through the interface.
    s.view.setSelection(4, 6);
    QCOMPARE(text->cursorPosition(), 10);
    QCOMPARE(text->selectionCount(), 1);
    int from = -1, to = -1;
    text->selection(0, &from, &to);
    QCOMPARE(from, 4);
    QCOMPARE(to, 10);
    // The ends are given in reverse and must come out in order: start 13, length 20 - 13 = 7.
    text->setSelection(0, 20, 13);
    QCOMPARE(s.view.selStart(), qsizetype(13));
    QCOMPARE(s.view.selLength(), qsizetype(7));
    // Placing the caret also drops the selection, hence the count of 0 below.
    text->setCursorPosition(22);
    QCOMPARE(s.view.caretPosition(), qsizetype(22));
    QCOMPARE(text->selectionCount(), 0);

    // Units: a character, a wrapped row as a line, the whole text.
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(12, QAccessible::CharBoundary, &start, &end), QStringLiteral("D"));
    // Offset 12 lies in the second row, so the line is 10 to 20, end exclusive. The lines after
    // and before it are the neighbouring rows, not pieces cut at offset 12.
    QCOMPARE(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end),
             QString::fromLatin1(residues(20).mid(10)));
    QCOMPARE(start, 10);
    QCOMPARE(end, 20);
    QCOMPARE(text->textAfterOffset(12, QAccessible::LineBoundary, &start, &end),
             QString::fromLatin1(residues(30).mid(20)));
    QCOMPARE(text->textBeforeOffset(12, QAccessible::LineBoundary, &start, &end),
             QString::fromLatin1(residues(10)));
    QCOMPARE(text->textAtOffset(34, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("ACDEF"));
    QCOMPARE(text->textAtOffset(0, QAccessible::NoBoundary, &start, &end).size(), 35);
    // Points and characters agree.
    const QRect cell = text->characterRect(14);
    // A point counts for the nearer edge of a character, so the exact centre is a tie that could
    // give 15. A quarter of the width further left it is clearly 14.
    QCOMPARE(text->offsetAtPoint(cell.center() - QPoint(cell.width() / 4, 0)), 14);

    // The interface follows a new text.
    s.view.setText(QByteArrayLiteral("No Sequence."));
    // Asked through the same interface pointer as before, so it must read the view anew and keep
    // no text or length of its own.
    QCOMPARE(text->characterCount(), 12);
    QCOMPARE(text->cursorPosition(), 0);
}

void SequenceViewTest::genomeSize()
{
    // A human chromosome's worth: shown, scrolled, selected and copied without a copy of the
    // residues anywhere in the view.
    const qsizetype n = 250'000'000;
    QByteArray big(n, 'A');
    // A different last letter shows that selecting and reading at the very end reach the true last
    // character.
    big[n - 1] = 'W';
    SizedView s(40, 10);
    s.view.setText(big);
    // QByteArray shares its data until one side writes to it, so equal addresses prove that
    // nothing was copied. The test reads big through constData() from here on, since data() could
    // detach it and make the addresses differ.
    QVERIFY(s.view.text().constData() == big.constData());
    // 250,000,000 / 40 is exactly 6,250,000, so there is no short last row to round up for.
    QCOMPARE(s.view.rowCount(), int(n / 40));
    QVERIFY(!s.view.grab().isNull());

    press(&s.view, QStringLiteral("Ctrl+End"));
    QCOMPARE(s.view.caretPosition(), n);
    // The caret behind the last character of a full last row adds no empty row: the last ten of
    // 6,250,000 rows are shown, beginning with 6,249,990.
    QCOMPARE(s.view.firstVisibleRow(), int(n / 40) - 10);
    QCOMPARE(s.view.verticalScrollBar()->value(), s.view.verticalScrollBar()->maximum());
    QVERIFY(!s.view.grab().isNull());
    press(&s.view, QStringLiteral("Shift+Left"));
    QCOMPARE(s.view.selectedText(), QByteArray("W"));

    press(&s.view, QStringLiteral("Ctrl+A"));
    QCOMPARE(s.view.selLength(), n);
    s.view.copySelection();
    const QByteArray copied =
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    QCOMPARE(copied.size(), n);
    // The clipboard, too, shares the same bytes. This holds only when the whole text is selected,
    // as a part of it would need a buffer of its own.
    QVERIFY(copied.constData() == big.constData());

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&s.view);
    // The accessibility interface counts in int, whose limit of 2,147,483,647 leaves room for this
    // text.
    QCOMPARE(face->textInterface()->characterCount(), int(n));
    QCOMPARE(face->textInterface()->text(int(n) - 3, int(n)), QStringLiteral("AAW"));
    // Lets go of the clipboard's share of the large buffer, which would otherwise stay in memory
    // after the view and big are gone.
    QGuiApplication::clipboard()->clear();
}

QTEST_MAIN(SequenceViewTest)
#include "sequenceviewtest.moc"
