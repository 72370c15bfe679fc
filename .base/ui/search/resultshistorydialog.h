// "Results...": the searches kept in the history, newest first, to open again or remove.
#pragma once

#include "search/resulthistory.h"

#include <QDialog>

class QTreeWidget;

namespace seqdock
{
class AppContext;
class Workspace;
} // namespace seqdock

namespace seqdock::ui
{

class ResultsHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    ResultsHistoryDialog(AppContext &context, Workspace &workspace, QWidget *parent = nullptr);

    /// Reads the history again; a damaged one is set aside with a message.
    void reload();

private:
    void onOpen();
    void onRemove();

    AppContext &m_context;
    Workspace &m_workspace;
    search::ResultHistory m_history;
    QList<search::HistoryEntry> m_entries;
    QTreeWidget *m_list = nullptr;
};

} // namespace seqdock::ui
