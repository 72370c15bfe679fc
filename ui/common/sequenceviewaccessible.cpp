// The text-box face of the sequence view for screen readers.
#include "ui/common/sequenceviewaccessible.h"

#include "ui/common/sequenceview.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace seqdock
{

namespace
{

// The lower bound is applied last, so it wins when hi is below lo.
qint64 bounded(qint64 lo, qint64 v, qint64 hi)
{
    return qMax(lo, qMin(v, hi));
}

// The text-box face of the view for screen readers: its text by ranges, its caret and its one
// selection. Ranges are asked for by offset, so nothing here copies the whole string unless a
// client asks for all of it.
class SequenceViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit SequenceViewAccessible(SequenceView *view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {
    }

    SequenceView *view() const { return static_cast<SequenceView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the text interface has to come before the conversion to void*: that base is
        // the second one and sits at its own address inside the object, so returning plain this
        // would give the caller a wrong pointer.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The role is fixed as EditableText at construction, so this flag is what tells a reader
        // whether the view takes typing. It is read afresh on each query and so follows
        // setEditable.
        s.readOnly = !view()->isEditable();
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // The value of a text box is its text; beyond a screenful of pages it is left to the
        // range queries, which is how readers walk long texts anyway.
        if (t == QAccessible::Value && view()->text().size() <= valueLimit)
            return QString::fromLatin1(view()->text());
        return QAccessibleWidget::text(t);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || view()->selLength() == 0)
            return;
        *startOffset = accessibleOffset(view()->selStart());
        *endOffset = accessibleOffset(view()->selStart() + view()->selLength());
    }
    int selectionCount() const override { return view()->selLength() > 0 ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // The view holds a single selection, so adding one replaces whatever was selected before.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        // The selection collapses onto the caret rather than onto its start, so the caret stays
        // where the user left it.
        if (selectionIndex == 0)
            view()->setSelStart(view()->caretPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        // The offsets may come in either order: 9 and 4 select from 4 with length 5, and the caret
        // ends at 9.
        const int a = qMin(startOffset, endOffset);
        view()->setSelection(a, qAbs(endOffset - startOffset));
    }

    int cursorPosition() const override { return accessibleOffset(view()->caretPosition()); }
    void setCursorPosition(int position) override { view()->setSelStart(position); }

    QString text(int startOffset, int endOffset) const override
    {
        const QByteArray &t = view()->text();
        const qint64 s = bounded(0, startOffset, t.size());
        // Bounding the end from below by s keeps the length from going negative; an end before the
        // start yields an empty string. Latin-1 maps one byte to one character, so these offsets
        // serve for both the bytes and the QString.
        const qint64 e = bounded(s, endOffset, t.size());
        return QString::fromLatin1(t.constData() + s, e - s);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        qint64 s, e;
        unitAt(offset, type, &s, &e);
        if (type == QAccessible::CharBoundary)
            unitAt(offset - 1, type, &s, &e);
        else if (s > 0)
            unitAt(s - 1, type, &s, &e);
        else
            e = s;
        return answer(s, e, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        qint64 s, e;
        unitAt(offset, type, &s, &e);
        // The end of one unit is the start of the next. With 150 characters in rows of 60, offset
        // 70 lies in 60 to 120 and the answer is 120 to 150; offset 130 is already in the last
        // row, so the answer is the empty range at 150.
        if (e < view()->text().size())
            unitAt(e, type, &s, &e);
        else
            s = e;
        return answer(s, e, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        qint64 s, e;
        unitAt(offset, type, &s, &e);
        return answer(s, e, startOffset, endOffset);
    }
    int characterCount() const override { return accessibleOffset(view()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect r = view()->cellRect(offset);
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        // offsetAt gives the nearest character for a point, so a point outside the viewport has to
        // be turned away first to be reported as no hit.
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return accessibleOffset(view()->offsetAt(local));
    }
    void scrollToSubstring(int startIndex, int) override { view()->ensureVisible(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // Counted in bytes of the text, 1048576 of them; as a QString each takes two.
    static constexpr qsizetype valueLimit = qsizetype(1) << 20;

    // A residue string has no words or sentences: every unit but a character and the whole
    // text is the wrapped row.
    void unitAt(qint64 offset, QAccessible::TextBoundaryType type, qint64 *s, qint64 *e) const
    {
        const qint64 length = view()->text().size();
        offset = bounded(0, offset, length);
        if (type == QAccessible::NoBoundary) {
            *s = 0;
            *e = length;
        } else if (type == QAccessible::CharBoundary) {
            *s = offset;
            *e = qMin(offset + 1, length);
        } else {
            // Rows follow the current width and font, so the same offset can give another range
            // after a resize. The division needs at least one character per row.
            const qint64 cpr = view()->charsPerRow();
            *s = qMin(offset, length) / cpr * cpr;
            // An offset at the very end of a text that fills its last row would start a row that
            // does not exist. With 120 characters in rows of 60, offset 120 first gives 120 and is
            // moved back to 60, so the unit is 60 to 120. An empty text keeps 0 to 0.
            if (*s == length && length > 0)
                *s = (length - 1) / cpr * cpr;
            *e = qMin(*s + cpr, length);
        }
    }
    QString answer(qint64 s, qint64 e, int *startOffset, int *endOffset) const
    {
        *startOffset = accessibleOffset(s);
        *endOffset = accessibleOffset(e);
        // The text is read back through the clamped offsets, so it matches the range reported to
        // the client even where the real offsets exceed an int.
        return text(*startOffset, *endOffset);
    }
};

QAccessibleInterface *seqViewAccessibleFactory(const QString &key, QObject *object)
{
    // The key is compared with the name from the meta-object, which includes the namespace. A null
    // result lets Qt go on looking for another interface; a returned one passes into Qt's
    // ownership.
    if (key == QLatin1String(SequenceView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        if (auto *view = qobject_cast<SequenceView *>(object))
            return new SequenceViewAccessible(view);
    return nullptr;
}

} // namespace

void installSequenceViewAccessibility()
{
    // The initialiser of a local static runs once, on the first call, which is what makes later
    // calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(seqViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace seqdock
