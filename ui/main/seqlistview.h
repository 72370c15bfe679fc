// lstSeqs: the sequence list. A right click opens the pop-up menu without changing the
// selection; files can be dropped on it. Every entry is one row of one height, so the list
// places rows by arithmetic: QListView's own layout walks every row on each change of the
// model, which at millions of entries holds the window for a tenth of a second each time.
#pragma once

#include <QListView>

class SeqListView : public QListView
{
    Q_OBJECT
public:
    explicit SeqListView(QWidget *parent = nullptr);

    /// Number of selected entries, counted from the selection ranges (cheap for any size).
    int selectedCount() const;
    /// Selected rows in ascending order.
    QVector<int> selectedRowsAscending() const;

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

Q_SIGNALS:
    /// A mouse button was released over the list; right is true for the right button.
    void mouseReleased(bool right, const QPoint &globalPos);
    void filesDropped(const QStringList &paths);
    /// The keyboard asked for the pop-up menu (the menu key, Shift+F10), at globalPos.
    void popupRequested(const QPoint &globalPos);

protected:
    // The layout by arithmetic (see the file's comment).
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QSize viewportSizeHint() const override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int rows() const;
    /// Height of every row: the delegate's for the first entry, or the font's while empty.
    int rowHeight() const;
    int firstRow() const;
    int visibleRows() const;
    mutable int m_rowHeight = 0;
};
