// The stored web search forms of the WebBlast menu: the BLAST programs' forms, then the one
// form that is no program of ours.
#include "web/webforms.h"

namespace seqdock
{

namespace
{

const tools::BlastProgram *programOfForm(int index)
{
    int seen = 0;
    for (const tools::BlastProgram &program : tools::kBlastPrograms) {
        if (program.webForm && seen++ == index)
            return &program;
    }
    return nullptr;
}

bool isLastForm(int index)
{
    return index == webFormCount - 1;
}

} // namespace

QString webFormCaption(int index)
{
    if (isLastForm(index))
        return QStringLiteral("PSI-/PHI-Blast");
    const tools::BlastProgram *program = programOfForm(index);
    return program ? program->programName() : QString();
}

QString webFormFile(int index)
{
    if (isLastForm(index))
        return QStringLiteral("PSI_PHI-Blast.mht");
    const tools::BlastProgram *program = programOfForm(index);
    return program ? QLatin1String(program->webForm) : QString();
}

} // namespace seqdock
