// The main window's database commands: the manager, retrieval and the profile HMM search.
#include "ui/frmdb.h"
#include "ui/frmgetseqfrdb.h"
#include "ui/frmhmmsearch.h"
#include "ui/frmmain.h"

void frmMain::mnuDBM_Click()
{
    frmDB dialog(*this);
    dialog.exec();
}

void frmMain::mnuGetSeqFrDB_Click()
{
    frmGetSeqFrDB dialog(*this);
    dialog.exec();
}

void frmMain::mnuHmmSearch_Click()
{
    frmHmmSearch::showFor(*this);
}
