// The main window's batch command: takes the search bar's settings and opens frmBatch.
#include "ui/search/frmbatch.h"
#include "ui/main/frmmain.h"

void frmMain::mnuBatchBlast_Click()
{
    const BatchSettings settings{currentProgram(), currentDatabase(), currentMatrix(),
                                 currentEValue(), filterOn()};
    ProgramArg = settings.programArg();
    SearchArgs = settings.searchArgs();
    frmBatch dialog(m_context, *this, settings, this);
    dialog.exec();
}
