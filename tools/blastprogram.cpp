// The table of BLAST search programs.
#include "tools/blastprogram.h"

namespace seqdock::tools
{

// Scans kBlastPrograms from its first row, so both name lists keep table order; the pointer
// returned refers to the table itself and is never freed.
const BlastProgram *findBlastProgram(QStringView name)
{
    for (const BlastProgram &program : kBlastPrograms) {
        if (name == QLatin1String(program.name))
            return &program;
    }
    return nullptr;
}

QStringList blastProgramNames()
{
    QStringList names;
    for (const BlastProgram &program : kBlastPrograms)
        names << program.programName();
    return names;
}

QString blastProgramNamesText()
{
    QStringList names = blastProgramNames();
    // takeLast() needs a non-empty list, which the table's rows guarantee.
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace seqdock::tools
