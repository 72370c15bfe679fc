/*
 * Shrinks the whole alignment to a small image on a worker thread and paints it with a red frame
 * around the grid's view. refresh starts the work, and the watcher's finished signal brings the
 * image back to the widget's thread, where it replaces the old one. While one image is being made,
 * further requests are merged into a single later run through m_again. Clicks and drags are turned
 * into a cell and passed to the grid, whose viewMoved signal then moves the frame.
 */
#include "ui/align/alignmentoverview.h"

#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentpainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent>

namespace seqdock::ui
{

namespace
{
// Runs on a pool thread, so it gets shares of the alignment and profile and plain values instead
// of the painter.
QImage makePicture(AlignmentPtr a, std::shared_ptr<const ColumnProfile> profile,
                   ColourScheme scheme, int threshold, QSize size)
{
    // At most one pixel a cell; a smaller alignment gives a smaller image, stretched when painted.
    const int w = int(std::min<qsizetype>(size.width(), a->columnCount()));
    const int h = int(std::min<qsizetype>(size.height(), a->rowCount()));
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    image.fill(Qt::white);
    static const ColumnProfile none;
    const ColumnProfile &p = profile ? *profile : none;
    for (int y = 0; y < h; ++y) {
        const qsizetype row = qsizetype(qint64(y) * a->rowCount() / h);
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        const char *cells = a->rowData(row);
        for (int x = 0; x < w; ++x) {
            const qsizetype column = qsizetype(qint64(x) * a->columnCount() / w);
            const char c = cells[column];
            if (Alignment::isGap(c))
                continue;
            const quint32 colour = residueColour(scheme, c, p, column, threshold);
            // A residue without a colour becomes grey, so that it differs from a gap, which keeps
            // the white fill.
            line[x] = 0xff000000u | (colour ? colour : 0xb8b8b8);
        }
    }
    return image;
}
} // namespace

AlignmentOverview::AlignmentOverview(AlignmentPainter &painter, AlignmentGrid &grid,
                                     QWidget *parent)
    : QWidget(parent), m_painter(painter), m_grid(grid)
{
    setObjectName(QStringLiteral("alignmentOverview"));
    setAccessibleName(QStringLiteral("Overview of the whole alignment"));
    setFixedHeight(56);
    connect(&grid, &AlignmentGrid::viewMoved, this, qOverload<>(&QWidget::update));
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
        m_picture = m_watcher.result();
        update();
        // The flag is cleared before refresh, which may set it again. pictureReady waits until no
        // further run is due.
        if (std::exchange(m_again, false))
            refresh();
        else
            Q_EMIT pictureReady();
    });
}

// Disconnecting first keeps the handler from running on a widget being destroyed; the wait ends
// the reading of the alignment before the strip is gone.
AlignmentOverview::~AlignmentOverview()
{
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

// Any number of calls during a run lead to one more run, which takes the painter's settings as
// they are then.
void AlignmentOverview::refresh()
{
    if (!m_painter.alignment())
        return;
    if (m_watcher.isRunning()) {
        m_again = true;
        return;
    }
    m_watcher.setFuture(QtConcurrent::run(makePicture, m_painter.alignment(), m_painter.profile(),
                                          m_painter.scheme(), m_painter.threshold(),
                                          QSize(std::max(1, width()), std::max(1, height()))));
}

// Points outside the strip, as in a drag, go to the nearest edge cell. At width 280 with 1000
// columns, x 140 gives column 500.
std::pair<qsizetype, qsizetype> AlignmentOverview::cellAt(QPoint pos) const
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a || width() <= 0 || height() <= 0)
        return {-1, -1};
    const qsizetype column = qsizetype(
        std::clamp<qint64>(qint64(pos.x()) * a->columnCount() / width(), 0, a->columnCount() - 1));
    const qsizetype row = qsizetype(
        std::clamp<qint64>(qint64(pos.y()) * a->rowCount() / height(), 0, a->rowCount() - 1));
    return {row, column};
}

void AlignmentOverview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const AlignmentPtr &a = m_painter.alignment();
    if (!a || a->isEmpty())
        return;
    // Stretched to the widget, so the old picture still fills it after a resize until the new one
    // is ready.
    if (!m_picture.isNull())
        p.drawImage(rect(), m_picture);
    // The part in view.
    const double sx = double(width()) / std::max<qsizetype>(1, a->columnCount());
    const double sy = double(height()) / std::max<qsizetype>(1, a->rowCount());
    // At least 2 pixels each way, or the frame would vanish on a large alignment.
    const QRectF view(m_grid.firstColumn() * sx, m_grid.firstRow() * sy,
                      std::max(2.0, m_grid.visibleColumns() * sx),
                      std::max(2.0, m_grid.visibleRows() * sy));
    p.setPen(QPen(Qt::red, 1));
    // The one pixel less at right and bottom keeps the pen's line inside the widget.
    p.drawRect(view.intersected(QRectF(rect()).adjusted(0, 0, -1, -1)));
}

void AlignmentOverview::mousePressEvent(QMouseEvent *event)
{
    const auto [row, column] = cellAt(event->position().toPoint());
    if (row >= 0)
        m_grid.centreOn(row, column);
}

void AlignmentOverview::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        mousePressEvent(event);
}

// The picture's size depends on the widget's, so a resize needs a new one.
void AlignmentOverview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

} // namespace seqdock::ui
