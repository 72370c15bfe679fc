// The main window's batch command: takes the search bar's settings and opens BatchSearchDialog.
#include "ui/main/mainwindow.h"
#include "ui/search/batchsearchdialog.h"

namespace seqdock
{

void MainWindow::onBatchClicked()
{
    const BatchSettings settings{currentProgram(), currentDatabase(), currentMatrix(),
                                 currentEValue(), filterOn()};
    m_programArg = settings.programArg();
    m_searchArgs = settings.searchArgs();
    BatchSearchDialog dialog(m_context, *this, settings, this);
    dialog.exec();
}

} // namespace seqdock
