// The one results window of a main window: a tab a result, newest first, each closable;
// the oldest beyond Results/OpenTabs closes. It opens beside the main window (never over its
// search bar) and keeps the size and place it was last closed with.
#pragma once

#include <QWidget>

class QTabWidget;
class QTimer;

namespace seqdock
{
class AppContext;
} // namespace seqdock

namespace seqdock::ui
{

class ResultsWindow;

class ResultsTabs : public QWidget
{
    Q_OBJECT
public:
    /// Puts @p page first in the results window of @p parent's window (made and shown on
    /// first use; a window of its own when @p parent is null) and shows it.
    static ResultsTabs *add(AppContext &context, ResultsWindow *page, QWidget *parent);

    QTabWidget *tabs() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ResultsTabs(AppContext &context, QWidget *parent);
    void insertFirst(ResultsWindow *page);
    void closeTab(int index);
    void updateTitles();
    void placeBeside(QWidget *main);
    void keepPlace();

    AppContext &m_context;
    QTabWidget *m_tabs = nullptr;
    // A move or resize is kept once the user has let go, not at every step of it.
    QTimer *m_keepSoon = nullptr;
};

} // namespace seqdock::ui
