// The main window's "Bl2Seq" command (menu and pop-up menu).
#include "ui/frmbl2seq.h"
#include "ui/frmmain.h"

void frmMain::mnuBlast2seq_Click()
{
    // Every opening starts afresh from the last-used set.
    frmBl2seq dialog(m_context, *this, this);
    dialog.exec();
}
