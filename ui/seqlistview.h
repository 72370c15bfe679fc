// lstSeqs: the sequence list. A right click opens the pop-up menu without changing the
// selection; files can be dropped on it.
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
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
