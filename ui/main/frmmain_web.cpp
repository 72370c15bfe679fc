// The main window's web commands: the stored web search forms, Pfam, the local tool suite and
// the help page.
#include "ui/main/frmmain.h"

#include "app/opener.h"
#include "app/reportdisplay.h"
#include "ui/main/seqlistview.h"
#include "web/webformfiller.h"
#include "web/webforms.h"
#include "web/weblinks.h"

#include <QCoreApplication>
#include <QUrl>

void frmMain::mnuWebBlast_Click(int index)
{
    const QString page = webFormFile(index);
    if (page.isEmpty())
        return;
    // The query goes in only when exactly one entry is chosen; otherwise the form opens empty.
    std::optional<QByteArray> text;
    const qint32 id = m_workspace.CurSeqID();
    if (lstSeqs->selectedCount() == 1) {
        if (const seq *record = m_workspace.store().GetSeq(id))
            text = webFormText(record->seqSeqname, record->seqSequence);
    }
    // A page that cannot be read or copied is still handed to the browser as it is.
    const QString copy = WriteFilledForm(m_paths, page, text, id);
    ShowReport(m_opener, m_paths, copy.isEmpty() ? QStringLiteral("data/") + page : copy);
    QCoreApplication::processEvents();
}

void frmMain::mnuPfamOnline_Click()
{
    m_opener.open(m_context.settings().pfamSiteAddress());
}

void frmMain::mnuSMS_Click()
{
    ShowReport(m_opener, m_paths, smsStartPage());
    QCoreApplication::processEvents();
}

void frmMain::mnuHelpDoc_Click()
{
    m_opener.open(QUrl::fromLocalFile(m_paths.absolute(helpPage())));
}
