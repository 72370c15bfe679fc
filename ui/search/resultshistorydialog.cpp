/*
 * Lists the stored history of searches and reopens or removes the chosen one. reload() fills
 * m_entries and the tree in the same order, and onOpen() and onRemove() use the current item's row
 * as an index into that list, with onRemove() also passing it to the history. The tree must
 * therefore stay unsorted and be rebuilt after a removal. Opening prefers the results window and
 * falls back to the report page when the table's file is gone or the window cannot open.
 */
#include "ui/search/resultshistorydialog.h"

#include "app/opener.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"
#include "ui/search/resultswindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace seqdock::ui
{

ResultsHistoryDialog::ResultsHistoryDialog(AppContext &context, Workspace &workspace,
                                           QWidget *parent)
    : QDialog(parent), m_context(context), m_workspace(workspace),
      m_history(context.paths().dataPath)
{
    setObjectName(QStringLiteral("frmResultsHistory"));
    setWindowTitle(QStringLiteral("Results"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstHistory"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Program"),
                             QStringLiteral("Database"), QStringLiteral("Query"),
                             QStringLiteral("Hits"), QStringLiteral("Files")});
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    auto *open = new QPushButton(QStringLiteral("&Open"), this);
    open->setObjectName(QStringLiteral("cmdOpen"));
    auto *remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("cmdRemove"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    for (QPushButton *b : {open, remove, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &ResultsHistoryDialog::onOpen);
    connect(remove, &QPushButton::clicked, this, &ResultsHistoryDialog::onRemove);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click acts on the current item, which the click has just set; the signal's item and
    // column are dropped.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &ResultsHistoryDialog::onOpen);
    resize(720, 400);
    // Comes last because it fills m_list. It may also show a warning before the dialog itself is
    // visible.
    reload();
}

void ResultsHistoryDialog::reload()
{
    QString message;
    m_entries = m_history.load(&message);
    // A message does not stop the listing: whatever entries load() returned are still shown.
    if (!message.isEmpty())
        m_context.prompter().message(this, message, Prompter::Icon::Warning);
    m_list->clear();
    for (const search::HistoryEntry &e : std::as_const(m_entries)) {
        // Constructing the item with the tree as parent appends it and gives the tree ownership,
        // so the pointer is not needed afterwards.
        auto *item = new QTreeWidgetItem(
            m_list, {e.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     e.program, e.database, e.query, QString::number(e.hits),
                     m_history.isMissing(e) ? QStringLiteral("missing") : QStringLiteral("kept")});
        Q_UNUSED(item);
    }
    // With the first row current, Open and Remove work without a selection being made first.
    if (!m_entries.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void ResultsHistoryDialog::onOpen()
{
    // Without a current item the index is -1, and the check below returns quietly.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_entries.size())
        return;
    const search::HistoryEntry &e = m_entries.at(row);
    const QString page = m_history.pagePath(e);
    const QString result = m_history.resultPath(e);
    // A batch's page is its list; a search's page stands on its own beside its table.
    const bool ownPage = page != result && QFileInfo::exists(page);
    // A missing mark alone is not enough to give up, since a report page that still exists can be
    // opened.
    if (!ownPage && m_history.isMissing(e)) {
        m_context.prompter().message(this,
                                     QStringLiteral("The files of this search were deleted; "
                                                    "remove it from the history with Remove."));
        return;
    }
    // With the table's file gone, the message explains why the report page opens instead.
    if (!QFileInfo::exists(result)) {
        m_context.prompter().message(
            this,
            QStringLiteral("The table of this search cannot be shown: its result %1 is missing."
                           "\n\nIts report page %2 opens.")
                .arg(result, page),
            Prompter::Icon::Warning);
        m_context.opener().open(QUrl::fromLocalFile(page));
        return;
    }
    // The dialog's parent window is passed as owner, not the dialog itself; it is null when the
    // dialog has no parent.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // If the results window does not open, a search still gets its report page. A batch has no
    // page of its own, so nothing further is opened.
    if (!ResultsWindow::open(m_context, m_workspace, m_history.resultOf(e), owner) && ownPage)
        m_context.opener().open(QUrl::fromLocalFile(page));
}

void ResultsHistoryDialog::onRemove()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_entries.size())
        return;
    QString error;
    if (!m_history.remove(row, &error))
        m_context.prompter().message(this, error, Prompter::Icon::Warning);
    // Runs after a failure too, so the rows match the stored history again before the next row
    // number is used.
    reload();
}

} // namespace seqdock::ui
