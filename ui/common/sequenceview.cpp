// The sequence text box: residues in rows, a caret and one selection, edited by keys.
#include "ui/common/sequenceview.h"

#include "ui/common/clipboardtext.h"
#include "ui/common/filedrops.h"
#include "ui/common/sequenceviewaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <cstring>

namespace seqdock
{

namespace
{
// Pixels left free at each side of a row. Painting, cellRect and the mouse mapping must all use
// the same value, or clicks would miss the drawn characters.
constexpr int margin = 2;

// qBound without the mixed-type overloads, for offsets of any integer width.
qint64 bounded(qint64 lo, qint64 v, qint64 hi)
{
    // If hi is below lo, lo wins: bounded(0, 5, -1) is 0.
    return qMax(lo, qMin(v, hi));
}

} // namespace

SequenceView::SequenceView(QWidget *parent) : QAbstractScrollArea(parent)
{
    installSequenceViewAccessibility();

    setObjectName(QStringLiteral("txtSeq"));
    setAccessibleName(QStringLiteral("Sequence"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    QFontMetricsF metrics(font);
    // At least one pixel, because widths and mouse positions are divided by it.
    m_charWidth = qMax<qreal>(1, metrics.horizontalAdvance(u'M'));
    // Rounded up to whole pixels, so that rows can be counted with integer division.
    m_lineHeight = qMax(1, qCeil(metrics.lineSpacing()));
    // With the bar always shown, the row count cannot change the viewport's width. Otherwise a bar
    // appearing would narrow the rows and so change the count that made it appear.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, QColor(128, 128, 255));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Without tracking, moves would arrive only while a button is held, and mouseMoved would be
    // silent on a plain hover.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The handler is a child of this widget and is deleted with it.
    connect(new FileDrops(this), &FileDrops::filesDropped, this, &SequenceView::filesDropped);
}

void SequenceView::setEditable(bool editable)
{
    // The text is not touched. Set before setText, this gives the buffer its spare room there; set
    // later, the first insertion that does not fit reserves it.
    m_editable = editable;
}

void SequenceView::setText(const QByteArray &text)
{
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    if (m_editable) {
        // Room for a good deal of typing before the string has to move.
        QByteArray own;
        // One 64th of the text, but no less than 4096 bytes: 1,000,000 residues get 15,625 spare
        // bytes, and texts below 262,144 get 4096.
        own.reserve(text.size() + qMax<qsizetype>(4096, text.size() / 64));
        own.append(QByteArrayView(text));
        m_text = std::move(own);
    } else {
        // A read-only view shares the caller's bytes instead of copying them.
        m_text = text;
    }
    // Both ends go back to 0 before anything repaints or reports, as the old offsets may lie
    // beyond the new text.
    m_anchor = m_caret = 0;
    m_caretAtRowEnd = false;
    m_dragging = false;
    m_autoScroll.stop();
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
    if (QAccessible::isActive()) {
        // Reported with empty strings, which spares converting a whole sequence to QString.
        QAccessibleTextUpdateEvent changed(this, 0, QString(), QString());
        QAccessible::updateAccessibility(&changed);
    }
    selectionChangedFrom(oldAnchor, oldCaret);
}

int SequenceView::charsPerRow() const
{
    // Only whole columns count: 804 pixels with 8-pixel characters give (804 - 4) / 8 = 100. A
    // very narrow view still has one column, so divisions by this value are valid.
    return qMax(1, int((viewport()->width() - 2 * margin) / m_charWidth));
}

int SequenceView::rowHeight() const
{
    return m_lineHeight;
}

int SequenceView::rowCount() const
{
    const qint64 cpr = charsPerRow();
    // Rounds up: 250 residues at 100 a row make 3 rows, 200 make 2, and an empty text makes 0.
    // Capped because scroll bar values are int.
    return int(qMin<qint64>((m_text.size() + cpr - 1) / cpr, std::numeric_limits<int>::max()));
}

int SequenceView::firstVisibleRow() const
{
    // The scroll bar counts rows, not pixels, so its value is a row number.
    return verticalScrollBar()->value();
}

int SequenceView::visibleRows() const
{
    // Counts full rows only. A row cut off at the bottom is painted but not counted, so
    // ensureVisible scrolls until the caret's row is seen whole.
    return qMax(1, viewport()->height() / m_lineHeight);
}

void SequenceView::updateScrollBar()
{
    const int visible = visibleRows();
    // The last row stops at the bottom edge: 250 rows with 20 visible scroll up to 230. A text
    // that fits gets the range 0 to 0.
    verticalScrollBar()->setRange(0, qMax(0, rowCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

void SequenceView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the characters per row and with them the row count. The caret and anchor
    // are text offsets and stay valid.
    updateScrollBar();
}

void SequenceView::setSelStart(qsizetype start)
{
    // Drops any selection, as the anchor moves along with the caret.
    moveCaret(bounded(0, start, m_text.size()), false);
}

void SequenceView::setSelLength(qsizetype length)
{
    const qsizetype start = selStart();
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    m_anchor = start;
    // Cut at the end of the text: in 10 residues, start 7 and length 5 select 7 to 10. A negative
    // length selects nothing.
    m_caret = start + bounded(0, length, m_text.size() - start);
    m_caretAtRowEnd = false;
    ensureVisible(m_caret);
    viewport()->update();
    selectionChangedFrom(oldAnchor, oldCaret);
}

void SequenceView::setSelection(qsizetype start, qsizetype length)
{
    // The order matters: setSelStart collapses the old selection, and setSelLength measures from
    // the start it leaves behind.
    setSelStart(start);
    setSelLength(length);
}

void SequenceView::selectAll()
{
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    m_anchor = 0;
    m_caret = m_text.size();
    m_caretAtRowEnd = false;
    ensureVisible(m_caret);
    viewport()->update();
    selectionChangedFrom(oldAnchor, oldCaret);
}

QByteArray SequenceView::selectedText() const
{
    // A full selection returns a share of the text; a part is copied.
    if (selStart() == 0 && selLength() == m_text.size())
        return m_text;
    return m_text.mid(selStart(), selLength());
}

void SequenceView::copySelection()
{
    if (selLength() == 0)
        return;
    // Plain bytes, made when they are pasted: the clipboard keeps a share of the text and the
    // range, so a copy of millions of residues is instant.
    ClipboardText::put([text = m_text, start = selStart(), length = selLength()] {
        // The captured share keeps the text as it was when copied, since a later edit detaches
        // m_text first.
        if (start == 0 && length == text.size())
            return text;
        return text.mid(start, length);
    });
}

void SequenceView::replaceSelection(QByteArrayView bytes)
{
    // Typing, pasting, cutting and deleting all change the text here. The bytes passed must not
    // point into m_text, whose buffer may move before they are read.
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    const qsizetype start = selStart(), length = selLength();
    // Taken before the bytes move, and only when an accessibility client will receive it.
    const QString removed = QAccessible::isActive()
                                ? QString::fromLatin1(m_text.constData() + start, length)
                                : QString();
    // The bytes after the change move once, in place: QByteArray's own insert at the front
    // reallocates the whole string to make room before it.
    const qsizetype size = m_text.size(), grow = bytes.size() - length;
    // Reserves more than this change needs, so a run of typed keys does not reallocate each time.
    if (grow > 0 && size + grow > m_text.capacity())
        m_text.reserve(size + grow + qMax<qsizetype>(4096, size / 64));
    // Growing comes before the move, to make room for the tail; shrinking comes after it, or the
    // tail would be cut off. With "CD" replaced by "x" in "ABCDEF", "EF" moves one place left,
    // giving "ABxEFF", and the resize to 5 leaves "ABxEF".
    if (grow > 0)
        m_text.resize(size + grow);
    // Fetched after the reserve and resize, which can move the buffer. The non-const data() also
    // detaches it from any share.
    char *data = m_text.data();
    // Source and destination overlap, which memcpy does not allow.
    std::memmove(data + start + bytes.size(), data + start + length, size - start - length);
    if (!bytes.isEmpty())
        std::memcpy(data + start, bytes.data(), bytes.size());
    if (grow < 0)
        m_text.resize(size + grow);
    m_anchor = m_caret = start + bytes.size();
    m_caretAtRowEnd = false;
    // The range must grow before ensureVisible scrolls, or a caret in a new last row would be
    // clipped to the old maximum.
    updateScrollBar();
    ensureVisible(m_caret);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, accessibleOffset(start), removed,
                                           QString::fromLatin1(bytes.data(), bytes.size()));
        QAccessible::updateAccessibility(&changed);
    }
    selectionChangedFrom(oldAnchor, oldCaret);
    // Sent last, when text, caret and scroll bar agree again. setText does not send it, so
    // listeners hear of edits alone.
    Q_EMIT textEdited();
}

QByteArray SequenceView::takeText()
{
    // The bytes are moved out, not copied. setText then resets the caret, selection and scroll
    // position, which still refer to the old text.
    QByteArray out = std::exchange(m_text, {});
    setText({});
    return out;
}

void SequenceView::pasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    QByteArray bytes;
    bytes.reserve(text.size());
    // The text holds one byte per character, so characters beyond Latin-1 are dropped.
    for (QChar c : text)
        if (c.unicode() < 256)
            bytes.append(char(c.unicode()));
    // With nothing to insert or remove the call is skipped, so textEdited is not sent for a paste
    // that changes nothing.
    if (!bytes.isEmpty() || selLength() > 0)
        replaceSelection(bytes);
}

void SequenceView::cutSelection()
{
    // Without a selection the clipboard keeps what it had.
    if (selLength() == 0)
        return;
    copySelection();
    replaceSelection({});
}

// Returns true when the key is used up, even if nothing changed, as with Backspace at the start.
// False lets keyPressEvent go on to Copy and the base class.
bool SequenceView::editKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Without a selection, the anchor steps back to select the character before the caret:
        // caret 5 and anchor 4 remove offset 4. The shared replace then does the work.
        if (selLength() == 0 && m_caret > 0)
            m_anchor = m_caret - 1;
        if (selLength() > 0)
            replaceSelection({});
        return true;
    case Qt::Key_Delete:
        // The mirror of Backspace: the anchor steps forward over the next character, and at the
        // end of the text nothing happens.
        if (selLength() == 0 && m_caret < m_text.size())
            m_anchor = m_caret + 1;
        if (selLength() > 0)
            replaceSelection({});
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line break, as in any multi-line box; it is no residue and cleans away.
        replaceSelection("\n");
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    // Ctrl and Alt combinations are left for shortcuts.
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QByteArray bytes;
    // Control characters such as Tab and Escape are filtered out, so those keys are passed on
    // unused.
    for (QChar c : typed)
        if (c.unicode() >= 0x20 && c.unicode() < 256 && c.unicode() != 0x7f)
            bytes.append(char(c.unicode()));
    if (bytes.isEmpty())
        return false;
    replaceSelection(bytes);
    return true;
}

void SequenceView::moveCaret(qsizetype pos, bool extend, bool atRowEnd)
{
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    // Callers may pass a position out of range: Left at offset 0 asks for -1 and stays at 0.
    m_caret = bounded(0, pos, m_text.size());
    if (!extend)
        m_anchor = m_caret;
    // Set before ensureVisible, which reads it to tell which of two rows a wrap point belongs to.
    m_caretAtRowEnd = atRowEnd && m_caret > 0;
    ensureVisible(m_caret);
    viewport()->update();
    selectionChangedFrom(oldAnchor, oldCaret);
}

void SequenceView::selectionChangedFrom(qsizetype oldAnchor, qsizetype oldCaret)
{
    // A caret that has just moved is shown at once instead of staying in the dark half of its
    // blink.
    if (oldAnchor != m_anchor || oldCaret != m_caret)
        restartBlink();
    if (!QAccessible::isActive())
        return;
    if (oldCaret != m_caret) {
        QAccessibleTextCursorEvent moved(this, accessibleOffset(m_caret));
        QAccessible::updateAccessibility(&moved);
    }
    // The selection can change while the caret stays, when only the anchor moved, so this test is
    // wider than the one above.
    if (oldAnchor != m_anchor || oldCaret != m_caret) {
        QAccessibleTextSelectionEvent selected(this, accessibleOffset(selStart()),
                                               accessibleOffset(selStart() + selLength()));
        QAccessible::updateAccessibility(&selected);
    }
}

qsizetype SequenceView::wordStartAfter(qsizetype pos) const
{
    // Past the rest of this word and the blanks after it. A residue string is one word, so
    // this is a search for a blank (memchr), not a walk.
    const QByteArrayView text(m_text);
    // In "AB  CD" from 0, the first blank is at 2 and the blanks end at 4, where "CD" starts.
    qsizetype blank = text.indexOf(' ', pos);
    if (blank < 0)
        return text.size();
    while (blank < text.size() && text[blank] == ' ')
        ++blank;
    return blank;
}

qsizetype SequenceView::wordStartBefore(qsizetype pos) const
{
    const QByteArrayView text(m_text);
    // Steps over blanks next to the caret first: in "AB CD " from 6 this goes to 5, the blank
    // before that is at 2, and the word starts at 3.
    while (pos > 0 && text[pos - 1] == ' ')
        --pos;
    if (pos == 0)
        return 0;
    const qsizetype blank = text.first(pos).lastIndexOf(' ');
    return blank < 0 ? 0 : blank + 1;
}

void SequenceView::moveRows(qint64 rows, bool extend)
{
    // With 100 characters a row and 250 in all, a caret at 180 is in row 1, column 80. One row
    // down would be 280, which is cut to 250.
    const qint64 cpr = charsPerRow();
    const qint64 length = m_text.size();
    // Uses the last character, not the length, so 200 residues at 100 a row end in row 1 and not
    // in an empty row 2.
    const qint64 lastRow = length > 0 ? (length - 1) / cpr : 0;
    qint64 row, col;
    caretCell(&row, &col);
    // A page move larger than the rows left lands on the first or last row.
    const qint64 target = bounded(0, row + rows, lastRow);
    // As in a text box, the first row has nothing above it and the last nothing below.
    if (target == row)
        return;
    // The column is kept; a row end stays a row end, and a short last row ends the text.
    moveCaret(qsizetype(qMin(target * cpr + col, length)), extend, col == cpr);
}

void SequenceView::caretCell(qint64 *row, qint64 *col) const
{
    // With 100 characters a row, offset 100 is row 0, column 100 when put at the row end, and row
    // 1, column 0 otherwise. The column thus runs from 0 up to and including the row length.
    const qint64 cpr = charsPerRow();
    const qint64 length = m_text.size();
    // At a wrap point the caret stays at the end of the upper row when it was put there, and
    // always at the very end of the text.
    if (m_caret > 0 && m_caret % cpr == 0 && (m_caretAtRowEnd || m_caret == length)) {
        *row = m_caret / cpr - 1;
        *col = cpr;
        return;
    }
    *row = m_caret / cpr;
    *col = m_caret % cpr;
}

qsizetype SequenceView::offsetAt(const QPoint &pos) const
{
    const qint64 cpr = charsPerRow();
    // Rounds downwards above the view, where plain division would give 0. With 16-pixel rows, y
    // from -1 to -16 is row -1 and -17 is row -2, which lets a drag reach rows above the view.
    const qint64 y = pos.y() < 0 ? -1 - (-1 - pos.y()) / m_lineHeight : pos.y() / m_lineHeight;
    const qint64 row = qMax<qint64>(0, firstVisibleRow() + y);
    // Goes to the nearest gap between characters: with 8-pixel cells, 3 pixels in is column 0 and
    // 5 is column 1. The column after the last is allowed, and its offset equals the next row's
    // start, so callers work out the row end separately.
    const qint64 col = bounded(0, qRound((pos.x() - margin) / m_charWidth), cpr);
    return qsizetype(bounded(0, row * cpr + col, m_text.size()));
}

QRect SequenceView::cellRect(qsizetype offset) const
{
    const qint64 cpr = charsPerRow();
    offset = bounded(0, offset, m_text.size());
    // Relative to the top visible row, so it is negative above the view. A wrap point counts as
    // the start of the lower row here, whatever the caret's row-end flag says.
    const qint64 row = offset / cpr - firstVisibleRow();
    const qint64 col = offset % cpr;
    const int x = margin + qRound(col * m_charWidth);
    // Clamped in 64 bits before narrowing: a row far outside the view would not fit an int, and it
    // lands just beyond the edge instead.
    const qint64 y =
        bounded(-m_lineHeight, row * m_lineHeight, viewport()->height() + m_lineHeight);
    return QRect(x, int(y), qMax(1, qRound(m_charWidth)), m_lineHeight);
}

void SequenceView::ensureVisible(qsizetype offset)
{
    const qint64 cpr = charsPerRow();
    // Follows the same wrap rule as caretCell, so the row scrolled to is the one where the caret
    // is drawn.
    qint64 row = offset / cpr;
    if (offset > 0 && offset % cpr == 0 && (offset == m_text.size() || m_caretAtRowEnd))
        row -= 1;
    const qint64 first = firstVisibleRow();
    const qint64 visible = visibleRows();
    // Scrolls no further than needed: a row above becomes the top one and a row below the last
    // full one. With 20 visible rows, row 45 makes row 26 the first.
    if (row < first)
        verticalScrollBar()->setValue(accessibleOffset(row));
    else if (row >= first + visible)
        verticalScrollBar()->setValue(accessibleOffset(row - visible + 1));
}

void SequenceView::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const qsizetype cpr = charsPerRow();
    const qsizetype length = m_text.size();
    const bool hasSelection = selLength() > 0;
    switch (event->key()) {
    case Qt::Key_Left:
        // A plain arrow closes a selection at its own side instead of moving on: with 3 to 7
        // selected, Left goes to 3 and Right to 7. With Shift the caret moves and the anchor
        // stays.
        if (ctrl)
            moveCaret(wordStartBefore(m_caret), shift);
        else
            moveCaret(!shift && hasSelection ? selStart() : m_caret - 1, shift);
        Q_EMIT arrowKeyPressed();
        return;
    case Qt::Key_Right:
        if (ctrl)
            moveCaret(wordStartAfter(m_caret), shift);
        else
            moveCaret(!shift && hasSelection ? selStart() + selLength() : m_caret + 1, shift);
        Q_EMIT arrowKeyPressed();
        return;
    case Qt::Key_Up:
        moveRows(-1, shift);
        Q_EMIT arrowKeyPressed();
        return;
    case Qt::Key_Down:
        moveRows(1, shift);
        Q_EMIT arrowKeyPressed();
        return;
    case Qt::Key_Home: {
        qint64 row, col;
        // Takes the row where the caret is drawn, so Home from a row end goes to that row's start
        // and not to the start of the row below.
        caretCell(&row, &col);
        moveCaret(ctrl ? 0 : qsizetype(row * cpr), shift);
        return;
    }
    case Qt::Key_End: {
        qint64 row, col;
        caretCell(&row, &col);
        // With 100 characters a row and 250 in all, End in row 1 gives 200 and in row 2 gives 250.
        const qsizetype end = ctrl ? length : qMin<qsizetype>(qsizetype(row + 1) * cpr, length);
        // The row-end flag keeps the caret on its row. Without it, offset 200 would show at the
        // start of row 2, and pressing End again would run on a row further.
        moveCaret(end, shift, !ctrl);
        return;
    }
    case Qt::Key_PageUp:
        // The view scrolls a page before the caret does, so a visible caret keeps its height in
        // the view. The scroll bar clips the value at either end.
        verticalScrollBar()->setValue(firstVisibleRow() - visibleRows());
        moveRows(-visibleRows(), shift);
        return;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(firstVisibleRow() + visibleRows());
        moveRows(visibleRows(), shift);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Ctrl+C passes through editKey unused, because it turns Ctrl combinations down, and so
    // reaches the copy below.
    if (m_editable && editKey(event))
        return;
    // Reached only while the main window's own Ctrl+C ("CopySeq") is off, as in a text box
    // under a menu whose shortcut is disabled.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SequenceView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const qsizetype offset = offsetAt(pos);
    // Right of the last column the offset is also the next row's start; the flag keeps the caret
    // on the row that was clicked.
    const bool rowEnd = qRound((pos.x() - margin) / m_charWidth) >= charsPerRow();
    moveCaret(offset, event->modifiers() & Qt::ShiftModifier, rowEnd);
    m_dragging = true;
}

void SequenceView::mouseMoveEvent(QMouseEvent *event)
{
    // The flag tells that the press began here, and the button state that it is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // Kept for the timer, whose ticks carry no mouse position.
        m_dragPos = event->position().toPoint();
        dragTo(m_dragPos);
        // Held above or below the view, the selection goes on growing as in a text box.
        const bool outside = m_dragPos.y() < 0 || m_dragPos.y() >= viewport()->height();
        // Started once only, as a restart on each small move would keep putting off the next tick.
        if (outside && !m_autoScroll.isActive())
            m_autoScroll.start(50, this);
        else if (!outside)
            m_autoScroll.stop();
    }
    Q_EMIT mouseMoved();
}

