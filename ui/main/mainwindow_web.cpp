// The main window's web commands: the stored web search forms, Pfam, the local tool suite and
// the help page.
#include "ui/main/mainwindow.h"

#include "app/opener.h"
#include "app/reportdisplay.h"
#include "ui/main/sequencelistview.h"
#include "web/webformfiller.h"
#include "web/webforms.h"
#include "web/weblinks.h"

#include <QUrl>

namespace seqdock
{

void MainWindow::onWebBlastClicked(int index)
{
    const QString page = webFormFile(index);
    if (page.isEmpty())
        return;
    // The query goes in only when exactly one entry is chosen; otherwise the form opens empty.
    std::optional<QByteArray> text;
    const qint32 id = m_workspace.currentId();
    if (m_sequenceList->selectedCount() == 1) {
        if (const RecordView record = m_workspace.store().find(id))
            text = webFormText(record->name, record->residues);
    }
    // A page that cannot be read or copied is still handed to the browser as it is.
    const QString copy = writeFilledForm(m_paths, page, text, id);
    showReport(m_opener, m_paths, copy.isEmpty() ? QStringLiteral("data/") + page : copy);
}

void MainWindow::onPfamOnlineClicked()
{
    m_opener.open(m_context.settings().pfamSiteAddress());
}

void MainWindow::onSequenceToolsClicked()
{
    showReport(m_opener, m_paths, smsStartPage());
}

void MainWindow::onHelpClicked()
{
    m_opener.open(QUrl::fromLocalFile(m_paths.absolute(helpPage())));
}

} // namespace seqdock
