// The main window's "Bl2Seq" command (menu and pop-up menu).
#include "ui/search/frmbl2seq.h"
#include "ui/main/frmmain.h"

void frmMain::mnuBlast2seq_Click()
{
    // Every opening starts afresh from the last-used set.
    frmBl2seq dialog(m_context, *this, this);
    dialog.exec();
}