void SequenceView::dragTo(const QPoint &pos)
{
    const bool rowEnd = qRound((pos.x() - margin) / m_charWidth) >= charsPerRow();
    // Always extends, so the anchor stays where the press put it.
    moveCaret(offsetAt(pos), true, rowEnd);
}

void SequenceView::restartBlink()
{
    m_caretShown = true;
    // The flash time covers a full on and off cycle, so the timer runs at half of it: 1000 ms
    // gives a change every 500. At zero or below, the caret stays lit.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void SequenceView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update();
        return;
    }
    if (event->timerId() != m_autoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (!m_dragging) {
        m_autoScroll.stop();
        return;
    }
    // Each tick reaches one row further, as the view has scrolled under the held mouse.
    dragTo(m_dragPos);
}

void SequenceView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_autoScroll.stop();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void SequenceView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A residue string is one word: a double-click selects all of it, as a text box would.
    if (event->button() == Qt::LeftButton) {
        selectAll();
        // The second press of a double-click may still be held; a small move would otherwise drag
        // the full selection shorter.
        m_dragging = false;
        m_autoScroll.stop();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void SequenceView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("txtSeqPop"));
    QAction *copy = menu.addAction(QStringLiteral("&Copy"), this, &SequenceView::copySelection);
    copy->setObjectName(QStringLiteral("txtSeqCopy"));
    copy->setEnabled(selLength() > 0);
    if (m_editable) {
        QAction *cut = menu.addAction(QStringLiteral("Cu&t"), this, &SequenceView::cutSelection);
        cut->setObjectName(QStringLiteral("txtSeqCut"));
        cut->setEnabled(selLength() > 0);
        QAction *paste =
            menu.addAction(QStringLiteral("&Paste"), this, &SequenceView::pasteClipboard);
        paste->setObjectName(QStringLiteral("txtSeqPaste"));
        paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    }
    menu.addSeparator();
    QAction *all = menu.addAction(QStringLiteral("Select &All"), this, &SequenceView::selectAll);
    all->setObjectName(QStringLiteral("txtSeqSelectAll"));
    all->setEnabled(!m_text.isEmpty());
    menu.exec(event->globalPos());
}

