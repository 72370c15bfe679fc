// The main window's database commands: the manager, retrieval and the profile HMM search.
#include "ui/databases/databasemanagerdialog.h"
#include "ui/databases/hmmsearchdialog.h"
#include "ui/databases/retrievaldialog.h"
#include "ui/main/mainwindow.h"

namespace seqdock
{

void MainWindow::onDatabaseManagerClicked()
{
    DatabaseManagerDialog dialog(m_context, this);
    dialog.exec();
}

void MainWindow::onRetrieveClicked()
{
    RetrievalDialog dialog(m_context, *this, this);
    dialog.exec();
}

void MainWindow::onHmmSearchClicked()
{
    HmmSearchDialog::showFor(m_context, *this, this);
}

} // namespace seqdock
