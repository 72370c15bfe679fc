/*
 * Maps an AlignerKind to its texts, its program and the command line that runs it. alignerCommand
 * takes the program from alignerProgram and adds the arguments, while AlignerJob::refusal uses the
 * names, the package and the sequence limit for its messages. Nothing here starts a process or
 * keeps state, so the functions can be called in any order. A new kind needs a case in each switch
 * that lists the kinds, and a place in alignerKinds.
 */
#include "align/aligner.h"

namespace seqdock
{

QVector<AlignerKind> alignerKinds()
{
    return {AlignerKind::MafftAuto, AlignerKind::MafftLinsi, AlignerKind::ClustalOmega,
            AlignerKind::Muscle, AlignerKind::Kalign};
}

// The 200 in the L-INS-i text repeats the limit in alignerMostSequences, so the two must change
// together.
QString alignerLabel(AlignerKind kind)
{
    switch (kind) {
    case AlignerKind::MafftAuto:
        return QStringLiteral("MAFFT (auto)");
    case AlignerKind::MafftLinsi:
        return QStringLiteral("MAFFT L-INS-i (accurate, up to 200 sequences)");
    case AlignerKind::ClustalOmega:
        return QStringLiteral("Clustal Omega");
    case AlignerKind::Muscle:
        return QStringLiteral("MUSCLE");
    case AlignerKind::Kalign:
        return QStringLiteral("Kalign");
    }
    return {};
}

QString alignerName(AlignerKind kind)
{
    switch (kind) {
    case AlignerKind::MafftAuto:
        return QStringLiteral("MAFFT");
    case AlignerKind::MafftLinsi:
        return QStringLiteral("MAFFT L-INS-i");
    // The other labels carry no remark in brackets, so they serve as short names too.
    default:
        return alignerLabel(kind);
    }
}

QString alignerProgram(AlignerKind kind)
{
    switch (kind) {
    case AlignerKind::MafftAuto:
    case AlignerKind::MafftLinsi:
        return QStringLiteral("mafft");
    case AlignerKind::ClustalOmega:
        return QStringLiteral("clustalo");
    case AlignerKind::Muscle:
        return QStringLiteral("muscle");
    case AlignerKind::Kalign:
        return QStringLiteral("kalign");
    }
    return {};
}

QString alignerPackage(AlignerKind kind)
{
    // The Debian packages are named as their programs.
    return alignerProgram(kind);
}

int alignerMostSequences(AlignerKind kind)
{
    return kind == AlignerKind::MafftLinsi ? 200 : 0;
}

AlignerCommand alignerCommand(AlignerKind kind, const QString &input, const QString &output,
                              int threads, int sequences)
{
    // A thread count of 0 or less becomes 1.
    const QString n = QString::number(std::max(1, threads));
    AlignerCommand c;
    c.program = alignerProgram(kind);
    switch (kind) {
    case AlignerKind::MafftAuto:
        c.arguments = {QStringLiteral("--auto"), QStringLiteral("--thread"), n, input};
        // MAFFT writes the alignment to standard output, so output is not among its arguments and
        // the caller has to redirect it there.
        c.alignmentOnStdout = true;
        break;
    case AlignerKind::MafftLinsi:
        c.arguments = {QStringLiteral("--localpair"),
                       QStringLiteral("--maxiterate"),
                       QStringLiteral("1000"),
                       QStringLiteral("--thread"),
                       n,
                       input};
        c.alignmentOnStdout = true;
        break;
    // --force lets Clustal Omega write over an output file that exists, and -v makes it report its
    // progress.
    case AlignerKind::ClustalOmega:
        c.arguments = {QStringLiteral("-i"),          input,
                       QStringLiteral("-o"),          output,
                       QStringLiteral("--outfmt=fa"), QStringLiteral("--threads=") + n,
                       QStringLiteral("--force"),     QStringLiteral("-v")};
        break;
    case AlignerKind::Muscle:
        // With the threshold at 300, 299 sequences still get -align and 300 get -super5; the input
        // path must follow directly as that option's value.
        c.arguments = {sequences >= kMuscleSuper5From ? QStringLiteral("-super5")
                                                      : QStringLiteral("-align"),
                       input,
                       QStringLiteral("-output"),
                       output,
                       QStringLiteral("-threads"),
                       n};
        break;
    case AlignerKind::Kalign:
        c.arguments = {QStringLiteral("-i"), input, QStringLiteral("-o"), output,
                       QStringLiteral("-n"), n};
        break;
    }
    return c;
}

} // namespace seqdock
