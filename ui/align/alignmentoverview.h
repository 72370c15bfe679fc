// AlignmentOverview: a strip showing the whole alignment shrunk to its size, with the part in
// view framed; a click there brings that part into view. Its picture is made off the window's
// thread.
#pragma once

#include "align/alignment.h"
#include "align/colourscheme.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

namespace seqdock::ui
{

class AlignmentGrid;
class AlignmentPainter;

class AlignmentOverview : public QWidget
{
    Q_OBJECT
public:
    AlignmentOverview(AlignmentPainter &painter, AlignmentGrid &grid, QWidget *parent = nullptr);
    ~AlignmentOverview() override;

    /// Makes the picture again (alignment, profile or colours changed).
    void refresh();
    /// Waits for a picture being drawn from the alignment, so the alignment may change.
    void waitForPicture() { m_watcher.waitForFinished(); }
    /// True while the picture is being made.
    bool isBuilding() const { return m_watcher.isRunning(); }
    /// The cell a point of the strip stands for.
    std::pair<qsizetype, qsizetype> cellAt(QPoint pos) const;

Q_SIGNALS:
    void pictureReady();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AlignmentPainter &m_painter;
    AlignmentGrid &m_grid;
    QImage m_picture;
    QFutureWatcher<QImage> m_watcher;
    bool m_again = false;
};

} // namespace seqdock::ui
