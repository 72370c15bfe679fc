// Newick: reading a tree from its text, with the line and character of a fault, and writing
// one back so that names with spaces or punctuation survive.
#pragma once

#include "tree/phylotree.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace seqdock
{

/// How a read ended: a tree, or where the text is damaged and how.
struct NewickRead {
    std::optional<PhyloTree> tree; // empty unless the read succeeded
    qsizetype line = 0;            // of the fault, from 1
    qsizetype column = 0;          // character within that line, from 1
    QString error;                 // "Line 1, character 17: ..." for a fault
    bool ok() const { return tree.has_value(); }
};

/// Reads the first tree of text. Unquoted labels end at white space or one of "()[]':;,"
/// and keep underscores; quoted labels ('...', a quote inside written twice) keep everything.
/// An internal label that is a number is the node's support. Comments ("[...]") belong to
/// the node they follow. The final ";" may be missing. Unbalanced brackets, an unterminated
/// quote or comment, a length that is not a number, text after a label where "," ")" ":" or
/// ";" must come, or no tree at all fail with the position of the fault.
[[nodiscard]] NewickRead readNewick(QStringView text);

/// The Newick text of tree on one line ending in ";" and a line feed. Names that hold white
/// space, punctuation of the format or quotes are quoted; lengths and supports are written
/// in the shortest form that reads back to the same number.
QString writeNewick(const PhyloTree &tree);

} // namespace seqdock
