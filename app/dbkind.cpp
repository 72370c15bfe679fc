#include "app/dbkind.h"

#include "tools/blastprogram.h"

namespace seqdock
{

QChar kindLetter(DbKind kind)
{
    return kind == DbKind::Protein ? u'p' : u'n';
}

DbKind kindOfIndex(int index)
{
    return index == 0 ? DbKind::Protein : DbKind::Nucleotide;
}

DbKind databaseKindForProgram(const QString &programText, DbKind kindOn)
{
    const tools::BlastProgram *program = tools::findBlastProgram(programText);
    if (!program)
        return kindOn;
    return program->database == tools::Molecule::Protein ? DbKind::Protein : DbKind::Nucleotide;
}

} // namespace seqdock
