// The main window's database commands: the manager, retrieval and the profile HMM search.
#include "ui/databases/frmdb.h"
#include "ui/databases/frmgetseqfrdb.h"
#include "ui/databases/frmhmmsearch.h"
#include "ui/main/frmmain.h"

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
