/*
 * Supplies the fixed choices of the search bar and ties the program text to a database side:
 * programKind turns the text into a kind, and dbNameLabel turns that kind into the label to show.
 */
#include "search/searchbar.h"

namespace seqdock
{

QStringList searchPrograms()
{
    return {QStringLiteral("blastp"), QStringLiteral("blastn"), QStringLiteral("blastx"),
            QStringLiteral("tblastn"), QStringLiteral("tblastx")};
}

QStringList searchMatrices()
{
    return {QStringLiteral("BLOSUM45"), QStringLiteral("BLOSUM62"), QStringLiteral("BLOSUM80"),
            QStringLiteral("PAM30"), QStringLiteral("PAM70")};
}

DbKind programKind(const QString &program)
{
    // The match is exact, so "BLASTP" or an empty text falls through to Nucleotide.
    return program == QStringLiteral("blastp") || program == QStringLiteral("blastx")
               ? DbKind::Protein
               : DbKind::Nucleotide;
}

QString dbNameLabel(DbKind kind)
{
    return kind == DbKind::Protein ? QStringLiteral("DataBase(P):")
                                   : QStringLiteral("DataBase(N):");
}

} // namespace seqdock
