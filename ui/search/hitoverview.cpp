/*
 * Draws a legend, a ruler and one thin strip per hit from the proxy model handed to setRows(), and
 * answers tooltips and clicks on the strips. Changes in the proxy lead to relayout(), which
 * derives the height from the row count and repaints. Vertical positions follow the proxy's row
 * order, while segments are looked up by source row, so painting and tooltips map rows first. Both
 * also take a bar's pixels from barOf(), which keeps the tip in step with what is drawn.
 */
#include "ui/search/hitoverview.h"

#include "ui/search/resulttablemodel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QToolTip>

namespace seqdock::ui
{

namespace
{

// Pixels kept free left and right of the axis and below the last row.
constexpr int kMargin = 8;

// BLAST's web page bands: below 40, 40-50, 50-80, 80-200, 200 and more bits.
constexpr double kBands[] = {0, 40, 50, 80, 200};
// One label per entry of kBands, in the same order. The legend and bandColour() both loop to a
// literal 5, so another band also means changing those loops and the colour list.
const char *const kBandNames[] = {"<40", "40-50", "50-80", "80-200", ">=200"};

} // namespace

HitOverview::HitOverview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picOverview"));
    setMouseTracking(true);
    setMinimumHeight(kHeaderHeight);
}

QColor HitOverview::bandColour(double bits)
{
    static const QColor colours[] = {Qt::black, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::red};
    // The highest bound reached wins: 63.5 passes 0, 40 and 50 but not 80, giving band 2, dark
    // green. A bound belongs to the band it opens, so exactly 80 is magenta.
    int band = 0;
    for (int i = 0; i < 5; ++i) {
        if (bits >= kBands[i])
            band = i;
    }
    return colours[band];
}

void HitOverview::setRows(QSortFilterProxyModel *rows)
{
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    // Not owned: the proxy must stay alive for as long as it is set here.
    m_rows = rows;
    if (m_rows) {
        // The arguments are dropped; the overview only needs the new rows.
        connect(m_rows, &QAbstractItemModel::layoutChanged, this, [this] { relayout(); });
        connect(m_rows, &QAbstractItemModel::modelReset, this, [this] { relayout(); });
        connect(m_rows, &QAbstractItemModel::rowsInserted, this, [this] { relayout(); });
        connect(m_rows, &QAbstractItemModel::rowsRemoved, this, [this] { relayout(); });
    }
    relayout();
}

void HitOverview::relayout()
{
    // The layout is told that sizeHint() has changed. The explicit update() below matters after a
    // sort, when the height stays the same and no resize would cause a repaint.
    updateGeometry();
    const int rows = m_rows ? m_rows->rowCount() : 0;
    setMinimumHeight(kHeaderHeight + rows * kRowHeight + kMargin);
    update();
}

QSize HitOverview::sizeHint() const
{
    const int rows = m_rows ? m_rows->rowCount() : 0;
    // Must stay the same sum as in relayout(): ten rows give 44 + 60 + 8 = 112 pixels.
    return {480, kHeaderHeight + rows * kRowHeight + kMargin};
}

int HitOverview::rowAt(int y) const
{
    // The header needs its own test because integer division rounds towards zero: y = 43 would
    // otherwise give -1 / 6 = 0, the first row.
    if (!m_rows || y < kHeaderHeight)
        return -1;
    const int row = (y - kHeaderHeight) / kRowHeight;
    return row < m_rows->rowCount() ? row : -1;
}

int HitOverview::xOf(qint64 position) const
{
    const auto *model =
        m_rows ? qobject_cast<const ResultTableModel *>(m_rows->sourceModel()) : nullptr;
    const qint64 length = model ? qMax<qint64>(1, model->axisLength()) : 1;
    const int width = qMax(1, this->width() - 2 * kMargin);
    // Positions count from 1. With 500 usable pixels and an axis of 1000, position 251 lands at 8
    // + 250 * 500 / 1000 = 133. The product is computed in 64 bits, and multiplying first keeps
    // the precision.
    return kMargin + static_cast<int>((position - 1) * width / length);
}

QPair<int, int> HitOverview::barOf(const OverviewSegment &segment) const
{
    const int x1 = xOf(segment.from);
    // The segment's end is inclusive, hence the + 1. On an axis of 10000 over 500 pixels, 101 to
    // 110 starts and ends at column 13, so the bar is widened to one pixel to stay visible.
    return {x1, qMax(x1 + 1, xOf(segment.to + 1))};
}

void HitOverview::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().base());
    const auto *model =
        m_rows ? qobject_cast<const ResultTableModel *>(m_rows->sourceModel()) : nullptr;
    if (!model)
        return;
    const QRect area = event->rect();
    if (area.top() < kHeaderHeight) {
        // Legend, then the ruler with its coordinates.
        int x = kMargin;
        p.setPen(palette().text().color());
        p.drawText(x, 12, QStringLiteral("Bits:"));
        x += 40;
        for (int i = 0; i < 5; ++i) {
            p.fillRect(x, 4, 24, 8, bandColour(kBands[i]));
            p.drawText(x + 28, 12, QString::fromLatin1(kBandNames[i]));
            x += 80;
        }
        const qint64 length = qMax<qint64>(1, model->axisLength());
        const int y = 30;
        p.fillRect(xOf(1), y, xOf(length + 1) - xOf(1), 4, Qt::darkGray);
        // The step runs 1, 5, 10, 50, 100 and so on until at most ten ticks fit. A length of 1200
        // gives 12 at step 100, which is too many, so the step becomes 500 with ticks at 500 and
        // 1000.
        const qint64 step = [&] {
            qint64 s = 1;
            while (length / s > 10)
                s *= (QString::number(s).startsWith(QLatin1Char('1')) ? 5 : 2);
            return s;
        }();
        for (qint64 tick = step; tick <= length; tick += step) {
            p.drawLine(xOf(tick), y - 3, xOf(tick), y);
            p.drawText(xOf(tick) - 12, y - 5, QString::number(tick));
        }
        p.drawText(kMargin, y + 14, model->axisName());
    }
    const int first = qMax(0, (area.top() - kHeaderHeight) / kRowHeight);
    // Without rows this is -1, and the loop below does not run.
    const int last = qMin(m_rows->rowCount() - 1, (area.bottom() - kHeaderHeight) / kRowHeight);
    for (int row = first; row <= last; ++row) {
        const int source = m_rows->mapToSource(m_rows->index(row, 0)).row();
        const int y = kHeaderHeight + row * kRowHeight;
        for (const OverviewSegment &s : model->segments(source)) {
            const auto [x1, x2] = barOf(s);
            p.fillRect(x1, y + 1, x2 - x1, kRowHeight - 2, bandColour(s.bits));
        }
    }
}

bool HitOverview::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos().y());
        const auto *model =
            m_rows ? qobject_cast<const ResultTableModel *>(m_rows->sourceModel()) : nullptr;
        QString tip;
        if (row >= 0 && model) {
            // Hit-tested in pixels as painted; the bar painted last (the strongest) is on top.
            const int source = m_rows->mapToSource(m_rows->index(row, 0)).row();
            const int x = help->pos().x();
            for (const OverviewSegment &s : model->segments(source)) {
                const auto [x1, x2] = barOf(s);
                // No break here: a later segment has to replace the tip of an earlier one it
                // covers.
                if (x >= x1 && x < x2)
                    tip = s.tip;
            }
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void HitOverview::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button counts. The header and the space below the last row give -1 and emit
    // nothing.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        Q_EMIT rowClicked(row);
}

} // namespace seqdock::ui
