// Commands of the main window whose windows are still to come; each does nothing yet.
#include "ui/frmmain.h"

void frmMain::mnuFileNew_Click() { openEditor(EditorMode::New); }
void frmMain::openEditor(EditorMode) {}
void frmMain::mnuSaveSeq_Click() {}
void frmMain::mnuSaveSeqs_Click() {}
void frmMain::mnuCopy_Click() {}
void frmMain::mnuSelection_Click() {}
void frmMain::mnuBlast2seq_Click() {}
void frmMain::mnuBatchBlast_Click() {}
void frmMain::mnuPfamOnline_Click() {}
void frmMain::mnuWebBlast_Click(int) {}
void frmMain::mnuSMS_Click() {}
void frmMain::mnuHelpDoc_Click() {}
void frmMain::mnuAbout_Click() {}
void frmMain::cmdDoBlast_Click() {}
