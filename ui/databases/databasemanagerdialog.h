// DatabaseManagerDialog: the database manager. Lists the databases of one kind, builds a new one
// from a sequence file with bin/formatdb, renames and deletes databases.
#pragma once

#include "databases/databasejob.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace seqdock
{

class AppContext;

class DatabaseManagerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseManagerDialog(AppContext &context, QWidget *parent = nullptr);

    /// Rebuilds both catalogue files from the database folder; the lists follow.
    void neatenDatabases();
    /// Fills m_databaseList (sorted) from the catalogue of a kind: 0 protein, anything else
    /// nucleotide.
    void loadDatabaseList(int index);
    /// Tells the other windows that the databases changed (the main window reloads its
    /// database box for the kind its program text implies).
    void refreshMainDatabaseBox();

    /// True while formatdb runs; the dialog takes no input then.
    bool isBuilding() const { return m_building; }

public Q_SLOTS:
    void onBuildClicked();
    void onRenameClicked();
    void onDeleteClicked();
    void onSourceClicked();
    /// The enabling rule of "&ReName" and "&Delete" after a click in m_databaseList.
    void onDatabaseListClicked();
    void reject() override;

Q_SIGNALS:
    /// A build started by "&Build" ended, after its messages.
    void buildEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// After every change of the catalogue: own list, the other windows' lists.
    void onCatalogueChanged();
    void onBuildFinished(const QString &name, const DatabaseJob::BuildResult &result);
    void showBuildResult(const QString &name, const DatabaseJob::BuildResult &result);

    AppContext &m_context;
    DatabaseJob m_job;
    bool m_building = false;

    QComboBox *m_kindBox = nullptr;
    QListWidget *m_databaseList = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLineEdit *m_sourceEdit = nullptr;
    QPushButton *m_sourceButton = nullptr;
    QRadioButton *m_proteinOption = nullptr;
    QRadioButton *m_nucleotideOption = nullptr;
    QPushButton *m_buildButton = nullptr;
};

} // namespace seqdock
