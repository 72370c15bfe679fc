// txtSeq: a read-only view of one residue string, wrapped to its width, with the caret and
// selection of a text box. It draws only the rows it shows and holds the string by reference
// count, never as a second copy; every caret and selection operation costs the rows shown or
// the characters selected, never the length of the string. Made editable, it is the editor's
// box for a residue string of any length: typing changes the string where it stands.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>

class QMenu;

namespace seqdock
{

class SequenceView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit SequenceView(QWidget *parent = nullptr);

    /// Shows text (residues, or a message such as "No Sequence.") from its first row, with the
    /// caret before the first character and nothing selected.
    void setText(const QByteArray &text);
    const QByteArray &text() const { return m_text; }

    /// Lets the user type, delete, cut and paste (Latin-1 characters; others are not taken).
    /// setText then takes a copy of its own with room to grow, so that each key costs at most
    /// one move of the bytes after the caret and never a new copy of the string.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    /// Puts bytes in place of the selection (or at the caret), the caret after them.
    void replaceSelection(QByteArrayView bytes);
    /// Hands the text over and empties the view.
    QByteArray takeText();

    /// Characters per row and the row height at the current width and font.
    int charsPerRow() const;
    int rowHeight() const;
    int rowCount() const;
    /// The first row shown, and the number of rows that fit wholly in the view.
    int firstVisibleRow() const;
    int visibleRows() const;

    /// The number of characters before the caret or before the selection (0-based).
    qsizetype selStart() const { return qMin(m_anchor, m_caret); }
    /// The number of selected characters.
    qsizetype selLength() const { return qAbs(m_caret - m_anchor); }
    /// The caret: the end of the selection that moves with Shift and the arrow keys.
    qsizetype caretPosition() const { return m_caret; }
    /// Puts the caret before character start (kept within the text) and selects nothing.
    void setSelStart(qsizetype start);
    /// Selects length characters from the selection start (kept within the text); the caret
    /// goes to the end of the selection.
    void setSelLength(qsizetype length);
    /// Both at once: the characters start to start + length - 1 selected.
    void setSelection(qsizetype start, qsizetype length);
    /// Selects the whole text, the caret at its end.
    void selectAll();
    /// The selected characters (shares the text's bytes when all of it is selected).
    QByteArray selectedText() const;
    /// Empties the clipboard and puts the selected characters on it as plain text; does
    /// nothing when nothing is selected.
    void copySelection();

    /// The character offset nearest to a point of the viewport, within the text.
    qsizetype offsetAt(const QPoint &viewportPos) const;
    /// The viewport rectangle of the character cell at offset (the caret's place before it).
    QRect cellRect(qsizetype offset) const;
    /// Scrolls so that the row holding offset is shown.
    void ensureVisible(qsizetype offset);

Q_SIGNALS:
    /// Files were dropped on the view.
    void filesDropped(const QStringList &paths);
    /// The mouse moved over the view, with or without a button held (after a drag has
    /// changed the selection).
    void mouseMoved();
    /// An arrow key was pressed, after it moved the caret or changed the selection.
    void arrowKeyPressed();
    /// The user changed the text (editable only).
    void textEdited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void updateScrollBar();
    /// Moves the caret to pos; without extend the selection collapses onto it.
    void moveCaret(qsizetype pos, bool extend, bool atRowEnd = false);
    /// Moves the caret rows up (negative) or down, keeping its column; nothing moves at the
    /// first or last row.
    void moveRows(qint64 rows, bool extend);
    /// Extends the selection to the character nearest pos during a drag.
    void dragTo(const QPoint &pos);
    void restartBlink();
    /// Word moves (Ctrl with the arrows): the start of the next word, or the end; the start
    /// of this or the previous word. Words are separated by blanks.
    qsizetype wordStartAfter(qsizetype pos) const;
    qsizetype wordStartBefore(qsizetype pos) const;
    void selectionChangedFrom(qsizetype oldAnchor, qsizetype oldCaret);
    /// The row and column where the caret is drawn.
    void caretCell(qint64 *row, qint64 *col) const;
    /// Editing keys of an editable view; false for any other key.
    bool editKey(QKeyEvent *event);
    void pasteClipboard();
    void cutSelection();

    QByteArray m_text;
    bool m_editable = false;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    // A caret at a wrap point shows at the end of the upper row (after End or a click there).
    bool m_caretAtRowEnd = false;
    bool m_dragging = false;
    QPoint m_dragPos;
    QBasicTimer m_autoScroll;
    // The caret blinks while the view has the focus, and shows at once after each move.
    QBasicTimer m_blink;
    bool m_caretShown = true;
    qreal m_charWidth = 8;
    int m_lineHeight = 16;
};

} // namespace seqdock
