// JobProgress: what a dialog shows of an outside tool it runs: the tool's own last progress line
// and the time it has taken so far, ticking while it runs.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace seqdock::ui
{

class JobProgress : public QWidget
{
    Q_OBJECT
public:
    /// The labels are named for the dialog's tests and screen readers: @p progressName and
    /// @p elapsedName their object names, @p progressAccessible what a screen reader calls the
    /// tool's line.
    JobProgress(const QString &progressName, const QString &elapsedName,
                const QString &progressAccessible, QWidget *parent);

    QLabel *progressLabel() const { return m_progress; }
    QLabel *elapsedLabel() const { return m_elapsed; }

    /// "Starting @p tool..." before the tool is asked to start.
    void starting(const QString &tool);
    /// The tool runs: the clock ticks.
    void running();
    /// The tool's own latest line.
    void showLine(const QString &line);
    /// The tool has ended after @p elapsedMs; @p text replaces its line ("Cancelled.", the
    /// error, or nothing).
    void ended(qint64 elapsedMs, const QString &text);
    /// The tool did not start: its line goes.
    void refused();

private:
    void showElapsed(qint64 ms);

    QLabel *m_progress = nullptr;
    QLabel *m_elapsed = nullptr;
    QTimer m_tick;
    QElapsedTimer m_clock;
};

} // namespace seqdock::ui
