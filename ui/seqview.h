// txtSeq: a read-only view of one residue string, wrapped to its width, that draws only the
// rows it shows. It holds the string by reference count, never as a second copy.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>

class SeqView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit SeqView(QWidget *parent = nullptr);

    /// Shows text (residues, or a message such as "No Sequence.") from its first row.
    void setText(const QByteArray &text);
    const QByteArray &text() const { return m_text; }

    /// Characters per row and the row height at the current width and font.
    int charsPerRow() const;
    int rowHeight() const;
    int rowCount() const;
    /// The first row shown.
    int firstVisibleRow() const;

Q_SIGNALS:
    /// Files were dropped on the view.
    void filesDropped(const QStringList &paths);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void updateScrollBar();

    QByteArray m_text;
    int m_charWidth = 8;
    int m_lineHeight = 16;
};
