// Commands of the main window whose windows are still to come; each does nothing yet.
#include "ui/frmmain.h"

void frmMain::mnuFileNew_Click() { openEditor(EditorMode::New); }
void frmMain::openEditor(EditorMode) {}
void frmMain::mnuGetSeqFrDB_Click() {}
void frmMain::mnuSaveSeq_Click() {}
void frmMain::mnuSaveSeqs_Click() {}
void frmMain::mnuCopy_Click() {}
void frmMain::mnuSelection_Click() {}
void frmMain::mnuBlast2seq_Click() {}
void frmMain::mnuBatchBlast_Click() {}
void frmMain::mnuHmmSearch_Click() {}
void frmMain::mnuDBM_Click() {}
void frmMain::mnuAbout_Click() {}
void frmMain::cmdDoBlast_Click() {}
