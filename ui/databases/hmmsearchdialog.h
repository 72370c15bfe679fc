// HmmSearchDialog: the modeless profile HMM search against the main window's current database,
// run by bin/hmmsearch.sh; the text report opens in a new browser window.
#pragma once

#include "databases/hmmsearchjob.h"
#include "ui/common/workbench.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace seqdock
{

class AppContext;

class HmmSearchDialog : public QDialog
{
    Q_OBJECT
public:
    /// Shows parent's one HMM search dialog, creating it when none is open. The search runs
    /// against the database chosen in workbench when it starts.
    static HmmSearchDialog *showFor(AppContext &context, Workbench &workbench, QWidget *parent);

    /// True while its search runs.
    bool isSearching() const { return m_searching; }

public Q_SLOTS:
    void onBrowseClicked(); // "&Browse.."
    void onSearchClicked(); // "&Search In Current Database"

Q_SIGNALS:
    /// A search started here ended (shown, failed, or ended by another tool).
    void searchEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    HmmSearchDialog(AppContext &context, Workbench &workbench, QWidget *parent);
    void setIdle();
    void onSearchEnded(const HmmSearchJob::Result &result);
    /// Closes now, or once the running search has ended.
    void finish();

    AppContext &m_context;
    Workbench &m_workbench;
    bool m_searching = false;
    bool m_abandoned = false; // closed while its search ran: show nothing, then go
    QLabel *m_hmmFileLabel = nullptr;
    QLineEdit *m_hmmFileEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace seqdock
