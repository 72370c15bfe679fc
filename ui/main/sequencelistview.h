// lstSeqs: the sequence list. A right click opens the pop-up menu without changing the
// selection; files can be dropped on it.
//
// A QListView whose layout is arithmetic: every entry is one line of the same height, so a
// row's place follows from its number. QListView itself keeps a position per row and lays
// out all of them again on every change of the list, which at millions of entries holds up
// the window for a tenth of a second each time; here nothing costs more than the rows shown.
// Hidden rows, wrapping and icon mode are not supported (the list uses none of them).
#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QTimer>

namespace seqdock
{

class SequenceListView : public QListView
{
    Q_OBJECT
public:
    explicit SequenceListView(QWidget *parent = nullptr);

    /// Number of selected entries, counted from the selection ranges (cheap for any size).
    int selectedCount() const;
    /// Selected rows in ascending order.
    QVector<int> selectedRowsAscending() const;

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;
    void reset() override;
    /// As QAbstractItemView's (the same entry found, the same input kept between keys), but a
    /// long list is searched a slice at a time between turns of the event loop.
    void keyboardSearch(const QString &search) override;
    /// True while a keyboard search goes on over later turns of the event loop.
    bool isSearching() const { return m_searchTimer.isActive(); }

Q_SIGNALS:
    /// A mouse button was released over the list; right is true for the right button.
    void mouseReleased(bool right, const QPoint &globalPos);
    void filesDropped(const QStringList &paths);
    /// The keyboard asked for the pop-up menu (the menu key, Shift+F10), at globalPos.
    void popupRequested(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QSize viewportSizeHint() const override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int rowTotal() const;
    /// The size of one entry: the delegate's size of a sample entry, as QListView takes it
    /// with uniform item sizes (the last entry; the widest names come last more often).
    QSize itemSize() const;
    /// Distance from one row's top to the next one's.
    int rowStep() const { return qMax(1, itemSize().height() + spacing()); }
    /// Height of all entries, spacing included.
    qint64 contentsHeight() const;
    int contentsWidth() const;
    /// Rows that fit whole in the viewport.
    int rowsPerPage() const;
    /// Row of the entry under y (viewport coordinates), -1 when none is.
    int rowAtY(int y) const;
    /// The entry under point (viewport coordinates), -1 when none is.
    int rowAtPoint(const QPoint &point) const;
    void relayout();
    /// Runs a layout asked for and not yet done, as QListView does before giving a place.
    void laidOut() const;

    /// Searches on from where the keyboard search stands, for about a frame's share of time.
    void searchSlice();
    void stopSearch();

    mutable QSize m_itemSize; // invalid until asked for after a change of the list

    // The keyboard search: the input typed so far, when the last key came, and the rows still
    // to look at (from m_searchRow on, wrapping at the end of the list).
    QString m_keyboardInput;
    QElapsedTimer m_keyboardInputTime;
    QTimer m_searchTimer;
    int m_searchRow = 0;
    int m_searchLeft = 0;
    bool m_settingFound = false;
};

} // namespace seqdock
