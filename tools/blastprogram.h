// The BLAST search programs as one table: what each searches with and against, how it
// compares them (which decides the legacy switches that reach it), and the lists of the
// windows and web forms that offer it. Adding a program is adding its row.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace seqdock::tools
{

/// The residues of a query, a database or a comparison.
enum class Molecule { Protein, Nucleotide };

/// One search program. The switch rules below follow from its columns.
struct BlastProgram {
    const char *name;    ///< as typed after -p and as BLAST+ names its program
    Molecule query;      ///< what the query file holds
    Molecule database;   ///< the kind of database it searches (and of bl2seq's second file)
    Molecule alignedAs;  ///< what the comparison is made of, after any translation
    bool gapped;         ///< false for a program that only ever aligns without gaps
    bool twoSequence;    ///< offered by the two-sequence window (its list is in table order)
    const char *webForm; ///< the stored page of its web search form in data/; null for none

    /// The program's name as text.
    QString programName() const { return QLatin1String(name); }
    /// -M (matrix) and -f (threshold): a protein comparison's scoring.
    bool proteinScoring() const { return alignedAs == Molecule::Protein; }
    /// -q and -r (mismatch penalty, match reward), the classic -task and -F as -dust: a
    /// nucleotide comparison.
    bool nucleotideScoring() const { return alignedAs == Molecule::Nucleotide; }
    /// -Q: the query is translated.
    bool translatesQuery() const
    {
        return query == Molecule::Nucleotide && alignedAs == Molecule::Protein;
    }
    /// -D: the database is translated.
    bool translatesDatabase() const
    {
        return database == Molecule::Nucleotide && alignedAs == Molecule::Protein;
    }
    /// -t (longest intron): a translated side may be spliced, in a gapped search only (BLAST+
    /// links HSPs unevenly for blastx and tblastn, and refuses it for tblastx).
    bool spliced() const { return gapped && (translatesQuery() || translatesDatabase()); }
    /// -S (strand): the query has two strands.
    bool stranded() const { return query == Molecule::Nucleotide; }
    /// -C and -s (composition-based statistics, Smith-Waterman traceback): a gapped protein
    /// comparison.
    bool compositionStats() const { return gapped && proteinScoring(); }
};

/// Every program, in the order of the main window's program list. The two-sequence window's
/// parameter files hold an index into its list, so a new row goes at the end.
// clang-format off
inline constexpr BlastProgram kBlastPrograms[] = {
    // name      query                 database              aligned as           gapped two-seq web form
    {"blastp",  Molecule::Protein,    Molecule::Protein,    Molecule::Protein,    true,  true,  "blastp.mht"},
    {"blastn",  Molecule::Nucleotide, Molecule::Nucleotide, Molecule::Nucleotide, true,  true,  "blastn.mht"},
    {"blastx",  Molecule::Nucleotide, Molecule::Protein,    Molecule::Protein,    true,  true,  "blastx.mht"},
    {"tblastn", Molecule::Protein,    Molecule::Nucleotide, Molecule::Protein,    true,  false, "tblastn.mht"},
    {"tblastx", Molecule::Nucleotide, Molecule::Nucleotide, Molecule::Protein,    false, false, "tblastx.mht"},
};
// clang-format on

/// How many programs have a web search form.
constexpr int blastWebFormCount()
{
    int count = 0;
    for (const BlastProgram &program : kBlastPrograms)
        count += program.webForm ? 1 : 0;
    return count;
}

/// The row named exactly @p name (case-sensitive, no trimming); null when no program has
/// that name, as for an empty or partial text.
const BlastProgram *findBlastProgram(QStringView name);

/// The names of every program, in table order.
QStringList blastProgramNames();

/// The names joined for a message: "blastp, blastn, blastx, tblastn or tblastx".
QString blastProgramNamesText();

} // namespace seqdock::tools
