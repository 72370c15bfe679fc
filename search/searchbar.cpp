// Rules of the main window's search bar that hold without a window.
#include "search/searchbar.h"

#include "tools/blastprogram.h"

namespace seqdock
{

QStringList searchPrograms()
{
    return tools::blastProgramNames();
}

QStringList searchMatrices()
{
    return {QStringLiteral("BLOSUM45"), QStringLiteral("BLOSUM62"), QStringLiteral("BLOSUM80"),
            QStringLiteral("PAM30"), QStringLiteral("PAM70")};
}

QString dbNameLabel(DbKind kind)
{
    return kind == DbKind::Protein ? QStringLiteral("DataBase(P):")
                                   : QStringLiteral("DataBase(N):");
}

} // namespace seqdock
