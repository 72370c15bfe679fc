// Commands of the main window whose windows are still to come; each does nothing yet.
#include "ui/frmmain.h"

void frmMain::mnuGetSeqFrDB_Click() {}
void frmMain::mnuHmmSearch_Click() {}
void frmMain::mnuPfamOnline_Click() {}
void frmMain::mnuWebBlast_Click(int) {}
void frmMain::mnuDBM_Click() {}
void frmMain::mnuSMS_Click() {}
void frmMain::mnuHelpDoc_Click() {}
