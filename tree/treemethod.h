// The ways a tree is built (FastTree, IQ-TREE, neighbour joining in the program): their
// names, packages, limits and the tools' command lines as argument lists.
#pragma once

#include "tree/distancematrix.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace seqdock
{

enum class TreeMethod { FastTree, IqTree, NeighbourJoining };

/// What to build.
struct TreeRequest {
    TreeMethod method = TreeMethod::FastTree;
    DistanceKind distance = DistanceKind::PercentIdentity; // neighbour joining only
    int bootstrap = 0; // IQ-TREE's ultrafast bootstrap replicates; 0 for none, else >= 1000
    int threads = 1;   // the most IQ-TREE may use (see iqTreeThreads)
};

/// Every method, in the order the dialog offers them (the default first).
QVector<TreeMethod> treeMethods();
/// The dialog's text for method.
QString treeMethodLabel(TreeMethod method);
/// The program run (looked for on PATH) and its Debian package; empty for neighbour joining.
QString treeProgram(TreeMethod method);
QString treePackage(TreeMethod method);
/// The most rows neighbour joining in the program is offered for.
constexpr int kNeighbourJoiningMostRows = 10000;
/// The fewest ultrafast bootstrap replicates IQ-TREE accepts.
constexpr int kUltrafastBootstrapFewest = 1000;

/// The threads IQ-TREE gets for an alignment of columns: one a 500 columns, at most most.
/// On short alignments its threads only wait on each other (ten rows of 240 columns take
/// 40 times longer on 15 threads than on one).
int iqTreeThreads(qsizetype columns, int most);

/// How one tree tool run is started: in the scratch folder, on the aligned FASTA input.
struct TreeCommand {
    QString program;
    QStringList arguments;
    QString treeFile;          // the file the tree is read from, relative to the scratch folder
    bool treeOnStdout = false; // the program writes the tree on standard output (to treeFile)
};

/// The command that builds request's tree from the aligned FASTA file input (a name in the
/// scratch folder); nucleotide chooses the tools' nucleotide models.
TreeCommand treeCommand(const TreeRequest &request, const QString &input, bool nucleotide);

} // namespace seqdock