void SequenceView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void SequenceView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The caret is not painted without focus, so further ticks would only cause idle repaints.
    m_blink.stop();
    // A release that went elsewhere (a window that took the focus) ends the drag here.
    m_dragging = false;
    m_autoScroll.stop();
    viewport()->update();
}

void SequenceView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette &pal = viewport()->palette();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor textColor = pal.color(QPalette::Text);
    painter.setFont(font());
    const qint64 cpr = charsPerRow();
    // One more than the full rows, to cover the row cut off at the bottom. Only these rows are
    // drawn, so the cost does not grow with the text.
    const int rows = viewport()->height() / m_lineHeight + 1;
    const qint64 first = firstVisibleRow();
    const QFontMetricsF metrics(font());
    const qint64 selFrom = selStart();
    const qint64 selTo = selFrom + selLength();
    // Draws characters [from, to) of the row that starts at rowStart.
    auto drawRun = [&](int r, qint64 rowStart, qint64 from, qint64 to) {
        if (to <= from)
            return;
        // Latin-1 turns each byte into one character, so a byte offset within the row is also its
        // column.
        QString run = QString::fromLatin1(m_text.constData() + from, to - from);
        // A typed line break or other control character takes its cell as a blank.
        for (QChar &c : run)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                c = u' ';
        const qreal x = margin + (from - rowStart) * m_charWidth;
        painter.drawText(QPointF(x, r * m_lineHeight + metrics.ascent()), run);
    };
    for (int r = 0; r < rows; ++r) {
        const qint64 start = (first + r) * cpr;
        if (start >= m_text.size())
            break;
        const qint64 end = qMin<qint64>(start + cpr, m_text.size());
        // Cuts the selection to this row: with 150 to 320 selected, row 100 to 200 gets 150 to 200
        // and the next row is filled whole. A row outside the selection gets a equal to b and is
        // drawn plain.
        const qint64 a = bounded(start, selFrom, end);
        const qint64 b = bounded(start, selTo, end);
        painter.setPen(textColor);
        drawRun(r, start, start, a);
        drawRun(r, start, b, end);
        if (b > a) {
            const QRectF band(margin + (a - start) * m_charWidth, r * m_lineHeight,
                              (b - a) * m_charWidth, m_lineHeight);
            // The band is filled before its characters are drawn, or it would cover them.
            painter.fillRect(band, pal.color(group, QPalette::Highlight));
            painter.setPen(pal.color(group, QPalette::HighlightedText));
            drawRun(r, start, a, b);
        }
    }
    if (hasFocus() && m_caretShown) {
        qint64 row, col;
        caretCell(&row, &col);
        row -= first;
        // A caret scrolled out of view is not drawn.
        if (row >= 0 && row < rows) {
            const qreal x = margin + col * m_charWidth;
            painter.fillRect(QRectF(x - 0.5, row * m_lineHeight, 1.5, m_lineHeight), textColor);
        }
    }
}

} // namespace seqdock
