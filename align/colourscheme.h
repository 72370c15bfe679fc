// The colour schemes of the alignment window: the background colour of a residue in its column.
// Colours are 0xRRGGBB values (the core has no colour type); 0 is "no colour".
#pragma once

#include "align/columnprofile.h"

#include <QString>
#include <QVector>

namespace seqdock
{

enum class ColourScheme {
    None,
    ClustalX,
    Zappo,
    Taylor,
    Hydrophobicity,
    PercentIdentity,
    Blosum62,
    Nucleotide
};

/// Every scheme, in the order of the View > Colour menu.
QVector<ColourScheme> colourSchemes();
/// The menu text of scheme ("Clustal X").
QString colourSchemeName(ColourScheme scheme);
/// The scheme a new window starts with: Nucleotide for DNA and RNA, Clustal X for protein.
ColourScheme defaultColourScheme(bool nucleotide);

/// The colour of residue in column of profile under scheme, 0 for none. A gap has none; with
/// threshold above 0, a column whose identity is below threshold percent has none.
quint32 residueColour(ColourScheme scheme, char residue, const ColumnProfile &profile,
                      qsizetype column, int threshold = 0);

/// The BLOSUM62 score of two residues (either case); -4 for a letter outside the 20 amino acids.
int blosum62(char a, char b);

} // namespace seqdock
