// Command lines of the tree tools. IQ-TREE gets a fixed seed so the same alignment always
// gives the same tree, as it does when run alone with the same line.
#include "tree/treemethod.h"

#include <algorithm>

namespace seqdock
{

QVector<TreeMethod> treeMethods()
{
    return {TreeMethod::FastTree, TreeMethod::IqTree, TreeMethod::NeighbourJoining};
}

QString treeMethodLabel(TreeMethod method)
{
    switch (method) {
    case TreeMethod::FastTree:
        return QStringLiteral("FastTree");
    case TreeMethod::IqTree:
        return QStringLiteral("IQ-TREE");
    case TreeMethod::NeighbourJoining:
        break;
    }
    return QStringLiteral("Neighbour joining");
}

QString treeProgram(TreeMethod method)
{
    switch (method) {
    case TreeMethod::FastTree:
        return QStringLiteral("fasttree");
    case TreeMethod::IqTree:
        return QStringLiteral("iqtree2");
    case TreeMethod::NeighbourJoining:
        break;
    }
    return {};
}

QString treePackage(TreeMethod method)
{
    switch (method) {
    case TreeMethod::FastTree:
        return QStringLiteral("fasttree");
    case TreeMethod::IqTree:
        return QStringLiteral("iqtree");
    case TreeMethod::NeighbourJoining:
        break;
    }
    return {};
}

// One thread per full 500 columns, kept between 1 and most: 2600 columns give 5 if most allows it,
// and 240 columns give 0, raised to 1. A most below 1 counts as 1, because std::clamp needs its
// upper bound not to be under its lower one.
int iqTreeThreads(qsizetype columns, int most)
{
    return int(std::clamp<qsizetype>(columns / 500, 1, std::max(1, most)));
}

TreeCommand treeCommand(const TreeRequest &request, const QString &input, bool nucleotide)
{
    TreeCommand c;
    c.program = treeProgram(request.method);
    if (request.method == TreeMethod::FastTree) {
        // For FastTree, -nt means nucleotide input. Without it the input is read as protein.
        if (nucleotide)
            c.arguments << QStringLiteral("-nt") << QStringLiteral("-gtr");
        c.arguments << input;
        c.treeFile = QStringLiteral("tree.nwk");
        c.treeOnStdout = true;
    } else if (request.method == TreeMethod::IqTree) {
        // Here -nt is the thread count, not nucleotide as for FastTree. MFP lets IQ-TREE pick the
        // model itself, so nucleotide is not used in this branch. -redo lets a run overwrite the
        // results of an earlier one with the same prefix.
        c.arguments << QStringLiteral("-s") << input << QStringLiteral("-pre")
                    << QStringLiteral("iq") << QStringLiteral("-m") << QStringLiteral("MFP")
                    << QStringLiteral("-seed") << QStringLiteral("1") << QStringLiteral("-nt")
                    << QString::number(std::max(1, request.threads)) << QStringLiteral("-redo");
        // Zero leaves -B out; a count such as 200 is raised to 1000.
        if (request.bootstrap > 0)
            c.arguments << QStringLiteral("-B")
                        << QString::number(std::max(request.bootstrap, kUltrafastBootstrapFewest));
        // The name follows from the prefix given with -pre, so the two must change together.
        c.treeFile = QStringLiteral("iq.treefile");
    }
    return c;
}

} // namespace seqdock
