/*
 * Shows a tool's latest line and its running time in two labels. The owner calls starting() before
 * the launch, then refused() if it fails or running() if it succeeds, passes lines to showLine()
 * and finishes with ended(). In between, a timer reads an elapsed clock, so a late tick does not
 * make the time drift.
 */
#include "ui/align/jobprogress.h"

#include <QLabel>
#include <QVBoxLayout>

namespace seqdock::ui
{

JobProgress::JobProgress(const QString &progressName, const QString &elapsedName,
                         const QString &progressAccessible, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_progress = new QLabel(this);
    m_progress->setObjectName(progressName);
    m_progress->setAccessibleName(progressAccessible);
    // A tool's line is its own text, never markup; a long one wraps inside the dialog.
    m_progress->setTextFormat(Qt::PlainText);
    m_progress->setWordWrap(true);
    m_progress->setMinimumWidth(360);
    m_elapsed = new QLabel(this);
    m_elapsed->setObjectName(elapsedName);
    m_elapsed->setAccessibleName(QStringLiteral("Elapsed time"));
    layout->addWidget(m_progress);
    layout->addWidget(m_elapsed);
    // The time is shown to a tenth of a second, so five updates a second look steady.
    m_tick.setInterval(200);
    connect(&m_tick, &QTimer::timeout, this, [this] { showElapsed(m_clock.elapsed()); });
}

void JobProgress::starting(const QString &tool)
{
    m_progress->setText(QStringLiteral("Starting %1...").arg(tool));
}

void JobProgress::running()
{
    m_clock.start();
    m_tick.start();
}

void JobProgress::showLine(const QString &line)
{
    m_progress->setText(line);
}

void JobProgress::ended(qint64 elapsedMs, const QString &text)
{
    // Stopped first so that no later tick overwrites the final time given by the caller.
    m_tick.stop();
    showElapsed(elapsedMs);
    m_progress->setText(text);
}

void JobProgress::refused()
{
    m_progress->clear();
}

void JobProgress::showElapsed(qint64 ms)
{
    // Dividing by 1000.0 keeps the fraction: 12340 ms shows as 12.3 s.
    m_elapsed->setText(QStringLiteral("Elapsed: %1 s").arg(ms / 1000.0, 0, 'f', 1));
}

} // namespace seqdock::ui
