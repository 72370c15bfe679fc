// frmHmmSearch: the modeless profile HMM search against the main window's current database,
// run by bin/hmmsearch.sh; the text report opens in a new browser window.
#pragma once

#include "ui/common/workbench.h"

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

class frmHmmSearch : public QDialog
{
    Q_OBJECT
public:
    /// Shows parent's one HMM search dialog, creating it when none is open. The search runs
    /// against the database chosen in workbench when it starts.
    static frmHmmSearch *showFor(AppContext &context, Workbench &workbench, QWidget *parent);

    /// True while its search runs.
    bool isSearching() const { return m_searching; }

public Q_SLOTS:
    void Command2_Click();     // "&Browse.."
    void cmdHmmSearch_Click(); // "&Search In Current Database"

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    frmHmmSearch(AppContext &context, Workbench &workbench, QWidget *parent);
    void setIdle();
    /// Closes now, or once the running search has returned.
    void finish();

    AppContext &m_context;
    Workbench &m_workbench;
    bool m_searching = false;
    bool m_abandoned = false; // closed while its search ran: show nothing, then go
    QLabel *Label1 = nullptr;
    QLineEdit *txtHmmFile = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdHmmSearch = nullptr;
    QPushButton *Command3 = nullptr;
};
