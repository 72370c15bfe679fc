// The main window's database commands: the manager, retrieval and the profile HMM search.
#include "ui/frmdb.h"
#include "ui/frmgetseqfrdb.h"
#include "ui/frmhmmsearch.h"
#include "ui/frmmain.h"

void frmMain::mnuDBM_Click()
{
    frmDB dialog(m_context, this);
    dialog.exec();
}

void frmMain::mnuGetSeqFrDB_Click()
{
    frmGetSeqFrDB dialog(m_context, *this, this);
    dialog.exec();
}

void frmMain::mnuHmmSearch_Click()
{
    frmHmmSearch::showFor(m_context, *this, this);
}
