/*
 * Maps a database kind to its letter and a selector index to its kind.
 */
#include "app/dbkind.h"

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

} // namespace seqdock
