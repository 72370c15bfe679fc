// frmDB: the database manager. Lists the databases of one kind, builds a new one from a
// sequence file with bin/formatdb, renames and deletes databases.
#pragma once

#include "databases/databasejob.h"

#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmDB : public QDialog
{
    Q_OBJECT
public:
    explicit frmDB(AppContext &context, QWidget *parent = nullptr);

    /// Rebuilds both catalogue files from the database folder; the lists follow.
    void NeatenDB();
    /// Fills lstDB (sorted) from the catalogue of a kind: 0 protein, anything else nucleotide.
    void LoadDBList(int index);
    /// Tells the other windows that the databases changed (the main window reloads its
    /// database box for the kind its program text implies).
    void RefreshMainDBCombo();

    /// True while formatdb runs; the dialog takes no input then.
    bool isBuilding() const { return m_building; }

public Q_SLOTS:
    void cmdNewDB_Click();
    void cmdModifyDB_Click();
    void cmdDeleteDB_Click();
    void cmdSource_Click();
    /// The enabling rule of "&ReName" and "&Delete" after a click in lstDB.
    void lstDB_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// After every change of the catalogue: own list, the other windows' lists.
    void onCatalogueChanged();
    void showBuildResult(const QString &name, const DatabaseJob::BuildResult &result);

    AppContext &m_context;
    DatabaseJob m_job;
    bool m_building = false;

    QComboBox *cmbDBtype = nullptr;
    QListWidget *lstDB = nullptr;
    QPushButton *cmdModifyDB = nullptr;
    QPushButton *cmdDeleteDB = nullptr;
    QPushButton *cmdCancle = nullptr;
    QLineEdit *txtMFAFile = nullptr;
    QPushButton *cmdSource = nullptr;
    QRadioButton *optDBTypeA = nullptr;
    QRadioButton *optDBTypeN = nullptr;
    QPushButton *cmdNewDB = nullptr;
};
