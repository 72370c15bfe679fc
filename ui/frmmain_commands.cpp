// Commands of the main window whose windows are still to come; each does nothing yet.
#include "ui/frmmain.h"

void frmMain::mnuPfamOnline_Click() {}
void frmMain::mnuWebBlast_Click(int) {}
void frmMain::mnuSMS_Click() {}
void frmMain::mnuHelpDoc_Click() {}
