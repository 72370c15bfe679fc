// The main window's "Bl2Seq" command (menu and pop-up menu).
#include "ui/main/mainwindow.h"
#include "ui/search/twosequencedialog.h"

namespace seqdock
{

void MainWindow::onTwoSequenceClicked()
{
    // Every opening starts afresh from the last-used set.
    TwoSequenceDialog dialog(m_context, *this, this);
    dialog.exec();
}

} // namespace seqdock
