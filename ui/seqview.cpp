#include "ui/seqview.h"

#include "ui/filedrops.h"

#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

SeqView::SeqView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("txtSeq"));
    setAccessibleName(QStringLiteral("Sequence"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    QFontMetrics metrics(font);
    m_charWidth = qMax(1, metrics.horizontalAdvance(u'M'));
    m_lineHeight = qMax(1, metrics.lineSpacing());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, QColor(128, 128, 255));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void SeqView::setText(const QByteArray &text)
{
    m_text = text;
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
}

int SeqView::charsPerRow() const
{
    return qMax(1, (viewport()->width() - 4) / m_charWidth);
}

int SeqView::rowHeight() const
{
    return m_lineHeight;
}

int SeqView::rowCount() const
{
    const qint64 cpr = charsPerRow();
    return int(qMin<qint64>((m_text.size() + cpr - 1) / cpr, std::numeric_limits<int>::max()));
}

int SeqView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

void SeqView::updateScrollBar()
{
    const int visible = qMax(1, viewport()->height() / m_lineHeight);
    verticalScrollBar()->setRange(0, qMax(0, rowCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

void SeqView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void SeqView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setPen(viewport()->palette().color(QPalette::Text));
    painter.setFont(font());
    const qint64 cpr = charsPerRow();
    const int visible = viewport()->height() / m_lineHeight + 1;
    const qint64 first = firstVisibleRow();
    const QFontMetrics metrics(font());
    for (int r = 0; r < visible; ++r) {
        const qint64 start = (first + r) * cpr;
        if (start >= m_text.size())
            break;
        const qint64 n = qMin<qint64>(cpr, m_text.size() - start);
        const QString row = QString::fromLatin1(m_text.constData() + start, n);
        painter.drawText(2, r * m_lineHeight + metrics.ascent(), row);
    }
}

void SeqView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SeqView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SeqView::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT filesDropped(files);
}
