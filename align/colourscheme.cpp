/*
 * Works out the background colour of one residue in its column. residueColour turns away gaps and
 * columns below the identity threshold, then hands the upper-case letter to the chosen scheme.
 * Zappo, Taylor, hydrophobicity and nucleotide go by the letter alone, while Clustal X, percent
 * identity and BLOSUM62 also need the column's figures from a ColumnProfile and give no colour
 * without them.
 */
#include "align/colourscheme.h"

#include <array>

namespace seqdock
{

namespace
{
// This order is the index into kBlosum, Taylor's colours and the hydrophobicity scale, so a change
// here means reordering all three tables.
constexpr char kAmino[] = "ARNDCQEGHILKMFPSTWYV";
// Rows and columns both follow kAmino: kBlosum[0][1] is A against R, -1.
constexpr int kBlosum[20][20] = {
    {4, -1, -2, -2, 0, -1, -1, 0, -2, -1, -1, -1, -1, -2, -1, 1, 0, -3, -2, 0},      // A
    {-1, 5, 0, -2, -3, 1, 0, -2, 0, -3, -2, 2, -1, -3, -2, -1, -1, -3, -2, -3},      // R
    {-2, 0, 6, 1, -3, 0, 0, 0, 1, -3, -3, 0, -2, -3, -2, 1, 0, -4, -2, -3},          // N
    {-2, -2, 1, 6, -3, 0, 2, -1, -1, -3, -4, -1, -3, -3, -1, 0, -1, -4, -3, -3},     // D
    {0, -3, -3, -3, 9, -3, -4, -3, -3, -1, -1, -3, -1, -2, -3, -1, -1, -2, -2, -1},  // C
    {-1, 1, 0, 0, -3, 5, 2, -2, 0, -3, -2, 1, 0, -3, -1, 0, -1, -2, -1, -2},         // Q
    {-1, 0, 0, 2, -4, 2, 5, -2, 0, -3, -3, 1, -2, -3, -1, 0, -1, -3, -2, -2},        // E
    {0, -2, 0, -1, -3, -2, -2, 6, -2, -4, -4, -2, -3, -3, -2, 0, -2, -2, -3, -3},    // G
    {-2, 0, 1, -1, -3, 0, 0, -2, 8, -3, -3, -1, -2, -1, -2, -1, -2, -2, 2, -3},      // H
    {-1, -3, -3, -3, -1, -3, -3, -4, -3, 4, 2, -3, 1, 0, -3, -2, -1, -3, -1, 3},     // I
    {-1, -2, -3, -4, -1, -2, -3, -4, -3, 2, 4, -2, 2, 0, -3, -2, -1, -2, -1, 1},     // L
    {-1, 2, 0, -1, -3, 1, 1, -2, -1, -3, -2, 5, -1, -3, -1, 0, -1, -3, -2, -2},      // K
    {-1, -1, -2, -3, -1, 0, -2, -3, -2, 1, 2, -1, 5, 0, -2, -1, -1, -1, -1, 1},      // M
    {-2, -3, -3, -3, -2, -3, -3, -3, -1, 0, 0, -3, 0, 6, -4, -2, -2, 1, 3, -1},      // F
    {-1, -2, -2, -1, -3, -1, -1, -2, -2, -3, -3, -1, -2, -4, 7, -1, -1, -4, -3, -2}, // P
    {1, -1, 1, 0, -1, 0, 0, 0, -1, -2, -2, 0, -1, -2, -1, 4, 1, -3, -2, -2},         // S
    {0, -1, 0, -1, -1, -1, -1, -2, -2, -1, -1, -1, -1, -2, -1, 1, 5, -2, -2, 0},     // T
    {-3, -3, -4, -4, -2, -2, -3, -2, -2, -3, -2, -3, -1, 1, -4, -3, -2, 11, 2, -3},  // W
    {-2, -2, -2, -3, -2, -1, -2, -3, 2, -1, -1, -2, -1, 3, -3, -2, -2, 2, 7, -1},    // Y
    {0, -3, -3, -3, -1, -2, -2, -3, -3, 3, 1, -2, 1, -1, -2, -2, 0, -3, -1, 4},      // V
};

int aminoIndex(char c)
{
    if (c >= 'a' && c <= 'z')
        c = char(c - 32);
    // Bounded by 20, not by the string's end, so a zero byte never matches the terminator. Letters
    // such as B, X and Z fall through to -1, which callers must test before indexing.
    for (int i = 0; i < 20; ++i)
        if (kAmino[i] == c)
            return i;
    return -1;
}

char upper(char c)
{
    // Only ASCII letters change; other bytes pass through as they are.
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

quint32 zappo(char c)
{
    // The cases are capitals only, so the caller has to fold the case first. A letter in no group
    // gets 0, no colour.
    switch (c) {
    case 'I':
    case 'L':
    case 'V':
    case 'A':
    case 'M':
        return 0xffafaf;
    case 'F':
    case 'W':
    case 'Y':
        return 0xffc800;
    case 'K':
    case 'R':
    case 'H':
        return 0x6464ff;
    case 'D':
    case 'E':
        return 0xff0000;
    case 'S':
    case 'T':
    case 'N':
    case 'Q':
        return 0x00ff00;
    case 'P':
    case 'G':
        return 0xff00ff;
    case 'C':
        return 0xffff00;
    default:
        return 0;
    }
}

quint32 taylor(char c)
{
    // Indexed by aminoIndex: C is at 4 and gets 0xffff00.
    static constexpr quint32 colours[20] = {0xccff00, 0x0000ff, 0xcc00ff, 0xff0000, 0xffff00,
                                            0xff00cc, 0xff0066, 0xff9900, 0x0066ff, 0x66ff00,
                                            0x33ff00, 0x6600ff, 0x00ff00, 0x00ff66, 0xffcc00,
                                            0xff3300, 0xff6600, 0x00ccff, 0x00ffcc, 0x99ff00};
    const int i = aminoIndex(c);
    return i < 0 ? 0 : colours[i];
}

// Kyte and Doolittle's scale, from blue (most hydrophilic, -4.5) to red (most hydrophobic, 4.5).
quint32 hydrophobicity(char c)
{
    static constexpr double scale[20] = {1.8, -4.5, -3.5, -3.5, 2.5,  -3.5, -3.5, -0.4, -3.2, 4.5,
                                         3.8, -3.9, 1.9,  2.8,  -1.6, -0.8, -0.7, -0.9, -1.3, 4.2};
    const int i = aminoIndex(c);
    if (i < 0)
        return 0;
    // Maps -4.5..4.5 onto 0..255, with 0.5 added to round. G at -0.4 gives 4.1 / 9 * 255 = 116.2,
    // so red is 116 and blue 139, or 0x74008b. Red and blue add up to 255, so a known residue can
    // never come out as 0, which means no colour.
    const int red = int((scale[i] + 4.5) / 9.0 * 255.0 + 0.5);
    return quint32(red) << 16 | quint32(255 - red);
}

quint32 nucleotide(char c)
{
    // U shares T's colour, so DNA and RNA look alike; ambiguity codes such as N get none.
    switch (c) {
    case 'A':
        return 0x64f73f;
    case 'C':
        return 0xffb340;
    case 'G':
        return 0xeb413c;
    case 'T':
    case 'U':
        return 0x3c88ee;
    default:
        return 0;
    }
}

// Clustal X's rules: a residue is coloured by its group when its column holds enough of the
// residues the rule names.
quint32 clustalX(char c, const ColumnProfile &p, qsizetype column)
{
    // Shares are taken of the residues in the column, not of its rows, so gaps do not dilute them:
    // with 7 gaps, 2 L and 1 K, L has a share of 66.7 percent. The test for zero also keeps share
    // from dividing by it.
    const quint32 all = p.residues(column);
    if (all == 0)
        return 0;
    auto share = [&](const char *letters) {
        quint32 n = 0;
        for (const char *l = letters; *l; ++l)
            n += p.count(column, ColumnProfile::letterIndex(*l));
        return double(n) * 100.0 / all;
    };
    // The limits are strict: 6 hydrophobic residues of 10 make exactly 60 and fail, 7 of 10 pass.
    // H and P count towards this share although the switch colours them by cases of their own.
    const bool hydrophobic = share("WLVIMAFCHP") > 60;
    const bool positive = share("KR") > 60;
    // Here one letter must pass 85 by itself: a column of half K and half Q does not qualify.
    const bool kRQ = share("K") > 85 || share("R") > 85 || share("Q") > 85;
    constexpr quint32 blue = 0x80a0f0, red = 0xf01505, green = 0x15c015, pink = 0xf08080,
                      magenta = 0xc048c0, orange = 0xf09048, cyan = 0x15a4a4, yellow = 0xc0c000;
    // The letter picks the rule and the column decides whether it holds, so the same residue can
    // be coloured in one column and plain in the next.
    switch (c) {
    case 'A':
    case 'I':
    case 'L':
    case 'M':
    case 'F':
    case 'W':
    case 'V':
        return hydrophobic ? blue : 0;
    case 'C':
        return hydrophobic ? blue : share("C") > 85 ? pink : 0;
    case 'K':
    case 'R':
        return positive || kRQ ? red : 0;
    case 'E':
        return positive || share("QE") > 50 || share("ED") > 50 ? magenta : 0;
    case 'D':
        return positive || kRQ || share("ED") > 50 ? magenta : 0;
    case 'N':
        return share("N") > 50 || share("N") > 85 || share("Y") > 85 ? green : 0;
    case 'Q':
        return positive || share("QE") > 50 || kRQ ? green : 0;
    case 'S':
    case 'T':
        return hydrophobic || share("TS") > 50 || share("S") > 85 || share("T") > 85 ? green : 0;
    // G and P are coloured whatever else the column holds.
    case 'G':
        return orange;
    case 'P':
        return yellow;
    case 'H':
    case 'Y':
        return hydrophobic || share("W") > 85 || share("Y") > 85 || share("A") > 85 ||
                       share("C") > 85 || share("P") > 85 || share("Q") > 85 || share("F") > 85 ||
                       share("H") > 85 || share("I") > 85 || share("L") > 85 || share("M") > 85 ||
                       share("V") > 85
                   ? cyan
                   : 0;
    default:
        return 0;
    }
}
} // namespace

int blosum62(char a, char b)
{
    const int i = aminoIndex(a), j = aminoIndex(b);
    // -4 is also the lowest score in the table, so an unknown letter ranks with the worst
    // mismatches, even against itself.
    return i < 0 || j < 0 ? -4 : kBlosum[i][j];
}

QVector<ColourScheme> colourSchemes()
{
    return {ColourScheme::None,     ColourScheme::ClustalX,       ColourScheme::Zappo,
            ColourScheme::Taylor,   ColourScheme::Hydrophobicity, ColourScheme::PercentIdentity,
            ColourScheme::Blosum62, ColourScheme::Nucleotide};
}

QString colourSchemeName(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::None:
        return QStringLiteral("None");
    case ColourScheme::ClustalX:
        return QStringLiteral("Clustal X");
    case ColourScheme::Zappo:
        return QStringLiteral("Zappo");
    case ColourScheme::Taylor:
        return QStringLiteral("Taylor");
    case ColourScheme::Hydrophobicity:
        return QStringLiteral("Hydrophobicity");
    case ColourScheme::PercentIdentity:
        return QStringLiteral("Percent identity");
    case ColourScheme::Blosum62:
        return QStringLiteral("BLOSUM62 score");
    case ColourScheme::Nucleotide:
        return QStringLiteral("Nucleotide");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new scheme lacks a name.
    return {};
}

ColourScheme defaultColourScheme(bool nucleotideAlignment)
{
    return nucleotideAlignment ? ColourScheme::Nucleotide : ColourScheme::ClustalX;
}

quint32 residueColour(ColourScheme scheme, char residue, const ColumnProfile &profile,
                      qsizetype column, int threshold)
{
    if (scheme == ColourScheme::None || Alignment::isGap(residue))
        return 0;
    // A cancelled ColumnProfile::compute leaves nothing to look up, and column may lie past the
    // profile's end; the per-column figures are read only when this holds.
    const bool profiled = !profile.isEmpty() && column < profile.columnCount();
    // With a threshold set, even the schemes that go by the letter alone need a profile. A column
    // exactly at the threshold keeps its colours.
    if (threshold > 0 && (!profiled || profile.identity(column) < threshold))
        return 0;
    // The scheme functions switch on capitals and the consensus is stored in upper case, so a
    // lower-case residue would otherwise match neither.
    const char c = upper(residue);
    switch (scheme) {
    case ColourScheme::None:
        return 0;
    case ColourScheme::Zappo:
        return zappo(c);
    case ColourScheme::Taylor:
        return taylor(c);
    case ColourScheme::Hydrophobicity:
        return hydrophobicity(c);
    case ColourScheme::Nucleotide:
        return nucleotide(c);
    case ColourScheme::ClustalX:
        return profiled ? clustalX(c, profile, column) : 0;
    case ColourScheme::PercentIdentity: {
        // Only residues equal to the consensus are coloured; a letter that ties with it in number
        // but lost the tie stays plain.
        if (!profiled || c != profile.consensus(column))
            return 0;
        const int id = profile.identity(column);
        // Strict steps again: 9 of 10 rows alike give 90 and the darkest blue, 8 of 10 give 80 and
        // the middle one, and 40 or less gives none.
        return id > 80 ? 0x6464ff : id > 60 ? 0x9999ff : id > 40 ? 0xccccff : 0;
    }
    case ColourScheme::Blosum62: {
        if (!profiled)
            return 0;
        // Equality is tested before the score because blosum62 gives -4 for a letter outside the
        // 20, even when both are the same. Otherwise a positive score is needed: under consensus
        // I, V scores 3 and gets the pale blue, F scores 0 and gets none.
        const char consensus = profile.consensus(column);
        if (c == consensus)
            return 0x9999ff;
        return blosum62(c, consensus) > 0 ? 0xccccff : 0;
    }
    }
    return 0;
}

} // namespace seqdock
