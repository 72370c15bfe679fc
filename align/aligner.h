// The aligners Seqdock drives (the Debian programs mafft, clustalo, muscle and kalign): their
// names, packages and command lines, built as argument lists.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace seqdock
{

enum class AlignerKind { MafftAuto, MafftLinsi, ClustalOmega, Muscle, Kalign };

/// Every aligner, in the order the dialog offers them (the fast ones first).
QVector<AlignerKind> alignerKinds();
/// The dialog's text for kind ("MAFFT (auto)").
QString alignerLabel(AlignerKind kind);
/// The aligner's short name for messages ("MAFFT").
QString alignerName(AlignerKind kind);
/// The program run (looked for on PATH) and the Debian package that installs it.
QString alignerProgram(AlignerKind kind);
QString alignerPackage(AlignerKind kind);
/// The most sequences the aligner is offered for (0: no limit).
int alignerMostSequences(AlignerKind kind);
/// MUSCLE's -super5 from this many sequences on (its -align takes minutes beyond).
constexpr int kMuscleSuper5From = 300;

/// How one aligner run is started.
struct AlignerCommand {
    QString program;
    QStringList arguments;
    /// The alignment is what the program writes on standard output (to go to output).
    bool alignmentOnStdout = false;
};

/// The command that aligns the FASTA file input into the aligned FASTA file output with
/// threads threads (at least 1); sequences is the number of sequences in input.
AlignerCommand alignerCommand(AlignerKind kind, const QString &input, const QString &output,
                              int threads, int sequences);

} // namespace seqdock
