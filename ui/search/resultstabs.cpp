#include "ui/search/resultstabs.h"

#include "app/settings.h"
#include "ui/common/appcontext.h"
#include "ui/search/resultswindow.h"

#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace seqdock::ui
{

namespace
{
const QString kTitlePrefix = QStringLiteral("Results - ");
} // namespace

ResultsTabs::ResultsTabs(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmResults"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabResults"));
    m_tabs->setAccessibleName(QStringLiteral("Results"));
    m_tabs->tabBar()->setAccessibleName(QStringLiteral("Results"));
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);
    m_keepSoon = new QTimer(this);
    m_keepSoon->setSingleShot(true);
    m_keepSoon->setInterval(500);
    connect(m_keepSoon, &QTimer::timeout, this, &ResultsTabs::keepPlace);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &ResultsTabs::closeTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // The last tab gone (closed, or its page deleted): the window goes too. It stays
        // for the next result, which may come in this same turn of the event loop.
        if (m_tabs->count() == 0) {
            keepPlace();
            hide();
        } else
            updateTitles();
    });
}

ResultsTabs *ResultsTabs::add(AppContext &context, ResultsWindow *page, QWidget *parent)
{
    static QPointer<ResultsTabs> loose;
    QWidget *main = parent ? parent->window() : nullptr;
    ResultsTabs *tabs =
        main ? main->findChild<ResultsTabs *>(QString(), Qt::FindDirectChildrenOnly) : loose.data();
    if (!tabs) {
        tabs = new ResultsTabs(context, main);
        if (!main)
            loose = tabs;
        if (!tabs->restoreGeometry(context.settings().resultsGeometry()))
            tabs->placeBeside(main);
    }
    tabs->insertFirst(page);
    tabs->show();
    return tabs;
}

void ResultsTabs::insertFirst(ResultsWindow *page)
{
    m_tabs->insertTab(0, page, page->queryName());
    connect(page, &QWidget::windowTitleChanged, this, &ResultsTabs::updateTitles);
    m_tabs->setCurrentIndex(0);
    // The oldest beyond the limit closes; it is still in the history ("Results...").
    const int limit = m_context.settings().resultsOpenTabs();
    while (m_tabs->count() > limit)
        closeTab(m_tabs->count() - 1);
    updateTitles();
}

void ResultsTabs::closeTab(int index)
{
    QWidget *page = m_tabs->widget(index);
    m_tabs->removeTab(index);
    if (page)
        page->deleteLater();
}

void ResultsTabs::updateTitles()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (auto *page = qobject_cast<ResultsWindow *>(m_tabs->widget(i)))
            m_tabs->setTabText(i, page->queryName());
    }
    const int current = m_tabs->currentIndex();
    setWindowTitle(current < 0 ? QStringLiteral("Results")
                               : kTitlePrefix + m_tabs->tabText(current));
}

void ResultsTabs::placeBeside(QWidget *main)
{
    QScreen *screen = main ? main->screen() : this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    QSize size(qMin(900, room.width()), qMin(700, room.height()));
    if (!main) {
        resize(size);
        move(room.center() - QPoint(size.width() / 2, size.height() / 2));
        return;
    }
    const QRect beside = main->frameGeometry();
    const int right = room.right() - beside.right();
    const int left = beside.left() - room.left();
    // Beside the main window where the screen has room for a usable window; else over the
    // main window's lower part, below its search bar and menus, which stay in sight.
    const int usable = 400;
    QPoint at;
    if (right >= usable) {
        size.setWidth(qMin(size.width(), right));
        at = QPoint(beside.right() + 1, beside.top());
    } else if (left >= usable) {
        size.setWidth(qMin(size.width(), left));
        at = QPoint(beside.left() - size.width(), beside.top());
    } else {
        const int top = beside.top() + qMax(beside.height() / 3, 120);
        size.setHeight(qMin(size.height(), qMax(200, room.bottom() - top)));
        at = QPoint(beside.left(), qMin(top, room.bottom() - size.height()));
    }
    at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() - size.height())));
    resize(size);
    move(at);
}

void ResultsTabs::keepPlace()
{
    m_keepSoon->stop();
    // A settings file that cannot be written only loses the place; the window still closes.
    (void)m_context.settings().setResultsGeometry(saveGeometry());
}

void ResultsTabs::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        m_keepSoon->start();
}

void ResultsTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        m_keepSoon->start();
}

void ResultsTabs::closeEvent(QCloseEvent *event)
{
    keepPlace();
    // Closing the window closes its results; the next one opens a tab in it again.
    while (m_tabs->count() > 0)
        closeTab(0);
    event->accept();
}

} // namespace seqdock::ui
